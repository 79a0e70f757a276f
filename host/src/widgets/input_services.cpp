// The services a press on a view asks of the host: the layer check and its
// command, the event value, touch mode, the input event sink, and cursors.
#include "widgets/input_services.h"

#include <map>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "../toolkit/x11_output.h"
#include "cmd/command.h"
#include "doc/database.h"
#include "doc/spread.h"
#include "doc/page_item_notices.h"
#include "ids/host_class_ids.h"
#include "om/object_model.h"
#include "om/utils.h"
#include "runtime/alloc.h"
#include "subj/subject.h"
#include "widgets/event_handler.h"

namespace {

constexpr ZQIID IID_IHOSTINPUTSERVICESTATE{0xF0F726};
constexpr ImplementationID kHostInputServiceStateImpl{0xF0F726};

// State shared by the event sink and the cursor functions below. It sits on the utilities boss and
// is reached through Utils, which can come back empty, so the users test it first.
class IHostInputServiceState : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IHOSTINPUTSERVICESTATE;
    // Kept in the order reported; nothing here removes entries, so the list grows with each event.
    std::vector<qvh::ReportedInputEvent> events;
    // The last cursor set for each view, keyed by its address without holding a reference. The
    // entry must go when the view does, through ForgetViewCursor, or a later view at the same
    // address would inherit it.
    std::map<const IControlView*, int32> cursors;
    // The cursor now in effect, whether a view or a modal cursor set it last.
    int32 current = qvh::kArrowCursor;
};

class HostInputServiceState final : public CZQUnknown<IHostInputServiceState>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
};

class LayerInputUtils final : public CZQUnknown<ILayerInputUtils>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    bool16 IsLayerShown(IDocumentLayer* layer) const override { return layer && layer->IsVisible() ? 1 : 0; }
    bool16 IsLayerUnlocked(IDocumentLayer* layer) const override { return layer && !layer->IsLocked() ? 1 : 0; }
    // A layer has to be both shown and unlocked. Null fails both tests and gives 0.
    bool16 CanTakeNewItems(IDocumentLayer* layer) const override {
        return IsLayerShown(layer) && IsLayerUnlocked(layer) ? 1 : 0;
    }
    // Builds the command without running it; the caller has to process it. The result is null
    // without a layer, for a layer outside a database, or if the command cannot be created.
    ICommand* CreateShowAndUnlockLayerCmd(IDocumentLayer* layer, bool16) override {
        const UIDRef ref = layer ? ::GetUIDRef(layer) : UIDRef::gNull;
        if (!ref.GetDataBase()) return nullptr;
        ICommand* command = CmdUtils::CreateCommand(kShowAndUnlockLayerCmdBoss);
        if (command) command->SetItemList(UIDList(ref));
        return command;
    }
};

// Shows and unlocks the layers of its item list (undoably).
class ShowAndUnlockLayerCmd final : public Command {
public:
    using Command::Command;

protected:
    // Reports failure through the global error code, as it has no return value, and stops at the
    // first item that is not a layer.
    void Do() override {
        const UIDList* items = GetItemList();
        if (!items || items->IsEmpty()) {
            ErrorUtils::ZQSetGlobalErrorCode(kFailure, "Show and Unlock Layer: no layer given");
            return;
        }
        for (int32 i = 0; i < items->Length(); ++i) {
            InterfacePtr<IDocumentLayer> layer(items->GetRef(i), IID_IDOCUMENTLAYER);
            if (!layer) {
                ErrorUtils::ZQSetGlobalErrorCode(kFailure, "Show and Unlock Layer: an item is no layer");
                return;
            }
            // Setters are called just where the state differs, so a layer that is already shown
            // and unlocked is not written to.
            if (!layer->IsVisible()) layer->SetVisible(1);
            if (layer->IsLocked()) layer->SetLocked(0);
        }
    }
    void DoNotify() override {
        // One notice covers the whole item list, however many layers it has.
        qvh::TellDocumentChange(GetItemList()->GetDataBase(), kShowAndUnlockLayerCmdBoss, IID_IDOCUMENTLAYER, this);
    }
    std::string CreateName() override { return "Show and Unlock Layer"; }
};

class EventValueUtils final : public CZQUnknown<IEventValueUtils>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    int16 GetEventValue(IEvent* event) const override {
        // The mask keeps the low 15 bits, so the result cannot turn negative in an int16: 0x8003
        // becomes 3. Without an event the value is 0.
        return event ? static_cast<int16>(event->GetModifiers() & 0x7FFF) : int16{0};
    }
    bool16 TakesOptionKey(IEvent*, int32* detail, int32) const override {
        // The answer is no for any event, and the detail is cleared so that the caller does not
        // read a stale value.
        if (detail) *detail = 0;
        return 0;
    }
};

class InputEventSink final : public CZQUnknown<IInputEventSink>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void ReportEvent(const InputEventRecord& record) override {
        Utils<IHostInputServiceState> state;
        if (!state) return;
        // Null names and tags are stored as empty strings. Of the text, just its presence is kept,
        // not its content.
        state->events.push_back({record.name ? record.name : "", record.value, record.tag ? record.tag : "",
                                 record.extra, record.text != nullptr});
    }
};

void ContributeInputServices(qvh::detail::HostBossContribution& contribution) {
    using qvh::detail::RegisterHostImplementation;
    RegisterHostImplementation<HostInputServiceState>(kHostInputServiceStateImpl);
    RegisterHostImplementation<LayerInputUtils>(kHostLayerInputUtilsImpl);
    RegisterHostImplementation<ShowAndUnlockLayerCmd>(kShowAndUnlockLayerCmdImpl);
    RegisterHostImplementation<EventValueUtils>(kHostEventValueUtilsImpl);
    RegisterHostImplementation<InputEventSink>(kHostInputEventSinkImpl);
    contribution.addIns.push_back({kUtilsBoss,
                                   {{IID_IHOSTINPUTSERVICESTATE, kHostInputServiceStateImpl},
                                    {IID_ILAYERINPUTUTILS, kHostLayerInputUtilsImpl},
                                    {IID_IEVENTVALUEUTILS, kHostEventValueUtilsImpl}}});
    // The sink sits on the session boss, unlike the other services, but writes into the state on
    // the utilities boss.
    contribution.addIns.push_back({kSessionBoss, {{IID_IINPUTEVENTSINK, kHostInputEventSinkImpl}}});
    contribution.bosses.push_back({kShowAndUnlockLayerCmdBoss,
                                   std::nullopt,
                                   {{IID_ICOMMAND, kShowAndUnlockLayerCmdImpl}},
                                   "ShowAndUnlockLayerCmdBoss"});
}
qvh::detail::HostBossContributorRegistrar gInputServices(&ContributeInputServices);

} // namespace

// Gives a copy, so events reported later do not show up in a list already fetched.
std::vector<qvh::ReportedInputEvent> qvh::ReportedInputEvents() {
    Utils<IHostInputServiceState> state;
    return state ? state->events : std::vector<ReportedInputEvent>{};
}

void qvh::SetViewCursor(const IControlView* view, int32 cursorID) {
    Utils<IHostInputServiceState> state;
    if (!state) return;
    // Without a view just the current cursor changes, and no entry is made.
    if (view) state->cursors[view] = cursorID;
    state->current = cursorID;
    qvh::detail::x11::ShowCursor(cursorID);
}

// Answers for the view alone: a modal cursor does not affect it, and a view with no entry has the
// arrow.
int32 qvh::GetViewCursor(const IControlView* view) {
    Utils<IHostInputServiceState> state;
    if (!state) return kArrowCursor;
    auto it = state->cursors.find(view);
    return it == state->cursors.end() ? kArrowCursor : it->second;
}

int32 qvh::GetCurrentCursor() {
    Utils<IHostInputServiceState> state;
    return state ? state->current : kArrowCursor;
}

// Saves the current cursor but shows nothing yet; that is left to ChangeCursor.
ModalCursor::ModalCursor(int32 kind) : fKind(kind), fBefore(qvh::GetCurrentCursor()) {}

// Puts back the cursor saved at construction. Nested modal cursors must end in reverse order: if
// the outer one saved A and set B, the inner one saved B, so ending inner then outer gives B and
// then A.
ModalCursor::~ModalCursor() {
    Utils<IHostInputServiceState> state;
    if (state) state->current = fBefore;
    qvh::detail::x11::ShowCursor(fBefore);
}

void ModalCursor::ChangeCursor(int32 cursorID) {
    Utils<IHostInputServiceState> state;
    // Leaves the entries of the views as they are, since the change is meant to last no longer
    // than this object.
    if (state) state->current = cursorID;
    qvh::detail::x11::ShowCursor(cursorID);
}

// The caller owns the result, and deleting it is what restores the earlier cursor.
ModalCursor* AcquireModalCursor(int32 kind) { return new ModalCursor(kind); }

// Harmless for a view without an entry. The current cursor stays, even if this view had set it.
void qvh::ForgetViewCursor(const IControlView* view) {
    Utils<IHostInputServiceState> state;
    if (state) state->cursors.erase(view);
}
