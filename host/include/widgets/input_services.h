#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Services a press on a view asks of the host, on the utilities boss and
// the session:
// - 780 (ILayerInputUtils): whether a layer can take new items (shown and
//   unlocked), and the command that makes it so;
// - IID_IEVENTVALUEUTILS (IEventValueUtils): the value a tool's command permission is
//   asked with, derived from an event, and whether the host takes the
//   event's Option key for itself;
// - IID_IINPUTEVENTSINK on the session (IInputEventSink): input events a handler reports
//   (the "dragEnded" record), kept in order.
// Cursors: each view has a cursor ID (0, the arrow, until set); the
// session's current cursor is the one last set. Headless the IDs are only
// recorded; an X11 window shows the core cursor an ID maps to (unknown IDs:
// the arrow).
#include <cstdint>
#include <string>
#include <vector>

#include "om/unknown.h"
#include "runtime/alloc.h"
#include "runtime/geometry.h"

class ICommand;
class IControlView;
class IDocumentLayer;
class IEvent;

constexpr ZQIID IID_ILAYERINPUTUTILS{780};
constexpr ZQIID IID_IEVENTVALUEUTILS{91172};
constexpr ZQIID IID_IINPUTEVENTSINK{134401};
// Host-chosen (input services: 0xF0F720-0xF0F72F).
constexpr ImplementationID kHostLayerInputUtilsImpl{0xF0F721};
constexpr ImplementationID kHostEventValueUtilsImpl{0xF0F722};
constexpr ImplementationID kHostInputEventSinkImpl{0xF0F724};
constexpr ImplementationID kShowAndUnlockLayerCmdImpl{0xF0F725};
constexpr ClassID kShowAndUnlockLayerCmdBoss{0xF0F725};

class ILayerInputUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ILAYERINPUTUTILS;
    // Not used by the stand-in host's callers.
    virtual bool16 IsLayerShown(IDocumentLayer* layer) const = 0;
    virtual bool16 IsLayerUnlocked(IDocumentLayer* layer) const = 0;
    virtual void Reserved5() {}
    virtual void Reserved6() {}
    virtual void Reserved7() {}
    // Whether new items can go on `layer` (the view's active layer):
    // shown and unlocked. Nil (no active layer): false.
    virtual bool16 CanTakeNewItems(IDocumentLayer* layer) const = 0;
    // A new, unprocessed command that shows and unlocks `layer` (nil
    // without a layer); `askFirst` is not used by the host.
    virtual ICommand* CreateShowAndUnlockLayerCmd(IDocumentLayer* layer, bool16 askFirst) = 0;
};

class IEventValueUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IEVENTVALUEUTILS;
    virtual void Reserved3() {}
    virtual void Reserved4() {}
    virtual void Reserved5() {}
    virtual void Reserved6() {}
    // Whether the host takes the event's Option/Alt key for a gesture of
    // its own, so that a tool must not read it as its Option press. `detail`
    // (when given) receives what the gesture is (0: none); `flags` are the
    // caller's (0). This host keeps no such gesture: false for every event.
    virtual bool16 TakesOptionKey(IEvent* event, int32* detail, int32 flags) const = 0;
    virtual void Reserved8() {}
    virtual void Reserved9() {}
    virtual void Reserved10() {}
    virtual void Reserved11() {}
    // The event's modifiers (IEvent::GetModifiers) as a 16-bit value;
    // 0 for nil.
    virtual int16 GetEventValue(IEvent* event) const = 0;
};

// The record of the "dragEnded" kind: five fields in this order.
struct InputEventRecord {
    const char* name;
    int32_t value;
    const char* tag;
    int64_t extra;
    const char* text;
};

class IInputEventSink : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IINPUTEVENTSINK;
    virtual void Reserved3() {}
    virtual void Reserved4() {}
    // Takes a copy of the record.
    virtual void ReportEvent(const InputEventRecord& record) = 0;
};

namespace qvh {
struct ReportedInputEvent {
    std::string name;
    int32_t value = 0;
    std::string tag;
    int64_t extra = 0;
    bool hasText = false;
    friend bool operator==(const ReportedInputEvent&, const ReportedInputEvent&) = default;
};
// What the session's sink received, oldest first.
std::vector<ReportedInputEvent> ReportedInputEvents();

// The cursor of a view (0 until set) and the session's current cursor.
constexpr int32 kArrowCursor = 0;
constexpr int32 kNoCursor = -2;
void SetViewCursor(const IControlView* view, int32 cursorID);
int32 GetViewCursor(const IControlView* view);
int32 GetCurrentCursor();
// The view goes: its cursor is forgotten.
void ForgetViewCursor(const IControlView* view);
} // namespace qvh

// The cursor a modal interaction holds (a rotation gesture): while it lives
// the session's current cursor is the one it was last given; when it is
// destroyed the cursor shown before it was made comes back. `kind` is kept
// as given (callers pass 3).
class ModalCursor : public qvh::HostAllocated {
public:
    explicit ModalCursor(int32 kind);
    ~ModalCursor();
    ModalCursor(const ModalCursor&) = delete;
    ModalCursor& operator=(const ModalCursor&) = delete;
    void ChangeCursor(int32 cursorID);
    int32 GetKind() const { return fKind; }

private:
    int32 fKind;
    int32 fBefore;
};
// A new modal cursor, the caller's to delete.
ModalCursor* AcquireModalCursor(int32 kind);
QVHOST_PUBLIC_END
