// The toolbox, the host's own tools and their empty trackers, and the event
// watchers. The session keeps the toolbox's state (on the utilities boss).
#include "widgets/tools.h"

#include <algorithm>
#include <map>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "ids/host_class_ids.h"
#include "om/object_model.h"
#include "om/registry.h"
#include "om/utils.h"
#include "widgets/event_handler.h"
#include "widgets/input_state.h"
#include "tracking/tracking.h"
#include "tracking/page_tool_tracking.h"
#include "runtime/zq_string.h"
#include "subj/subject.h"
#include "om/session.h"
#include "sel/selection.h"
#include "sel/selection_ids.h"
#include "sel/selection_suites.h"
#include "session/active_context.h"
#include "widgets/control_view.h"
#include "ids/host_impl_ids.h"
#include "doc/stream.h"
#include "../tracking/tracking_internal.h"
#include "dispatch_internal.h"

// Keeps one shared tool object per tool class, tracks the active tool of each tool type, and
// passes events to the watchers that have started. The toolbox methods, the watchers and
// WatchEvent share one state object, fetched through Utils on each call; without it they do
// nothing or return an empty result. ContributeTools turns each row of this table into a tool boss
// and a tracker boss, and InstallHostToolTrackers joins the two by row index. CTool and
// CEventWatcher are the bases that concrete tools and watchers build on.
const std::vector<HostToolClass> kHostToolClasses = {
    {ClassID{7681}, "TemporaryZoomTool"}, {ClassID{9477}, "HostTool9477"},     {ClassID{24326}, "PageTool"},
    {ClassID{45569}, "HostTool45569"},    {ClassID{47617}, "EyedropperTool"},  {ClassID{50186}, "HostTool50186"},
    {ClassID{50187}, "HostTool50187"},    {ClassID{2305}, "HostTool2305"},     {ClassID{2309}, "HostTool2309"},
    {ClassID{80903}, "HostTool80903"},    {ClassID{99594}, "HostTool99594"},   {ClassID{99598}, "ConvertDirectionTool"},
    {ClassID{99600}, "HostTool99600"},    {ClassID{99601}, "HostTool99601"},   {ClassID{102403}, "HostTool102403"},
    {ClassID{119806}, "HostTool119806"},
};

namespace {

// Must equal the PageTool row's class in the table: ContributeTools compares against it, and
// without a match that row would get the empty tracker.
constexpr ClassID kPageToolClass{24326};

// The empty tracker of the host tool at `index` of kHostToolClasses.
ClassID HostToolTrackerClass(size_t index) { return ClassID{0xF0F600 + static_cast<uint32_t>(index)}; }

// A host tool: its name from the table (else its class's name).
class HostTool final : public CTool {
public:
    explicit HostTool(IZQUnknown* boss) : CTool(boss, kToolKindPlain) {
        // CTool's constructor has already set fName to the class's name, so a class that is not in
        // the table simply keeps it.
        const ClassID cls = ::GetClass(boss);
        for (const HostToolClass& t : kHostToolClasses)
            if (t.toolClass == cls) fName = t.name;
    }
};

class HostSelectionTool final : public CTool {
public:
    explicit HostSelectionTool(IZQUnknown* boss) : CTool(boss, kToolKindSelection) {}
};

constexpr ZQIID IID_IHOSTTOOLBOXSTATE{0xF0F504};

class IHostToolboxState : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IHOSTTOOLBOXSTATE;
    std::map<ClassID, ITool*> tools;           // made on first ask, with a reference each
    // The definitions' generation at which each tool's class was last seen
    // to carry ITool.
    std::map<ClassID, uint64_t> seen;
    // A type with no entry here is not an error: QueryActiveTool then takes the type's own ID as
    // the tool class.
    std::map<ClassID, ClassID> active;         // tool type -> tool class
    std::map<ClassID, ClassID> previous;       // tool type -> tool class
    // Zero means that no selection tool has been made active yet; QueryLastSelectionTool then
    // falls back to kMainToolType.
    ClassID lastSelection{0};
    ClassID viewClass{0};
    // Kept in the order of starting; WatchEvent walks it from the back, so the latest to start is
    // asked first.
    std::vector<IEventWatcher*> watchers;      // borrowed: a watcher stops watching before it goes
};

class HostToolboxState final : public CZQUnknown<IHostToolboxState>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    // Gives back the one reference the map holds on each tool. References handed out by QueryTool
    // belong to their callers and are not counted here.
    ~HostToolboxState() override {
        for (auto& [cls, tool] : tools) tool->Release();
    }
};

// Reads the class's resolved definition, so the answer needs no object of that class to be made.
bool CarriesTool(ClassID cls) {
    for (const auto& entry : qvh::BossDefinitions::Resolve(cls))
        if (entry.iid == IID_ITOOL) return true;
    return false;
}

class HostToolboxUtils final : public CZQUnknown<IToolboxUtils>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;

    // The front view's selection adapts to the new tool: its tool-change
    // suite (that of the concrete selection holding something) is told.
    static void TellSelection(ITool* tool) {
        ISession* session = GetExecutionContextSession();
        IActiveContext* context = session ? session->GetActiveContext() : nullptr;
        InterfacePtr<IControlView> view(
            context ? static_cast<IControlView*>(context->QueryContextInterface(IID_ICONTROLVIEW)) : nullptr);
        Utils<ISelectionUtils> utils;
        InterfacePtr<ISelectionManager> manager(utils && view ? utils->QueryViewSelectionManager(view.get()) : nullptr);
        // A manager can only have come from a non-null utils, so utils needs no test of its own
        // here.
        InterfacePtr<IToolChangeSuite> suite(
            manager ? static_cast<IToolChangeSuite*>(utils->QuerySuite(IID_ITOOLCHANGESUITE, manager.get())) : nullptr);
        if (!suite) return;
        suite->ToolChanged(tool, view.get());
        suite->ToolChangeFinished();
    }

    // Returns 0 when the state or the tool can't be had, and 1 when the tool is active on return,
    // including when it already was and nothing had to be done.
    bool16 SetActiveTool(ClassID toolClass) override {
        Utils<IHostToolboxState> state;
        InterfacePtr<ITool> tool(QueryTool(toolClass));
        if (!state || !tool) return 0;
        const ClassID type = tool->GetToolType();
        // Has to be asked before the active entry is overwritten below, or the outgoing tool could
        // no longer be found.
        InterfacePtr<ITool> before(QueryActiveTool(type));
        // The type's own tool counts as active before any was made so, but
        // it is not selected until then: making it active selects it.
        if (before.get() == tool.get() && tool->IsSelected()) return 1;
        // Also runs when the outgoing tool was active only by default and never selected: it is
        // deselected and recorded as previous all the same.
        if (before && before.get() != tool.get()) {
            before->Deselect();
            state->previous[type] = ::GetClass(before.get());
        }
        // Recorded before Select, the subject's message and TellSelection, so code called from any
        // of them that asks for the active tool gets the new one.
        state->active[type] = toolClass;
        if (tool->IsSelectionTool()) state->lastSelection = toolClass;
        tool->Select();
        if (InterfacePtr<ISubject> subject{static_cast<ISubject*>(UtilsBoss::QueryUtils(IID_ITOOLMANAGERSUBJECT))})
            subject->Change(kToolChangedMessage, IID_ITOOLCHANGE, tool.get());
        TellSelection(tool.get());
        return 1;
    }
    // The caller owns a reference to the result, as with the other Query methods here, since they
    // all end in QueryTool.
    ITool* QueryActiveTool(ClassID type) override {
        Utils<IHostToolboxState> state;
        if (!state) return nullptr;
        auto it = state->active.find(type);
        return QueryTool(it != state->active.end() ? it->second : type);
    }
    // Goes back one step only, and is null until a tool of the type has been replaced. After A, B,
    // A are made active in turn, the previous tool is B.
    ITool* QueryPreviousTool(ClassID type) override {
        Utils<IHostToolboxState> state;
        if (!state) return nullptr;
        auto it = state->previous.find(type);
        return it == state->previous.end() ? nullptr : QueryTool(it->second);
    }
    ITool* QueryLastSelectionTool() override {
        Utils<IHostToolboxState> state;
        if (!state) return nullptr;
        return QueryTool(state->lastSelection != ClassID{0} ? state->lastSelection : kMainToolType);
    }
    void SetActiveViewClass(ClassID viewClass) override {
        Utils<IHostToolboxState> state;
        if (state) state->viewClass = viewClass;
    }
    ClassID GetActiveViewClass() const override {
        Utils<IHostToolboxState> state;
        return state ? state->viewClass : ClassID{0};
    }
    // Makes the tool on the first ask and returns the same object from then on. A class that fails
    // to give a tool is not remembered, so the next ask tries again.
    ITool* QueryTool(ClassID toolClass) override {
        Utils<IHostToolboxState> state;
        if (!state || toolClass == ClassID{0}) return nullptr;
        const uint64_t generation = qvh::BossDefinitions::Generation();
        auto it = state->tools.find(toolClass);
        if (it == state->tools.end()) {
            if (!CarriesTool(toolClass)) return nullptr;
            ITool* tool = CreateObject2<ITool>(toolClass);
            if (!tool) return nullptr;
            tool->Init();
            // The map takes over the reference that came with the new object; Init runs just this
            // once, before the tool is handed out.
            it = state->tools.emplace(toolClass, tool).first;
            state->seen[toolClass] = generation;
        } else if (state->seen[toolClass] != generation) {
            // The definitions changed since: a class that no longer carries
            // ITool has no tool (the one made stays, for when it does again).
            if (!CarriesTool(toolClass)) return nullptr;
            // Reached only when the check passed. After a failed one the old generation stays, so
            // a tool seen at 5 and refused at 6 is checked again on each ask until its class
            // carries ITool.
            state->seen[toolClass] = generation;
        }
        // This reference is the caller's; the map keeps its own, so a caller's release can't
        // destroy the cached tool.
        it->second->AddRef();
        return it->second;
    }
    std::vector<ClassID> GetToolClasses() const override { return qvh::BossDefinitions::ClassesWith(IID_ITOOL); }
};

void ContributeTools(qvh::detail::HostBossContribution& contribution) {
    qvh::detail::RegisterHostImplementation<HostTool>(kHostToolImpl);
    qvh::detail::RegisterHostImplementation<HostSelectionTool>(kHostSelectionToolImpl);
    qvh::detail::RegisterHostImplementation<HostToolboxUtils>(kHostToolboxUtilsImpl);
    qvh::detail::RegisterHostImplementation<HostToolboxState>(kHostToolboxStateImpl);
    // These three add-ins put the toolbox, its state and the tool-change subject on the utilities
    // boss, which is where the methods above look them up.
    contribution.addIns.push_back({kUtilsBoss, {{IID_ITOOLBOXUTILS, kHostToolboxUtilsImpl}}});
    contribution.addIns.push_back({kUtilsBoss, {{IID_IHOSTTOOLBOXSTATE, kHostToolboxStateImpl}}});
    contribution.addIns.push_back({kUtilsBoss, {{IID_ITOOLMANAGERSUBJECT, kHostSubjectImpl}}});
    // The index sets the tracker's class: PageTool, at index 2, gets 0xF0F602. Inserting a row
    // shifts the tracker classes of all rows after it.
    for (size_t i = 0; i < kHostToolClasses.size(); ++i) {
        const HostToolClass& t = kHostToolClasses[i];
        contribution.bosses.push_back({t.toolClass, std::nullopt, {{IID_ITOOL, kHostToolImpl}}, t.name});
        // The page tool selects pages; the others' trackers do nothing yet.
        const ImplementationID tracker = t.toolClass == kPageToolClass ? kHostPageToolTrackerImpl : kHostEmptyTrackerImpl;
        contribution.bosses.push_back({HostToolTrackerClass(i), std::nullopt, {{IID_ITRACKER, tracker}},
                                       std::string(t.name) + "Tracker"});
    }
}
// Stands below the table in the same source, so the table is already constructed when this
// registrar is.
qvh::detail::HostBossContributorRegistrar gTools(&ContributeTools);

} // namespace

// Maps each tool class to its tracker class in the layout view's context. It must use the same
// table and index as ContributeTools, or a tool would be tied to another row's tracker.
void qvh::detail::InstallHostToolTrackers(ITrackerFactory* registry) {
    if (!registry) return;
    for (size_t i = 0; i < kHostToolClasses.size(); ++i)
        registry->InstallTracker(kLayoutViewTrackerContext, kHostToolClasses[i].toolClass, HostToolTrackerClass(i));
}

// The two booleans can only add flags: a creation or text flag already in kindFlags stays set even
// when its boolean is 0.
CTool::CTool(IZQUnknown* boss, uint32_t kindFlags, bool16 creation, bool16 text)
    : CZQUnknown(boss), fKind(kindFlags | (creation ? kToolKindCreation : 0u) | (text ? kToolKindText : 0u)) {
    if (boss) fName = qvh::BossDefinitions::ClassName(::GetClass(boss));
}

// Joins the non-empty parts with single spaces: "Drag", "", "Shift" and three empty parts give
// "Drag Shift", with no doubled, leading or trailing space for the gap.
std::string CTool::BuildHintString(const std::string& a, const std::string& b, const std::string& c,
                                   const std::string& d, const std::string& e, const std::string& f) {
    std::string hint;
    for (const std::string* part : {&a, &b, &c, &d, &e, &f}) {
        if (part->empty()) continue;
        if (!hint.empty()) hint += ' ';
        hint += *part;
    }
    return hint;
}

// Bit n of the mask stands for the event type whose value is n; WatchEvent tests it before calling
// the watcher.
CEventWatcher::CEventWatcher(IZQUnknown* boss, uint64_t mask) : CZQUnknown(boss), fMask(mask) {}

// The state's list holds bare pointers, so the entry must go before the object does. Called from a
// destructor, this runs CEventWatcher's own StopWatching, not an override in a derived class.
CEventWatcher::~CEventWatcher() { StopWatching(); }

void CEventWatcher::StartWatching() {
    Utils<IHostToolboxState> state;
    // A repeated start adds no second entry, and without the state fWatching stays 0, so a later
    // start can still succeed.
    if (fWatching || !state) return;
    state->watchers.push_back(this);
    fWatching = 1;
}

void CEventWatcher::StopWatching() {
    if (!fWatching) return;
    // Cleared first, so the watcher counts as stopped even if the state can no longer be reached.
    fWatching = 0;
    Utils<IHostToolboxState> state;
    if (state) std::erase(state->watchers, static_cast<IEventWatcher*>(this));
}

CIdleMouseWatcher::CIdleMouseWatcher(IZQUnknown* boss) : CEventWatcher(boss, uint64_t{1} << IEvent::kMouseMove) {}

// The position is taken before the base class starts the watching. Calling this again while
// already watching still resets fStart, although the base call then does nothing.
void CIdleMouseWatcher::StartWatching() {
    fStart = GetGlobalMouseLocation();
    CEventWatcher::StartWatching();
}

// Returns 0 in every case, so it never claims the move and the watchers started earlier still see
// it.
bool16 CIdleMouseWatcher::WatchEvent(IEvent* event) {
    if (event && event->GetType() == IEvent::kMouseMove && IsWatching()) MouseIdle(event->GlobalWhere());
    return 0;
}

// Returns true as soon as one watcher claims the event, and those started before it are then not
// asked.
bool qvh::detail::WatchEvent(IEvent* event) {
    Utils<IHostToolboxState> state;
    if (!state || !event || state->watchers.empty()) return false;
    const auto watchers = state->watchers;  // a watcher may stop (or start another) while it watches
    for (auto it = watchers.rbegin(); it != watchers.rend(); ++it) {
        IEventWatcher* watcher = *it;
        // A watcher called earlier in this pass may have stopped this one, or destroyed it, so the
        // pointer is looked up in the live list before it is used. Watchers started during the
        // pass are not in the copy and wait for the next event.
        if (std::find(state->watchers.begin(), state->watchers.end(), watcher) == state->watchers.end()) continue;
        const auto* base = dynamic_cast<CEventWatcher*>(watcher);
        const int kind = static_cast<int>(event->GetType());
        // Only a CEventWatcher has a mask to test; other watchers get every event. Types outside 0
        // to 63 skip the test, because shifting a 64-bit value that far is undefined.
        if (base && kind >= 0 && kind < 64 && !(base->GetEventMask() & (uint64_t{1} << kind))) continue;
        if (watcher->WatchEvent(event)) return true;
    }
    return false;
}

// Each key is translated on its own before joining, so a part whose translation comes out empty is
// dropped with its space.
std::string CTool::BuildHintStringFromKeys(const std::string& a, const std::string& b, const std::string& c,
                                           const std::string& d, const std::string& e, const std::string& f) {
    auto translated = [](const std::string& key) {
        ZQString text;
        text.SetKey(key);
        text.Translate();
        return text.GetUTF8String();
    };
    return BuildHintString(translated(a), translated(b), translated(c), translated(d), translated(e), translated(f));
}

// Only the widget and frame are kept; a null frame selects the default one, and otherwise the
// rectangle is copied.
void CTool::InitWidget(WidgetID widget, int32, PluginID, const ZQRect* frame) {
    fButton = widget;
    fButtonFrame = frame ? *frame : kDefaultButtonFrame;
}

// One routine serves both directions, so the order of these calls is the stored layout and
// changing it breaks data already written. The kind flags and the button are not transferred.
void CTool::ReadWrite(IZQStream* stream, ImplementationID) {
    if (!stream) return;
    stream->XferString(fName);
    stream->XferString(fHint);
    uint32_t action = fAction.Get();
    stream->XferUInt32(action);
    // The action travels through a local number, so it is put back into fAction only when reading.
    if (stream->IsReading()) fAction = ActionID{action};
}
