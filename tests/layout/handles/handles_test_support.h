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
#include "sel/selection_suites.h"
#include "testkit/boss_builder.h"
#include "testkit/recording_port.h"
#include "widgets/handle_shape.h"
#include "widgets/selection_box.h"
#include "testkit/picture.h"
#include "testkit/host_hooks.h"

namespace handles_test {

using namespace open_window_test;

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
        BeforeOpen();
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
        fManager = InterfacePtr<ISelectionManager>(Utils<ISelectionUtils>()->QueryViewSelectionManager(view));
        ASSERT_TRUE(fManager);
        fCSB = InterfacePtr<IConcreteSelection>(fManager->QueryConcreteSelectionBoss(kConcreteLayoutSelectionBoss));
        fTarget = InterfacePtr<ILayoutTarget>(fCSB.get(), IID_ILAYOUTTARGET);
        fPoints = InterfacePtr<IPathPointSelection>(fCSB.get(), IID_IPATHPOINTSELECTION);
        fSuite = InterfacePtr<ILayoutSelectionSuite>(
            static_cast<ILayoutSelectionSuite*>(fManager->QuerySuite(IID_ILAYOUTSELECTIONSUITE)));
        ASSERT_TRUE(fCSB && fTarget && fPoints && fSuite);
        Paint();
        Settle();
    }
    void TearDown() override {
        fSuite.reset();
        fPoints.reset();
        fTarget.reset();
        fCSB.reset();
        fManager.reset();
        controller.reset();
        window = nullptr;
        OpenWindowTest::TearDown();
    }

    // Runs before the window opens: a fixture's boss definitions that the
    // window's objects must be made with.
    virtual void BeforeOpen() {}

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
    InterfacePtr<IShape> Shape(UID item) const { return ItemShape(Ref(item)); }
    // The item's inner coordinates to the view's window units.
    ZQMatrix InnerToWindow(UID item) const { return ItemInnerToWindow(Ref(item), view); }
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
    // The selection changed through the layout selection suite, as a tool
    // or a script changes it: the highlight reaches the view as a message.
    void Select(const UIDList& items) {
        if (items.IsEmpty()) fSuite->DeselectAll();
        else fSuite->SelectPageItems(items, Selection::kReplace, Selection::kDontScroll);
    }
    void Deselect(const UIDList& items) { fSuite->DeselectPageItems(items); }
    UIDList Selected() const { return fTarget->GetItemList(0, 0); }
    // The selection's feedback drawn into a recording port, as the view's
    // overlay pass draws it.
    void Record(qvh::test::RecordingPort& port) {
        ViewPortGraphicsContext context(&port, view->GetContentToWindowMatrix(), view, nullptr);
        InterfacePtr<ISelectionHighlighter> highlighter(fCSB.get(), IID_ISELECTIONHIGHLIGHTER);
        ASSERT_TRUE(highlighter);
        highlighter->Draw(&context, ZQRect{});
    }
    HRGN Overlay() const { return controller->CopyOverlayRegion(); }
    // The window's surface, row by row.
    std::vector<unsigned char> Pixels() const { return qvh::test::PixelBytes(ui->GetSurface()); }
    int SurfaceWidth() const { return cairo_image_surface_get_width(ui->GetSurface()); }

    IDocument* fDocument = nullptr;
    Items fItems;
    IDocumentPresentation* window = nullptr;
    IControlView* view = nullptr;
    InterfacePtr<ILayoutController> controller;
    qelui::ui::UI_Window* ui = nullptr;
    InterfacePtr<ISelectionManager> fManager;
    InterfacePtr<IConcreteSelection> fCSB;
    InterfacePtr<ILayoutTarget> fTarget;
    InterfacePtr<IPathPointSelection> fPoints;
    InterfacePtr<ILayoutSelectionSuite> fSuite;
};

} // namespace handles_test
