/*
 * Holds the state of a rotation as plain fields; the accessors return references, so the same call
 * reads and writes, with no check or notification on a change.
 */
#pragma once
// The rotate tracker's data for its sprite (IRotateTrackerSpriteData).
#include "runtime/alloc.h"
#include "transform/IRotateTrackerSpriteData.h"

class RotateTrackerSpriteData final : public CZQUnknown<IRotateTrackerSpriteData>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    ZQPoint& ReferencePoint() override { return fReference; }
    IControlView*& View() override { return fView; }
    ZQReal& AngleDelta() override { return fDelta; }
    ZQPoint& CurrentPoint() override { return fCurrent; }
    ZQPoint& StartPoint() override { return fStart; }
    ZQReal& StartRadius() override { return fStartRadius; }
    ZQReal& CurrentRadius() override { return fCurrentRadius; }
    ZQReal& AngleStep() override { return fStep; }
    ZQMatrix& ItemMatrix() override { return fItemMatrix; }
    int32& SmartSnapFlag() override { return fSmartSnap; }

private:
    ZQPoint fReference{0, 0};
    // Borrowed: this class neither retains nor releases the view. It is null until set, so readers
    // test it.
    IControlView* fView = nullptr;
    ZQReal fDelta = 0;
    ZQPoint fCurrent{0, 0};
    ZQPoint fStart{0, 0};
    ZQReal fStartRadius = 0;
    ZQReal fCurrentRadius = 0;
    ZQReal fStep = 0;
    ZQMatrix fItemMatrix;
    // While this is 0, RotateTrackerSprite draws no markers at other items.
    int32 fSmartSnap = 0;
};
