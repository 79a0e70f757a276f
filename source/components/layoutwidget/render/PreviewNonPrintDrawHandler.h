#pragma once
// Hides non-printing items while a layout view shows its document as it
// prints (any view mode but normal), and in the drawings whose options ask
// for it.
//
// The handler always watches 10500 (before an item). There it decides, from
// the view's mode and the drawing's flags and options, whether to watch
// 10518 (before an item's content) and 10502 (after the item) as well. On
// each 10518 it answers the host's non-print test of the item, so that the
// content of a non-printing item is left out; on 10502 it stops watching
// both again. It relies only on 10518 arriving between a 10500 and the next
// 10502, whether the host sends them around each item or around a whole
// drawing.
//
// The dispatcher used while drawing is the session's, queried anew on each
// use. Main thread only, as every draw event.
#include "gfx/draw_events.h"
#include "runtime/alloc.h"

// The drawing flag that makes the handler ignore an event.
constexpr uint32 kNonPrintIgnoreEventFlag = 0x200;
// Options of the drawing's option source that the handler reads.
constexpr int32 kNonPrintOptionPreviewOff = 47620;    // non-zero: the preview flag alone does not hide
constexpr int32 kNonPrintOptionHideNonPrinting = 71956;  // non-zero: hide non-printing items

class PreviewNonPrintDrawHandler : public CZQUnknown<IDrwEvtHandler>, public qvh::HostAllocated {
public:
    explicit PreviewNonPrintDrawHandler(IZQUnknown* boss);
    ~PreviewNonPrintDrawHandler() override = default;

    // For 10500 with priority 1.
    void Register(IDrwEvtDispatcher* dispatcher) override;
    // From 10500 only: 10518 and 10502 stay as the last 10500 or 10502 left
    // them.
    void UnRegister(IDrwEvtDispatcher* dispatcher) override;
    bool16 HandleEvent(uint32 eventID, DrawEventData* data) override;

    // Whether 10518 and 10502 are watched.
    bool16 IsWatching() const { return fWatching; }

private:
    void BeforeItem(const DrawEventData& data);
    void StartWatching();
    void StopWatching();
    bool16 IsNonPrinting(IZQUnknown* item) const;

    bool16 fWatching = 0;
};
