/*
 * Shared helpers for handle drawing: layer colours, questions about the active tools, and two ways
 * to pass on invalidation. OverlayInvalidation sends each rectangle straight to the layout
 * controller, while GatheredInvalidation collects rectangles and copied regions until TakeRegion
 * joins them into one. The colour and tool helpers look up their interfaces anew at each call and
 * answer with nothing or a default when one is absent. Regions are plain GDI handles, so each has
 * one owner at a time who must delete it.
 */
#include "handles/HandleDrawing.h"

#include <algorithm>
#include <cmath>

#include "inval/QLLayoutController.h"
#include "public/interfaces/ILayoutController.h"
#include "utils/LayoutRectConversions.h"
#include "doc/database.h"
#include "doc/page_item.h"
#include "doc/spread.h"
#include "om/session.h"
#include "om/utils.h"
#include "session/color_utils.h"
#include "session/presentation_mode.h"
#include "widgets/control_view.h"
#include "widgets/tools.h"

namespace handles {

ScopedGraphicsData::ScopedGraphicsData(IGraphicsContext* context)
    : fPort(context ? context->GetViewPort() : nullptr, IID_IGRAPHICSPORT),
      fRaster(context ? context->GetViewPort() : nullptr, IID_IRASTERPORT),
      fDispatcher(GetExecutionContextSession(), IID_IDRWEVTDISPATCHER) {
    // The graphics data is built from plain pointers; the interface holders are members beside it,
    // so the ports stay alive as long as the object does. A nil context leaves both ports nil.
    fData = MakeGraphicsData(context, fPort.get(), fRaster.get(), fDispatcher.get());
}

std::optional<std::array<ZQReal, 3>> SpreadLayerColor(IDataBase* database, UID spreadLayer) {
    if (!database || spreadLayer == kInvalidUID) return std::nullopt;
    InterfacePtr<ISpreadLayer> layer(UIDRef(database, spreadLayer), IID_ISPREADLAYER);
    Utils<IColorUtils> colors;
    if (!layer || !colors) return std::nullopt;
    return colors->GetUIColorRGB(database, layer->GetUIColor());
}

std::optional<std::array<ZQReal, 3>> ItemLayerColor(const UIDRef& item) {
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    if (!hierarchy) return std::nullopt;
    return SpreadLayerColor(item.GetDataBase(), hierarchy->GetLayerUID());
}

namespace {
// The main toolbox's type (the selection tool's class) and the transform tool.
constexpr ClassID kPointerToolBoss{118800};
constexpr ClassID kTransformToolBoss{45569};
} // namespace

bool SelectionToolExists() {
    // The selection tool is the layout's own (it comes with the layout's
    // tools); until its class is there, a layout window's first tool, the
    // selection tool, counts as the one the window has.
    Utils<IToolboxUtils> toolbox;
    if (!toolbox) return true;
    InterfacePtr<ITool> tool(toolbox->QueryTool(kPointerToolBoss));
    if (tool) return true;
    const std::vector<ClassID> classes = toolbox->GetToolClasses();
    // The answer is no only when the class is listed but no tool could be had for it.
    return std::find(classes.begin(), classes.end(), kPointerToolBoss) == classes.end();
}

bool TransformToolActive() {
    Utils<IToolboxUtils> toolbox;
    if (!toolbox) return false;
    InterfacePtr<ITool> active(toolbox->QueryActiveTool(kMainToolType));
    InterfacePtr<ITool> transform(toolbox->QueryTool(kTransformToolBoss));
    // Both pointers are of the same interface, so equal addresses mean the same tool object.
    return active && transform && active.get() == transform.get();
}

bool TextToolActive() {
    Utils<IToolboxUtils> toolbox;
    InterfacePtr<ITool> active(toolbox ? toolbox->QueryActiveTool(kMainToolType) : nullptr);
    return active && active->IsTextTool();
}

bool TouchModeOn() {
    Utils<ITouchModeUtils> touch;
    return touch && touch->IsTouchModeOn();
}

void OverlayInvalidation::InvalidateRect(const ZQRect* windowRect, bool redraw) {
    InterfacePtr<ILayoutController> controller(fView, IID_ILAYOUTCONTROLLER);
    if (!controller || !windowRect) return;
    (void)redraw;
    // The caller's redraw flag is dropped: the overlay is always told to redraw.
    controller->InvalidateOverlayRect(windowRect, true);
}

void GatheredInvalidation::InvalidateRect(const ZQRect* windowRect, bool) {
    if (!windowRect || windowRect->IsEmpty()) return;
    const RECT r = ToSys(*windowRect);
    // A rectangle that is not empty may still lose its width or height when converted to whole
    // pixels, so the test is repeated here.
    if (r.left < r.right && r.top < r.bottom) fRects.push_back(r);
}

void GatheredInvalidation::Add(HRGN region) {
    if (!region) return;
    // CombineRgn needs an existing destination region. Copying leaves the given region with the
    // caller, who still has to delete it.
    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    if (copy && CombineRgn(copy, region, nullptr, RGN_COPY) != ERROR) fRegions.push_back(copy);
    else DeleteRegion(copy);
}

HRGN GatheredInvalidation::TakeRegion() {
    std::vector<HRGN> parts = std::move(fRegions);
    // Both lists are emptied here, so a second call without new input gives nil.
    fRegions.clear();
    // The rectangles become one region at once (sorted and joined in one
    // pass, n log n); only the few regions given whole are joined to it.
    if (!fRects.empty())
        if (HRGN part = CreateRegionFromRectData(fRects.data(), fRects.size())) parts.push_back(part);
    fRects.clear();
    if (parts.empty()) return nullptr;
    // Pairwise, so that each round joins regions of like sizes.
    while (parts.size() > 1) {
        std::vector<HRGN> next;
        for (size_t i = 0; i + 1 < parts.size(); i += 2) {
            // The union is written into the first region and the second is deleted, so each handle
            // still has exactly one owner.
            CombineRgn(parts[i], parts[i], parts[i + 1], RGN_OR);
            DeleteRegion(parts[i + 1]);
            next.push_back(parts[i]);
        }
        // An odd last region moves on unjoined: 5 regions become 3, then 2, then 1.
        if (parts.size() % 2) next.push_back(parts.back());
        parts = std::move(next);
    }
    return parts.front();
}

ZQRect RoundOut(const ZQRect& r) {
    // Left and top go down, right and bottom go up, also below zero: (-0.5, 1.2, 3.1, 4) becomes
    // (-1, 1, 4, 4).
    return {std::floor(r.left), std::floor(r.top), std::ceil(r.right), std::ceil(r.bottom)};
}

ZQRect Intersection(const ZQRect& a, const ZQRect& b) {
    if (!a.Intersects(b)) return ZQRect{};
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

HRGN RectRegion(const ZQRect& r) {
    const RECT sys = ToSys(r);
    return CreateRectRgnIndirect(&sys);
}

void DeleteRegion(HRGN region) { QLDeleteRegion(region); }

} // namespace handles
