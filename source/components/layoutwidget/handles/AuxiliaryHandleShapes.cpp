/*
 * Sets the colours for handles of an item's secondary paths and stops them from being drawn or hit
 * when there is nothing to show; the base shapes do the handle work itself. Both colour methods
 * resolve the item's database, look the layer colour up through one shared helper, and leave the
 * port's colour alone when a link in that chain is missing. The stand-off shape asks its switch
 * before it forwards a call to the base. The inset shape inherits that switch and the tint, and
 * adds a test of its own in front of two drawing steps. Nothing is cached, so a changed switch or
 * inset counts from the next call on.
 */
#include "handles/AuxiliaryHandleShapes.h"

#include <array>
#include <cmath>
#include <optional>

#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "doc/database.h"
#include "doc/spread.h"
#include "doc/text_wrap.h"
#include "gfx/graphics_data.h"
#include "gfx/graphics_port.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "session/color_utils.h"

QV_REGISTER_IMPLEMENTATION(ClipHandleShape, kClipHandleShapeImpl)
QV_REGISTER_IMPLEMENTATION(StandOffHandleShape, kStandOffHandleShapeImpl)
QV_REGISTER_IMPLEMENTATION(TextInsetHandleShape, kTextInsetHandleShapeImpl)

namespace {

constexpr ZQReal kStandOffTint = 0.5;
// Insets below this count as zero, so rounding residue does not bring the handles up.
constexpr ZQReal kZeroInset = 1e-8;

// The layer's colour, nothing without a layer or the colour utility.
std::optional<std::array<ZQReal, 3>> LayerColor(IDataBase* db, UID layer) {
    InterfacePtr<ISpreadLayer> spreadLayer(UIDRef(db, layer), IID_ISPREADLAYER);
    Utils<IColorUtils> colors;
    if (!spreadLayer || !colors) return std::nullopt;
    return colors->GetUIColorRGB(db, spreadLayer->GetUIColor());
}

} // namespace

void ClipHandleShape::SetHandleColor(GraphicsData* gd, UID layer) {
    IDataBase* db = ItemRef().GetDataBase();
    if (!db) {
        QV_ASSERT_FAIL("Nil Database!!!");
        return;
    }
    const auto rgb = LayerColor(db, layer);
    // The complement is taken per channel: a layer colour of (0.2, 0.5, 1.0) sets (0.8, 0.5, 0.0).
    if (rgb && gd && gd->graphicsPort) gd->graphicsPort->SetRGBColor(1 - (*rgb)[0], 1 - (*rgb)[1], 1 - (*rgb)[2]);
}

bool StandOffHandleShape::SwitchedOff() const {
    InterfacePtr<IStandOffData> standOff(fBoss, IID_ISTANDOFFDATA);
    // A boss without stand-off data counts as switched on.
    return standOff && standOff->IsHandleShapeOff();
}

void StandOffHandleShape::SetHandleColor(GraphicsData* gd, UID layer) {
    IDataBase* db = ItemRef().GetDataBase();
    if (!db) {
        QV_ASSERT_FAIL("StandOffHandleShape - no database.");
        return;
    }
    // No layer is an ordinary case here, unlike a missing database, so it returns without an
    // assertion.
    if (layer == kInvalidUID) return;
    const auto rgb = LayerColor(db, layer);
    Utils<IColorUtils> colors;
    if (!rgb || !colors || !gd || !gd->graphicsPort) return;
    const auto tint = colors->GetTintRGB(*rgb, kStandOffTint);
    gd->graphicsPort->SetRGBColor(tint[0], tint[1], tint[2]);
}

void StandOffHandleShape::DrawHandlesImmediate(GraphicsData* gd, IZQUnknown* concreteSelection, uint32 flags) {
    if (SwitchedOff()) return;
    PathHandleShape::DrawHandlesImmediate(gd, concreteSelection, flags);
}

bool16 StandOffHandleShape::HitTestHandlesImmediate(GraphicsData* gd, const ZQRect& windowRect,
                                                    PointSelector* selector) {
    if (SwitchedOff()) return 0;
    return PathHandleShape::HitTestHandlesImmediate(gd, windowRect, selector);
}

bool16 StandOffHandleShape::HitTestPathImmediate(GraphicsData* gd, const ZQRect& windowRect) {
    if (SwitchedOff()) return 0;
    // The stand-off path against the rectangle (the host's ports have no
    // path test: the test is the path's own geometry).
    return PathHandleShape::HitTestPathImmediate(gd, windowRect);
}

// The insets belong to the owner of the stand-off, not to this boss, so they are reached through
// QueryOwner. The form on this boss then decides whether four separate sides or one common value
// is tested. Without inset data there is nothing to show, which reads as zero.
bool TextInsetHandleShape::TextInsetsAreZero() const {
    InterfacePtr<IStandOffData> standOff(fBoss, IID_ISTANDOFFDATA);
    InterfacePtr<IZQUnknown> owner(standOff ? standOff->QueryOwner() : nullptr);
    InterfacePtr<IInsetData> insets(owner.get(), IID_IINSETDATA);
    if (!insets) return true;
    InterfacePtr<ITextFrameInsetForm> form(fBoss, IID_ITEXTFRAMEINSETFORM);
    if (form && form->UsesInsetRect(0)) {
        const ZQRect r = insets->GetInsetRect();
        // One side is enough to show the shape, and a negative inset counts too: (0, 0, 3, 0)
        // returns false at the third value.
        for (ZQReal v : {r.left, r.top, r.right, r.bottom})
            if (std::abs(v) >= kZeroInset) return false;
        return true;
    }
    return insets->GetInset() <= kZeroInset;
}

void TextInsetHandleShape::DrawHandleShape(GraphicsData* gd, IZQUnknown* concreteSelection, IZQUnknown* pathPoints,
                                           uint32 flags) {
    if (TextInsetsAreZero()) return;
    CHandleShape::DrawHandleShape(gd, concreteSelection, pathPoints, flags);
}

void TextInsetHandleShape::DrawControlPointPath(GraphicsData* gd, uint32 flags) {
    if (TextInsetsAreZero()) return;
    CHandleShape::DrawControlPointPath(gd, flags);
}
