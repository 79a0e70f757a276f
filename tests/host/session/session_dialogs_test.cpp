// The application's dialog manager: dialogs made from a module's view
// resources, opened and closed, and kept while they are open.
#include <gtest/gtest.h>

#include "session/application.h"
#include "session/dialogs.h"
#include "session_test_support.h"
#include "widgets/control_view.h"
#include "widgets/panel_control_data.h"
#include "widgets/view_resource.h"

namespace {

using namespace session_test;

constexpr PluginID kPlugin{4242};

class DialogsTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        qvh::ViewResource dialog;
        dialog.id = RsrcID{2001};
        dialog.root.classID = kHostPanelWidgetBoss;
        dialog.root.widget = WidgetID{77};
        dialog.root.frame = {0, 0, 300, 200};
        qvh::RegisterViewResources(kPlugin, {dialog});
        qvh::ClearViewBuildProblems();
    }
    void TearDown() override {
        qvh::ForgetViewResources(kPlugin);
        SessionTest::TearDown();
    }
    InterfacePtr<IDialogMgr> Manager() {
        InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
        return InterfacePtr<IDialogMgr>(application.get(), IID_IDIALOGMGR);
    }
    static RsrcSpec Spec(uint32_t id) { return RsrcSpec{65536, kPlugin, kViewRsrcType, RsrcID{id}, 1}; }
};

TEST_F(DialogsTest, ADialogIsBuiltFromItsViewResourceAndListedWhileOpen) {
    InterfacePtr<IDialogMgr> manager = Manager();
    ASSERT_TRUE(manager);
    InterfacePtr<IDialog> dialog(manager->CreateNewDialog(Spec(2001), IDialogMgr::kMovableModal, 1, 1, 0));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->GetResource().id, RsrcID{2001});
    ASSERT_TRUE(dialog->GetDialogPanel());
    EXPECT_EQ(dialog->GetDialogPanel()->GetWidgetID(), WidgetID{77});
    EXPECT_FALSE(dialog->IsOpen());
    EXPECT_TRUE(qvh::Dialogs::Open().empty());

    dialog->Open(nullptr, 1);
    dialog->Open(nullptr, 1);  // once only
    EXPECT_TRUE(dialog->IsOpen());
    EXPECT_EQ(manager->CountOpenDialogs(), 1);
    EXPECT_EQ(qvh::Dialogs::Open(), std::vector<IDialog*>{dialog.get()});

    dialog->Close();
    EXPECT_FALSE(dialog->IsOpen());
    EXPECT_EQ(manager->CountOpenDialogs(), 0);
    EXPECT_TRUE(qvh::Dialogs::Open().empty());
}

TEST_F(DialogsTest, AnOpenDialogOutlivesItsCallersReferenceUntilItCloses) {
    IDialog* dialog = nullptr;
    {
        InterfacePtr<IDialog> made(Manager()->CreateNewDialog(Spec(2001), IDialogMgr::kMovableModal));
        ASSERT_TRUE(made);
        made->Open(nullptr, 1);
        dialog = made.get();
    }
    // The caller let go: the manager keeps it open.
    ASSERT_EQ(qvh::Dialogs::Open(), std::vector<IDialog*>{dialog});
    EXPECT_TRUE(dialog->IsOpen());
    dialog->Close();  // and with that it goes
    EXPECT_TRUE(qvh::Dialogs::Open().empty());
}

TEST_F(DialogsTest, AResourceThatDoesNotExistMakesNoDialog) {
    InterfacePtr<IDialog> none(Manager()->CreateNewDialog(Spec(2002), IDialogMgr::kMovableModal));
    EXPECT_FALSE(none);
    EXPECT_FALSE(qvh::ViewBuildProblems().empty());
    EXPECT_TRUE(qvh::Dialogs::Open().empty());
}

} // namespace
