// The application reached from the session and its document list.
#include <gtest/gtest.h>

#include "session/application.h"
#include "session_test_support.h"

namespace {

using namespace session_test;

using ApplicationTest = SessionTest;

// Checks that the session hands out one shared application, that it reports whether screen updates
// are held, and that its document list copes with having no documents.
TEST_F(ApplicationTest, TheSessionHasOneApplicationThatHoldsNoScreenUpdatesAtFirst) {
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session->QueryApplication());
    InterfacePtr<IApplication> again(session->QueryApplication());
    ASSERT_TRUE(application);
    EXPECT_EQ(application.get(), again.get());
    EXPECT_EQ(application->HoldsScreenUpdates(), 0);
    // The interface only reports the hold; the host's static switch sets it, and the pointer
    // fetched earlier sees the change.
    qvh::Application::SetScreenUpdatesHeld(true);
    EXPECT_EQ(application->HoldsScreenUpdates(), 1);
    qvh::Application::SetScreenUpdatesHeld(false);
    EXPECT_EQ(application->HoldsScreenUpdates(), 0);
}

TEST_F(ApplicationTest, WithoutOpenDocumentsTheListIsEmpty) {
    InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
    // The document list is another interface on the application's own object.
    InterfacePtr<IDocumentList> documents(application.get(), IID_IDOCUMENTLIST);
    ASSERT_TRUE(documents);
    EXPECT_EQ(documents->GetDocCount(0), 0);
    // With a count of 0 even index 0 is out of range; it answers null just like -1 and 1.
    for (int32 index : {-1, 0, 1}) EXPECT_EQ(documents->GetNthDoc(index), nullptr);
}

} // namespace
