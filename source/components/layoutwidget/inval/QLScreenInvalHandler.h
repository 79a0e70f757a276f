#pragma once
// The screen invalidation handler of a layout view and its cookie.
//
// At the end of every recorded command the database asks the handler for a
// cookie that it keeps with the command's undo step. The cookie records the
// boxes of the content and overlay areas that the command invalidated in the
// view (the controller's pending regions) and the view's content bounds before
// and after the command; on undo and redo it invalidates the same boxes again,
// or the whole view when the view has scrolled or zoomed since.
//
// The handler and its cookies reach the view and its controller only through
// a shared QLScreenInvalTarget. The database keeps cookies as long as their
// undo steps, which can be longer than the view lives (a second window on the
// same document closes) or shows that document; the controller severs the
// target then, and a handler or cookie of a severed target does nothing.
#include <atomic>
#include <cstdint>

#include "cmd/inval_handler.h"
#include "public/ids/LayoutUIInvalHandlerIDs.h"
#include "runtime/alloc.h"
#include "runtime/geometry.h"
#include "win/regions.h"

class IControlView;
class ILayoutController;
class QLLayoutController;
class QLScreenInvalHandler;

// The view and controller of one attachment of a screen handler. Counted: the
// controller, its handler and every cookie hold a reference. Main thread only.
class QLScreenInvalTarget : public qvh::HostAllocated {
public:
    // Carries one reference, for the creator.
    QLScreenInvalTarget(IControlView* view, QLLayoutController* controller);
    QLScreenInvalTarget(const QLScreenInvalTarget&) = delete;
    QLScreenInvalTarget& operator=(const QLScreenInvalTarget&) = delete;

    void AddRef() { ++fRefs; }
    void Release();

    // Nil once severed.
    IControlView* View() const { return fView; }
    ILayoutController* Controller() const;
    // The view stopped showing the document or is going away.
    void Sever();
    bool IsSevered() const { return fController == nullptr; }

    // Told by a handler when it is destroyed (by the controller after
    // detaching it, or by its database when the database closes).
    void HandlerDestroyed(QLScreenInvalHandler* handler);

private:
    ~QLScreenInvalTarget() = default;

    std::atomic<uint32_t> fRefs{1};
    IControlView* fView;
    QLLayoutController* fController;
};

class QLScreenInvalHandler : public IInvalHandler, public qvh::HostAllocated {
public:
    // Adds a reference to `target`. `database` is the database the handler is
    // (about to be) attached to.
    QLScreenInvalHandler(QLScreenInvalTarget* target, IDataBase* database);
    ~QLScreenInvalHandler() override;
    QLScreenInvalHandler(const QLScreenInvalHandler&) = delete;
    QLScreenInvalHandler& operator=(const QLScreenInvalHandler&) = delete;

    IInvalCookie* EndCollectingInvals() override;
    InvalHandlerID GetInvalHandlerID() const override { return kScreenInvalHandlerID; }
    void BeforeChange() override {}
    void AfterChange() override;

    // Called by the controller before it records an invalidation: asks the
    // database to end this handler's collection with the current step and
    // remembers the view's content bounds. The database refuses while no
    // command is being recorded; the next invalidation asks again.
    void StartCollecting();
    bool IsCollecting() const { return fCollecting; }
    // The view's content bounds when collection started; empty while idle.
    ZQRect GetStartBounds() const { return fStartBounds; }
    IDataBase* GetDataBase() const { return fDatabase; }

private:
    QLScreenInvalTarget* fTarget;
    bool fCollecting = false;
    ZQRect fStartBounds{};
    IDataBase* fDatabase;
};

class QLScreenInvalCookie : public IInvalCookie, public qvh::HostAllocated {
public:
    // Adds a reference to `target`.
    QLScreenInvalCookie(const RECT& contentBox, const RECT& overlayBox, const ZQRect& boundsBefore,
                        const ZQRect& boundsAfter, QLScreenInvalTarget* target);
    ~QLScreenInvalCookie() override;
    QLScreenInvalCookie(const QLScreenInvalCookie&) = delete;
    QLScreenInvalCookie& operator=(const QLScreenInvalCookie&) = delete;

    // Joins the cookie of a later command of the same step: the boxes become
    // the unions, the bounds after become the later ones.
    void Merge(IInvalCookie* later) override;
    void BeforeUndo() override {}
    void AfterUndo() override { Reinvalidate(fBoundsBefore); }
    void BeforeRedo() override {}
    void AfterRedo() override { Reinvalidate(fBoundsAfter); }

    const RECT& GetContentBox() const { return fContentBox; }
    const RECT& GetOverlayBox() const { return fOverlayBox; }
    const ZQRect& GetBoundsBefore() const { return fBoundsBefore; }
    const ZQRect& GetBoundsAfter() const { return fBoundsAfter; }

private:
    // The recorded boxes again, or the whole view when its content bounds are
    // no longer `recorded`; through the operations without pending copies.
    void Reinvalidate(const ZQRect& recorded);

    RECT fContentBox;
    RECT fOverlayBox;
    ZQRect fBoundsBefore;
    ZQRect fBoundsAfter;
    QLScreenInvalTarget* fTarget;
};
