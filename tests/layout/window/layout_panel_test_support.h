#pragma once
// Layout panes for tests, built as a layout window's view resource builds
// them: the pane boss with its layout widget, two scroll bars, two rulers,
// the ruler corner and the optional widget, in a host test window (alone or
// in a split panel). The layout widget carries the plug-in's view state and
// panorama beside the host's control view, with a recording wheel handler
// and a recording observer where the view state attaches its document
// observers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "public/interfaces/ILayoutControlData.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "window/LayoutPanel.h"
#include "window/LayoutScrollBarView.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "public/ids/LayoutUIWidgetIDs.h"
#include "doc/document.h"
#include "ids/host_class_ids.h"
#include "ids/host_impl_ids.h"
#include "../utils/layout_ui_utils_test_support.h"
#include "om/registry.h"
#include "testkit/boss_builder.h"
#include "sel/selection_ids.h"
#include "om/session.h"
#include "session/active_context.h"
#include "subj/subject.h"
#include "testkit/doc_builder.h"
#include "testkit/subject_spy.h"
#include "testkit/testkit.h"
#include "widgets/event_handler.h"
#include "widgets/hosted_widget.h"
#include "widgets/panel_control_data.h"
#include "widgets/panorama.h"
#include "widgets/ruler.h"
#include "widgets/scroll_bar.h"
#include "widgets/split_panel.h"
#include "win/document_window.h"
#include "win/presentation.h"
#include "testkit/windows.h"
#include "testkit/host_hooks.h"

namespace layout_panel_test {

constexpr PluginID kPanelTestPlugin{0xF0C501};
// A layout widget whose panorama records where it is asked to centre.
constexpr ClassID kCentreRecordingWidgetBoss{0xF0C501};

constexpr ImplementationID kRecordingWheelHandlerImpl{0xF0C501};
constexpr ImplementationID kCentreRecordingPanoramaImpl{0xF0C502};
constexpr ImplementationID kPaneDocumentObserverImpl{0xF0C503};

// The layout widget's event handler: counts the wheel events it is handed and
// answers `answer`.
class RecordingWheelHandler : public QLControlEventHandler {
public:
    using QLControlEventHandler::QLControlEventHandler;
    bool16 MouseWheel(IEvent*) override {
        ++Calls();
        return Answer();
    }
    static int& Calls() {
        static int calls = 0;
        return calls;
    }
    static bool16& Answer() {
        static bool16 answer = 1;
        return answer;
    }
};

// A panorama whose view centre is the view's size (so that the centre before
// and after a resize differ) and that records the centres it is asked to
// scroll to.
class CentreRecordingPanorama : public CPanorama {
public:
    using CPanorama::CPanorama;
    using CPanorama::ScrollViewCenterTo;
    ZQPoint GetViewCenter() const override {
        InterfacePtr<IControlView> view(fBoss, IID_ICONTROLVIEW);
        const ZQRect frame = view ? view->GetFrame() : ZQRect{};
        return {frame.Width(), frame.Height()};
    }
    void ScrollViewCenterTo(const ZQPoint& center, bool16 flag) override {
        Centres().push_back(center);
        CPanorama::ScrollViewCenterTo(center, flag);
    }
    static std::vector<ZQPoint>& Centres() {
        static std::vector<ZQPoint> centres;
        return centres;
    }
};

// Stands for the observers the view state attaches to its document.
class PaneDocumentObserver : public qvh::test::RecordingObserver {
public:
    explicit PaneDocumentObserver(IZQUnknown* boss) : RecordingObserver(boss, IID_ILAYOUTHIERARCHYOBSERVER) {}
};

template <typename T>
void RegisterTestImplementation(IObjectModel*, ImplementationID id) {
    qvh::test::RegisterTestImplementation<T>(kPanelTestPlugin, id);
}

// The plug-in's layout widget, as its resources define it, with the
// toolkit's control view, the panorama `panorama`, and a wheel handler and
// document observer that record.
inline std::vector<qvh::InterfaceEntry> LayoutWidgetInterfaces(ImplementationID panorama) {
    return layout_ui_utils_test::LayoutWidgetAs(kLayoutWidgetBoss)
        .Only({IID_ICONTROLVIEW, IID_IWIDGETPARENT, IID_ISUBJECT, IID_IVIEWUNDOSUPPORT, IID_IVIEWSELECTION,
               IID_ILAYOUTCONTROLLER, IID_ILAYOUTCONTROLDATA, IID_IPANORAMA, IID_ILAYOUTCONTROLVIEWHELPER,
               IID_ISNAPTOINVALHANDLERHELPER, IID_IEVENTHANDLER, IID_ILAYOUTHIERARCHYOBSERVER})
        .Swap({{IID_ICONTROLVIEW, kHostToolkitControlViewImpl},
               {IID_IPANORAMA, panorama},
               {IID_IEVENTHANDLER, kRecordingWheelHandlerImpl},
               {IID_ILAYOUTHIERARCHYOBSERVER, kPaneDocumentObserverImpl}})
        .Build()
        .interfaces;
}

// Registrations outlive hosts: made once per process; the definitions are
// the test's: the layout utilities, the pane's classes as the plug-in's
// resources define them, and layout widgets of the test (one in place of the
// plug-in's) whose wheel handler and document observer record.
inline void DefinePanelBosses(qvh::test::BossScopes& scopes) {
    layout_ui_utils_test::DefineLayoutUIUtils(scopes);
    InterfacePtr<IObjectModel> om(GetExecutionContextSession(), IID_IOBJECTMODEL);
    ASSERT_TRUE(om);
    RegisterTestImplementation<RecordingWheelHandler>(om.get(), kRecordingWheelHandlerImpl);
    RegisterTestImplementation<CentreRecordingPanorama>(om.get(), kCentreRecordingPanoramaImpl);
    RegisterTestImplementation<PaneDocumentObserver>(om.get(), kPaneDocumentObserverImpl);
    scopes.Define({
        {kCentreRecordingWidgetBoss, std::nullopt, LayoutWidgetInterfaces(kCentreRecordingPanoramaImpl)},
        {kLayoutWidgetBoss, std::nullopt, LayoutWidgetInterfaces(kQLLayoutPanoramaImpl)},
        qvh::test::DefinitionFromResources(QV_TEST_LAYOUTUI_RESOURCES, kLayoutPanelBoss),
        qvh::test::DefinitionFromResources(QV_TEST_LAYOUTUI_RESOURCES, kLayoutScrollBarBoss),
        qvh::test::DefinitionFromResources(QV_TEST_LAYOUTUI_RESOURCES, kScrollBarLayoutSyncBoss),
    });
}

template <typename T>
InterfacePtr<T> Make(ClassID boss, ZQIID iid = T::kDefaultIID) {
    return InterfacePtr<T>(static_cast<T*>(CreateObject(boss, iid)));
}

// The frames of a pane 500 x 400 with 16-unit rulers and scroll bars.
struct PaneLayout {
    ZQRect pane{0, 0, 500, 400};
    ZQRect layoutWidget{16, 16, 500, 400};
    ZQRect horizontalRuler{16, 0, 500, 16};
    ZQRect verticalRuler{0, 16, 16, 400};
    ZQRect corner{0, 0, 16, 16};
    ZQRect horizontalBar{0, 384, 484, 400};
    ZQRect verticalBar{484, 16, 500, 384};
    ZQRect optional{0, 384, 16, 400};
};

// One pane and its children (not yet in a window).
class Pane {
public:
    explicit Pane(WidgetID id = kDocStatusPanelWidgetID, ClassID widgetClass = kLayoutWidgetBoss,
                  const PaneLayout& layout = {}) {
        view = Make<IControlView>(kLayoutPanelBoss);
        if (!view) return;
        panel = dynamic_cast<LayoutPanel*>(view.get());
        view->SetWidgetID(id);
        children = InterfacePtr<IPanelControlData>(view.get(), IID_IPANELCONTROLDATA);
        layoutWidget = Add(widgetClass, kLayoutWidgetID, layout.layoutWidget);
        horizontalRuler = Add(kHostHorizontalRulerBoss, kHorizontalRulerWidgetID, layout.horizontalRuler);
        verticalRuler = Add(kHostVerticalRulerBoss, kVerticalRulerWidgetID, layout.verticalRuler);
        corner = Add(kHostRulerCornerBoss, kRulerCornerWidgetID, layout.corner);
        horizontalBar = Add(kLayoutScrollBarBoss, kLayoutHorizontalScrollBarWidgetID, layout.horizontalBar,
                            RsrcID{kLayoutHorizontalScrollBarRsrcID});
        verticalBar = Add(kLayoutScrollBarBoss, kLayoutVerticalScrollBarWidgetID, layout.verticalBar,
                          RsrcID{kLayoutVerticalScrollBarRsrcID});
        optional = Add(kHostToolkitWidgetBoss, kPaneOptionalWidgetID, layout.optional);
        controlData = InterfacePtr<ILayoutControlData>(layoutWidget.get(), IID_ILAYOUTCONTROLDATA);
        panorama = InterfacePtr<IPanorama>(layoutWidget.get(), IID_IPANORAMA);
        view->SetFrame(layout.pane, 0);
    }

    InterfacePtr<IControlView> Add(ClassID boss, WidgetID id, const ZQRect& frame, RsrcID rsrc = RsrcID{0}) {
        InterfacePtr<IControlView> child = Make<IControlView>(boss);
        EXPECT_TRUE(child) << "class " << boss.Get();
        if (!child || !children) return child;
        child->SetWidgetID(id);
        child->SetRsrcID(rsrc);
        child->SetFrame(frame, 0);
        children->AddWidget(child.get(), id);
        return child;
    }

    // The view of the document's first spread (as the window does for its
    // first pane before the pane is created).
    void ShowDocument(IDocument* document, UID spread) {
        if (controlData && document) controlData->SetSpread(UIDRef(document->GetDataBase(), spread), 1, 0);
    }

    InterfacePtr<IControlView> view;
    LayoutPanel* panel = nullptr;  // the view itself
    InterfacePtr<IPanelControlData> children;
    InterfacePtr<IControlView> layoutWidget, horizontalRuler, verticalRuler, corner, horizontalBar, verticalBar,
        optional;
    InterfacePtr<ILayoutControlData> controlData;
    InterfacePtr<IPanorama> panorama;
};

inline IActiveContext* SessionContext() { return GetExecutionContextSession()->GetActiveContext(); }

// The view part of a context (borrowed).
inline IControlView* ContextView(IActiveContext* context) {
    InterfacePtr<IControlView> view(
        context ? static_cast<IControlView*>(context->QueryContextInterface(IID_ICONTROLVIEW)) : nullptr);
    return view.get();
}

// A host with the pane bosses and a document of two spreads.
class LayoutPanelTest : public qvh::test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        DefinePanelBosses(fBosses);
        RecordingWheelHandler::Calls() = 0;
        RecordingWheelHandler::Answer() = 1;
        CentreRecordingPanorama::Centres().clear();
        document = qvh::test::DocBuilder("Panes").Spread(1, &firstSpread).Spread(1, &secondSpread).Build();
        ASSERT_TRUE(document);
    }
    void CloseWindows() {
        for (IDocumentPresentation* window : windows) qvh::test::CloseWindow(window);
        windows.clear();
    }
    void TearDown() override {
        CloseWindows();
        HostTest::TearDown();
        // The stand-ins for the plug-in's classes go with the test, so that
        // a later test in the same process may define the real ones.
        qvh::BossDefinitions::ForgetModule("layout_panel_test");
    }

    // A window holding `content`, not yet active; the panes' layout widgets
    // are registered with it as its views.
    IDocumentPresentation* OpenWindow(IControlView* content, const std::vector<Pane*>& panes) {
        IDocumentPresentation* window = qvh::test::OpenTestWindow(document, content, false);
        EXPECT_TRUE(window);
        if (!window) return nullptr;
        windows.push_back(window);
        for (Pane* pane : panes) window->RegisterSelectableView(pane->layoutWidget.get());
        return window;
    }
    static IActiveContext* WindowContext(IDocumentPresentation* window) {
        InterfacePtr<IActiveContext> context(window, IID_IACTIVECONTEXT);
        return context.get();
    }
    // Opens a window on one pane that shows the document, with the pane's
    // layout widget as the window context's view, active and shown.
    IDocumentPresentation* OpenSinglePane(Pane& pane) {
        pane.ShowDocument(document, firstSpread);
        IDocumentPresentation* window = OpenWindow(pane.view.get(), {&pane});
        if (!window) return nullptr;
        WindowContext(window)->SetFrontView(pane.layoutWidget.get());
        window->MakeActive();
        pane.view->Show(1);
        return window;
    }

    IDocument* document = nullptr;
    UID firstSpread{}, secondSpread{};
    std::vector<IDocumentPresentation*> windows;
};

} // namespace layout_panel_test
