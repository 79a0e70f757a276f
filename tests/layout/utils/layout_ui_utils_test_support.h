#pragma once
// The layout utility service under test: the plug-in's implementation added
// to the host's utilities boss, layout views (a layout widget boss with the
// host's control view, widget parent and panorama beside the plug-in's view
// state), layout windows with one or two panes, and documents built with
// the host's document model.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "public/interfaces/ILayoutControlData.h"
#include "public/interfaces/ILayoutController.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "public/ids/LayoutUIPluginIDs.h"
#include "public/ids/LayoutUIWidgetIDs.h"
#include "utils/LayoutUIUtilsImpl.h"
#include "cmd/command.h"
#include "cmd/undo_history.h"
#include "doc/doc_utils.h"
#include "doc/document.h"
#include "doc/document_model.h"
#include "doc/documents.h"
#include "doc/spread.h"
#include "ids/host_class_ids.h"
#include "ids/host_impl_ids.h"
#include "om/boss.h"
#include "om/registry.h"
#include "om/session.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "session/active_context.h"
#include "testkit/boss_builder.h"
#include "testkit/testkit.h"
#include "widgets/control_view.h"
#include "widgets/panel_control_data.h"
#include "widgets/panorama.h"
#include "widgets/widget_ids.h"
#include "widgets/widget_parent.h"
#include "testkit/host_hooks.h"

namespace layout_ui_utils_test {

// The plug-in's layout widget, as its resources define it, as the test's
// class `testClass`; the test names the interfaces it keeps and swaps.
inline qvh::test::BossBuilder LayoutWidgetAs(ClassID testClass) {
    return qvh::test::BossBuilder(QV_TEST_LAYOUTUI_RESOURCES, kLayoutWidgetBoss).As(testClass);
}

// A layout widget of one pane.
constexpr ClassID kUtilsTestLayoutWidgetBoss{0xF0E701};
// A document window: its panes and its own active context.
constexpr ClassID kUtilsTestWindowBoss{0xF0E702};
// A window that holds no panel, only a control data of its own.
constexpr ClassID kUtilsTestBareWindowBoss{0xF0E703};

inline bool UtilsBossHasLayoutUIUtils() {
    for (const qvh::InterfaceEntry& entry : qvh::BossDefinitions::Resolve(kUtilsBoss))
        if (entry.iid == IID_ILAYOUTUIUTILS) return true;
    return false;
}

// The plug-in's registrations reach the host once per process (they outlive
// hosts); the service on the utilities boss, the test bosses, a stand-in
// for a layout window's class (its panes only) and the plug-in's command
// that opens one are defined for the test's time.
inline void DefineLayoutUIUtils(qvh::test::BossScopes& scopes) {
    InterfacePtr<IObjectModel> om(GetExecutionContextSession(), IID_IOBJECTMODEL);
    ASSERT_TRUE(om);
    if (!qvh::FindImplementation(kLayoutUIUtilsImpl))
        HandImplementationsTo(om.get(), kLayoutUIPluginID, ImplementationListHead());
    scopes.AddIn(kUtilsBoss, {{IID_ILAYOUTUIUTILS, kLayoutUIUtilsImpl}});
    scopes.Define({
        // A layout view on the host's control view and panorama.
        LayoutWidgetAs(kUtilsTestLayoutWidgetBoss)
            .Only({IID_ICONTROLVIEW, IID_IWIDGETPARENT, IID_IPANORAMA, IID_ISUBJECT, IID_IVIEWUNDOSUPPORT,
                   IID_ILAYOUTCONTROLLER, IID_ILAYOUTCONTROLDATA, IID_ILAYOUTCONTROLVIEWHELPER,
                   IID_ISNAPTOINVALHANDLERHELPER})
            .Swap({{IID_ICONTROLVIEW, kHostControlViewImpl}, {IID_IPANORAMA, kHostPanoramaImpl}}),
        {kUtilsTestWindowBoss,
         std::nullopt,
         {{IID_ICONTROLVIEW, kHostControlViewImpl},
          {IID_IPANELCONTROLDATA, kHostPanelControlDataImpl},
          {IID_IACTIVECONTEXT, kActiveContextImpl}}},
        {kUtilsTestBareWindowBoss, std::nullopt, {{IID_ILAYOUTCONTROLDATA, kLayoutControlDataImpl}}},
        {kLayoutPresentationBoss, std::nullopt, {{IID_IPANELCONTROLDATA, kHostPanelControlDataImpl}}},
        qvh::test::DefinitionFromResources(QV_TEST_LAYOUTUI_RESOURCES, kOpenLayoutPresentationCmdBoss),
    });
}

inline IZQUnknown* BossOf(IZQUnknown* object) {
    InterfacePtr<IZQUnknown> boss(object, IID_IZQUNKNOWN);
    return boss.get();
}

// One layout view (a pane's layout widget) showing a document.
class View {
public:
    View() : fData(CreateObject2<ILayoutControlData>(kUtilsTestLayoutWidgetBoss)) {
        fView = InterfacePtr<IControlView>(fData.get(), IID_ICONTROLVIEW);
        fPanorama = InterfacePtr<IPanorama>(fData.get(), IID_IPANORAMA);
        if (fView) fView->SetFrame({0, 0, 400, 300}, 0);
    }
    View(IDocument* document, UID spread) : View() { Show(document, spread); }
    ~View() { Close(); }
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    void Show(IDocument* document, UID spread) {
        fData->SetDocument(document);
        fData->SetSpread(UIDRef(document->GetDataBase(), spread), 0, 0);
    }
    // Scrolls and zooms so that the view shows `area` (the frame follows its shape).
    void ShowArea(const ZQRect& area, ZQReal scale = 1.0) {
        fView->SetFrame({0, 0, area.Width() * scale, area.Height() * scale}, 0);
        fPanorama->SetScaleFactors(scale, scale);
        fPanorama->ScrollViewCenterTo(area.GetCenter());
    }
    // What a window does when it closes: leave the document.
    void Close() {
        if (!fData) return;
        fData->DetachFromDocument();
        if (fData->GetDocument()) fData->SetDocument(nullptr);
    }

    IControlView* view() const { return fView.get(); }
    ILayoutControlData* data() const { return fData.get(); }
    IPanorama* panorama() const { return fPanorama.get(); }

private:
    InterfacePtr<ILayoutControlData> fData;
    InterfacePtr<IControlView> fView;
    InterfacePtr<IPanorama> fPanorama;
};

// A document window: pane 1 (and optionally pane 2), each holding a layout
// widget, listed in the document's windows.
class Window {
public:
    explicit Window(IDocument* document, ClassID windowClass = kUtilsTestWindowBoss) : fDocument(document) {
        fWindow.reset(CreateObject(windowClass, IID_IZQUNKNOWN));
        InterfacePtr<IDocumentWindowList> windows(document, IID_IDOCUMENTWINDOWLIST);
        if (windows && fWindow) windows->AddWindow(fWindow.get());
    }
    ~Window() {
        InterfacePtr<IActiveContext> context(fWindow.get(), IID_IACTIVECONTEXT);
        if (context) context->ClearContext();
        InterfacePtr<IDocumentWindowList> windows(fDocument, IID_IDOCUMENTWINDOWLIST);
        if (windows) windows->RemoveWindow(fWindow.get());
    }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Puts `widget` (a view) into a new pane `paneID` of the window.
    void AddPane(const WidgetID& paneID, IControlView* widget) {
        InterfacePtr<IControlView> pane(CreateObject2<IControlView>(kHostPanelWidgetBoss));
        InterfacePtr<IPanelControlData> paneChildren(pane.get(), IID_IPANELCONTROLDATA);
        paneChildren->AddWidget(widget, kLayoutWidgetID);
        InterfacePtr<IPanelControlData> children(fWindow.get(), IID_IPANELCONTROLDATA);
        children->AddWidget(pane.get(), paneID);
    }
    // The window's own context names this view as active.
    void SetActiveView(IZQUnknown* view) {
        InterfacePtr<IActiveContext> context(fWindow.get(), IID_IACTIVECONTEXT);
        context->SetContextInterface(IID_ICONTROLVIEW, view);
    }
    void SetContextDocument(IDocument* document) {
        InterfacePtr<IActiveContext> context(fWindow.get(), IID_IACTIVECONTEXT);
        context->SetContextInterface(IID_IDOCUMENT, document);
    }
    IZQUnknown* get() const { return fWindow.get(); }

private:
    IDocument* fDocument;
    InterfacePtr<IZQUnknown> fWindow;
};

// A host with the service, and the session's active context emptied after
// each test.
class LayoutUIUtilsTest : public qvh::test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        DefineLayoutUIUtils(fBosses);
        utils = Utils<ILayoutUIUtils>();
        ASSERT_TRUE(utils);
        qvh::AssertionLog::Clear();
    }
    void TearDown() override {
        if (IActiveContext* context = SessionContext()) context->ClearContext();
        HostTest::TearDown();
    }

    static IActiveContext* SessionContext() {
        ISession* session = GetExecutionContextSession();
        return session ? session->GetActiveContext() : nullptr;
    }
    // Makes a view (and a document) the session's front ones.
    static void MakeFront(IZQUnknown* view, IDocument* document) {
        SessionContext()->SetContextInterface(IID_ICONTROLVIEW, view);
        SessionContext()->SetContextInterface(IID_IDOCUMENT, document);
    }

    Utils<ILayoutUIUtils> utils;
};

// Documents of one-page spreads placed where a test wants them: spread i's
// page is `pageSize` with its left top at spreadTops[i] on the pasteboard.
struct SpreadFixture {
    IDocument* document = nullptr;
    std::vector<UID> spreads;
    std::vector<UID> pages;
    IDataBase* db() const { return document->GetDataBase(); }
    UIDRef Ref(UID uid) const { return UIDRef(db(), uid); }
};

inline SpreadFixture MakeSpreads(const std::string& name, const std::vector<ZQPoint>& spreadTops,
                                 ZQPoint pageSize = {100, 100}, int32 pagesPerSpread = 1) {
    SpreadFixture f;
    f.document = qvh::model::NewDocument(name);
    qvh::model::BuildingScope building(f.document);
    qvh::model::AddLayer(f.document, "Layer 1");
    for (const ZQPoint& top : spreadTops) {
        qvh::model::SpreadSpec spec;
        spec.transform = ZQMatrix::Translation(top.x, top.y);
        UID spread = qvh::model::AddSpread(f.document, spec);
        f.spreads.push_back(spread);
        for (int32 p = 0; p < pagesPerSpread; ++p) {
            qvh::model::PageSpec page;
            page.size = pageSize;
            f.pages.push_back(qvh::model::AddPage(f.document, spread, page));
        }
    }
    return f;
}

inline std::vector<UID> UIDsOf(const UIDList& list) { return list.Items(); }

} // namespace layout_ui_utils_test
