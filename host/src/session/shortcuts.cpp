// Keyboard shortcuts at work, and the host's nudge actions
// (session/shortcuts.h).
#include "session/shortcuts.h"

#include <iterator>
#include <set>
#include <utility>
#include <vector>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "cmd/command.h"
#include "cmd/command_data.h"
#include "cmd/path_commands.h"
#include "doc/page_item.h"
#include "ids/host_class_ids.h"
#include "om/session.h"
#include "om/utils.h"
#include "runtime/alloc.h"
#include "sel/selection.h"
#include "sel/selection_suites.h"
#include "session/action_manager.h"
#include "session/active_context.h"
#include "session/application.h"
#include "session/edit_menu.h"
#include "session/menu_manager.h"
#include "tracking/path_point_tracking.h"
#include "widgets/control_view.h"
#include "widgets/event_handler.h"

namespace qvh::Shortcuts {
namespace {

// Windows virtual-key numbers, as the host's events carry them.
constexpr int32 kBackspaceKey = 0x08;
constexpr int32 kEscapeKey = 0x1B;
constexpr int32 kLeftKey = 0x25;
constexpr int32 kUpKey = 0x26;
constexpr int32 kRightKey = 0x27;
constexpr int32 kDownKey = 0x28;
constexpr int32 kDeleteKey = 0x2E;
constexpr int32 kOpenBracketKey = 0xDB;
constexpr int32 kCloseBracketKey = 0xDD;
// Windows numbers its letter keys as the ASCII capitals, so c must be upper case: 'Z' gives 0x5A,
// while 'z' would give 0x7A, which is the F11 key.
constexpr int32 Letter(char c) { return static_cast<int32>(c); }

// The layout plug-in's Object menu actions, which the host's set gives keys.
constexpr ActionID kGroupAction{118844};
constexpr ActionID kUngroupAction{118845};

// One row binds one key with one exact set of modifiers to an action; an action may have several
// rows.
struct Key {
    ActionID action;
    int32 key;
    int32 modifiers;
};
constexpr int32 kCmd = kShortcutCommand, kShift = kShortcutShift, kOpt = kShortcutOption;
using namespace qvh::EditMenu;
using namespace qvh::Nudge;
// Find takes the first row that matches and whose action is registered, so if two rows shared a
// key and modifiers the earlier one would win.
const Key kHostSet[] = {
    {kUndoAction, Letter('Z'), kCmd},
    {kRedoAction, Letter('Z'), kCmd | kShift},
    {kCutAction, Letter('X'), kCmd},
    {kCopyAction, Letter('C'), kCmd},
    {kPasteAction, Letter('V'), kCmd},
    {kClearAction, kDeleteKey, 0},
    {kClearAction, kBackspaceKey, 0},
    {kDuplicateAction, Letter('D'), kCmd | kOpt | kShift},
    {kStepAndRepeatAction, Letter('U'), kCmd | kOpt},
    {kSelectAllAction, Letter('A'), kCmd},
    {kDeselectAllAction, Letter('A'), kCmd | kShift},
    {kDeselectAllAction, kEscapeKey, 0},
    {kSelectTopAction, kCloseBracketKey, kCmd | kOpt | kShift},
    {kSelectAboveAction, kCloseBracketKey, kCmd | kOpt},
    {kSelectBelowAction, kOpenBracketKey, kCmd | kOpt},
    {kSelectBottomAction, kOpenBracketKey, kCmd | kOpt | kShift},
    {kGroupAction, Letter('G'), kCmd},
    {kUngroupAction, Letter('G'), kCmd | kShift},
    {kNudgeLeftAction, kLeftKey, 0},
    {kNudgeRightAction, kRightKey, 0},
    {kNudgeUpAction, kUpKey, 0},
    {kNudgeDownAction, kDownKey, 0},
    {kNudgeLeftTenAction, kLeftKey, kShift},
    {kNudgeRightTenAction, kRightKey, kShift},
    {kNudgeUpTenAction, kUpKey, kShift},
    {kNudgeDownTenAction, kDownKey, kShift},
};

// One listener for the whole process; an empty function means there is none.
std::function<void(const Outcome&)> gListener;

// Null when the session, the application or its manager is not there, so callers test the result
// before use.
InterfacePtr<IActionManager> ActionManager() {
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    return InterfacePtr<IActionManager>(application ? application->QueryActionManager() : nullptr);
}

} // namespace

// The three keys become one number that Find compares for equality. Command with Shift is
// therefore a different value from Command alone, which is how Z serves both undo and redo.
int32 ModifierValue(bool shift, bool command, bool option) {
    return (command ? kShortcutCommand : 0) | (shift ? kShortcutShift : 0) | (option ? kShortcutOption : 0);
}

// Shortcuts added through Menus are searched before the host's set and newest first, so a later
// addition overrides an earlier one and any of them overrides the host's key. A match whose action
// is not registered is passed over and the search goes on, so an added shortcut of that kind does
// not hide the host's own. ActionID 0 means that nothing was found.
ActionID Find(int32 virtualKey, int32 modifiers) {
    auto actions = ActionManager();
    if (!actions || virtualKey == 0) return ActionID{0};
    const std::vector<Menus::Shortcut> added = Menus::Shortcuts();
    for (auto it = added.rbegin(); it != added.rend(); ++it)
        if (it->key == virtualKey && it->modifiers == modifiers && actions->IsActionIDRegistered(it->action))
            return it->action;
    for (const Key& key : kHostSet)
        if (key.key == virtualKey && key.modifiers == modifiers && actions->IsActionIDRegistered(key.action))
            return key.action;
    return ActionID{0};
}

// True means that the key belonged to a registered action, also when that action was not enabled
// and nothing ran; the outcome's result tells the two apart. On false, neither the listener nor
// outcome is touched.
bool Dispatch(IEvent* event, IActiveContext* context, Outcome* outcome) {
    if (!event || event->GetType() != IEvent::kKeyDown) return false;
    const ActionID action = Find(event->GetVirtualKey(), ModifierValue(event->ShiftKeyDown() != 0,
                                                                       event->CmdKeyDown() != 0,
                                                                       event->OptionAltKeyDown() != 0));
    auto actions = ActionManager();
    if (action == ActionID{0} || !actions) return false;
    // A caller without a context gets the session's active one. It can still be null here and is
    // passed on that way; the nudge component, for one, then finds no selection and leaves its
    // actions disabled.
    if (!context) {
        ISession* session = GetExecutionContextSession();
        context = session ? session->GetActiveContext() : nullptr;
    }
    Outcome done;
    done.action = action;
    ActionStateList states;
    states.AddAction(action);
    // The state is asked for at the moment of the key press, so it reflects the present selection.
    // The name is read from the same list after the update.
    actions->UpdateActionStates(context, states);
    done.name = states.GetNthActionName(0);
    // Only the enabled bit counts; other state bits do not stop the action. The note left by an
    // earlier action is taken and dropped before PerformAction, so the one read afterwards belongs
    // to this action. An action that notes nothing is reported as done.
    if (states.GetNthActionState(0) & kActionEnabled) {
        (void)qvh::Actions::TakeNotedResult();
        actions->PerformAction(context, action);
        done.result = qvh::Actions::TakeNotedResult();
        if (done.result.empty()) done.result = "done";
    } else {
        done.result = "not enabled";
    }
    // The listener comes before the move below, which would leave it an emptied outcome.
    if (gListener) gListener(done);
    if (outcome) *outcome = std::move(done);
    return true;
}

// Replaces the previous listener; passing an empty function removes it.
void SetListener(std::function<void(const Outcome&)> listener) { gListener = std::move(listener); }

} // namespace qvh::Shortcuts

// --- The nudges --------------------------------------------------------------------

namespace qvh::Nudge {
namespace {

constexpr ImplementationID kNudgeActionComponentImpl{0xF08040};

// One nudge action with its menu name and its direction. The table below serves three uses:
// InstallNudgeActions registers from it, UpdateActionStates recognises the actions by it, and
// DoAction takes the distance from it.
struct Step {
    ActionID action;
    const char* name;
    ZQPoint by;  // in keyboard increments, y down the page
};
const Step kSteps[] = {
    {kNudgeLeftAction, "Nudge Left", {-1, 0}},          {kNudgeRightAction, "Nudge Right", {1, 0}},
    {kNudgeUpAction, "Nudge Up", {0, -1}},              {kNudgeDownAction, "Nudge Down", {0, 1}},
    {kNudgeLeftTenAction, "Nudge Left x10", {-10, 0}},  {kNudgeRightTenAction, "Nudge Right x10", {10, 0}},
    {kNudgeUpTenAction, "Nudge Up x10", {0, -10}},      {kNudgeDownTenAction, "Nudge Down x10", {0, 10}},
};

// Null for an action that is not a nudge, which the component below uses as its test.
const Step* StepOf(ActionID action) {
    for (const Step& step : kSteps)
        if (step.action == action) return &step;
    return nullptr;
}

// The selection of the context's front view.
InterfacePtr<ISelectionManager> SelectionOf(IActiveContext* context) {
    // Each step passes null along: no context gives no view, and no view gives no manager.
    // SelectedItems and SelectedPoints accept a null manager and then report nothing selected.
    InterfacePtr<IControlView> view(context ? static_cast<IControlView*>(context->QueryContextInterface(IID_ICONTROLVIEW))
                                            : nullptr);
    Utils<ISelectionUtils> utils;
    return InterfacePtr<ISelectionManager>(view && utils ? utils->QueryViewSelectionManager(view.get()) : nullptr);
}

// The selected page items; empty without any.
UIDList SelectedItems(ISelectionManager* manager) {
    InterfacePtr<ISelectionDataSuite> data(
        manager ? static_cast<ISelectionDataSuite*>(manager->QuerySuite(IID_ISELECTIONDATASUITE)) : nullptr);
    // The list is tied to the manager's database. Without the data suite it stays empty, which
    // callers read as no items.
    UIDList items(manager ? manager->GetDataBase() : nullptr);
    if (data) data->GetSelectedItems(items);
    return items;
}

// The path selection when it holds points; nil otherwise.
InterfacePtr<IPathSelectionSuite> SelectedPoints(ISelectionManager* manager) {
    InterfacePtr<IPathSelectionSuite> points(
        manager ? static_cast<IPathSelectionSuite*>(manager->QuerySuite(IID_IPATHSELECTIONSUITE)) : nullptr);
    // An empty point selection is turned into nil, so callers need to test just the pointer to
    // know that there are points to move.
    if (points && points->IsPointSelectionEmpty()) points.reset();
    return points;
}

// Moves the selected anchor points (a selected segment's two anchors) with
// their direction points by `by` on the pasteboard, each path as one
// replacement of its points.
ErrorCode MovePoints(IPathSelectionSuite* suite, IDataBase* db, const ZQPoint& by) {
    // The items come from the suite itself, since points on several page items can be selected at
    // once.
    UIDList items(db);
    suite->GetItemsWithSelectedPoints(&items);
    for (int32 i = 0; i < items.Length(); ++i) {
        const UIDRef item = items.GetRef(i);
        InterfacePtr<IPathGeometry> geometry(item, IID_IPATHGEOMETRY);
        if (!geometry) continue;
        std::vector<PointSelector> selected;
        suite->GetSelectedPoints(item, &selected);
        // A set, because selected segments can share an anchor. With the segments 0-1 and 1-2 of a
        // path selected, anchor 1 turns up twice but must move once.
        std::set<std::pair<int32, int32>> anchors;
        for (const PointSelector& s : selected)
            for (const PointSelector& a : CPathPointTracker::PressedAnchors(geometry.get(), s))
                anchors.insert({a.path, a.point});
        InterfacePtr<ITransform> transform(item, IID_ITRANSFORM);
        // The distance is given on the pasteboard while path points are stored in the item's inner
        // coordinates, so it goes through the inverse matrix.
        const ZQMatrix toInner = InnerToPasteboardMatrix(transform.get()).Inverse();
        // The matrix also carries the item's position, which must not enter a distance, so the
        // transformed origin is subtracted. For an item at twice its size placed at (100, 50) and
        // a move of (10, 0), the origin becomes (-50, -25) and the end (-45, -25), which leaves
        // (5, 0).
        const ZQPoint origin = toInner.Transform(ZQPoint{0, 0}), end = toInner.Transform(by);
        const ZQPoint inner{end.x - origin.x, end.y - origin.y};
        auto plus = [&inner](const ZQPoint& p) { return ZQPoint{p.x + inner.x, p.y + inner.y}; };
        for (int32 path = 0; path < geometry->GetNumPaths(); ++path) {
            // All points of the path are collected, moved or not, because the command replaces the
            // path's points as a whole.
            std::vector<ZQPathPoint> points;
            bool moved = false;
            for (int32 n = 0; n < geometry->GetNumPoints(path); ++n) {
                ZQPathPoint point = geometry->GetPathPoint(path, n);
                // The direction points shift by the same amount as their anchor, so the curve
                // keeps its shape around it.
                if (anchors.count({path, n})) {
                    point.anchor = plus(point.anchor);
                    point.left = plus(point.left);
                    point.right = plus(point.right);
                    moved = true;
                }
                points.push_back(point);
            }
            // A path without a selected anchor gets no command.
            if (!moved) continue;
            InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kReplacePathPointsCmdBoss));
            InterfacePtr<IPathCmdData> data(command.get(), IID_IPATHCMDDATA);
            if (!command || !data) return kFailure;
            command->SetItemList(UIDList(item));
            data->Set(path, 0, static_cast<int32>(points.size()));
            data->SetPoints(points, 0);
            // The first failure ends the work, and the paths and items after it are not tried.
            if (const ErrorCode result = CmdUtils::ProcessCommand(command.get()); result != kSuccess) return result;
        }
    }
    return kSuccess;
}

// Moves the selected page items by `by` on the pasteboard.
ErrorCode MoveItems(const UIDList& items, const ZQPoint& by) {
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kMoveCmdBoss));
    InterfacePtr<IMoveCmdData> data(command.get(), IID_IMOVECMDDATA);
    // A command or a data interface that could not be had ends the move before anything is
    // processed.
    if (!command || !data) return kFailure;
    command->SetItemList(items);
    data->Set(by, 0);
    return CmdUtils::ProcessCommand(command.get());
}

// The selected path points move when there are any (the direct selection),
// else the selected page items.
class NudgeActionComponent final : public CActionComponent, public qvh::HostAllocated {
public:
    using CActionComponent::CActionComponent;
    // The selection is examined once, as the answer is the same for all nudges in the list. The
    // two tests match those in DoAction, so an enabled nudge has something to move. Actions that
    // are not in kSteps are set to 0.
    void UpdateActionStates(IActiveContext* context, ActionStateList& list, const ZQPoint&, IZQUnknown*) override {
        InterfacePtr<ISelectionManager> manager = SelectionOf(context);
        const bool any = SelectedPoints(manager.get()) || !SelectedItems(manager.get()).IsEmpty();
        for (int32 i = 0; i < list.Length(); ++i)
            list.SetNthActionState(i, any && StepOf(list.GetNthAction(i)) ? kActionEnabled : 0);
    }
    // The outcome travels through NoteResult, as this method returns nothing; Dispatch picks it up
    // right after PerformAction. The selection is read again here rather than carried over from
    // the state update.
    void DoAction(IActiveContext* context, ActionID action, const ZQPoint&, IZQUnknown*) override {
        const Step* step = StepOf(action);
        InterfacePtr<ISelectionManager> manager = SelectionOf(context);
        InterfacePtr<IPathSelectionSuite> points = SelectedPoints(manager.get());
        const UIDList items = SelectedItems(manager.get());
        if (!step || (!points && items.IsEmpty())) {
            Actions::NoteResult("failed");
            return;
        }
        // Scales the table's direction to a distance: Nudge Left x10 gives minus ten increments
        // across and 0 down.
        const ZQPoint by{step->by.x * kKeyboardIncrement, step->by.y * kKeyboardIncrement};
        ErrorCode result = kFailure;
        {
            // MovePoints may process one command for each path, and the sequence puts them
            // together under one name. The inner block ends the sequence before the result is
            // noted.
            SequencePtr sequence;
            sequence->SetName("Nudge");
            result = points ? MovePoints(points.get(), manager->GetDataBase(), by) : MoveItems(items, by);
            // What went wrong is the command's to report; the key leaves no
            // error behind for the next command.
            ErrorUtils::ZQSetGlobalErrorCode(kSuccess);
        }
        Actions::NoteResult(result == kSuccess ? "done" : "failed");
    }
};

// The component gets a boss of its own, the one that InstallNudgeActions names when it adds the
// actions.
void Contribute(qvh::detail::HostBossContribution& all) {
    qvh::detail::RegisterHostImplementation<NudgeActionComponent>(kNudgeActionComponentImpl);
    all.bosses.push_back(
        {kNudgeActionComponentBoss, std::nullopt, {{IID_IACTIONCOMPONENT, kNudgeActionComponentImpl}}});
}
qvh::detail::HostBossContributorRegistrar gRegistrar(&Contribute);

} // namespace
} // namespace qvh::Nudge

namespace qvh::detail {

// Called with the host's other menus, once the application's managers exist.
void InstallNudgeActions() {
    auto actions = qvh::Shortcuts::ActionManager();
    if (!actions) return;
    for (const auto& step : qvh::Nudge::kSteps)
        if (!actions->IsActionIDRegistered(step.action))
            actions->AddAction(qvh::Nudge::kNudgeActionComponentBoss, step.action, step.name, "KBSCE Object editing");
}

} // namespace qvh::detail
