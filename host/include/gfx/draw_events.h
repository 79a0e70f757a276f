#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Draw events: numbered moments of a drawing (before an item, around the
// spreads of a view, around the selection feedback, during a hit test ...)
// at which handlers may hook in. Whoever draws sends the event through the
// session's draw-event dispatcher (IID_IDRWEVTDISPATCHER) with the object it is about, the
// drawing's GraphicsData and the drawing flags; the dispatcher offers it to
// the handlers registered for that event until one answers true.
//
//   InterfacePtr<IDrwEvtDispatcher> dispatcher(GetExecutionContextSession(), IID_IDRWEVTDISPATCHER);
//   if (dispatcher && dispatcher->SendEvent(kBeforeItemDrawEvent, shape, gd, flags)) { /* skip the item */ }
//
// Handlers are IDrwEvtHandler on bosses that are also service providers of
// kDrawEventHandlerService. When the host runs its start-up services it
// calls Register(dispatcher) of every such handler, in provider order, before
// any module's start-up service runs; at shutdown, after every module's
// shutdown service, it calls their UnRegister(dispatcher) in reverse order and
// then drops whatever registrations are left, before any module unloads. A
// handler of a module loaded after start-up is not registered by the host.
//
// What the dispatcher guarantees (host choices where marked):
// - Order: lower priority number first; equal priorities in the order they
//   were registered (host choice). The first handler answering true stops the
//   dispatch and SendEvent answers true; without one it answers false (also
//   for an event nobody registered for).
// - Re-entrant: a handler may send any event, the one being dispatched
//   included, while a dispatch runs; the inner dispatch is a dispatch like
//   any other.
// - A handler unregistered while a dispatch runs (by itself or by another
//   handler, in this dispatch or a nested one) is not called by it again. A
//   handler registered while a dispatch of its event runs waits for the next
//   dispatch of that event; the same holds for one unregistered and registered
//   again.
// - Each handler receives its own copy of the event data, as the sender gave
//   it: a handler changing the record does not change what the next one sees
//   (what `bounds` points at is shared on purpose).
// - The dispatcher keeps no reference to a handler: a handler unregisters
//   before its boss goes away. During its HandleEvent call the handler's boss
//   is held, so a handler may unregister itself and drop its last reference
//   while it runs.
// - Main thread only: a call from another thread is reported and does
//   nothing (SendEvent answers false).
//
// What is sent:
// - An IShape for the renderer and the item events, a spread's hierarchy, a
//   selection highlighter or a suite, or a view's control data: SendEvent
//   takes any interface (an IShape* converts).
// Kept open, for the work that brings each caller:
// - The walk over 10535-10541 passes a visit callback (ICallback of the
//   drawing manager's iteration object) where the others pass GraphicsData;
//   that send comes with the drawing manager.
// - Callers of the graphics data's dispatcher also claim hit tests and send
//   events with a rectangle in and out (some callers call this "run draw
//   events"): these come with their callers.
#include <cstdint>
#include "ids/id_type.h"
#include "om/unknown.h"
#include "runtime/geometry.h"

struct GraphicsData;
class IDrwEvtDispatcher;

constexpr ZQIID IID_IDRWEVTDISPATCHER{5661};
// Host-chosen (draw events: 0xF0DE00-0xF0DE0F).
constexpr ZQIID IID_IDRWEVTHANDLER{0xF0DE01};
constexpr ImplementationID kDrwEvtDispatcherImpl{0xF0DE01};
constexpr ImplementationID kDrawEventHandlerStartupImpl{0xF0DE02};

// The service whose providers carry IDrwEvtHandler.
constexpr ServiceID kDrawEventHandlerService{5634};

// Event IDs in use. The drawing manager's item events (host choice). Some
// handlers read 10500 as "a drawing begins" and 10502 as "it ends": they start
// watching 10518 on a 10500 and stop on the next 10502, and rely only on 10518
// arriving between the two, which sending them around each item keeps.
constexpr uint32 kBeforeItemDrawEvent = 10500;         // before each item; true skips the item
constexpr uint32 kAfterItemDrawEvent = 10502;          // after each item
constexpr uint32 kBeforeItemContentDrawEvent = 10518;  // before an item's content, between 10500 and 10502
// A hit test asks whether an item takes part (handlers answer for hidden items).
constexpr uint32 kHitTestItemDrawEvent = 10526;
// The walk over a spread's items while a scroll is recorded, in the order
// sent: the spread (true ends the walk), two tests before the children (true
// skips them), for each child its event, a second one when the first answered
// false, and its end; then the spread's end.
constexpr uint32 kWalkSpreadDrawEvent = 10535;
constexpr uint32 kWalkSpreadFirstTestDrawEvent = 10536;
constexpr uint32 kWalkSpreadSecondTestDrawEvent = 10537;
constexpr uint32 kWalkSpreadEndDrawEvent = 10538;
constexpr uint32 kWalkChildDrawEvent = 10539;
constexpr uint32 kWalkChildAgainDrawEvent = 10540;
constexpr uint32 kWalkChildEndDrawEvent = 10541;
// Around the selection feedback of a view.
constexpr uint32 kSelectionBeginDrawEvent = 10555;
constexpr uint32 kSelectionEndDrawEvent = 10556;
// Items of a view moved: handlers invalidate what they drew for them.
constexpr uint32 kMovedItemsDrawEvent = 10557;
// The selection's bounds: handlers unite their own areas into the rectangle.
constexpr uint32 kSelectionBoundsDrawEvent = 10558;
// Hit tests of the layout selection, before its own tests; a handler may
// claim the hit.
constexpr uint32 kHitTestSelectionInRectDrawEvent = 10559;
constexpr uint32 kHitTestSelectionAtPointDrawEvent = 10560;
constexpr uint32 kHitTestItemsAtPointDrawEvent = 10561;
// A view's hover feedback may start (handlers start watching the pointer).
constexpr uint32 kHoverFeedbackDrawEvent = 10564;
// Around the spreads a layout view draws: the first spread's shape with 10565,
// the last one's with 10566.
constexpr uint32 kLayoutBeginDrawEvent = 10565;
constexpr uint32 kLayoutEndDrawEvent = 10566;

// What a handler receives with an event, fields in this order.
struct DrawEventData {
    // What the event is about (for the item events, the item's IShape).
    IZQUnknown* object = nullptr;
    // The drawing flags (for a layout view its view draw flags).
    uint32 flags = 0;
    // The drawing's data; may be nil.
    GraphicsData* graphicsData = nullptr;
    // A rectangle handlers may change; only the send with a rectangle sets it
    // (nil otherwise).
    ZQRect* bounds = nullptr;
};

class IDrwEvtHandler : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IDRWEVTHANDLER;
    // Registers the handler with `dispatcher` for the events it watches.
    virtual void Register(IDrwEvtDispatcher* dispatcher) = 0;
    // Unregisters what Register registered.
    virtual void UnRegister(IDrwEvtDispatcher* dispatcher) = 0;
    // True claims the event (the dispatch stops; for 10500 the item is
    // skipped). `data` is never nil.
    virtual bool16 HandleEvent(uint32 eventID, DrawEventData* data) = 0;
};

class IDrwEvtDispatcher : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IDRWEVTDISPATCHER;
    // A nil handler is reported and refused. Registering a
    // (event, handler) pair that is registered already is reported and
    // ignored (the first priority stays).
    virtual void RegisterHandler(uint32 eventID, IDrwEvtHandler* handler, int32 priority) = 0;
    // Unregistering a pair that is not registered does nothing; a nil
    // handler is reported.
    virtual void UnRegisterHandler(uint32 eventID, IDrwEvtHandler* handler) = 0;
    // Offers the event to its handlers in order until one answers true;
    // answers whether one did.
    virtual bool16 SendEvent(uint32 eventID, IZQUnknown* object, GraphicsData* data, uint32 flags) = 0;
    // The item filter of a hit test: whether a handler takes the item
    // out of the walk, that is SendEvent of kHitTestItemDrawEvent
    // with the item's shape (host choice).
    virtual bool16 FilterItem(IZQUnknown* shape, GraphicsData* data, uint32 flags) = 0;
    // The host's own: how many handlers are registered for `eventID` now.
    virtual int32 GetHandlerCount(uint32 eventID) const = 0;
};
QVHOST_PUBLIC_END
