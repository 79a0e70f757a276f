#include "adornments/LockAdornment.h"

#include "adornments/AdornmentSupport.h"
#include "doc/item_shape.h"
#include "doc/page_item.h"
#include "gfx/graphics_context.h"
#include "gfx/graphics_data.h"
#include "gfx/graphics_port.h"
#include "gfx/view_port.h"
#include "handles/HandleDrawing.h"
#include "om/utils.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/interfaces/IGenericHandleDrawUtils.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "runtime/assert.h"
#include "widgets/control_view.h"

QV_REGISTER_IMPLEMENTATION(LockAdornment, kLockAdornmentImpl)

namespace {

// The padlocks of the host's user interface: one for groups and other
// containers, one for every other item.
constexpr int32 kContainerLockIcon = 509;
constexpr int32 kItemLockIcon = 510;

adornments::IconSizeCache& SizeCache(bool containerKind) {
    static adornments::IconSizeCache caches[2];
    return caches[containerKind ? 1 : 0];
}

ZQMatrix InnerToWindow(IZQUnknown* item, IControlView* view) {
    InterfacePtr<ITransform> transform(item, IID_ITRANSFORM);
    const ZQMatrix inner = transform ? transform->GetInnerToPasteboardMatrix() : ZQMatrix{};
    return view ? inner * view->GetContentToWindowMatrix() : inner;
}

} // namespace

ColorizedIcon* LockAdornment::QueryArt(bool16 containerKind) {
    // One icon per kind: an adornment answers for every item that lists it,
    // so the picture follows the item asked about, not the first one.
    std::unique_ptr<ColorizedIcon>& art = fPNGArt[containerKind ? 1 : 0];
    if (!art) {
        art = std::make_unique<ColorizedIcon>(kHostUIPluginID, containerKind ? kContainerLockIcon : kItemLockIcon, 1);
        art->UseOriginalAlpha(1);
    }
    if (!art) QV_ASSERT_FAIL("fPNGArt");
    return art.get();
}

ZQRect LockAdornment::GetPaintedAdornmentBounds(IShape* item, int32, const ZQRect& bounds, const ZQMatrix&) {
    const bool kind = adornments::IsContainerKind(item);
    adornments::IconSizeCache& cache = SizeCache(kind);
    if (cache.height <= adornments::kTolerance && cache.height >= -adornments::kTolerance) {
        if (ColorizedIcon* icon = QueryArt(kind)) cache.Fill(icon->GetBounds());
    }
    return adornments::WidenByIcon(bounds, cache);
}

void LockAdornment::Inval(IShape* item, int32 drawOrder, GraphicsData* gd, ClassID changeClass, int32 flags) {
    if (!adornments::InvalidatesScreen(flags) || changeClass != kLockAdornmentBoss || !item) return;
    InvalShapeGraphixCache(item);
    if (!gd) return;
    const ZQRect painted = item->GetPaintedBounds(gd->contentToWindow);
    const ZQRect area = GetPaintedAdornmentBounds(item, drawOrder, painted, ZQMatrix{});
    if (gd->invalidationTarget) gd->invalidationTarget->InvalidateRect(&area, true);
}

void LockAdornment::DrawAdornmentImmediate(IShape* item, int32, GraphicsData* gd, int32 flags) {
    if (!adornments::DrawsOnScreenOnly(flags) || !item || !gd || !gd->context) return;
    if (!adornments::IsItemLocked(item)) return;
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    if (!hierarchy) QV_ASSERT_FAIL("pageItem != nil");
    // Only the outermost locked item shows the lock.
    if (adornments::HasLockedEnclosingItem(item)) return;

    std::vector<ZQReal> color = {0, 0, 0};
    if (auto layer = handles::ItemLayerColor(::GetUIDRef(item))) color = {(*layer)[0], (*layer)[1], (*layer)[2]};

    ColorizedIcon* icon = QueryArt(adornments::IsContainerKind(item));
    if (!icon) return;
    const ZQMatrix M = gd->context->GetCurrentTransform();
    handles::PortStateSaver saved(gd->graphicsPort);
    Utils<IGenericHandleDrawUtils> handleUtils;
    const ZQRect R = handleUtils ? handleUtils->GetAdornmentIconBounds(item, M, icon) : ZQRect{};
    if (R.IsEmpty()) return;
    // The icon is placed in window units: draw it untransformed (the saved
    // state brings the item's matrix back).
    if (gd->graphicsPort) gd->graphicsPort->SetCurrentMatrix(ZQMatrix{});
    icon->Draw(gd->context->GetViewPort(), R.LeftTop(), color);
}

bool LockAdornment::MayDrawFor(IShape* item) { return item && adornments::IsItemLocked(item); }

bool16 LockAdornment::HitTestModeChecked(IShape* item, int32, IControlView* view, const ZQRect& hit) {
    // Ancestors are not asked here: a locked item inside a locked group is
    // hit at its own icon's place.
    if (!adornments::IsItemLocked(item)) return 0;
    ColorizedIcon* icon = QueryArt(adornments::IsContainerKind(item));
    Utils<IGenericHandleDrawUtils> handleUtils;
    if (!icon || !handleUtils) return 0;
    const ZQRect R = handleUtils->GetAdornmentIconBounds(item, InnerToWindow(item, view), icon);
    return R.Intersects(hit) ? 1 : 0;
}
