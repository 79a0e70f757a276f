#pragma once
#include <unistd.h>
// Layout windows as the host makes them: the plug-in's registrations, its
// generated resource file (boss definitions, add-ins and views) merged as the
// host merges a loaded module's, documents built with the host's model, and
// recording responders of the document signals around an opening.
#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <functional>
#include <string>
#include <vector>

#include "public/interfaces/ILayoutControlData.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "public/interfaces/IOpenLayoutPresentationCmdData.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "public/ids/LayoutUIPluginIDs.h"
#include "public/ids/LayoutUIWidgetIDs.h"
#include "cmd/command.h"
#include "doc/document.h"
#include "doc/document_model.h"
#include "doc/documents.h"
#include "files/resource_file.h"
#include "om/object_model.h"
#include "om/registry.h"
#include "om/session.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "session/active_context.h"
#include "session/service_registry.h"
#include "testkit/boss_builder.h"
#include "testkit/testkit.h"
#include "widgets/control_view.h"
#include "doc/item_shape.h"
#include "doc/page_item.h"
#include "widgets/panel_control_data.h"
#include "widgets/view_resource.h"
#include "win/presentation.h"
#include "testkit/document_signals.h"
#include "testkit/host_hooks.h"

namespace open_window_test {

constexpr PluginID kWindowTestPlugin{0xF0C701};
constexpr ClassID kRefuseOpeningBoss{0xF0C701};
constexpr ClassID kHearOpenedBoss{0xF0C702};
constexpr ImplementationID kRefuseOpeningProviderImpl{0xF0C701};
constexpr ImplementationID kHearOpenedProviderImpl{0xF0C702};
constexpr ImplementationID kRefusingResponderImpl{0xF0C703};
constexpr ImplementationID kRecordingResponderImpl{0xF0C704};

// Every document signal the test responders heard, in order.
inline std::vector<DocumentSignal>& Heard() { return qvh::test::HeardSignals(); }

template <uint32_t kService>
using SignalProvider = qvh::test::SignalServiceProvider<kService>;
template <ErrorCode kAnswer>
using RecordingResponder = qvh::test::RecordingSignalResponder<kAnswer>;

template <typename T>
void RegisterTestImplementation(IObjectModel*, ImplementationID id) {
    qvh::test::RegisterTestImplementation<T>(kWindowTestPlugin, id);
}

// The plug-in's registrations reach the host once per process (they outlive
// hosts); its views are registered with every host, and its classes and
// add-ins are defined as its resource file gives them for the test's time,
// whatever stand-ins defined them before.
inline void DefineLayoutPlugInResources(qvh::test::BossScopes& scopes) {
    InterfacePtr<IObjectModel> om(GetExecutionContextSession(), IID_IOBJECTMODEL);
    ASSERT_TRUE(om);
    if (!qvh::FindImplementation(kLayoutPresentationImpl))
        HandImplementationsTo(om.get(), kLayoutUIPluginID, ImplementationListHead());
    RegisterTestImplementation<SignalProvider<91140>>(om.get(), kRefuseOpeningProviderImpl);
    RegisterTestImplementation<SignalProvider<118789>>(om.get(), kHearOpenedProviderImpl);
    RegisterTestImplementation<RecordingResponder<kCancel>>(om.get(), kRefusingResponderImpl);
    RegisterTestImplementation<RecordingResponder<kSuccess>>(om.get(), kRecordingResponderImpl);
    std::string error;
    auto resources = qvh::ReadResourceFile(QV_TEST_LAYOUTUI_RESOURCES, &error);
    ASSERT_TRUE(resources) << error;
    qvh::RegisterViewResources(resources->plugin, resources->views);
    qvh::RegisterIconResources(resources->plugin, resources->icons);
    scopes.Define(qvh::test::ModuleDefinitions(QV_TEST_LAYOUTUI_RESOURCES));
}

// The layout widget of a pane of `window` (borrowed), nil without one.
inline IControlView* LayoutWidgetOf(IZQUnknown* window, const WidgetID& pane = kDocStatusPanelWidgetID) {
    InterfacePtr<IPanelControlData> children(window, IID_IPANELCONTROLDATA);
    IControlView* paneView = children ? children->FindWidget(pane) : nullptr;
    InterfacePtr<IPanelControlData> paneChildren(paneView, IID_IPANELCONTROLDATA);
    return paneChildren ? paneChildren->FindWidget(kLayoutWidgetID) : nullptr;
}

// A point or rectangle of the inner coordinates of `item` (a spread, a page
// item) on the pasteboard; itself when the item has no transform.
template <typename Geometry>
Geometry InnerToPasteboard(IDataBase* db, UID item, const Geometry& inner) {
    InterfacePtr<ITransform> transform(static_cast<ITransform*>(db->Instantiate(item, IID_ITRANSFORM)));
    return transform ? transform->GetInnerToPasteboardMatrix().Transform(inner) : inner;
}

// An item as the drawing of its adornments takes it, and its inner
// coordinates to `view`'s window units.
inline InterfacePtr<IShape> ItemShape(const UIDRef& item) { return InterfacePtr<IShape>(item, IID_ISHAPE); }
inline ZQMatrix ItemInnerToWindow(const UIDRef& item, const IControlView* view) {
    InterfacePtr<ITransform> transform(item, IID_ITRANSFORM);
    return InnerToPasteboardMatrix(transform.get()) * view->GetContentToWindowMatrix();
}

// A host with the plug-in's resources, a document of three one-page spreads
// and an empty signal log. Windows still open close with the host.
class OpenWindowTest : public qvh::test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        DefineLayoutPlugInResources(fBosses);
        Heard().clear();
        document = NewDocument("Doc");
        qvh::AssertionLog::Clear();
    }

    // A document of `spreads` one-page spreads, 100 points apart.
    IDocument* NewDocument(const std::string& name, int spreads = 3) {
        IDocument* doc = qvh::model::NewDocument(name);
        qvh::model::BuildingScope building(doc);
        qvh::model::AddLayer(doc, "Layer 1");
        for (int i = 0; i < spreads; ++i) {
            qvh::model::SpreadSpec spec;
            spec.transform = ZQMatrix::Translation(0, 1000.0 * i);
            UID spread = qvh::model::AddSpread(doc, spec);
            qvh::model::PageSpec page;
            page.size = {600, 800};
            qvh::model::AddPage(doc, spread, page);
        }
        return doc;
    }
    // A document of `spreads` spreads 1,000 points apart, each with one
    // 600 x 800 page at the spread's origin, on one layer; `items` adds the
    // items of spread `i` under `parent`, its spread layer.
    static IDocument* NewPageDocument(const std::string& name, int spreads,
                                      const std::function<void(int i, IDocument* doc, UID parent)>& items) {
        IDocument* doc = qvh::model::NewDocument(name);
        qvh::model::BuildingScope building(doc);
        const UID layer = qvh::model::AddLayer(doc, "Layer 1");
        for (int i = 0; i < spreads; ++i) {
            qvh::model::SpreadSpec spec;
            spec.transform = ZQMatrix::Translation(0, 1000.0 * i);
            const UID spread = qvh::model::AddSpread(doc, spec);
            qvh::model::PageSpec page;
            page.size = {600, 800};
            page.position = ZQPoint{0, 0};
            qvh::model::AddPage(doc, spread, page);
            items(i, doc, qvh::model::SpreadLayerFor(doc, spread, layer, false));
        }
        return doc;
    }

    // Adds responders of the signals before (refusing) and after an opening,
    // for the test's time.
    void AddResponders(bool refuseOpening) {
        std::vector<qvh::BossDefinition> bosses = {
            {kHearOpenedBoss,
             std::nullopt,
             {{IID_ISERVICEPROVIDER, kHearOpenedProviderImpl}, {IID_IDOCUMENTSIGNALRESPONDER, kRecordingResponderImpl}}}};
        if (refuseOpening)
            bosses.push_back({kRefuseOpeningBoss,
                              std::nullopt,
                              {{IID_ISERVICEPROVIDER, kRefuseOpeningProviderImpl},
                               {IID_IDOCUMENTSIGNALRESPONDER, kRefusingResponderImpl}}});
        fBosses.Define(bosses);
    }

    static IDocumentPresentation* Open(IDocument* doc, uint16 options = 0, IDocumentPresentation* base = nullptr) {
        Utils<ILayoutUIUtils> utils;
        return utils ? utils->OpenLayoutPresentation(doc->GetDataBase(), options, base) : nullptr;
    }

    static IControlView* LayoutWidgetOf(IZQUnknown* window, const WidgetID& pane) {
        return open_window_test::LayoutWidgetOf(window, pane);
    }
    static InterfacePtr<ILayoutControlData> ControlDataOf(IZQUnknown* window,
                                                          const WidgetID& pane = kDocStatusPanelWidgetID) {
        return InterfacePtr<ILayoutControlData>(LayoutWidgetOf(window, pane), IID_ILAYOUTCONTROLDATA);
    }
    static int32 WindowCount(IDocument* doc) {
        InterfacePtr<IDocumentWindowList> windows(doc, IID_IDOCUMENTWINDOWLIST);
        return windows ? windows->GetWindowCount() : -1;
    }
    static IActiveContext* SessionContext() { return GetExecutionContextSession()->GetActiveContext(); }
    static UIDRef SpreadRef(IDocument* doc, int32 index) {
        InterfacePtr<ISpreadList> spreads(doc, IID_ISPREADLIST);
        return UIDRef(doc->GetDataBase(), spreads->GetNthSpreadUID(index));
    }

    IDocument* document = nullptr;
};

} // namespace open_window_test
