#pragma once
// The tracking label the layout's sprites draw when the session leaves it
// to them: what both sprites with a label share (the feedback objects and
// the screen bounds they keep, the condition, the position, the drawing
// and the bounds).
#include "om/unknown.h"
#include "runtime/geometry.h"

class IGraphicsContext;

class SpriteFeedbackLabel {
public:
    explicit SpriteFeedbackLabel(IZQUnknown* boss) : fBoss(boss) {}
    ~SpriteFeedbackLabel();
    SpriteFeedbackLabel(const SpriteFeedbackLabel&) = delete;
    SpriteFeedbackLabel& operator=(const SpriteFeedbackLabel&) = delete;

    // Whether a label is drawn now, and of which kind.
    bool Wanted(int32* kind) const;
    // A new feedback object from the label utility (the old one released).
    void MakeFeedbackObject();
    bool HasFeedbackObject() const { return fFeedbackObject != nullptr; }
    // Draws the label (window units) and stores its box in the rectangle
    // data; `nearPointer`: the label sits at the pointer less (100, 100).
    void Draw(IGraphicsContext* context, bool nearPointerKinds);
    // The stored box, widened for the label's reach, united into `bounds`.
    void UniteBounds(ZQRect& bounds) const;

private:
    IZQUnknown* fBoss;
    IZQUnknown* fFeedbackIn = nullptr;
    IZQUnknown* fFeedbackOut = nullptr;
    IZQUnknown* fFeedbackObject = nullptr;
    ZQRect fScreenBounds;
};
