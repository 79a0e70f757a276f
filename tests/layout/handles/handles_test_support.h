#pragma once
// A layout view whose selection holds a layout concrete selection with the
// plug-in's highlighter and selection-box suite over a settable item list,
// the plug-in's handle shapes on the page item classes, and a document of
// items on two layers.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include <cairo.h>

#include <cstring>

#include "../window/layout_open_window_test_support.h"
#include "public/interfaces/ILayoutController.h"
#include "doc/database.h"
#include "host/host.h"
#include "runtime/event_loop.h"
#include "sel/selection.h"
#include "testkit/doc_builder.h"
#include "toolkit/ui_window.h"
#include "win/document_window.h"
#include "win/regions.h"
#include "doc/document_model.h"
#include "doc/item_shape.h"
#include "doc/page_item.h"
#include "doc/spread.h"
#include "doc/text_wrap.h"
#include "gfx/graphics_context.h"
#include "gfx/graphics_data.h"
#include "om/registry.h"
#include "public/interfaces/IGenericHandleDrawUtils.h"
#include "sel/concrete_selection.h"
#include "sel/layout_target.h"
#include "sel/selection_highlight.h"
#include "sel/selection_messages.h"
#include "testkit/boss_builder.h"
#include "testkit/recording_port.h"
#include "widgets/handle_shape.h"
#include "widgets/selection_box.h"

namespace handles_test {

using namespace open_window_test;

constexpr ClassID kTestLayoutCSBBoss{0xF0EE01};
constexpr ImplementationID kTestLayoutTargetImpl{0xF0EE01};
constexpr ImplementationID kTestPathPointsImpl{0xF0EE02};
constexpr ImplementationID kTestSelectionManagerImpl{0xF0EE03};

// The selected items and the key object, as a concrete selection keeps them.
class TestLayoutTarget : public CZQUnknown<ILayoutTarget>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void AddItems(const UIDList& items) override {
        if (!fItems.GetDataBase()) fItems = UIDList(items.GetDataBase());
        for (UID uid : items.Items())
            if (!fItems.Contains(uid)) fItems.Append(uid);
    }
    void RemoveItem(UID item) override {
        const int32 at = fItems.Location(item);
        if (at >= 0) fItems.Remove(at);
        if (fKey.GetUID() == item) fKey = UIDRef{};
    }
    void RemoveAll() override {
        fItems.Clear();
        fKey = UIDRef{};
    }
    UIDList GetItemList(int32_t, int32_t) const override { return fItems; }
    void KeepOnly(UID item) override { fItems = UIDList(fItems.GetDataBase(), item); }
    void SetItemList(const UIDList& items) override { fItems = items; }
    UIDList GetNarrowedItemList(const std::vector<uint32_t>&) const override { return fItems; }
    void GetItemChanges(UIDList*, UIDList*) const override {}
    void SetSelectionManager(ISelectionManager*) override {}
    bool16 IsItemSelected(UID item) const override { return fItems.Contains(item); }
    void ItemListChanged() override {}
    bool16 HasItems() const override { return !fItems.IsEmpty(); }
    UIDRef GetKeyObject() const override { return fKey; }
    void SetKeyObject(const UIDRef& item) override { fKey = item; }

    UIDList fItems;
    UIDRef fKey;
};

// Only the path-selection mode is asked of it.
class TestPathPoints : public CZQUnknown<IPathPointSelection>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void SetPathSelectionMode(bool16 mode) override { fMode = mode; }
    bool16 GetPathSelectionMode() const override { return fMode; }
    ErrorCode SelectPathSelectionList(const PathSelectionList&) override { return kSuccess; }
    ErrorCode SelectAllPoints(const UIDList&) override { return kSuccess; }
    ErrorCode ReplacePathSelection(const PathSelectionList&) override { return kSuccess; }
    ErrorCode ReplaceByItems(const UIDList&) override { return kSuccess; }
    ErrorCode SelectItemPoints(const UIDRef&, const std::vector<PointSelector>&) override { return kSuccess; }
    ErrorCode DeselectItemPoints(const UIDRef&, const std::vector<PointSelector>&) override { return kSuccess; }
    ErrorCode DeselectPointsOfItems(const UIDList&) override { return kSuccess; }
    ErrorCode DeselectAll() override { return kSuccess; }
    bool16 IsEmpty() const override { return 1; }
    bool16 HasSelectedPoints(const UIDRef&) const override { return 0; }
    bool16 IsPointSelected(const UIDRef&, const PointSelector&) const override { return 0; }
    void GetItemsWithSelectedPoints(UIDList*) const override {}
    void GetSelectedPoints(const UIDRef&, std::vector<PointSelector>*) const override {}
    const PathSelectionList* GetPathSelectionList() const override { return nullptr; }
    bool16 IsAnchorSelected(const UIDRef&, int32_t) const override { return 0; }
    bool16 TakesNoPoints(const UIDRef&) const override { return 0; }
    void SetSelectionManager(ISelectionManager*) override {}

    bool16 fMode = 0;
};

// A view's selection with one layout concrete selection.
class TestSelectionManager : public CZQUnknown<ISelectionManager>, public qvh::HostAllocated {
public:
    explicit TestSelectionManager(IZQUnknown* boss)
        : CZQUnknown(boss), fCSB(CreateObject(kTestLayoutCSBBoss, IID_IZQUNKNOWN)) {}
    void SetConcreteSelectionClasses(const std::vector<ClassID>&) override {}
    bool16 SelectionExists(const ClassID& concreteClass, int32) const override {
        if (concreteClass.Get() != 0 && concreteClass != kConcreteLayoutSelectionBoss) return 0;
        InterfacePtr<ILayoutTarget> target(fCSB.get(), IID_ILAYOUTTARGET);
        return target && target->HasItems();
    }
    IZQUnknown* QueryConcreteSelectionBoss(const ClassID& concreteClass) override {
        if (concreteClass != kConcreteLayoutSelectionBoss || !fCSB) return nullptr;
        fCSB->AddRef();
        return fCSB.get();
    }
    InterfacePtr<IZQUnknown> fCSB;
};

template <typename T>
void RegisterHandlesTestImplementation(IObjectModel* om, ImplementationID id) {
    if (qvh::FindImplementation(id)) return;
    om->RegisterImplementation(kLayoutUIPluginID, id, &CreateImplementation<T>, &DestroyImplementation<T>,
                               &SizeOfImplementation<T>, nullptr, nullptr, nullptr);
}

inline void RegisterHandlesTestImplementations() {
    InterfacePtr<IObjectModel> om(GetExecutionContextSession(), IID_IOBJECTMODEL);
#define RegisterTestImplementation RegisterHandlesTestImplementation
    RegisterTestImplementation<TestLayoutTarget>(om.get(), kTestLayoutTargetImpl);
    RegisterTestImplementation<TestPathPoints>(om.get(), kTestPathPointsImpl);
    RegisterTestImplementation<TestSelectionManager>(om.get(), kTestSelectionManagerImpl);
#undef RegisterTestImplementation
}

// The plug-in's handle shapes on the item classes and its utility, as its
// resources add them, and the test's selection.
inline std::unique_ptr<qvh::test::ScopedBossDefinitions> HandlesBosses() {
    using qvh::test::DefinitionWithSwaps;
    std::vector<qvh::BossDefinition> definitions = {
        {kTestLayoutCSBBoss,
         std::nullopt,
         {{IID_ILAYOUTTARGET, kTestLayoutTargetImpl},
          {IID_IPATHPOINTSELECTION, kTestPathPointsImpl},
          {IID_ISELECTIONHIGHLIGHTER, kLayoutSelectionHighlighterImpl},
          {IID_ISELECTIONBOXHANDLESHAPESUITE, kSelectionBoxHandleShapeSuiteLayoutCSBImpl}}},
        DefinitionWithSwaps(kAbstractSelectionBoss, {{IID_ISELECTIONMANAGER, kTestSelectionManagerImpl}}),
        DefinitionWithSwaps(kUtilsBoss, {{IID_IGENERICHANDLEDRAWUTILS, kGenericHandleDrawUtilsImpl}}),
        DefinitionWithSwaps(kGroupItemBoss,
                            {{IID_IHANDLESHAPE, kGroupRectHandleShapeImpl}, {IID_IPATHHANDLESHAPE, kGroupHandleShapeImpl}}),
        DefinitionWithSwaps(kImageItemBoss, {{IID_ICLIPHANDLESHAPE, kClipHandleShapeImpl}}),
        DefinitionWithSwaps(kRectangleItemBoss, {{IID_ISTANDOFFHANDLESHAPE, kStandOffHandleShapeImpl}}),
        DefinitionWithSwaps(kImageFrameBoss, {{IID_ISTANDOFFHANDLESHAPE, kStandOffHandleShapeImpl}}),
        DefinitionWithSwaps(kTextFrameBoss, {{IID_ISTANDOFFHANDLESHAPE, kStandOffHandleShapeImpl},
                                             {IID_ITEXTINSETHANDLESHAPE, kTextInsetHandleShapeImpl}}),
    };
    return std::make_unique<qvh::test::ScopedBossDefinitions>(definitions);
}

// Graphics data of a non-marking context on a view, for the suites'
// geometry operations.
class NonMarking {
public:
    explicit NonMarking(IControlView* view)
        : fContext(nullptr, view ? view->GetContentToWindowMatrix() : ZQMatrix{}, view, nullptr),
          fData(MakeGraphicsData(&fContext, nullptr, nullptr, nullptr)) {}
    GraphicsData* gd() { return &fData; }

private:
    ViewPortGraphicsContext fContext;
    GraphicsData fData;
};

// A region's rectangles as text, for failure messages.
inline std::string RectsText(HRGN region) {
    std::vector<RECT> rects;
    GetRegionRectData(region, rects);
    std::string text;
    for (const RECT& r : rects)
        text += "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
                std::to_string(r.bottom) + ")";
    return text.empty() ? "(empty)" : text;
}

// Where window pixel (0, 0) lies on the window's surface (the surface is the
// window's, at scale 1).
inline POINT WindowOrigin() { return POINT{0, 0}; }

// Names of the items of the fixture's document.
struct Items {
    UID a{0}, b{0}, c{0};    // rectangles: a and b on layer 1, c on layer 2
    UID group{0};            // a group of two rectangles on layer 1
    UID text{0};             // a text frame on layer 2
    UID image{0};            // a graphic frame on layer 1 (its placed image is its child)
    UID layer1{0}, layer2{0};
};

class HandlesTest : public OpenWindowTest {
protected:
    void SetUp() override {
        OpenWindowTest::SetUp();
        RegisterHandlesTestImplementations();
        fBosses = HandlesBosses();
        fDocument = BuildDocument();
        window = Open(fDocument);
        ASSERT_TRUE(window);
        DocumentPresentation::From(window)->SetSize({700, 620});
        view = LayoutWidgetOf(window, kDocStatusPanelWidgetID);
        ASSERT_TRUE(view);
        controller = InterfacePtr<ILayoutController>(view, IID_ILAYOUTCONTROLLER);
        InterfacePtr<IWindow> iwindow(window, IID_IWINDOW);
        ui = iwindow ? iwindow->GetUIWindow() : nullptr;
        ASSERT_TRUE(controller && ui);
        InterfacePtr<ISelectionManager> manager(Utils<ISelectionUtils>()->QueryViewSelectionManager(view));
        fManager = dynamic_cast<TestSelectionManager*>(manager.get());
        ASSERT_TRUE(fManager);
        fCSB = fManager->fCSB.get();
        fTarget = dynamic_cast<TestLayoutTarget*>(InterfacePtr<ILayoutTarget>(fCSB, IID_ILAYOUTTARGET).get());
        fPoints = dynamic_cast<TestPathPoints*>(InterfacePtr<IPathPointSelection>(fCSB, IID_IPATHPOINTSELECTION).get());
        ASSERT_TRUE(fTarget && fPoints);
        Paint();
        Settle();
    }
    void TearDown() override {
        fTarget = nullptr;
        fPoints = nullptr;
        fCSB = nullptr;
        fManager = nullptr;
        controller.reset();
        window = nullptr;
        OpenWindowTest::TearDown();
        fBosses.reset();
    }

    IDocument* BuildDocument() {
        qvh::test::DocBuilder builder("Handles");
        builder.PageSize({560, 560}).Layer("Layer 1", &fItems.layer1).Layer("Layer 2", &fItems.layer2).Master("A", 1);
        builder.Spread(1).OnLayer(fItems.layer1).Rect({100, 100, 200, 160}, &fItems.a).Rect({240, 120, 300, 220}, &fItems.b);
        qvh::model::ItemSpec group;
        group.kind = "group";
        builder.Item(group, &fItems.group);
        qvh::model::ItemSpec child;
        child.kind = "rect";
        child.bounds = {320, 300, 360, 340};
        builder.ItemIn(fItems.group, child);
        child.bounds = {380, 320, 420, 380};
        builder.ItemIn(fItems.group, child);
        qvh::model::ItemSpec image;
        image.kind = "image";
        image.bounds = {100, 400, 220, 480};
        builder.Item(image, &fItems.image);
        builder.OnLayer(fItems.layer2).Rect({120, 250, 180, 290}, &fItems.c);
        qvh::model::ItemSpec text;
        text.kind = "text";
        text.bounds = {260, 420, 400, 500};
        builder.Item(text, &fItems.text);
        return builder.Build();
    }
    IDataBase* DB() const { return fDocument->GetDataBase(); }
    UIDRef Ref(UID uid) const { return UIDRef(DB(), uid); }
    UIDList List(std::initializer_list<UID> uids) const {
        UIDList list(DB());
        for (UID u : uids) list.Append(u);
        return list;
    }
    void Paint() { fHost->GetEventLoop().RunUntilIdle(); }
    // Nothing accumulated in the controller.
    void Settle() {
        controller->ClearContentRegion();
        controller->ClearOverlayRegion();
        DeleteObject(controller->TakePendingOverlayRegion());
        DeleteObject(controller->TakePendingContentRegion());
    }
    // Changes the selection as a suite does: the target, then the highlight.
    // The message names the items that left and those that entered.
    void Select(const UIDList& items, bool add = false) {
        const UIDList before = fTarget->fItems;
        UIDList deselected(DB()), entered(DB());
        for (UID u : items.Items())
            if (!before.Contains(u)) entered.Append(u);
        if (!add) {
            for (UID u : before.Items())
                if (!items.Contains(u)) deselected.Append(u);
            fTarget->fItems = UIDList(DB());
        }
        fTarget->AddItems(items);
        Highlight(deselected, entered);
    }
    void Deselect(const UIDList& items) {
        for (UID u : items.Items()) fTarget->RemoveItem(u);
        Highlight(items, UIDList(DB()));
    }
    void Highlight(const UIDList& deselected, const UIDList& selected) {
        LayoutSelectionHighlightMessage payload(deselected, selected, fPoints->fMode, 0);
        SelectionHighlightMessage message(kConcreteLayoutSelectionBoss, &payload);
        InterfacePtr<ISelectionHighlighter> highlighter(fCSB, IID_ISELECTIONHIGHLIGHTER);
        ASSERT_TRUE(highlighter);
        highlighter->Highlight(view, &message);
    }
    // The selection's feedback drawn into a recording port, as the view's
    // overlay pass draws it.
    void Record(qvh::test::RecordingPort& port) {
        ViewPortGraphicsContext context(&port, view->GetContentToWindowMatrix(), view, nullptr);
        InterfacePtr<ISelectionHighlighter> highlighter(fCSB, IID_ISELECTIONHIGHLIGHTER);
        highlighter->Draw(&context, ZQRect{});
    }
    HRGN Overlay() const { return controller->CopyOverlayRegion(); }
    // The window's surface, row by row.
    std::vector<unsigned char> Pixels() const {
        cairo_surface_t* surface = ui->GetSurface();
        cairo_surface_flush(surface);
        const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        std::vector<unsigned char> pixels(static_cast<size_t>(width) * 4 * height);
        for (int y = 0; y < height; ++y) std::memcpy(&pixels[static_cast<size_t>(y) * width * 4], data + y * stride, width * 4);
        return pixels;
    }
    int SurfaceWidth() const { return cairo_image_surface_get_width(ui->GetSurface()); }

    std::unique_ptr<qvh::test::ScopedBossDefinitions> fBosses;
    IDocument* fDocument = nullptr;
    Items fItems;
    IDocumentPresentation* window = nullptr;
    IControlView* view = nullptr;
    InterfacePtr<ILayoutController> controller;
    qelui::ui::UI_Window* ui = nullptr;
    TestSelectionManager* fManager = nullptr;
    IZQUnknown* fCSB = nullptr;
    TestLayoutTarget* fTarget = nullptr;
    TestPathPoints* fPoints = nullptr;
};

} // namespace handles_test
