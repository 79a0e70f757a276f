#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Guides out of the rulers: what a press on a ruler or on the box where the
// two rulers meet asks of the tracker factory, and what it tells the
// tracker it gets.
//
// - A press on the horizontal ruler asks for the tracker of
//   (kHorizontalRulerTrackerContext, kGuideCreationTrackerType), one on the
//   vertical ruler for (kVerticalRulerTrackerContext, the same type), one on
//   the box for (kHorizontalRulerTrackerContext, the same type). The tracker
//   is set up for the layout view the ruler measures, with the view's snap-to
//   at the press; its IGuideTrackerData is told the kind of guide the press
//   makes (horizontal, vertical, or one of each from the box); then it begins
//   tracking with the press. Nothing answers: the press is not taken.
// - Main thread only.
#include "om/unknown.h"
#include "runtime/geometry.h"

constexpr ClassID kGuideCreationTrackerType{13332};
constexpr ClassID kHorizontalRulerTrackerContext{13314};
constexpr ClassID kVerticalRulerTrackerContext{13313};
constexpr ZQIID IID_IGUIDETRACKERDATA{118848};

// On a guide-creation tracker's boss: which guides its drag makes.
class IGuideTrackerData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IGUIDETRACKERDATA;
    enum GuideType : int32 { kHorizontalGuide = 1, kVerticalGuide = 2, kBothGuides = 3 };
    virtual void SetGuideType(int32 type) = 0;
    virtual int32 GetGuideType() const = 0;
};

// Host-chosen: the rulers' and the box's press handler.
constexpr ImplementationID kHostRulerPressHandlerImpl{0xF1E010};
constexpr ImplementationID kHostRulerCornerPressHandlerImpl{0xF1E011};
QVHOST_PUBLIC_END
