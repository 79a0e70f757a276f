// The key focus given back to the front document window, as the layout
// utilities do it for the keyboard shortcut: without a window, with the
// focus in the front window, in a window behind it, and in a modal dialog.
#include <gtest/gtest.h>

#include <vector>

#include "layout_open_window_test_support.h"
#include "session/application.h"
#include "session/dialogs.h"
#include "toolkit/ui_node.h"
#include "widgets/event_handler.h"
#include "widgets/hosted_widget.h"
#include "win/document_window.h"
#include "testkit/host_hooks.h"

namespace {

using open_window_test::OpenWindowTest;

class FrontWindowKeyFocusTest : public OpenWindowTest {
protected:
    void SetUp() override {
        OpenWindowTest::SetUp();
        focus = InterfacePtr<IKeyFocusHandler>(QueryKeyFocusHandler(nullptr));
        ASSERT_TRUE(focus);
    }
    void TearDown() override {
        focus->ReleaseKeyFocus(1);
        focus = InterfacePtr<IKeyFocusHandler>();
        OpenWindowTest::TearDown();
    }

    // Hands the key focus to `widget` as a click does.
    bool Give(IControlView* widget) {
        InterfacePtr<IEventHandler> handler(widget, IID_IEVENTHANDLER);
        return handler && focus->SetKeyFocus(handler.get(), 1);
    }
    // Makes `widget` the holder of the key focus, whether or not it could
    // take it now.
    void Hold(IControlView* widget) {
        focus->ReleaseKeyFocus(1);
        InterfacePtr<IKeyFocusPolicy> policy(focus.get(), IID_IKEYFOCUSPOLICY);
        ASSERT_TRUE(policy);
        policy->KeyFocusTaken(widget, qelui::ui::kFocusReasonRequest);
    }
    // The widgets told that they took the key focus since the calls were
    // last cleared.
    static std::vector<const IControlView*> Taken() {
        std::vector<const IControlView*> taken;
        for (const qvh::test::KeyFocusCall& call : qvh::test::KeyFocusCalls())
            if (call.kind == qvh::test::KeyFocusCall::Kind::kTaken) taken.push_back(call.widget);
        return taken;
    }
    static void Activate() {
        qvh::test::ClearKeyFocusCalls();
        Utils<ILayoutUIUtils>()->ActivateFrontWindowKeyFocus();
    }
    static IDialogMgr* Dialogs() {
        InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
        InterfacePtr<IDialogMgr> dialogs(application.get(), IID_IDIALOGMGR);
        return dialogs.get();  // the application keeps it
    }
    static IControlView* View(IDocumentPresentation* window) { return LayoutWidgetOf(window, kDocStatusPanelWidgetID); }

    InterfacePtr<IKeyFocusHandler> focus;
};

TEST_F(FrontWindowKeyFocusTest, WithoutADocumentWindowNothingHappens) {
    InterfacePtr<IWindow> front(Dialogs()->QueryFrontDocumentWindow());
    ASSERT_FALSE(front);
    Activate();
    EXPECT_TRUE(qvh::test::KeyFocusCalls().empty());
    EXPECT_EQ(focus->GetKeyFocusWidget(), nullptr);
}

TEST_F(FrontWindowKeyFocusTest, TheFocusInTheFrontWindowIsGivenBackToIt) {
    IDocumentPresentation* window = Open(document);
    ASSERT_TRUE(window);
    IControlView* view = View(window);
    ASSERT_TRUE(view);
    ASSERT_TRUE(Give(view));
    // Something else took the toolkit's keyboard focus meanwhile.
    qelui::ui::UI_NodeManager::Get(false)->SetKeyboardFocus(nullptr);

    Activate();
    EXPECT_EQ(Taken(), (std::vector<const IControlView*>{view}));
    EXPECT_EQ(focus->GetKeyFocusWidget(), view);
    auto* hosted = dynamic_cast<QLHostedWidgetView*>(view);
    ASSERT_TRUE(hosted && hosted->Get_UI_Node());
    EXPECT_TRUE(hosted->Get_UI_Node()->UI_HasKeyboardFocus());
}

TEST_F(FrontWindowKeyFocusTest, TheFocusInAWindowBehindTheFrontOneStaysAsItIs) {
    IDocumentPresentation* first = Open(document);
    IDocumentPresentation* second = Open(NewDocument("Second"));
    ASSERT_TRUE(first && second);
    second->MakeActive();
    InterfacePtr<IWindow> front(Dialogs()->QueryFrontDocumentWindow());
    InterfacePtr<IWindow> secondWindow(second, IID_IWINDOW);
    ASSERT_EQ(front.get(), secondWindow.get());
    // A window behind is hidden, and its widgets cannot take the focus by a
    // click: the focus stayed with one when its window went behind.
    Hold(View(first));

    Activate();
    EXPECT_TRUE(Taken().empty());
    EXPECT_EQ(focus->GetKeyFocusWidget(), View(first));

    ASSERT_TRUE(Give(View(second)));
    Activate();
    EXPECT_EQ(Taken(), (std::vector<const IControlView*>{View(second)}));
}

TEST_F(FrontWindowKeyFocusTest, TheFocusInAModalDialogStaysInTheDialog) {
    IDocumentPresentation* window = Open(document);
    ASSERT_TRUE(window);
    ASSERT_TRUE(Give(View(window)));
    const RsrcSpec spec{65536, kLayoutUIPluginID, kViewRsrcType, RsrcID{3000}, 1};
    InterfacePtr<IDialog> modal(Dialogs()->CreateNewDialog(spec, IDialogMgr::kMovableModal));
    ASSERT_TRUE(modal);
    modal->Open(nullptr, 1);
    ASSERT_TRUE(Dialogs()->IsModalDialogOpen());
    // The dialog's panel holds the focus, as the dialog's first field would.
    Hold(modal->GetDialogPanel());

    Activate();
    EXPECT_TRUE(Taken().empty());
    EXPECT_EQ(focus->GetKeyFocusWidget(), modal->GetDialogPanel());
    focus->ReleaseKeyFocus(1);
    modal->Close();
}

} // namespace
