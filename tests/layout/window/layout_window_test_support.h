#pragma once
// Layout windows for the tests of window titles, window selection requests
// and the views of a document: windows of the layout window class with the
// plug-in's presentation, whose panes hold layout widgets that carry a view
// selection beside their view state. Each window's active context names its
// first pane's view and its document, as a window in front of the user does.
#include <memory>
#include <utility>
#include <vector>

#include "window/LayoutPresentation.h"
#include "../utils/layout_view_utils_test_support.h"
#include "sel/selection.h"
#include "sel/selection_ids.h"
#include "win/document_window.h"
#include "win/presentation.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "public/ids/LayoutUIWidgetIDs.h"
#include "testkit/windows.h"
#include "testkit/host_hooks.h"

namespace layout_window_test {

using namespace layout_ui_utils_test;

// A layout widget with a view selection.
constexpr ClassID kWindowTestLayoutWidgetBoss{0xF0EF01};

// The test's layout widget, and the layout window class with the
// presentation and a document window's interfaces: those it lacks are added
// to it (it may stand in with only some of them), for the test's time.
inline void DefineLayoutWindows(qvh::test::BossScopes& scopes) {
    scopes.Define({layout_ui_utils_test::LayoutWidgetAs(kWindowTestLayoutWidgetBoss)
                       .Only({IID_ICONTROLVIEW, IID_IWIDGETPARENT, IID_IPANORAMA, IID_ISUBJECT, IID_IVIEWUNDOSUPPORT,
                              IID_IVIEWSELECTION, IID_ILAYOUTCONTROLLER, IID_ILAYOUTCONTROLDATA,
                              IID_ILAYOUTCONTROLVIEWHELPER, IID_ISNAPTOINVALHANDLERHELPER})
                       .Swap({{IID_ICONTROLVIEW, kHostControlViewImpl}, {IID_IPANORAMA, kHostPanoramaImpl}})});
    std::vector<qvh::InterfaceEntry> wanted = {{IID_IDOCUMENTPRESENTATION, kLayoutPresentationImpl}};
    for (const qvh::InterfaceEntry& entry : DocumentWindowInterfaces()) wanted.push_back(entry);
    std::vector<qvh::InterfaceEntry> missing;
    const std::vector<qvh::InterfaceEntry> present = qvh::BossDefinitions::Resolve(kLayoutPresentationBoss);
    for (const qvh::InterfaceEntry& entry : wanted) {
        bool found = false;
        for (const qvh::InterfaceEntry& p : present) found = found || p.iid == entry.iid;
        if (!found) missing.push_back(entry);
    }
    if (!missing.empty()) scopes.AddIn(kLayoutPresentationBoss, missing);
}

// A layout view of a pane: the widget, its view state and its selection.
struct PaneView {
    InterfacePtr<ILayoutControlData> data;
    InterfacePtr<IControlView> view;
    InterfacePtr<IPanorama> panorama;

    void Make() {
        data.reset(CreateObject2<ILayoutControlData>(kWindowTestLayoutWidgetBoss));
        view = InterfacePtr<IControlView>(data.get(), IID_ICONTROLVIEW);
        panorama = InterfacePtr<IPanorama>(data.get(), IID_IPANORAMA);
    }
    InterfacePtr<ISelectionManager> Selection() const {
        InterfacePtr<IViewSelection> selection(data.get(), IID_IVIEWSELECTION);
        return InterfacePtr<ISelectionManager>(selection ? selection->QuerySelectionManager() : nullptr);
    }
};

// One layout window on a document: its presentation, the first pane (and
// optionally the second) with a layout view, each registered as a
// selectable view of the window. Without panes the window has no layout view.
class LayoutWindow {
public:
    explicit LayoutWindow(IDocument* document, int panes = 1) : fDocument(document) {
        fPresentation =
            DocumentPresentation::Helper_CreateNewPresentation(kLayoutPresentationBoss, document, 0, nullptr, nullptr);
        if (!fPresentation) return;
        if (panes >= 1) AddPane(kDocStatusPanelWidgetID, first);
        if (panes >= 2) AddPane(kSecondLayoutPaneWidgetID, second);
        InterfacePtr<IActiveContext> context(fPresentation, IID_IACTIVECONTEXT);
        if (context) {
            if (first.view) context->SetFrontView(first.view.get());
            context->SetContextInterface(IID_IDOCUMENT, document);
        }
    }
    ~LayoutWindow() { Close(); }
    LayoutWindow(const LayoutWindow&) = delete;
    LayoutWindow& operator=(const LayoutWindow&) = delete;

    void Close() {
        if (!fPresentation) return;
        for (PaneView* pane : {&first, &second}) {
            if (!pane->data) continue;
            fPresentation->UnregisterSelectableView(pane->view.get());
            pane->data->DetachFromDocument();
            if (pane->data->GetDocument()) pane->data->SetDocument(nullptr);
        }
        if (IActiveContext* context = Context()) context->ClearContext();
        qvh::test::CloseWindow(std::exchange(fPresentation, nullptr));
    }

    IDocumentPresentation* get() const { return fPresentation; }
    // The window's own context (the window keeps it).
    IActiveContext* Context() const {
        InterfacePtr<IActiveContext> context(fPresentation, IID_IACTIVECONTEXT);
        return context.get();
    }
    // The pane widget `paneID` of the window (borrowed).
    IControlView* Pane(const WidgetID& paneID) const {
        InterfacePtr<IPanelControlData> children(fPresentation, IID_IPANELCONTROLDATA);
        return children ? children->FindWidget(paneID) : nullptr;
    }

    PaneView first;
    PaneView second;

private:
    void AddPane(const WidgetID& paneID, PaneView& pane) {
        pane.Make();
        pane.view->SetFrame({0, 0, 400, 300}, 0);
        pane.view->SetWidgetID(kLayoutWidgetID);
        InterfacePtr<ISpreadList> spreads(fDocument, IID_ISPREADLIST);
        pane.data->SetDocument(fDocument);
        if (spreads && spreads->GetSpreadCount() > 0)
            pane.data->SetSpread(UIDRef(fDocument->GetDataBase(), spreads->GetNthSpreadUID(0)), 0, 0);
        InterfacePtr<IControlView> paneWidget(CreateObject2<IControlView>(kHostPanelWidgetBoss));
        paneWidget->SetWidgetID(paneID);
        InterfacePtr<IPanelControlData> paneChildren(paneWidget.get(), IID_IPANELCONTROLDATA);
        paneChildren->AddWidget(pane.view.get(), kLayoutWidgetID);
        InterfacePtr<IPanelControlData> windowChildren(fPresentation, IID_IPANELCONTROLDATA);
        windowChildren->AddWidget(paneWidget.get(), paneID);
        fPresentation->RegisterSelectableView(pane.view.get());
    }

    IDocument* fDocument;
    IDocumentPresentation* fPresentation = nullptr;
};

class LayoutWindowTest : public LayoutViewUtilsTest {
protected:
    void SetUp() override {
        LayoutViewUtilsTest::SetUp();
        DefineLayoutWindows(fBosses);
    }
};

} // namespace layout_window_test
