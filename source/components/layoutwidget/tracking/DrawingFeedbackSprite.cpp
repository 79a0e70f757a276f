/*
 * Both overrides run the base sprite first: the label then unites its area into the bounds, and
 * draws last, over the base's drawing.
 */
#include "tracking/DrawingFeedbackSprite.h"

#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"

QV_REGISTER_IMPLEMENTATION(DrawingFeedbackSprite, kDrawingFeedbackSpriteImpl)

DrawingFeedbackSprite::DrawingFeedbackSprite(IZQUnknown* boss) : NoHandleSprite(boss), fLabel(boss) {}

DrawingFeedbackSprite::~DrawingFeedbackSprite() = default;

void DrawingFeedbackSprite::GetTrackerBounds(ZQRect& bounds, IGraphicsContext* context, uint32 flags) {
    if (!context) {
        bounds = ZQRect{};
        return;
    }
    NoHandleSprite::GetTrackerBounds(bounds, context, flags);
    fLabel.UniteBounds(bounds);
}

void DrawingFeedbackSprite::DrawTrackerExtra(IGraphicsContext* context, uint32 flags) {
    NoHandleSprite::DrawTrackerExtra(context, flags);
    // The feedback object is made at the first draw that wants a label; later draws find it and
    // skip the question.
    if (!fLabel.HasFeedbackObject() && fLabel.Wanted(nullptr)) fLabel.MakeFeedbackObject();
    fLabel.Draw(context, false);
}
