#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The pointer's cursor over the windows: cursor providers, cursor regions
// and the application's cursor manager.
//
// - A cursor provider (ICursorProvider) answers the cursor for a view, a
//   global pointer position and the modifier keys held (eCursorModifierState
//   bits). The tools' providers sit on the tool bosses; CToolCursorProvider
//   is their base.
// - A cursor region (ICursorRegion) on a widget's boss names the provider
//   whose cursors the widget shows.
// - The cursor manager (ICursorMgr, 262 on the application, which also takes
//   the pointer notices of session/pointer_activity.h) answers the active
//   tool's provider, and sets a view's cursor as the pointer moves over it
//   without a button held and as the modifier keys change (every window
//   dispatch asks it before the event goes anywhere else). While a tracker
//   runs the tracker's cursor stands and nothing is asked. A provider that
//   answers no cursor (-2) leaves the arrow.
// - Main thread only.
#include "om/unknown.h"
#include "runtime/alloc.h"
#include "runtime/geometry.h"
#include "session/pointer_activity.h"
#include "widgets/selection_box.h"
#include "win/regions.h"
#include "win/windows.h"

class IControlView;
class IEvent;

constexpr ZQIID IID_ICURSORMGR = IID_IPOINTERACTIVITY;
// Host-chosen (cursors: 0xF15003-0xF1500F).
constexpr ZQIID IID_ICURSORPROVIDER{0xF15003};
constexpr ZQIID IID_ICURSORREGION{0xF15004};
constexpr ImplementationID kHostCursorMgrImpl{0xF15005};

// The cursors the host's base providers give.
constexpr int32 kCursorHandReady = 370;
constexpr int32 kCursorZoomIn = 291;
constexpr int32 kCursorZoomOut = 292;

class ICursorMgr : public IPointerActivity {
public:
    static constexpr ZQIID kDefaultIID = IID_ICURSORMGR;
    // The modifier keys a provider is told of, as bits.
    enum eCursorModifierState : int32 {
        kNoModifiers = 0,
        kCommandModifier = 1,
        kOptionAltModifier = 8,
        kSpaceModifier = 32,
    };
    // The keys held now, as eCursorModifierState bits.
    static int32 ModifiersNow();

    // The cursor shown last (its ID; the arrow 0 until one is set).
    virtual CursorSpec GetCurrentCursor() const = 0;
    // Asks the provider of `widget` (the widget under the event's pointer
    // that carries a cursor region) for a move without a button or a key
    // going down or up, and sets that view's cursor; nothing while a
    // tracker runs. Called by every window dispatch, and without an event
    // (as the pointer and keys stand) when a tracker in the view ends.
    virtual void UpdateCursor(IEvent* event, IControlView* widget) = 0;
    virtual void Reserved7() {}
    virtual void Reserved8() {}
    virtual void Reserved9() {}
    virtual void Reserved10() {}
    virtual void Reserved11() {}
    virtual void Reserved12() {}
    virtual void Reserved13() {}
    virtual void Reserved14() {}
    virtual void Reserved15() {}
    virtual void Reserved16() {}
    virtual void Reserved17() {}
    // The active tool's cursor provider (the main tool box's active tool's
    // boss), a reference added; nil when it has none.
    virtual class ICursorProvider* QueryToolCursorProvider() = 0;
};

class ICursorProvider : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ICURSORPROVIDER;
    // The cursor at `global` (screen pixels) over `view` with `modifiers`
    // (eCursorModifierState bits); cursor ID -2: none.
    virtual CursorSpec GetCursor(IControlView* view, POINT global, int32 modifiers) = 0;
    // Whether the position or the keys may change the cursor.
    virtual bool16 LocationAffectsCursor(HRGN region) = 0;
    virtual bool16 ModifiersAffectCursor(HRGN region) = 0;
    virtual bool16 HasLockedState() = 0;
    virtual void SetSingleCursor(int32 cursorID) = 0;
    virtual bool16 SnapCursor() = 0;
};

// The provider base: no cursor of its own.
class CCursorProvider : public CZQUnknown<ICursorProvider>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    CursorSpec GetCursor(IControlView*, POINT, int32) override;
    bool16 LocationAffectsCursor(HRGN) override { return 0; }
    bool16 ModifiersAffectCursor(HRGN) override { return 1; }
    bool16 HasLockedState() override { return 1; }
    void SetSingleCursor(int32 cursorID) override { fSingle = cursorID; }
    bool16 SnapCursor() override { return 0; }

protected:
    // The cursor SetSingleCursor chose (-2: none).
    int32 fSingle = -2;
};

// The tools' provider base. GetCursor gives what a press there would do
// whatever the tool: Space the hand (370), Command+Space zooming in (291),
// with Option out (292); over a handle of the selection box, while a
// selection tool is active, the handle's cursor; else no cursor.
class CToolCursorProvider : public CCursorProvider {
public:
    using CCursorProvider::CCursorProvider;
    CursorSpec GetCursor(IControlView* view, POINT global, int32 modifiers) override;
    bool16 LocationAffectsCursor(HRGN) override { return 1; }
    // The selection tools' cursors where nothing else answers: the arrow.
    static CursorSpec GetSelectionCursor(IControlView* view, POINT global, int32 modifiers);
    static CursorSpec GetDirectSelectionCursor(IControlView* view, POINT global, int32 modifiers);
    // A description with only its ID set.
    static CursorSpec Cursor(int32 cursorID);
};

class ICursorRegion : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ICURSORREGION;
    // The provider (a reference kept), and the provider asked now (no
    // reference added; nil: none).
    virtual void SetCursorProvider(ICursorProvider* provider) = 0;
    virtual ICursorProvider* GetCursorProvider() = 0;
};

class CCursorRegion : public CZQUnknown<ICursorRegion>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    ~CCursorRegion() override;
    void SetCursorProvider(ICursorProvider* provider) override;
    ICursorProvider* GetCursorProvider() override { return fProvider; }

private:
    ICursorProvider* fProvider = nullptr;
};

QVHOST_PUBLIC_END
