// The eyedropper tool's behaviour (sel/eyedropper.h): its store, its
// targets, its preferences, the tracker of a click in a layout view and the
// watcher that empties the store on Escape.
#include "sel/eyedropper.h"

#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <variant>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "cmd/command.h"
#include "doc/item_transparency.h"
#include "doc/database.h"
#include "doc/item_paint.h"
#include "doc/page_item.h"
#include "doc/swatches.h"
#include "ids/host_class_ids.h"
#include "om/object_model.h"
#include "om/utils.h"
#include "runtime/alloc.h"
#include "sel/layout_target.h"
#include "sel/selection.h"
#include "sel/selection_ids.h"
#include "sel/selection_suites.h"
#include "session/workspace.h"
#include "runtime/shutdown_notifier.h"
#include "tracking/layout_tracker.h"
#include "tracking/scoped_command_sequence.h"
#include "tracking/tracking.h"
#include "widgets/control_view.h"
#include "widgets/event_handler.h"
#include "widgets/input_state.h"
#include "widgets/tools.h"
#include "widgets/view_hit_test.h"

namespace {

// Host-chosen (the eyedropper: 0xF17000-0xF170FF).
constexpr ImplementationID kEyeDropperDataImpl{0xF17060};
constexpr ImplementationID kEyeDropperToolTargetsImpl{0xF17061};
constexpr ImplementationID kEyeDropperStrokePrefsImpl{0xF17062};
constexpr ImplementationID kEyeDropperFillPrefsImpl{0xF17063};
constexpr ImplementationID kEyeDropperObjectPrefsImpl{0xF17064};
constexpr ImplementationID kEyeDropperDimensionPrefsImpl{0xF17065};
constexpr ImplementationID kEyeDropperTrackerImpl{0xF17066};
constexpr ImplementationID kEyeDropperTrackerRegisterImpl{0xF17067};
constexpr ImplementationID kEyeDropperEscapeWatcherImpl{0xF17068};
constexpr ImplementationID kEyeDropperPickSourceBossTargetImpl{0xF17069};
// These two name bosses that Contribute defines from scratch; the tool and session workspace
// bosses it only adds interfaces to.
constexpr ClassID kEyeDropperTrackerBoss{0xF17031};
constexpr ClassID kEyeDropperTrackerRegisterBoss{0xF17032};
// The layout's hit-test handler that finds the item a click picks.
constexpr ClassID kItemPickHitTestHandlerBoss{118908};
// How far from an item a click still takes it, in window pixels.
constexpr int32 kPickTolerance = 2;

// A keyed store whose entries are raw bytes, a real or a counted object. Each key has one value of
// one kind, so reading it as another kind fails just as a missing key does. The trailing integer
// arguments are accepted but play no part.
class EyeDropperData final : public CZQUnknown<IEyeDropperData>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    // Objects still held are released here, since the map itself destroys only the pointers.
    ~EyeDropperData() override { Clear(); }

    void SetData(const void* value, uint32_t key, int32 size, int32, int32) override {
        // Refused input leaves the key's earlier value in place. The limit of 8 is the room in
        // Bytes.
        if (!value || size < 1 || size > 8) return;
        Bytes bytes;
        bytes.size = size;
        std::memcpy(bytes.value, value, static_cast<size_t>(size));
        Put(key, bytes);
    }
    void SetReal(const ZQReal& value, uint32_t key, int32) override { Put(key, value); }
    void SetInterface(IZQUnknown* object, uint32_t key, int32) override {
        // Storing null is the same as removing the key, so a stored object pointer is never null
        // and Remove can release it without a test.
        if (!object) return Remove(key, 0);
        // The reference is taken before Put drops the old value. If the same object is already
        // under this key, the other order could release its last reference and then store a dead
        // pointer.
        object->AddRef();
        Put(key, object);
    }
    bool16 GetData(uint32_t key, void* value, int32) const override {
        auto it = fValues.find(key);
        const Bytes* bytes = it == fValues.end() ? nullptr : std::get_if<Bytes>(&it->second);
        if (!bytes || !value) return 0;
        // Copies as many bytes as were stored, not as many as the caller expects: a key set with 8
        // bytes needs 8 bytes of room here.
        std::memcpy(value, bytes->value, static_cast<size_t>(bytes->size));
        return 1;
    }
    bool16 GetReal(uint32_t key, ZQReal& value, int32) const override {
        auto it = fValues.find(key);
        const ZQReal* real = it == fValues.end() ? nullptr : std::get_if<ZQReal>(&it->second);
        if (!real) return 0;
        value = *real;
        return 1;
    }
    // Returns a borrowed pointer without adding a reference. It lasts only while the key keeps its
    // value, so a caller that needs it longer takes its own, as ClickSelection does with
    // QueryInterface.
    IZQUnknown* GetInterface(uint32_t key, int32) const override {
        auto it = fValues.find(key);
        IZQUnknown* const* object = it == fValues.end() ? nullptr : std::get_if<IZQUnknown*>(&it->second);
        return object ? *object : nullptr;
    }
    void Remove(uint32_t key, int32) override {
        auto it = fValues.find(key);
        if (it == fValues.end()) return;
        // The value is copied out and the entry erased before the release. Releasing may destroy
        // the object and run other code, which then finds the map already without it.
        Value gone = it->second;
        fValues.erase(it);
        if (auto* object = std::get_if<IZQUnknown*>(&gone)) (*object)->Release();
    }
    bool16 Has(uint32_t key, int32) const override { return fValues.count(key) ? 1 : 0; }
    // Starts again from the first entry after each removal, so no iterator is held across a
    // release. This empties everything, also the layout selection kept by ClickSelection.
    void Clear() override {
        while (!fValues.empty()) Remove(fValues.begin()->first, 0);
    }
    // A copy in ascending key order, so the caller may change the store while going through it.
    std::vector<uint32_t> Keys() const override {
        std::vector<uint32_t> keys;
        for (const auto& [key, value] : fValues) keys.push_back(key);
        return keys;
    }

private:
    struct Bytes {
        int32 size = 0;
        unsigned char value[8] = {};
    };
    using Value = std::variant<Bytes, ZQReal, IZQUnknown*>;
    // Takes over the reference the caller has already added when the value is an object. The
    // removal must come first: emplace leaves an existing key untouched, and the old value may be
    // an object that needs its release.
    void Put(uint32_t key, Value value) {
        Remove(key, 0);
        fValues.emplace(key, value);
    }
    std::map<uint32_t, Value> fValues;
};

// Keeps the items that a pick is meant for. The flag tells no list (null) from an empty list,
// which a pick with nothing suitable selected leaves behind.
class EyeDropperToolTargets final : public CZQUnknown<IEyeDropperToolTargets>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    // The pointer leads into this object, so the list behind it changes with the next SetTargets.
    const UIDList* GetTargets() const override { return fHas ? &fTargets : nullptr; }
    void SetTargets(const UIDList* targets) override {
        fHas = targets != nullptr;
        fTargets = targets ? *targets : UIDList();
    }

private:
    bool fHas = false;
    UIDList fTargets;
};

// The preferences: a category switch, its listed attribute classes and its
// options, with a real application's defaults (everything on but the
// dimensions).
class EyeDropperPrefs : public CZQUnknown<IEyeDropperPrefs>, public qvh::HostAllocated {
public:
    // Each subclass passes its own defaults; all the behaviour is here.
    EyeDropperPrefs(IZQUnknown* boss, bool on, std::vector<uint32_t> listed, std::set<uint32_t> options)
        : CZQUnknown(boss), fOn(on), fListed(std::move(listed)), fOptions(std::move(options)) {}
    // The index is the place in the current list, not a fixed number for the attribute. It is -1
    // when the attribute is not listed, which Lists and SetListed rely on.
    int32 GetAttributeIndex(uint32_t attributeClass) const override {
        for (size_t i = 0; i < fListed.size(); ++i)
            if (fListed[i] == attributeClass) return static_cast<int32>(i);
        return -1;
    }
    int32 GetAttributeCount() const override { return static_cast<int32>(fListed.size()); }
    uint32_t GetNthAttribute(int32 index) const override {
        return index >= 0 && index < GetAttributeCount() ? fListed[static_cast<size_t>(index)] : 0;
    }
    bool16 IsOn() const override { return fOn ? 1 : 0; }
    bool16 Lists(const uint32_t& attributeClass) const override { return GetAttributeIndex(attributeClass) >= 0; }
    bool16 IsOptionOn(const uint32_t& option) const override { return fOptions.count(option) ? 1 : 0; }
    void SetOn(bool16 on) override { fOn = on != 0; }
    // Listing twice or removing what is absent changes nothing. A removal moves later entries down
    // and a new listing goes to the end: taking the tint out of the stroke list moves the weight
    // from index 2 to 1, and listing the tint again puts it at 3.
    void SetListed(uint32_t attributeClass, bool16 listed) override {
        const int32 at = GetAttributeIndex(attributeClass);
        if (listed && at < 0) fListed.push_back(attributeClass);
        if (!listed && at >= 0) fListed.erase(fListed.begin() + at);
    }
    void SetOption(uint32_t option, bool16 on) override {
        if (on) fOptions.insert(option);
        else fOptions.erase(option);
    }

private:
    bool fOn;
    std::vector<uint32_t> fListed;
    std::set<uint32_t> fOptions;
};

class EyeDropperStrokePrefs final : public EyeDropperPrefs {
public:
    explicit EyeDropperStrokePrefs(IZQUnknown* boss)
        : EyeDropperPrefs(boss, true, {kStrokeColorAttr, kStrokeTintAttr, kStrokeWeightAttr, kStrokeShadowAttr},
                          {kStrokeBasicsOption, kStrokeEffectsOption}) {}
};
class EyeDropperFillPrefs final : public EyeDropperPrefs {
public:
    explicit EyeDropperFillPrefs(IZQUnknown* boss)
        : EyeDropperPrefs(boss, true, {kFillColorAttr, kFillTintAttr, kFillShadowAttr}, {kFillBasicsOption, kFillEffectsOption}) {}
};
class EyeDropperObjectPrefs final : public EyeDropperPrefs {
public:
    explicit EyeDropperObjectPrefs(IZQUnknown* boss)
        : EyeDropperPrefs(boss, true, {kObjectShadowAttr, kContentShadowAttr},
                          {kObjectBasicsOption, kObjectEffectsOption, kContentBasicsOption, kContentEffectsOption}) {}
};
class EyeDropperDimensionPrefs final : public EyeDropperPrefs {
public:
    // The category starts off with its four keys already listed, so switching it on takes all of
    // them at once. It has no options, so IsOptionOn answers 0 until one is set.
    explicit EyeDropperDimensionPrefs(IZQUnknown* boss)
        : EyeDropperPrefs(boss, false, {kDimensionLeftKey, kDimensionTopKey, kDimensionWidthKey, kDimensionHeightKey}, {}) {}
};

// The mode of one click.
class ClickMode final : public CZQUnknown<IEyeDropperModeSource> {
public:
    // Belongs to no boss: Click makes it as a local and hands its address to the suite for the
    // length of one call.
    explicit ClickMode(int32 mode) : CZQUnknown(nullptr), fMode(mode) {}
    int32 GetMode() const override { return fMode; }

private:
    int32 fMode;
};

// Finds the tool by its class, whether or not it is the active one. The result is empty without
// the toolbox utility or the tool.
InterfacePtr<ITool> EyeDropperTool() {
    Utils<IToolboxUtils> toolbox;
    return InterfacePtr<ITool>(toolbox ? toolbox->QueryTool(kEyeDropperToolBoss) : nullptr);
}

// Whether a press of the eyedropper is being tracked (Escape then belongs
// to the tracker).
bool gTracking = false;

// Escape with the eyedropper active empties its store: the next click picks.
class EyeDropperEscapeWatcher final : public CEventWatcher {
public:
    // The mask has one bit per event type, so only key presses are asked for.
    explicit EyeDropperEscapeWatcher(IZQUnknown* boss) : CEventWatcher(boss, uint64_t{1} << IEvent::kKeyDown) {}
    bool16 WatchEvent(IEvent* event) override {
        if (gTracking || !event || event->GetType() != IEvent::kKeyDown || event->GetVirtualKey() != kVirtualKeyEscape)
            return 0;
        Utils<IToolboxUtils> toolbox;
        InterfacePtr<ITool> active(toolbox ? toolbox->QueryActiveTool(kMainToolType) : nullptr);
        // The active tool is looked up at each Escape, so pressing it under another tool leaves
        // the store alone.
        if (!active || ::GetClass(active.get()) != kEyeDropperToolBoss) return 0;
        InterfacePtr<IEyeDropperData> store(active.get(), IID_IEYEDROPPERDATA);
        // The pick mode marks a store that holds a pick; Click and DescribeEyeDropperStore use the
        // same test. Without it there is nothing to empty and the event is answered with 0.
        if (!store || !store->Has(kPickModeKey, 0)) return 0;
        store->Clear();
        InterfacePtr<IEyeDropperToolTargets> targets(active.get(), IID_IEYEDROPPERTOOLTARGETS);
        // Null, not an empty list: the targets belonged to the pick that has just gone.
        if (targets) targets->SetTargets(nullptr);
        return 1;
    }
};

// The page item a click at `where` takes: the front item under it, a
// frame rather than its picture.
UIDRef ItemUnder(IControlView* view, const ZQPoint& where) {
    InterfacePtr<ILayoutViewHitTest> hitTest(view, IID_ILAYOUTVIEWHITTEST);
    if (!hitTest) return kInvalidUIDRef;
    InterfacePtr<IZQUnknown> hit(hitTest->QueryHitItem(where, kItemPickHitTestHandlerBoss, IID_IZQUNKNOWN, kPickTolerance));
    if (!hit) return kInvalidUIDRef;
    UIDRef ref = ::GetUIDRef(hit.get());
    // The hit may be the picture inside a frame. Its parent in the hierarchy is then taken, and a
    // picture without a hierarchy counts as no hit.
    if (ref.GetDataBase() && ref.GetDataBase()->GetClass(ref.GetUID()) == kImageItemBoss) {
        InterfacePtr<IHierarchy> picture(hit.get(), IID_IHIERARCHY);
        ref = picture ? UIDRef(ref.GetDataBase(), picture->GetParentUID()) : kInvalidUIDRef;
    }
    return ref;
}

// Image mode for a frame that shows a picture whose pixels are there; the
// fill otherwise.
int32 ModeFor(const UIDRef& item) {
    // The numbers are those DescribeEyeDropperStore prints: 2 is the fill and 4 the image. Any
    // doubt, such as no database, another class, no child or a link not found, ends in 2. Only the
    // first child is looked at.
    IDataBase* db = item.GetDataBase();
    if (!db || db->GetClass(item.GetUID()) != kImageFrameBoss) return 2;
    InterfacePtr<IHierarchy> frame(static_cast<IHierarchy*>(db->Instantiate(item.GetUID(), IID_IHIERARCHY)));
    if (!frame || frame->GetChildCount() < 1) return 2;
    InterfacePtr<IPlacedImage> image(static_cast<IPlacedImage*>(db->Instantiate(frame->GetChildUID(0), IID_IPLACEDIMAGE)));
    return image && image->IsLinkFound() ? 4 : 2;
}

// What the view selects, in its document.
UIDList SelectedItems(IControlView* view) {
    Utils<ISelectionUtils> utils;
    InterfacePtr<ISelectionManager> manager(utils && view ? utils->QueryViewSelectionManager(view) : nullptr);
    InterfacePtr<ISelectionDataSuite> selection(
        manager ? static_cast<ISelectionDataSuite*>(manager->QuerySuite(IID_ISELECTIONDATASUITE)) : nullptr);
    if (!selection) return UIDList();
    // The list is tied to the selection's document, which Click compares with the clicked item's.
    // The manager is there whenever the suite is, since the suite came from it.
    UIDList items(manager->GetDataBase());
    selection->GetSelectedItems(items);
    return items;
}

// The store's own key for the layout selection the clicks go through.
constexpr uint32_t kClickSelectionKey = 0xF17048;

// The session's end lets go of what the store keeps of the layout's (before
// the plug-in goes).
bool gReleaseRegistered = false;
// Clearing the flag first lets a later ClickSelection register again.
void ReleaseStoreAtShutdown() {
    gReleaseRegistered = false;
    InterfacePtr<IEyeDropperData> store(qvh::QueryEyeDropperStore());
    if (store) store->Clear();
}

// Returns the layout selection kept in the store, or makes one and keeps it. An Escape that
// empties the store drops it, and the next click on an item makes another.
InterfacePtr<ILayoutTarget> ClickSelection(IEyeDropperData* store) {
    IZQUnknown* kept = store->GetInterface(kClickSelectionKey, 1);
    InterfacePtr<ILayoutTarget> target(kept ? static_cast<ILayoutTarget*>(kept->QueryInterface(IID_ILAYOUTTARGET)) : nullptr);
    if (target) return target;
    target = InterfacePtr<ILayoutTarget>(CreateObject2<ILayoutTarget>(kConcreteLayoutSelectionBoss));
    if (!target) return target;
    // The store adds its own reference, so the selection outlives the pointer returned here.
    store->SetInterface(target.get(), kClickSelectionKey, 1);
    // One registration is enough however often the selection is made again. The flag is set only
    // on success, so a failed registration is tried again when the next selection is made.
    if (!gReleaseRegistered) {
        static BaseShutdownNotifierHelper notifier(ServiceID{285});
        gReleaseRegistered = notifier.Register(&ReleaseStoreAtShutdown) != 0;
    }
    return target;
}

// A click of the eyedropper: picks or applies at the release, as one undo
// step; a press let go with Escape does nothing.
class EyeDropperTracker final : public CLayoutTracker {
public:
    using CLayoutTracker::CLayoutTracker;
    // A tracker destroyed in the middle of a press must not leave the flag set, or the watcher
    // would ignore Escape from then on.
    ~EyeDropperTracker() override { gTracking = false; }
    bool16 StartDrag(const ZQPoint&) override {
        gTracking = true;
        return 1;
    }
    bool16 StopDrag(const ZQPoint&) override {
        gTracking = false;
        const DragState& drag = GetDragState();
        // The place and the option key are those of the press: moving the pointer or letting the
        // key go before the release changes nothing.
        Click(drag.pressPasteboard, drag.atPress.option != 0);
        return 1;
    }
    void AbortTracking(IEvent* event) override {
        gTracking = false;
        CLayoutTracker::AbortTracking(event);
    }

private:
    // Finds the item and the tool's parts, points the kept layout selection at the item, then
    // picks or applies inside one command sequence. Every early return comes before the store's
    // view or the targets are touched.
    void Click(const ZQPoint& where, bool pickAgain) {
        const UIDRef item = ItemUnder(fView, where);
        InterfacePtr<ITool> tool = EyeDropperTool();
        InterfacePtr<IEyeDropperData> store(tool.get(), IID_IEYEDROPPERDATA);
        InterfacePtr<IEyeDropperToolTargets> targets(tool.get(), IID_IEYEDROPPERTOOLTARGETS);
        InterfacePtr<IEventWatcher> escape(tool.get(), IID_IEVENTWATCHER);
        // Started ahead of the checks below, so even a click that hits nothing leaves the watcher
        // running.
        if (escape) escape->StartWatching();
        if (item.GetUID() == kInvalidUID || !store || !targets) return;
        // The layout selection's suite, with the clicked item as its target;
        // one for the tool's clicks, so that what it keeps between picks (the
        // pixels of the last picture) serves the next click.
        InterfacePtr<ILayoutTarget> target = ClickSelection(store.get());
        InterfacePtr<IEyeDropperSuite> suite(target.get(), IID_IEYEDROPPERSUITE);
        if (!target || !suite) return;
        // Replaces the item of the click before, as the same selection serves every click. The
        // modifiable test below depends on it.
        target->SetItemList(UIDList(item.GetDataBase(), item.GetUID()));
        // The first click picks, and so does any click with the option key; a click without it
        // then applies as long as the store holds a pick.
        const bool pick = pickAgain || !store->Has(kPickModeKey, 0);
        // A locked item takes no paint: a click on one picks from it but
        // applies nothing, and a pick passes the locked selected items by.
        if (!pick && !suite->IsTargetModifiable()) return;
        // Only a pick can be in image mode. Applying always passes 2, even on a frame with a
        // picture.
        ClickMode mode(pick ? ModeFor(item) : 2);
        ScopedCommandSequence sequence("Eyedropper");
        if (!sequence.Open()) return;
        // The suite finds the view through the store during the call. It is removed again below,
        // so the store holds no reference to the view between clicks.
        store->SetInterface(fView, kViewKey, 1);
        if (pick) {
            UIDList selected = SelectedItems(fView);
            // A UID means something only within its own database, so the clicked item is looked
            // for only in a selection of the same document. Clicking item 300 with 300 and 310
            // selected leaves 310 as the target.
            if (selected.GetDataBase() == item.GetDataBase())
                if (const int32 at = selected.Location(item.GetUID()); at >= 0) selected.Remove(at);
            // Goes backwards because a removal shifts the entries after it: the ones still to be
            // looked at keep their index.
            for (int32 i = selected.Length() - 1; i >= 0; --i) {
                InterfacePtr<IPageItemData> data(selected.GetRef(i), IID_IPAGEITEMDATA);
                if (data && data->IsLocked()) selected.Remove(i);
            }
            // The list is copied by SetTargets, as this one ends with the block.
            targets->SetTargets(&selected);
            suite->PickAttributes(store.get(), 0, where, 0, &mode);
        } else {
            suite->ApplyAttributes(store.get(), 0, where, 0, &mode);
        }
        store->Remove(kViewKey, 0);
        // What applied stays, also when a part failed (a move or a resize
        // the document refuses): the click's one step holds it. A click that
        // changed nothing leaves no step.
        sequence.Commit();
        // Shown once the sequence is committed, so the warning does not hold the undo step open.
        if (pick) suite->ShowPickWarning(0, store.get());
    }
};

class EyeDropperTrackerRegister final : public CZQUnknown<ITrackerRegister>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void Register(ITrackerFactory* registry) override {
        // Ties the tracker to two things together: the layout view's context and the eyedropper as
        // the tool.
        if (registry) registry->InstallTracker(kLayoutViewTrackerContext, kEyeDropperToolBoss, kEyeDropperTrackerBoss);
    }
};

// Registers each class under its implementation ID, then names those IDs in the interface lists.
// Add-ins extend a boss that is defined elsewhere, while the bosses list defines new ones. A new
// interface needs both its registration and its entry.
void Contribute(qvh::detail::HostBossContribution& all) {
    using namespace qvh::detail;
    RegisterHostImplementation<EyeDropperData>(kEyeDropperDataImpl);
    RegisterHostImplementation<EyeDropperToolTargets>(kEyeDropperToolTargetsImpl);
    RegisterHostImplementation<EyeDropperStrokePrefs>(kEyeDropperStrokePrefsImpl);
    RegisterHostImplementation<EyeDropperFillPrefs>(kEyeDropperFillPrefsImpl);
    RegisterHostImplementation<EyeDropperObjectPrefs>(kEyeDropperObjectPrefsImpl);
    RegisterHostImplementation<EyeDropperDimensionPrefs>(kEyeDropperDimensionPrefsImpl);
    RegisterHostImplementation<EyeDropperTracker>(kEyeDropperTrackerImpl);
    RegisterHostImplementation<EyeDropperTrackerRegister>(kEyeDropperTrackerRegisterImpl);
    RegisterHostImplementation<EyeDropperEscapeWatcher>(kEyeDropperEscapeWatcherImpl);
    all.addIns.push_back({kEyeDropperToolBoss,
                          {{IID_IEYEDROPPERDATA, kEyeDropperDataImpl},
                           {IID_IEYEDROPPERTOOLTARGETS, kEyeDropperToolTargetsImpl},
                           {IID_IEVENTWATCHER, kEyeDropperEscapeWatcherImpl}}});
    // The preferences sit on the session workspace, not on the tool, and QueryEyeDropperPrefs
    // reads them from the session.
    all.addIns.push_back({kSessionWorkspaceBoss,
                          {{IID_IEYEDROPPERSTROKEPREFS, kEyeDropperStrokePrefsImpl},
                           {IID_IEYEDROPPERFILLPREFS, kEyeDropperFillPrefsImpl},
                           {IID_IEYEDROPPEROBJECTPREFS, kEyeDropperObjectPrefsImpl},
                           {IID_IEYEDROPPERDIMENSIONPREFS, kEyeDropperDimensionPrefsImpl}}});
    all.bosses.push_back({kEyeDropperTrackerBoss, std::nullopt, {{IID_ITRACKER, kEyeDropperTrackerImpl}}, "EyeDropperTracker"});
    all.bosses.push_back({kEyeDropperTrackerRegisterBoss,
                          std::nullopt,
                          {{IID_ITRACKERREGISTER, kEyeDropperTrackerRegisterImpl}},
                          "EyeDropperTrackerRegister"});
    all.bosses.push_back({kEyeDropperPickSourceBoss, std::nullopt, {{IID_ILAYOUTTARGET, kHostLayoutTargetImpl}}, "LayoutTargetBoss"});
}
// Its constructor runs during static initialization and hands Contribute over; nothing else here
// calls it.
qvh::detail::HostBossContributorRegistrar gRegistrar(&Contribute);

std::string ColorText(IDataBase* db, int32 kind, int32 value) {
    if (kind == ItemColor::kNone) return "none";
    // A process colour sampled from a picture: made where it is applied.
    if (kind == 3) return "the sampled colour";
    if (kind == ItemColor::kRGB) {
        char text[16];
        // Keeps the low 24 bits and pads to six digits, so 0x00FF80 gives #00ff80.
        std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(value) & 0xFFFFFF);
        return text;
    }
    // Any other kind is read as a swatch's UID. The name is added only when the swatch can be
    // reached, so without a database the text is just the number.
    std::string text = "swatch " + std::to_string(value);
    InterfacePtr<ISwatch> swatch(static_cast<ISwatch*>(db ? db->Instantiate(UID{static_cast<uint32_t>(value)}, IID_ISWATCH) : nullptr));
    if (swatch) text += " \"" + swatch->GetName() + "\"";
    return text;
}

std::string Real(ZQReal value) {
    std::ostringstream out;
    // Six significant digits, without trailing zeros: 33.3333333 gives 33.3333 and 50 gives 50.
    out.precision(6);
    out << value;
    return out.str();
}

} // namespace

namespace qvh {

// The caller owns the reference returned and must release it, usually by putting it in an
// InterfacePtr.
IEyeDropperData* QueryEyeDropperStore() {
    InterfacePtr<ITool> tool = EyeDropperTool();
    return tool ? static_cast<IEyeDropperData*>(tool->QueryInterface(IID_IEYEDROPPERDATA)) : nullptr;
}

IEyeDropperPrefs* QueryEyeDropperPrefs(ZQIID iid) {
    // Only the four preference interfaces pass, as the cast below would be wrong for any other.
    if (iid != IID_IEYEDROPPERSTROKEPREFS && iid != IID_IEYEDROPPERFILLPREFS && iid != IID_IEYEDROPPEROBJECTPREFS &&
        iid != IID_IEYEDROPPERDIMENSIONPREFS)
        return nullptr;
    return static_cast<IEyeDropperPrefs*>(QuerySessionPreferences(iid));
}

// Builds one line of text from whatever the store holds. Values that are absent are left out, and
// nothing in the store is changed.
std::string DescribeEyeDropperStore() {
    InterfacePtr<IEyeDropperData> store(QueryEyeDropperStore());
    if (!store || !store->Has(kPickModeKey, 0)) return "empty";
    int32 mode = 0;
    store->GetData(kPickModeKey, &mode, 1);
    static const char* const kModes[] = {"?", "stroke", "fill", "text", "image"};
    // A mode outside 1 to 4 falls back to entry 0: 4 prints image, 7 prints a question mark.
    std::string text = std::string("mode ") + kModes[mode >= 1 && mode <= 4 ? mode : 0];
    InterfacePtr<ILayoutTarget> source(static_cast<ILayoutTarget*>(
        store->GetInterface(kPickSourceKey, 1) ? store->GetInterface(kPickSourceKey, 1)->QueryInterface(IID_ILAYOUTTARGET) : nullptr));
    // The source's database is also where the swatch names below come from; without a source the
    // list is empty and the colours go by number.
    const UIDList sources = source ? source->GetItemList() : UIDList();
    IDataBase* db = sources.GetDataBase();
    text += ", source";
    for (UID uid : sources.Items()) text += " " + std::to_string(uid.Get());
    // Writes nothing unless a kind is stored. With swatch 12 named Red and a tint of 50 under the
    // fill's keys it adds: fill swatch 12 "Red" tint 50%.
    auto color = [&](const char* side, uint32_t kindKey, uint32_t valueKey, uint32_t tintKey) {
        int32 kind = -1, value = 0;
        ZQReal tint = 0;
        if (!store->GetData(kindKey, &kind, 1)) return;
        store->GetData(valueKey, &value, 1);
        text += std::string(", ") + side + " " + ColorText(db, kind, value);
        if (store->GetReal(tintKey, tint, 1)) text += " tint " + Real(tint) + "%";
    };
    color("fill", kPickedFillKindKey, kPickedFillValueKey, kFillTintAttr);
    color("stroke", kPickedStrokeKindKey, kPickedStrokeValueKey, kStrokeTintAttr);
    ZQReal weight = 0;
    if (store->GetReal(kPickedStrokeWeightKey, weight, 1)) text += ", weight " + Real(weight) + " pt";
    const char* const kDimensions[] = {"left", "top", "width", "height"};
    // Relies on the four dimension keys being consecutive and in the order of the names above.
    for (uint32_t key = kDimensionLeftKey; key <= kDimensionHeightKey; ++key)
        if (ZQReal value = 0; store->GetReal(key, value, 1))
            text += std::string(", ") + kDimensions[key - kDimensionLeftKey] + " " + Real(value);
    int32 space = 0;
    if (store->GetData(kSampledSpaceKey, &space, 1)) {
        static const std::map<int32, const char*> kSpaces = {{3, "gray"}, {5, "RGB"}, {6, "CMYK"}, {7, "Lab"}};
        const auto it = kSpaces.find(space);
        // CMYK has four components, gray one, and the rest three, also a space that is not in the
        // table. A component missing from the store prints as 0.
        const int32 count = space == 6 ? 4 : space == 3 ? 1 : 3;
        text += std::string(", sampled ") + (it != kSpaces.end() ? it->second : "?") + " (";
        for (int32 i = 0; i < count; ++i) {
            ZQReal c = 0;
            store->GetReal(kSampledComponentKey + static_cast<uint32_t>(i), c, 1);
            text += (i ? ", " : "") + Real(c);
        }
        text += ")";
    }
    int32 sampled = 0;
    if (store->GetData(kSampledColorKey, &sampled, 1) && sampled != 0) text += ", sampled colour " + ColorText(db, 2, sampled);
    // The transparency picked, where it is not opaque and plain.
    static const char* const kParts[] = {"", "object", "stroke", "fill", "content"};
    // Kinds count from 1, so the first name is an unused blank. A new kind needs its name in the
    // table, or the index runs past the end.
    for (int32 kind = 1; kind <= kTransparencyKindCount; ++kind) {
        ZQReal opacity = 100, x = 0, y = 0, shadowOpacity = 0;
        int32 blend = kBlendNormal, on = 0, colorKind = 0, colorValue = 0;
        // The starting values, 100 and normal, stand in for keys that are absent, so an item
        // without stored transparency prints nothing.
        store->GetReal(PickedTransparencyKey(kind, kPickedOpacity), opacity, 1);
        store->GetData(PickedTransparencyKey(kind, kPickedBlend), &blend, 1);
        if (opacity != 100 || blend != kBlendNormal)
            text += std::string(", ") + kParts[kind] + " opacity " + Real(opacity) + "% " +
                    (BlendModeName(blend) ? BlendModeName(blend) : "?");
        // A shadow is described only when its switch is stored and not zero; its other values are
        // then read, with 0 for those that are missing.
        if (store->GetData(PickedTransparencyKey(kind, kPickedShadowOn), &on, 1) && on) {
            store->GetReal(PickedTransparencyKey(kind, kPickedShadowX), x, 1);
            store->GetReal(PickedTransparencyKey(kind, kPickedShadowY), y, 1);
            store->GetReal(PickedTransparencyKey(kind, kPickedShadowOpacity), shadowOpacity, 1);
            store->GetData(PickedTransparencyKey(kind, kPickedShadowColorKind), &colorKind, 1);
            store->GetData(PickedTransparencyKey(kind, kPickedShadowColorValue), &colorValue, 1);
            text += std::string(", ") + kParts[kind] + " shadow " + Real(x) + "," + Real(y) + " " + Real(shadowOpacity) +
                    "% " + ColorText(db, colorKind, colorValue);
        }
    }
    return text;
}

} // namespace qvh
