#pragma once
// Layout views for the view-mode, view-observer and presentation-mode tests:
// a layout widget boss with the plug-in's view mode (LayoutPreview) and view
// observer beside its view state, whose controller counts whole-view
// redraws; the view-mode command; and a stand-in for the command that
// records the state of a document's windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "public/interfaces/ILayoutControlData.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "public/ids/LayoutUIPluginIDs.h"
#include "inval/QLLayoutController.h"
#include "view/QLLayoutPanorama.h"
#include "cmd/command.h"
#include "cmd/command_data.h"
#include "ids/host_class_ids.h"
#include "ids/host_iids.h"
#include "ids/host_impl_ids.h"
#include "../utils/layout_ui_utils_test_support.h"
#include "om/registry.h"
#include "sel/selection_ids.h"
#include "session/view_mode.h"
#include "subj/subject.h"
#include "../commands/view_commands_test_support.h"
#include "testkit/host_hooks.h"

namespace presentation_test {

constexpr ClassID kPresentationTestWidgetBoss{0xF0E9A1};
constexpr ClassID kPresentationTestWindowBoss{0xF0E9A2};
constexpr ImplementationID kCountingControllerImpl{0xF0E9A1};
constexpr ImplementationID kRecordingDocumentUIStateCmdImpl{0xF0E9A2};

// The view's controller, counting the redraws of the whole view it is asked for.
class CountingController : public QLLayoutController {
public:
    using QLLayoutController::QLLayoutController;
    void InvalidateContentRect(const ZQRect* rect, bool redraw) override {
        if (!rect && redraw) ++wholeViewRedraws;
        QLLayoutController::InvalidateContentRect(rect, redraw);
    }
    int wholeViewRedraws = 0;
};

// Stands in for the command that records the state of a document's windows:
// keeps the item lists it was processed with.
class RecordingDocumentUIStateCmd : public Command {
public:
    using Command::Command;
    static std::vector<UIDList>& Processed() {
        static std::vector<UIDList> processed;
        return processed;
    }

protected:
    void Do() override { Processed().push_back(GetItemListReference()); }
};

template <typename T>
void Register(IObjectModel*, ImplementationID id) {
    qvh::test::RegisterTestImplementation<T>(kLayoutUIPluginID, id);
}

// Registrations outlive hosts: made once per process; the definitions are
// the test's: the layout utilities, the view commands and the mode command
// as the plug-in's resources define them, the test's widget, and the command
// that records the state of a document's windows standing in.
inline void DefinePresentationBosses(qvh::test::BossScopes& scopes) {
    layout_ui_utils_test::DefineLayoutUIUtils(scopes);
    view_commands_test::DefineViewCommandBosses(scopes);
    InterfacePtr<IObjectModel> om(GetExecutionContextSession(), IID_IOBJECTMODEL);
    ASSERT_TRUE(om);
    Register<CountingController>(om.get(), kCountingControllerImpl);
    Register<RecordingDocumentUIStateCmd>(om.get(), kRecordingDocumentUIStateCmdImpl);
    scopes.Define({
        layout_ui_utils_test::LayoutWidgetAs(kPresentationTestWidgetBoss)
            .Only({IID_ICONTROLVIEW, IID_IWIDGETPARENT, IID_IPANORAMA, IID_ISUBJECT, IID_IVIEWUNDOSUPPORT,
                   IID_IVIEWSELECTION, IID_IPREVIEWPREFS, IID_ILAYOUTCONTROLLER, IID_ILAYOUTCONTROLDATA,
                   IID_ILAYOUTCONTROLVIEWHELPER, IID_ISNAPTOINVALHANDLERHELPER, IID_ILAYOUTVIEWOBSERVER})
            .Swap({{IID_ICONTROLVIEW, kHostControlViewImpl},
                   {IID_IPANORAMA, kHostPanoramaImpl},
                   {IID_ILAYOUTCONTROLLER, kCountingControllerImpl}}),
        qvh::test::DefinitionFromResources(QV_TEST_LAYOUTUI_RESOURCES, kSetPreviewPrefsCmdBoss),
        {kUpdateDocumentUIStateCmdBoss, std::nullopt, {{IID_ICOMMAND, kRecordingDocumentUIStateCmdImpl}}},
    });
}

// One layout view of the test boss.
struct TestView {
    TestView() {
        if (view) view->SetFrame({0, 0, 400, 300}, 0);
    }
    ~TestView() { Close(); }
    TestView(const TestView&) = delete;
    TestView& operator=(const TestView&) = delete;

    void Show(IDocument* document, UID spread) {
        data->SetDocument(document);
        data->SetSpread(UIDRef(document->GetDataBase(), spread), 0, 0);
    }
    void Close() {
        if (!data) return;
        if (observer) observer->AutoDetach();
        data->DetachFromDocument();
        if (data->GetDocument()) data->SetDocument(nullptr);
    }
    int Redraws() const {
        auto* counting = dynamic_cast<CountingController*>(controller.get());
        return counting ? counting->wholeViewRedraws : -1;
    }
    int16 Mode() const { return prefs ? prefs->GetViewMode() : int16{-1}; }

    InterfacePtr<ILayoutControlData> data{CreateObject2<ILayoutControlData>(kPresentationTestWidgetBoss)};
    InterfacePtr<IControlView> view{data.get(), IID_ICONTROLVIEW};
    InterfacePtr<IPanorama> panorama{data.get(), IID_IPANORAMA};
    InterfacePtr<IPreviewPrefs> prefs{data.get(), IID_IPREVIEWPREFS};
    InterfacePtr<ILayoutController> controller{data.get(), IID_ILAYOUTCONTROLLER};
    InterfacePtr<IObserver> observer{data.get(), IID_ILAYOUTVIEWOBSERVER};
};

using view_commands_test::NewSetViewMode;

} // namespace presentation_test
