#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Every number that decides how a press in a view behaves, in one place:
// how far a press reaches, when a press becomes a drag, how big handles are
// and how near the pointer must come to one, how near hover feedback
// follows the pointer, how long the pointer must rest before a drag turns
// live, and when two real numbers count as the same.
//
// Distances are window pixels (the view's device space) unless they say
// otherwise; times are milliseconds. Trackers, tools, hit tests and handle
// shapes take their numbers from here, so that a change of feel is one edit.
#include "runtime/geometry.h"

// -- presses -----------------------------------------------------------------
// How far around its point a mouse press reaches for handles, path points
// and outlines.
constexpr int16 kPressTolerance = 2;
// The same for a finger (touch mode): a finger covers more than a pointer.
constexpr int16 kTouchPressTolerance = 6;
// How far a press on a selected item's outline, or on the frame of the
// selection box, reaches.
constexpr int16 kSelectionFrameTolerance = 4;
// The selection box's rotation zone outside its corners, and the reach of
// its handles when the box is a line.
constexpr int16 kSelectionBoxRotationReach = 10;
constexpr int16 kSelectionBoxLineHandleReach = 6;

// -- drags -------------------------------------------------------------------
// A press becomes a drag once the pointer has moved this far from the press
// on either axis (whole window pixels; a finger's drag by the same rule).
constexpr int32 kDragStartDistance = 4;
// How long (ms since the press) a resting pointer holds before a tracker
// that starts its drag on a rest may start it without a move.
constexpr uint32_t kSteadyDragStartTime = 31;
// How long the pointer must rest (ms) before the tracker is told it is
// steady (the rest that turns a live tracker's drag live), and how often it
// is told again while it rests.
constexpr int32 kSteadyDelay = 500;
constexpr int32 kSteadyRepeat = 250;
constexpr int32 kSteadyMinimumPeriod = 50;
// How often (ms) a drag held beyond its view's edges scrolls the view.
constexpr int32 kAutoScrollPeriod = 50;

// -- handles -----------------------------------------------------------------
// The side of a square handle.
constexpr ZQReal kHandleSize = 5.0;
// The half side of the square a press on a frame's overset handle tests
// (the handle sits among others and is hard to hit with the pointer).
constexpr ZQReal kSpecialHandleReach = 6.0;

// How near a handle of the selection (window pixels, on either axis) a
// dragged reference point lands on that handle's position, and how far
// around its centre a press reaches for the reference-point symbol.
constexpr ZQReal kReferencePointHandleReach = 4.0;
constexpr ZQReal kReferencePointPressReach = 6.0;

// -- hover -------------------------------------------------------------------
// The item under the pointer stays the hovered one while the pointer is
// within this of its box, and candidates are looked for this far around it.
constexpr int32 kHoverStickyDistance = 6;
constexpr int16 kHoverCandidateTolerance = 6;

// -- guides ------------------------------------------------------------------
// Guides keep this far (points) inside the edges of their spread's
// pasteboard: a guide dropped nearer is not made, one dragged nearer stops
// there.
constexpr ZQReal kGuideSpreadInset = 6.0;

// -- numbers -----------------------------------------------------------------
// The one tolerance of real comparisons: coordinates, zoom factors, scroll
// amounts and matrix entries closer than this are the same.
constexpr ZQReal kZQRealTolerance = 1e-8;
QVHOST_PUBLIC_END
