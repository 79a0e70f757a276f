#pragma once
#include <unistd.h>
// The layout widget's control view in tests: a boss with the same interfaces
// as the plug-in's layout widget, one that also carries recording observers,
// a small document window to put it in, an OpenGL-surface stand-in child,
// recording item drawing caches on spreads and pages, and a drawer over an
// image surface.
#include <gtest/gtest.h>

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

#include "public/interfaces/ILayoutControlData.h"
#include "public/interfaces/ILayoutController.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "public/ids/LayoutUIPluginIDs.h"
#include "public/ids/LayoutUIWidgetIDs.h"
#include "view/QLLayoutControlView.h"
#include "cmd/view_undo.h"
#include "doc/database.h"
#include "doc/document.h"
#include "doc/documents.h"
#include "doc/item_drawing_cache.h"
#include "ids/host_class_ids.h"
#include "ids/host_impl_ids.h"
#include "../utils/layout_ui_utils_test_support.h"
#include "layout_view_test_support.h"  // prints RECTs
#include "om/boss.h"
#include "om/registry.h"
#include "testkit/boss_builder.h"
#include "om/session.h"
#include "sel/selection.h"
#include "sel/selection_ids.h"
#include "session/active_context.h"
#include "session/drawing_context.h"
#include "session/view_mode.h"
#include "subj/observer.h"
#include "testkit/doc_builder.h"
#include "testkit/subject_spy.h"
#include "testkit/testkit.h"
#include "toolkit/inkloom.h"
#include "toolkit/ql_utils.h"
#include "widgets/control_view.h"
#include "widgets/event_handler.h"
#include "widgets/paint_pass.h"
#include "widgets/panel_control_data.h"
#include "widgets/panorama.h"
#include "widgets/widget_parent.h"
#include "win/document_window.h"
#include "win/regions.h"
#include "testkit/host_hooks.h"

namespace control_view_test {

constexpr PluginID kControlViewTestPlugin{0xF0ED01};
// The layout widget's interfaces.
constexpr ClassID kTestLayoutWidgetBoss{0xF0ED01};
// The same with recording observers under the observer IIDs the view attaches.
constexpr ClassID kTestObservedLayoutWidgetBoss{0xF0ED02};
// A document window: its own context, its views, a panel that holds the view.
constexpr ClassID kTestWindowBoss{0xF0ED03};
// A plain widget with an event handler, that can hold the key focus.
constexpr ClassID kTestFocusWidgetBoss{0xF0ED04};

constexpr ImplementationID kTestWindowImpl{0xF0ED01};
constexpr ImplementationID kTestPresentationViewsImpl{0xF0ED02};
constexpr ImplementationID kTestObserver118815Impl{0xF0ED11};
constexpr ImplementationID kTestObserver118837Impl{0xF0ED12};
constexpr ImplementationID kTestObserver118833Impl{0xF0ED13};
constexpr ImplementationID kTestObserver118817Impl{0xF0ED14};
constexpr ImplementationID kTestObserver118835Impl{0xF0ED15};
constexpr ImplementationID kTestObserver118842Impl{0xF0ED16};

constexpr WidgetID kOpenGLWidgetID{118950};
constexpr ZQIID kReferencePointProtocol{118818};
constexpr ZQIID kSelectionPart{386};

// --- Recording item drawing caches --------------------------------------------

struct PurgedItem {
    IDataBase* database;
    UID uid;
    bool operator==(const PurgedItem&) const = default;
};
inline std::vector<PurgedItem>& PurgeLog() {
    static std::vector<PurgedItem> log;
    return log;
}
// The UIDs of `database` purged, in order.
inline std::vector<UID> PurgedIn(IDataBase* database) {
    std::vector<UID> uids;
    for (const PurgedItem& p : PurgeLog())
        if (p.database == database) uids.push_back(p.uid);
    return uids;
}

// --- Recording observers --------------------------------------------------------

struct ObserverCall {
    uint32_t iid;
    bool attach;
    // Whether the reference-point observer was attached to the boss's subject
    // when the call came.
    bool referencePointAttached;
    bool operator==(const ObserverCall&) const = default;
};
inline std::vector<ObserverCall>& ObserverLog() {
    static std::vector<ObserverCall> log;
    return log;
}
inline std::ostream& operator<<(std::ostream& os, const ObserverCall& c) {
    return os << "{" << c.iid << (c.attach ? " attach" : " detach") << (c.referencePointAttached ? " 118815 on" : "")
              << "}";
}

template <uint32_t kIID>
class RecordingViewObserver : public CObserver {
public:
    explicit RecordingViewObserver(IZQUnknown* boss) : CObserver(boss, ZQIID{kIID}) {}
    void AutoAttach() override { ObserverLog().push_back({kIID, true, ReferencePointAttached()}); }
    void AutoDetach() override { ObserverLog().push_back({kIID, false, ReferencePointAttached()}); }

private:
    bool ReferencePointAttached() const {
        InterfacePtr<ISubject> subject(fBoss, IID_ISUBJECT);
        InterfacePtr<IObserver> observer(fBoss, ZQIID{118815});
        return subject && observer && subject->IsAttached(observer.get(), kReferencePointProtocol, ZQIID{118815});
    }
};

// --- A document window ------------------------------------------------------------

class TestWindow : public CZQUnknown<IWindow>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void* GetNativeWindowHandle() const override { return nullptr; }
    qelui::ui::UI_Window* GetUIWindow() const override { return nullptr; }
    ZQPoint GetSize() const override { return fSize; }
    void SetSize(const ZQPoint& size) override { fSize = size; }
    ZQReal GetScaleFactor() const override { return 1.0; }
    IDocumentPresentation* GetPresentation() const override { return nullptr; }

private:
    ZQPoint fSize{1024, 768};
};

class TestPresentationViews : public CZQUnknown<IPresentationViews>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    IDocument* GetDocument() const override { return nullptr; }
    void GetLayoutViews(std::vector<IControlView*>&) const override {}
    void ViewClosed(IControlView* view) override { closed.push_back(view); }
    void Activate() override {}
    IControlView* GetPanel() const override { return nullptr; }
    std::vector<IControlView*> closed;
};

template <typename T>
void RegisterTestImplementation(IObjectModel*, ImplementationID id) {
    qvh::test::RegisterTestImplementation<T>(kControlViewTestPlugin, id);
}

// The plug-in's layout widget, as its resources define it, without the
// interfaces that draw and observe the document, and with the host's view
// mode setting in place of the layout's preview.
inline std::vector<qvh::InterfaceEntry> LayoutWidgetInterfaces() {
    return qvh::test::BossBuilder(QV_TEST_LAYOUTUI_RESOURCES, kLayoutWidgetBoss)
        .Only({IID_ICONTROLVIEW, IID_IPANELCONTROLDATA, IID_IWIDGETPARENT, IID_IEVENTHANDLER, IID_IPAINTPASSNOTICE,
               IID_ISUBJECT, IID_IVIEWUNDOSUPPORT, IID_IVIEWSELECTION, IID_IPREVIEWPREFS, IID_ILAYOUTCONTROLLER,
               IID_ILAYOUTCONTROLDATA, IID_IPANORAMA, IID_ILAYOUTCONTROLVIEWHELPER, IID_ISNAPTOINVALHANDLERHELPER})
        .Swap({{IID_IPREVIEWPREFS, kPreviewPrefsImpl}})
        .Build()
        .interfaces;
}

// Registrations outlive hosts: made once per process; the definitions are
// the test's.
inline void DefineControlViewBosses(qvh::test::BossScopes& scopes) {
    InterfacePtr<IObjectModel> om(GetExecutionContextSession(), IID_IOBJECTMODEL);
    ASSERT_TRUE(om);
    if (!qvh::FindImplementation(kQLLayoutControlViewImpl))
        HandImplementationsTo(om.get(), kLayoutUIPluginID, ImplementationListHead());
    // The layout utilities (front view, spreads near a rectangle), and
    // nothing else of the utilities' tests: other tests define the layout
    // window's classes for real.
    scopes.AddIn(kUtilsBoss, {{IID_ILAYOUTUIUTILS, kLayoutUIUtilsImpl}});
    RegisterTestImplementation<TestWindow>(om.get(), kTestWindowImpl);
    RegisterTestImplementation<TestPresentationViews>(om.get(), kTestPresentationViewsImpl);
    // The host's drawing caches (spreads, master spreads, pages) report
    // their purges.
    qvh::test::SetItemDrawingCachePurgeObserver(
        [](const UIDRef& ref) { PurgeLog().push_back({ref.GetDataBase(), ref.GetUID()}); });
    RegisterTestImplementation<RecordingViewObserver<118815>>(om.get(), kTestObserver118815Impl);
    RegisterTestImplementation<RecordingViewObserver<118837>>(om.get(), kTestObserver118837Impl);
    RegisterTestImplementation<RecordingViewObserver<118833>>(om.get(), kTestObserver118833Impl);
    RegisterTestImplementation<RecordingViewObserver<118817>>(om.get(), kTestObserver118817Impl);
    RegisterTestImplementation<RecordingViewObserver<118835>>(om.get(), kTestObserver118835Impl);
    RegisterTestImplementation<RecordingViewObserver<118842>>(om.get(), kTestObserver118842Impl);
    std::vector<qvh::InterfaceEntry> observed = LayoutWidgetInterfaces();
    observed.insert(observed.end(), {{ZQIID{118815}, kTestObserver118815Impl},
                                     {ZQIID{118837}, kTestObserver118837Impl},
                                     {ZQIID{118833}, kTestObserver118833Impl},
                                     {ZQIID{118817}, kTestObserver118817Impl},
                                     {ZQIID{118835}, kTestObserver118835Impl},
                                     {ZQIID{118842}, kTestObserver118842Impl}});
    scopes.Define(
        {{kTestLayoutWidgetBoss, std::nullopt, LayoutWidgetInterfaces()},
         {kTestObservedLayoutWidgetBoss, std::nullopt, observed},
         {kTestWindowBoss,
          std::nullopt,
          {{IID_ICONTROLVIEW, kHostControlViewImpl},
           {IID_IPANELCONTROLDATA, kHostPanelControlDataImpl},
           {IID_IWINDOW, kTestWindowImpl},
           {IID_IPRESENTATIONVIEWS, kTestPresentationViewsImpl},
           {IID_IACTIVECONTEXT, kActiveContextImpl}}},
         {kTestFocusWidgetBoss,
          std::nullopt,
          {{IID_ICONTROLVIEW, kHostControlViewImpl},
           {IID_IWIDGETPARENT, kHostWidgetParentImpl},
           {IID_IEVENTHANDLER, kHostEventHandlerImpl}}}});
}

// --- A layout view ------------------------------------------------------------------

struct LayoutView {
    explicit LayoutView(ClassID boss = kTestLayoutWidgetBoss) : view(CreateObject2<IControlView>(boss)) {
        impl = dynamic_cast<QLLayoutControlView*>(view.get());
        data = Query<ILayoutControlData>();
        controller = Query<ILayoutController>();
    }
    template <typename T>
    InterfacePtr<T> Query(ZQIID iid = T::kDefaultIID) const {
        return InterfacePtr<T>(view.get(), iid);
    }
    IControlView* get() const { return view.get(); }
    QLLayoutControlView* operator->() const { return impl; }
    // Shows `spread` (and its document).
    void Show(const UIDRef& spread) const {
        if (data) data->SetSpread(spread, 1, 0);
    }
    // What the controller holds, as boxes (the regions are deleted).
    RECT ContentBox() const { return TakeBox(controller->CopyContentRegion()); }
    RECT OverlayBox() const { return TakeBox(controller->CopyOverlayRegion()); }
    int32 PaintPasses() const {
        InterfacePtr<IPaintPassNotice> notice = Query<IPaintPassNotice>();
        return notice ? notice->GetEndedPassCount() : -1;
    }
    static RECT TakeBox(HRGN region) {
        RECT box{-1, -1, -1, -1};
        if (!region) return box;
        GetRgnBox(region, &box);
        DeleteObject(region);
        return box;
    }
    void Release() {
        controller.reset();
        data.reset();
        view.reset();
        impl = nullptr;
    }

    InterfacePtr<IControlView> view;
    QLLayoutControlView* impl = nullptr;
    InterfacePtr<ILayoutControlData> data;
    InterfacePtr<ILayoutController> controller;
};

// A document window holding `view` in its panel, with its own context that
// names the view and the view's selection, as a layout window's does.
struct Window {
    explicit Window(IControlView* view = nullptr) : boss(CreateObject(kTestWindowBoss, IID_IZQUNKNOWN)) {
        context = InterfacePtr<IActiveContext>(boss.get(), IID_IACTIVECONTEXT);
        views = dynamic_cast<TestPresentationViews*>(InterfacePtr<IPresentationViews>(boss.get(), IID_IPRESENTATIONVIEWS).get());
        if (view) Hold(view);
    }
    void Hold(IControlView* view) {
        InterfacePtr<IPanelControlData> panel(boss.get(), IID_IPANELCONTROLDATA);
        panel->AddWidget(view, kLayoutWidgetID);
        context->SetContextInterface(IID_ICONTROLVIEW, view);
        InterfacePtr<ISelectionManager> selection(Utils<ISelectionUtils>()->QueryViewSelectionManager(view));
        context->SetContextInterface(kSelectionPart, selection.get());
    }
    // Makes the session's context follow this window.
    void Front() const {
        if (IActiveContext* user = GetExecutionContextSession()->GetActiveContext())
            user->SetContextDelegate(context.get());
    }
    ~Window() {
        if (context) context->ClearContext();
        if (context) context->SetContextDelegate(nullptr);
        InterfacePtr<IPanelControlData> panel(boss.get(), IID_IPANELCONTROLDATA);
        while (panel && panel->Length() > 0) panel->RemoveWidget(0);
    }

    InterfacePtr<IZQUnknown> boss;
    InterfacePtr<IActiveContext> context;
    TestPresentationViews* views = nullptr;  // the boss keeps it
};

inline IActiveContext* UserContext() { return GetExecutionContextSession()->GetActiveContext(); }

// --- A drawer over an image surface ------------------------------------------------

struct TestDrawer {
    TestDrawer(int width = 400, int height = 300)
        : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)), cr(cairo_create(surface)),
          drawer(cr) {}
    ~TestDrawer() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    // Limits the paint to a rectangle of the drawer's space (left, top, right, bottom).
    TestDrawer& Clip(float l, float t, float r, float b) {
        drawer.ClipToRect(l, t, r, b);
        return *this;
    }
    inkloom::Inkloom* get() { return &drawer; }

    cairo_surface_t* surface;
    cairo_t* cr;
    inkloom::Inkloom drawer;
};

// --- The fixture ------------------------------------------------------------------

class LayoutControlViewTest : public qvh::test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        DefineControlViewBosses(fBosses);
        PurgeLog().clear();
        ObserverLog().clear();
        fLiveRegionsAtStart = qvh::test::LiveRegionCount();
    }
    void TearDown() override {
        PurgeLog().clear();
        ObserverLog().clear();
        HostTest::TearDown();
        EXPECT_EQ(qvh::test::LiveRegionCount(), fLiveRegionsAtStart) << "regions leaked";
    }

    // A document of `spreads` one-page spreads on one master; open until the host goes.
    static IDocument* NewDocument(int spreads = 3, std::vector<UID>* spreadUIDs = nullptr) {
        qvh::test::DocBuilder builder("ControlView");
        builder.Layer("Layer 1").Master("A", 1);
        for (int i = 0; i < spreads; ++i) {
            UID uid{0};
            builder.Spread(1, &uid).Rect({36, 36, 200, 200});
            if (spreadUIDs) spreadUIDs->push_back(uid);
        }
        return builder.Build();
    }
    static UIDRef FirstSpread(IDocument* document) {
        InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
        return UIDRef(document->GetDataBase(), spreads->GetNthSpreadUID(0));
    }

    int fLiveRegionsAtStart = 0;
};

} // namespace control_view_test

