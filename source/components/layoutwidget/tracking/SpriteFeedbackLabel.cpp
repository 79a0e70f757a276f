/*
 * Draws a tracking label from the point and integer data on the boss and keeps its painted extent
 * there for later bounds work. Wanted gates both Draw and UniteBounds, so neither touches the data
 * unless the sprite owns the label. Draw stores the box that UniteBounds later reads, so the
 * bounds reflect the last label drawn.
 */
#include "tracking/SpriteFeedbackLabel.h"

#include <utility>

#include "cmd/command_data.h"
#include "gfx/graphics_context.h"
#include "om/utils.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "widgets/control_view.h"
#include "tracking/resize_tracking.h"

namespace {
// The kinds whose label sits up and to the left of the pointer.
constexpr int32 kNearPointerKindA = 7;
constexpr int32 kNearPointerKindB = 11;
constexpr ZQPoint kNearPointerOffset{100, 100};
// How far a label's painting reaches beyond its box.
constexpr ZQReal kLabelReachX = 30, kLabelReachY = 10;

void ReleaseField(IZQUnknown*& field) {
    // The field is cleared before Release runs, so a second call on the same field does nothing.
    if (field) std::exchange(field, nullptr)->Release();
}
} // namespace

SpriteFeedbackLabel::~SpriteFeedbackLabel() {
    ReleaseField(fFeedbackIn);
    ReleaseField(fFeedbackOut);
    ReleaseField(fFeedbackObject);
}

bool SpriteFeedbackLabel::Wanted(int32* kind) const {
    Utils<ITrackingLabelUtils> labels;
    if (!labels || labels->UseSessionFeedback()) return false;
    InterfacePtr<IPointData> point(fBoss, IID_IPOINTDATA);
    InterfacePtr<IRectData> rect(fBoss, IID_IRECTDATA);
    InterfacePtr<IIntData> data(fBoss, IID_IINTDATA);
    // A kind of 0 means no label, even with all three interfaces present.
    if (!point || !rect || !data || data->GetInt() == 0) return false;
    if (kind) *kind = data->GetInt();
    return true;
}

void SpriteFeedbackLabel::MakeFeedbackObject() {
    ReleaseField(fFeedbackObject);
    Utils<ITrackingLabelUtils> labels;
    if (labels) fFeedbackObject = labels->CreateFeedbackObject();
}

void SpriteFeedbackLabel::Draw(IGraphicsContext* context, bool nearPointerKinds) {
    int32 kind = 0;
    if (!context || !Wanted(&kind)) return;
    Utils<ITrackingLabelUtils> labels;
    InterfacePtr<IPointData> point(fBoss, IID_IPOINTDATA);
    InterfacePtr<IRectData> rect(fBoss, IID_IRECTDATA);
    ZQPoint position;
    if (nearPointerKinds && (kind == kNearPointerKindA || kind == kNearPointerKindB)) {
        // A pointer at (340, 260) puts the label at (240, 160), and the screen bounds play no
        // part.
        position = point->GetPoint() - kNearPointerOffset;
    } else {
        // Filled on first need and then kept, so a later change of the front view's box is not
        // picked up; without a front view it stays empty and the next draw tries again.
        if (fScreenBounds.IsEmpty()) {
            Utils<ILayoutUIUtils> layout;
            InterfacePtr<IControlView> front(layout ? layout->QueryFrontView() : nullptr);
            if (front) {
                const RECT b = front->GetBBox();
                fScreenBounds = ZQRect{ZQReal(b.left), ZQReal(b.top), ZQReal(b.right), ZQReal(b.bottom)};
            }
        }
        position = labels->GetLabelPosition(point->GetPoint(), fScreenBounds);
    }
    ZQRect box;
    labels->DrawLabel(context, box, fFeedbackObject, &fFeedbackOut, &fFeedbackIn, position, kind);
    rect->Set(box);
}

void SpriteFeedbackLabel::UniteBounds(ZQRect& bounds) const {
    if (!Wanted(nullptr)) return;
    InterfacePtr<IRectData> rect(fBoss, IID_IRECTDATA);
    // Wanted has already found the rectangle data, so the pointer needs no check.
    const ZQRect label = rect->GetRect();
    if (label.IsEmpty()) return;
    // A box from (50, 40) to (90, 60) counts as (20, 30) to (120, 70).
    bounds = bounds.Union(ZQRect{label.left - kLabelReachX, label.top - kLabelReachY, label.right + kLabelReachX,
                                 label.bottom + kLabelReachY});
}
