#include "handles/HandleDrawing.h"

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

namespace handles {

ScopedGraphicsData::ScopedGraphicsData(IGraphicsContext* context)
    : fPort(context ? context->GetViewPort() : nullptr, IID_IGRAPHICSPORT),
      fRaster(context ? context->GetViewPort() : nullptr, IID_IRASTERPORT),
      fDispatcher(GetExecutionContextSession(), IID_IDRWEVTDISPATCHER) {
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

bool SelectionToolExists() { return true; }
bool TransformToolActive() { return false; }

bool TouchModeOn() {
    Utils<ITouchModeUtils> touch;
    return touch && touch->IsTouchModeOn();
}

void OverlayInvalidation::InvalidateRect(const ZQRect* windowRect, bool redraw) {
    InterfacePtr<ILayoutController> controller(fView, IID_ILAYOUTCONTROLLER);
    if (!controller || !windowRect) return;
    (void)redraw;
    controller->InvalidateOverlayRect(windowRect, true);
}

ZQRect RoundOut(const ZQRect& r) {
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
