#pragma once
// The cursors of the layout's tools over a layout view: what a press there
// would do.
//
// - The selection tool: what the host's provider gives (a handle of the
//   selection box, Space, Command+Space); over a gap of a selected flex item
//   the gap cursor (278 when the gap's value runs across the screen, 277 when
//   it runs up and down) with the live-edit feedback of that gap; else the
//   selection cursor.
// - The direct selection tool: Command+Space zooms in (291), with Option out
//   (292), each only while the zoom can still go that way (else 300); Space
//   the hand (370); Option the group selection (304, 307 with Command); else
//   the direct selection cursor.
// - The rotate, scale and shear tools: the host's cursor where it gives one;
//   over the reference point 290; with a selection the transform cursor
//   (310); else the selection cursor of the path-selection mode.
// - The hand: the host's cursor where it gives one, else the open hand (370).
// - ToolCursorRegion: the layout view's cursor region, whose provider is the
//   active tool's.
#include "widgets/cursors.h"

class SelectCursorProvider final : public CToolCursorProvider {
public:
    using CToolCursorProvider::CToolCursorProvider;
    CursorSpec GetCursor(IControlView* view, POINT global, int32 modifiers) override;
    // The gap cursor for the pointer at `global` over the front view; no
    // cursor (-2) when it lies over no gap of a selected flex item.
    static CursorSpec GetFlexGapCursor(POINT global);
    // The gap's live-edit feedback ends (once: a second call does nothing).
    static void EndFlexGapTip();

private:
    // The gap's size tip: `value` formatted for the session's read-out,
    // which shows beside the pointer, and the live feedback begun.
    static CursorSpec ShowFlexGapTip(int32 cursor, ZQReal value, bool across);
};

class DirectSelectCursorProvider final : public CToolCursorProvider {
public:
    using CToolCursorProvider::CToolCursorProvider;
    CursorSpec GetCursor(IControlView* view, POINT global, int32 modifiers) override;
};

class TransformToolCursorProvider final : public CToolCursorProvider {
public:
    using CToolCursorProvider::CToolCursorProvider;
    CursorSpec GetCursor(IControlView* view, POINT global, int32 modifiers) override;
};

class GrabberHandCursorProvider final : public CToolCursorProvider {
public:
    using CToolCursorProvider::CToolCursorProvider;
    CursorSpec GetCursor(IControlView* view, POINT global, int32 modifiers) override;
    bool16 HasLockedState() override { return 0; }
};

// The tool changes under a region that lives with its view: the provider is
// the active tool's whenever it is asked (and the one set, when one is).
class ToolCursorRegion final : public CCursorRegion {
public:
    explicit ToolCursorRegion(IZQUnknown* boss);
    ICursorProvider* GetCursorProvider() override;

private:
    InterfacePtr<ICursorProvider> fAsked;
};

namespace cursors {
// The cursor IDs of the layout's tools.
constexpr int32 kFlexGapAcross = 278;
constexpr int32 kFlexGapUpDown = 277;
constexpr int32 kReferencePoint = 290;
constexpr int32 kZoomIn = 291;
constexpr int32 kZoomOut = 292;
constexpr int32 kNoFurtherZoom = 300;
constexpr int32 kGroupSelect = 304;
constexpr int32 kGroupSelectCommand = 307;
constexpr int32 kTransformSelection = 310;
constexpr int32 kHandReady = 370;
// The zooms beyond which the zoom cursors show that no further zoom goes.
constexpr ZQReal kLargestZoomForIn = 39.99999999;
constexpr ZQReal kSmallestZoomForOut = 0.05000001;
} // namespace cursors
