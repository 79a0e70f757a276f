/*
 * Draws the feedback of a live-corner drag and reports the area it covers. The label's state is
 * shared through the boss: integer data gives the kind, point data the pointer, and rectangle data
 * the area of the last label. DrawTrackerExtra writes that rectangle and GetTrackerBounds reads it
 * back, so the bounds take in a label only after it has been drawn once.
 */
#include "livecorners/LiveCornerAdornmentSprite.h"

#include <vector>

#include "cmd/command_data.h"
#include "doc/corners.h"
#include "doc/page_item.h"
#include "gfx/graphics_context.h"
#include "gfx/graphics_data.h"
#include "gfx/graphics_port.h"
#include "livecorners/UseSessionTrackingFeedback.h"
#include "om/utils.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/interfaces/ILiveShapeData.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "session/presentation_mode.h"
#include "tracking/resize_tracking.h"

QV_REGISTER_IMPLEMENTATION(LiveCornerAdornmentSprite, kLiveCornerAdornmentSpriteImpl)

namespace {
// Where the label sits from the pointer (window pixels).
constexpr ZQPoint kLabelOffset{50, -75};

// An integer of 0 means no feedback was asked of this boss, so no label is drawn. The rectangle
// data must be there too, though only its presence is tested; `kind` is left untouched on a 0
// return.
bool16 BossFeedbackKind(IZQUnknown* boss, int32* kind) {
    InterfacePtr<IIntData> data(boss, IID_IINTDATA);
    InterfacePtr<IRectData> rect(boss, IID_IRECTDATA);
    if (!data || !rect || data->GetInt() == 0) return 0;
    *kind = data->GetInt();
    return 1;
}
} // namespace

ZQReal LiveCornerDiamondSize() {
    Utils<ITouchModeUtils> touch;
    return touch && touch->IsTouchModeOn() ? 9.0 : 7.0;
}

LiveCornerAdornmentSprite::LiveCornerAdornmentSprite(IZQUnknown* boss) : CSprite(boss) {}

// Both pointers stay null until DrawLabel is handed their addresses, so a sprite that drew no
// label has nothing to release.
LiveCornerAdornmentSprite::~LiveCornerAdornmentSprite() {
    if (fLabelIn) fLabelIn->Release();
    if (fLabelOut) fLabelOut->Release();
}

void LiveCornerAdornmentSprite::DrawTrackerExtra(IGraphicsContext* context, uint32) {
    if (!context) return;
    InterfacePtr<ILiveShapeData> live(this, IID_ILIVESHAPEDATA);
    const UIDList* items = live ? live->GetItemList() : nullptr;
    InterfacePtr<IGraphicsPort> port(context->GetViewPort(), IID_IGRAPHICSPORT);
    Utils<ICornerUtils> corners;
    if (!items || items->IsEmpty() || !port || !corners) return;
    InterfacePtr<IGeometry> geometry(items->GetRef(0), IID_IGEOMETRY);
    GraphicsData gd = MakeGraphicsData(context, port.get(), nullptr, nullptr);
    const std::vector<ZQReal> fill{0, 0, 1}, frame{1, 0.9, 0};
    corners->DrawLiveCornerAdornments(&gd, geometry.get(), fill, frame, 1, 1, LiveCornerDiamondSize());
    // The value label, when the session does not show the edit itself.
    int32 kind = 0;
    Utils<ITrackingLabelUtils> labels;
    InterfacePtr<IPointData> point(this, IID_IPOINTDATA);
    if (!labels || labels->UseSessionFeedback() || !point || !BossFeedbackKind(this, &kind)) return;
    // With the pointer at (200, 300) the label is placed at (250, 225).
    const ZQPoint at{point->GetPoint().x + kLabelOffset.x, point->GetPoint().y + kLabelOffset.y};
    ZQRect box;
    labels->DrawLabel(context, box, nullptr, &fLabelOut, &fLabelIn, at, kind);
    InterfacePtr<IRectData> rect(this, IID_IRECTDATA);
    if (rect) rect->Set(box);
}

void LiveCornerAdornmentSprite::GetTrackerBounds(ZQRect& bounds, IGraphicsContext* context, uint32 flags) {
    if (!context) {
        bounds = ZQRect{0, 0, 0, 0};
        return;
    }
    CSprite::GetTrackerBounds(bounds, context, flags);
    // The diamonds reach half their size past the outline's corners.
    const ZQReal half = LiveCornerDiamondSize();
    // An empty box is left as it is; growing it would claim an area for an outline that is not
    // there.
    if (!bounds.IsEmpty()) bounds = bounds.Inset(-half, -half);
    Utils<ITrackingLabelUtils> labels;
    int32 kind = 0;
    // When the session shows the value, a rectangle still held by the boss is not added.
    if (labels && labels->UseSessionFeedback()) return;
    InterfacePtr<IRectData> rect(this, IID_IRECTDATA);
    if (rect && BossFeedbackKind(this, &kind) && !rect->GetRect().IsEmpty()) bounds = bounds.Union(rect->GetRect());
}
