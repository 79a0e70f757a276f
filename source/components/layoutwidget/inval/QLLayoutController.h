#pragma once
// The layout view's invalidation accumulator (ILayoutController), aggregated
// into the layout widget's boss beside the view.
#include "public/interfaces/ILayoutController.h"
#include "runtime/alloc.h"

class IControlView;
class IDataBase;
class ISmartGuidesViewData;
class QLScreenInvalHandler;
class QLScreenInvalTarget;

// Deletes a region; a failed deletion is reported ("The GDI object was not
// deleted. Error code: %d") and the caller goes on. Nil does nothing.
void QLDeleteRegion(HRGN region);

class QLLayoutController : public CZQUnknown<ILayoutController>, public qvh::HostAllocated {
public:
    explicit QLLayoutController(IZQUnknown* boss);
    ~QLLayoutController() override;
    QLLayoutController(const QLLayoutController&) = delete;
    QLLayoutController& operator=(const QLLayoutController&) = delete;

    void EnableUpdates(bool16 enable) override { SetUpdateEnabled(enable, 0); }
    bool16 IsUpdateEnabled() const override { return fUpdateEnabled; }
    void SetSecondFlag(bool16 value) override;
    bool16 GetSecondFlag() const override { return fSecondFlag; }

    void InvalidateContentRegion(HRGN region, bool redraw) override;
    void InvalidateContentRect(const ZQRect* rect, bool redraw) override;
    HRGN CopyContentRegion() const override;
    void ClearContentRegion() override;

    void InvalidateOverlayRegion(HRGN region, bool redraw) override;
    void InvalidateOverlayRect(const ZQRect* rect, bool redraw) override;
    HRGN CopyOverlayRegion() const override;
    void ClearOverlayRegion() override;

    ZQRect GetInvalidBounds() const override;
    HRGN CopyInvalidRegion() const override;

    void AttachToDocument() override;
    void SetUpdateEnabled(bool16 enable, bool16 unused) override;

    HRGN TakePendingContentRegion() override;
    HRGN TakePendingOverlayRegion() override;

    void InvalidateContentNow(HRGN region, bool redraw) override;
    void InvalidateOverlayNow(HRGN region, bool redraw) override;

    // The handler attached to the view's document's database, nil when none.
    QLScreenInvalHandler* GetScreenInvalHandler() const { return fHandler; }
    // What the next handler and its cookies reach this view through; severed
    // and replaced whenever a handler is detached, severed on destruction.
    QLScreenInvalTarget* GetScreenInvalTarget() const { return fTarget; }
    // Told by the handler's target when a handler is destroyed.
    void ScreenInvalHandlerDestroyed(QLScreenInvalHandler* handler);

private:
    enum class Layer { kContent, kOverlay };
    struct Recording {
        Layer layer;
        bool pending;       // also into the pending region, after the held-updates test
        bool smartGuides;   // tell the view's smart guides about a whole-view change
        bool collect;       // start the handler's collection
    };

    void InvalidateRect(const ZQRect* rect, bool redraw, void (QLLayoutController::*operation)(HRGN, bool));
    void Record(const Recording& how, HRGN region, bool redraw);
    void RecordWithin(const Recording& how, HRGN region, bool redraw);
    void RecordWholeView(const Recording& how, bool redraw);
    void Accumulate(const Recording& how, HRGN region);
    void Redraw(HRGN region, bool redraw);
    // The view rectangle with the rounding and clamp of rectangle conversion.
    RECT ClampedViewRect() const;
    // Detaches and destroys the handler; with `renewTarget`, its cookies are
    // cut off from this view and the next handler gets a new target.
    void DetachScreenInvalHandler(bool renewTarget);

    HRGN fContentRegion = nullptr;
    HRGN fOverlayRegion = nullptr;
    HRGN fPendingContentRegion = nullptr;
    HRGN fPendingOverlayRegion = nullptr;
    IControlView* fControlView = nullptr;   // the boss's view; not counted (the boss keeps it)
    bool16 fUpdateEnabled = 1;
    bool16 fSecondFlag = 1;
    QLScreenInvalHandler* fHandler = nullptr;  // owned by fDatabase while attached
    IDataBase* fDatabase = nullptr;
    ISmartGuidesViewData* fSmartGuides = nullptr;  // not counted; nil when the boss lacks it
    QLScreenInvalTarget* fTarget = nullptr;  // one reference; shared with the handler and its cookies
};
