// The Edit menu and the Object menu's Select items (session/edit_menu.h).
#include "session/edit_menu.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "../doc/database_internal.h"
#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "cmd/command.h"
#include "cmd/command_data.h"
#include "cmd/spread_commands.h"
#include "cmd/undo_history.h"
#include "doc/document.h"
#include "doc/page_item.h"
#include "doc/spread.h"
#include "doc/text_frame_options.h"
#include "om/session.h"
#include "om/utils.h"
#include "sel/concrete_selection.h"
#include "sel/editing_suites.h"
#include "sel/layout_target.h"
#include "sel/scrap.h"
#include "sel/selection.h"
#include "sel/selection_suites.h"
#include "sel/spread_selection.h"
#include "session/master_overlay.h"
#include "session/action_manager.h"
#include "session/active_context.h"
#include "session/application.h"
#include "session/menu_manager.h"
#include "widgets/control_view.h"
#include "win/document_window.h"
#include "win/presentation.h"
#include "widgets/widget_ids.h"

namespace qvh::EditMenu {
namespace {

constexpr ImplementationID kEditActionComponentImpl{210538};

// One built-in menu item. `menu` and `name` are matched through Plain, so a typed name need not
// repeat the dots or the case; `position` is handed to the menu manager as the place in the menu.
struct Item {
    ActionID action;
    const char* menu;
    const char* name;
    ZQReal position;
};
// This table serves both InstallEditMenus, which registers its rows, and PerformMenuItem, which
// looks names up in it. A new row also needs a branch in CanDo, or it stays disabled, and one in
// Do, or it fails.
const Item kItems[] = {
    {kUndoAction, "Edit", "Undo", 10},
    {kRedoAction, "Edit", "Redo", 20},
    {kCutAction, "Edit", "Cut", 100},
    {kCopyAction, "Edit", "Copy", 110},
    {kPasteAction, "Edit", "Paste", 120},
    {kPasteInPlaceAction, "Edit", "Paste in Place", 125},
    {kClearAction, "Edit", "Clear", 130},
    {kDuplicateAction, "Edit", "Duplicate", 200},
    {kStepAndRepeatAction, "Edit", "Step and Repeat...", 210},
    {kSelectAllAction, "Edit", "Select All", 300},
    {kDeselectAllAction, "Edit", "Deselect All", 310},
    {kSelectTopAction, "Object", "Select First Object Above", 500},
    {kSelectAboveAction, "Object", "Select Next Object Above", 510},
    {kSelectBelowAction, "Object", "Select Next Object Below", 520},
    {kSelectBottomAction, "Object", "Select Last Object Below", 530},
    {kLockAction, "Object", "Lock", 700},
    {kHideAction, "Object", "Hide", 710},
    {kTextFrameOptionsAction, "Object", "Text Frame Options...", 720},
    {kMasterOverlayAction, "View", "Master Page Overlay", 800},
    {kSelectAllPagesAction, "Layout", "Select All Pages", 900},
    {kDeleteSpreadAction, "Layout", "Delete Spread", 910},
};

// "Edit" gives "Main:&Edit", the form in which InstallEditMenus adds the item.
std::string MenuPath(const char* menu) { return std::string("Main:&") + menu; }

// Compared as a person reads a menu: case, "&" and a trailing "..." aside.
std::string Plain(std::string text) {
    // Every "&" goes, not just a leading one, so "Main:&Edit" and "main:edit" compare equal.
    text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
    while (!text.empty() && text.back() == '.') text.pop_back();
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which bytes above 127 have where char is signed.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The values typed into the next dialog an item opens, and what the last
// item did.
std::vector<std::string> gDialogValues;
// The name of the item found among those other components added.
std::string gAddedName;
// With gAddedName this owns the text that the `added` item in PerformMenuItem points to. Both must
// stay unchanged while that item is in use.
std::string gAddedMenu;
// Written by ReportResult and by DoAction, read by PerformMenuItem once the action returns. It
// carries the outcome across the action manager's call.
std::string gLastResult;
// Other components' items that take a played line's values.
std::vector<ActionID> gTakesValues;
bool TakesValues(ActionID action) {
    return std::find(gTakesValues.begin(), gTakesValues.end(), action) != gTakesValues.end();
}

// What an item acts on: the context's front view and its selection.
struct Target {
    // Both pointers hold references for as long as the Target lives, while `db` is a plain pointer
    // taken from the manager.
    InterfacePtr<IControlView> view;
    InterfacePtr<ISelectionManager> manager;
    IDataBase* db = nullptr;
    template <typename T>
    InterfacePtr<T> Suite(ZQIID iid) const {
        // Yields null without a manager, so callers need to test only the suite they asked for.
        return InterfacePtr<T>(manager ? static_cast<T*>(manager->QuerySuite(iid)) : nullptr);
    }
};
// Resolves context, view, selection manager and database in turn. A missing link leaves the later
// ones null, and CanDo then disables every action because it has no manager.
Target TargetOf(IActiveContext* context) {
    Target target;
    if (!context) return target;
    target.view.reset(static_cast<IControlView*>(context->QueryContextInterface(IID_ICONTROLVIEW)));
    Utils<ISelectionUtils> utils;
    if (target.view && utils) target.manager.reset(utils->QueryViewSelectionManager(target.view.get()));
    target.db = target.manager ? target.manager->GetDataBase() : nullptr;
    return target;
}

InterfacePtr<IHierarchy> CurrentSpread(IDataBase* db) {
    if (!db) return InterfacePtr<IHierarchy>();
    InterfacePtr<IDocument> document(static_cast<IDocument*>(db->Instantiate(db->GetRootUID(), IID_IDOCUMENT)));
    InterfacePtr<ICurrentSpread> current(document.get(), IID_ICURRENTSPREAD);
    InterfacePtr<ISpreadList> spreads(document.get(), IID_ISPREADLIST);
    UID spread = current ? current->GetCurrentSpreadUID() : kInvalidUID;
    // The remembered spread may be unset or no longer in the document, which shows as a negative
    // index. Either way the document's first spread is taken instead.
    if ((spread == kInvalidUID || (spreads && spreads->GetSpreadIndex(spread) < 0)) && spreads)
        spread = spreads->GetNthSpreadUID(0);
    return InterfacePtr<IHierarchy>(spread == kInvalidUID ? nullptr
                                                          : static_cast<IHierarchy*>(db->Instantiate(spread, IID_IHIERARCHY)));
}

// The page items the layout selection holds.
UIDList SelectedItems(const Target& t) {
    InterfacePtr<IConcreteSelection> csb(t.manager ? t.manager->QueryConcreteSelectionBoss(kConcreteLayoutSelectionBoss)
                                                   : nullptr);
    InterfacePtr<ILayoutTarget> target(csb.get(), IID_ILAYOUTTARGET);
    // Without a layout selection the result is an empty list on the same database, so callers test
    // IsEmpty and need no null check.
    return target ? target->GetItemList() : UIDList(t.db);
}

// The spreads Layout > Delete Spread deletes: those of the selected pages
// (and selected spreads), in document order; with no page selected, the
// current spread.
UIDList SpreadsToDelete(const Target& t) {
    UIDList spreads(t.db);
    InterfacePtr<ISpreadList> list(t.db ? static_cast<ISpreadList*>(t.db->Instantiate(t.db->GetRootUID(), IID_ISPREADLIST))
                                        : nullptr);
    if (!list) return spreads;
    auto pages = t.Suite<ISpreadSelectionSuite>(IID_ISPREADSELECTIONSUITE);
    const UIDList selected = pages ? pages->GetSelectedPages() : UIDList(t.db);
    // Only an empty selection falls back to the current spread; once something is selected, the
    // current spread plays no part.
    if (selected.IsEmpty()) {
        if (auto current = CurrentSpread(t.db)) spreads.Append(::GetUID(current.get()));
        return spreads;
    }
    // Walking the document's list and not the selection gives document order and names each spread
    // once: two selected pages of the same spread add it a single time.
    for (int32 i = 0; i < list->GetSpreadCount(); ++i) {
        const UID spread = list->GetNthSpreadUID(i);
        InterfacePtr<ISpread> s(list->QueryNthSpread(i));
        bool chosen = selected.Contains(spread);
        // The search stops at the first selected page, and is skipped when the spread itself is
        // selected.
        for (int32 p = 0; s && !chosen && p < s->GetNumPages(); ++p) chosen = selected.Contains(s->GetNthPageUID(p));
        if (chosen) spreads.Append(spread);
    }
    return spreads;
}

// Every open layout view paints again (a switch of what views show changed).
void RedrawLayoutViews() {
    for (IDocumentPresentation* presentation : qvh::Windows::ZOrder()) {
        InterfacePtr<IPresentationViews> views(presentation, IID_IPRESENTATIONVIEWS);
        std::vector<IControlView*> layoutViews;
        if (views) views->GetLayoutViews(layoutViews);
        for (IControlView* view : layoutViews) view->InvalidateRect(nullptr);
    }
}

// Locks or hides the selected items: one step the command names.
ErrorCode LockOrHide(ActionID action, const Target& t) {
    const UIDList items = SelectedItems(t);
    if (items.IsEmpty()) return kFailure;
    // Locking and hiding are separate commands that take their switch through different
    // interfaces: an integer of 1 to lock, a boolean of 0 to hide. Setting the wrong one would
    // leave the command without its value.
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(action == kLockAction ? kSetLockCmdBoss : kShowHideCmdBoss));
    if (!command) return kFailure;
    if (action == kLockAction) {
        InterfacePtr<IIntData> lock(command.get(), IID_IINTDATA);
        if (lock) lock->Set(1);
    } else {
        InterfacePtr<IBoolData> show(command.get(), IID_IBOOLDATA);
        if (show) show->Set(0);
    }
    command->SetItemList(items);
    return CmdUtils::ProcessCommand(command.get());
}

// The step-and-repeat dialog's values: count, dx, dy (a row) or rows,
// columns, dx, dy (a grid).
struct Repeat {
    // For a row, `count` is the number of copies and `grid` is -1. For a grid, `count` holds the
    // rows and `grid` the columns. The offset is horizontal first, then vertical.
    int32 count = 0, grid = -1;
    ZQReal offset[2] = {0, 0};
};
// Three values make a row: "3", "12", "0" gives count 3 and offset 12, 0. Four make a grid: "2",
// "4", "50", "60" gives 2 rows, 4 columns and offset 50, 60. On failure `*why` is set and
// `*repeat` is untouched.
bool ReadRepeat(const std::vector<std::string>& values, Repeat* repeat, std::string* why) {
    std::vector<double> numbers;
    for (const std::string& v : values) {
        char* end = nullptr;
        const double d = std::strtod(v.c_str(), &end);
        // strtod stops at the first character it cannot use, so "12pt" is refused for its
        // remaining "pt". An empty string leaves nothing behind and needs its own test.
        if (v.empty() || *end) {
            *why = "Step and Repeat wants numbers, got \"" + v + "\"";
            return false;
        }
        numbers.push_back(d);
    }
    if (numbers.size() != 3 && numbers.size() != 4) {
        *why = "Step and Repeat wants the count and the offset (3 values) or rows, columns and the offset (4 values)";
        return false;
    }
    const bool grid = numbers.size() == 4;
    // Only the counts are checked here, one for a row and two for a grid; 2.5 fails because it
    // casts to 2. Offsets may be negative or fractional.
    for (size_t i = 0; i < (grid ? 2u : 1u); ++i)
        if (numbers[i] < 0 || numbers[i] > 1000 || numbers[i] != static_cast<int32>(numbers[i])) {
            *why = "Step and Repeat wants whole counts from 0 to 1000";
            return false;
        }
    repeat->count = static_cast<int32>(numbers[0]);
    repeat->grid = grid ? static_cast<int32>(numbers[1]) : -1;
    repeat->offset[0] = numbers[grid ? 2 : 1];
    repeat->offset[1] = numbers[grid ? 3 : 2];
    return true;
}

// Decides whether an item is enabled, without changing anything. UpdateActionStates asks it for
// each listed action, and PerformMenuItem will not run an item that it turned down.
bool CanDo(ActionID action, const Target& t) {
    // No selection manager means no item is enabled, even those such as the master overlay that
    // need no selection.
    if (!t.manager) return false;
    InterfacePtr<IClipboardController> clipboard(qvh::Scrap::QueryClipboard());
    auto scrap = t.Suite<IScrapSuite>(IID_ISCRAPSUITE);
    auto zorder = t.Suite<IZOrderSelectionSuite>(IID_IZORDERSELECTIONSUITE);
    auto select = t.Suite<ILayoutSelectionSuite>(IID_ILAYOUTSELECTIONSUITE);
    const ZQRect none{};
    if (action == kUndoAction) return t.db && qvh::UndoHistory(t.db).CanUndo();
    if (action == kRedoAction) return t.db && qvh::UndoHistory(t.db).CanRedo();
    if (action == kCutAction) return scrap && scrap->CanCut(clipboard.get());
    if (action == kCopyAction) return scrap && scrap->CanCopy(clipboard.get());
    if (action == kPasteAction || action == kPasteInPlaceAction) return scrap && scrap->CanPaste(clipboard.get());
    if (action == kClearAction) return scrap && scrap->CanClear();
    if (action == kDuplicateAction) return scrap && scrap->CanDuplicate();
    if (action == kStepAndRepeatAction) {
        auto repeat = t.Suite<IStepAndRepeatSuite>(IID_ISTEPANDREPEATSUITE);
        // The selection is tested as well as the suite, so the item is off when nothing is
        // selected.
        return repeat && select && !select->IsSelectionEmpty() && repeat->CanStepAndRepeat();
    }
    if (action == kLockAction || action == kHideAction) return !SelectedItems(t).IsEmpty();
    if (action == kTextFrameOptionsAction) {
        auto options = t.Suite<ITextFrameOptionsSuite>(IID_ITEXTFRAMEOPTIONSSUITE);
        return options && options->CanApplyTextFrameOptions();
    }
    if (action == kSelectAllAction) return select && CurrentSpread(t.db);
    if (action == kDeselectAllAction) return select && !select->IsSelectionEmpty();
    if (action == kMasterOverlayAction) return true;
    if (action == kSelectAllPagesAction) return t.Suite<ISpreadSelectionSuite>(IID_ISPREADSELECTIONSUITE) && t.db;
    if (action == kDeleteSpreadAction) {
        InterfacePtr<ISpreadList> spreads(t.db ? static_cast<ISpreadList*>(t.db->Instantiate(t.db->GetRootUID(), IID_ISPREADLIST))
                                               : nullptr);
        const int32 count = SpreadsToDelete(t).Length();
        // The comparison is strict so that at least one spread remains: of three spreads, two may
        // be deleted but not all three.
        return spreads && count > 0 && count < spreads->GetSpreadCount();
    }
    if (action == kSelectTopAction) return zorder && zorder->CanSelectTop(t.view.get(), 0, kUnsetZOrderPoint, none);
    if (action == kSelectAboveAction) return zorder && zorder->CanSelectAbove(t.view.get(), 0, kUnsetZOrderPoint, none);
    if (action == kSelectBelowAction) return zorder && zorder->CanSelectBelow(t.view.get(), 0, kUnsetZOrderPoint, none);
    if (action == kSelectBottomAction) return zorder && zorder->CanSelectBottom(t.view.get(), 0, kUnsetZOrderPoint, none);
    return false;
}

// The page items made since `first` that are not inside another one made.
UIDList MadeSince(IDataBase* db, UID first) {
    UIDList made(db);
    // Relies on new objects getting UIDs from `first` upwards: it visits each UID from there to
    // the next free one. Those without page item data are skipped.
    auto* database = qvh::detail::Database::From(db);
    for (uint32 u = first.Get(); database && u < database->NextFreeUID().Get(); ++u) {
        InterfacePtr<IPageItemData> data(static_cast<IPageItemData*>(db->Instantiate(UID{u}, IID_IPAGEITEMDATA)));
        InterfacePtr<IHierarchy> node(data.get(), IID_IHIERARCHY);
        // A parent older than `first` marks the top of what was made. With `first` at 200, a new
        // group 200 inside object 150 is kept, while its child 201, whose parent is 200, is not.
        if (node && node->GetParentUID().Get() < first.Get()) made.Append(UID{u});
    }
    return made;
}

std::string Number(double value) {
    char text[32];
    // "%g" drops trailing zeros and keeps six significant digits: 12.0 prints as "12" and 0.5 as
    // "0.5".
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The most steps (from 0 to `wanted`) for which the suite keeps every copy
// on the spread: `fits(n)` asks it about n. The copies move
// along a line, so once one step lies off the spread every further one does.
int32 MostStepsOnSpread(int32 wanted, const std::function<bool(int32)>& fits) {
    // With 10 wanted and 3 that fit, the search asks about 5, 2, 3 and 4 and returns 3. The caller
    // must already know that `wanted` does not fit, since that number is never asked about.
    int32 low = 0, high = wanted;  // fits(low) holds, fits(high) does not
    while (high - low > 1) {
        const int32 middle = low + (high - low) / 2;
        (fits(middle) ? low : high) = middle;
    }
    return low;
}

// Why the suite will not step and repeat `repeat`: which copies would lie
// off the spread and its pasteboard, and how many do fit; empty when all
// of them lie on it.
std::string OffTheSpread(IStepAndRepeatSuite* suite, const Repeat& repeat) {
    ZQReal offset[2] = {repeat.offset[0], repeat.offset[1]};
    // The empty string means no objection. Past this point the full repeat is known not to fit,
    // which is what the search for the row case requires.
    if (suite->IsRepeatOnSpread(offset, repeat.count, repeat.grid)) return {};
    const std::string step = Number(offset[0]) + ", " + Number(offset[1]) + " points";
    if (repeat.grid == -1) {
        const int32 most = MostStepsOnSpread(repeat.count, [&](int32 n) { return suite->IsRepeatOnSpread(offset, n, -1); });
        return "the last of " + std::to_string(repeat.count) + " copies " + step +
               " apart would lie off the spread and its pasteboard (at most " + std::to_string(most) + " fit)";
    }
    // A grid: its rows go down by the vertical offset, its columns right
    // by the horizontal one; say which of them leaves the spread.
    ZQReal down[2] = {0, offset[1]}, across[2] = {offset[0], 0};
    std::string why;
    // Each direction is tested with the other offset set to zero, so the message blames only the
    // one that leaves the spread. If both do, the two sentences are joined by a semicolon.
    if (!suite->IsRepeatOnSpread(down, repeat.count, repeat.grid)) {
        const int32 most = MostStepsOnSpread(repeat.count, [&](int32 n) { return suite->IsRepeatOnSpread(down, n, repeat.grid); });
        why = "the last of " + std::to_string(repeat.count) + " rows " + Number(offset[1]) +
              " points apart would lie off the spread and its pasteboard (at most " + std::to_string(most) + " fit)";
    }
    if (!suite->IsRepeatOnSpread(across, repeat.count, repeat.grid)) {
        // Here the columns vary and the rows stay fixed, the reverse of the search above.
        const int32 most = MostStepsOnSpread(repeat.grid, [&](int32 n) { return suite->IsRepeatOnSpread(across, repeat.count, n); });
        why += (why.empty() ? "" : "; ") + ("the last of " + std::to_string(repeat.grid) + " columns " +
                                            Number(offset[0]) + " points apart would lie off the spread and its "
                                            "pasteboard (at most " + std::to_string(most) + " fit)");
    }
    // Rows and columns may each fit on their own and still fail together, for example at the far
    // corner of the grid; then neither test above has spoken and this general sentence is used.
    return why.empty() ? "the copies would lie off the spread and its pasteboard" : why;
}

// Why the dialog's values make nothing (the suite refuses them), before the
// suite is asked.
std::string NothingToMake(const Repeat& repeat) {
    // An empty result lets the repeat go ahead. Rows and columns are tested apart because a grid
    // of 3 by 0 is as empty as one of 0 by 3.
    if (repeat.grid == -1 && repeat.count == 0) return "a count of 0 makes no copy";
    if (repeat.grid != -1 && (repeat.count == 0 || repeat.grid == 0))
        return "a grid of " + std::to_string(repeat.count) + " rows and " + std::to_string(repeat.grid) +
               " columns holds nothing";
    return {};
}

// The Text Frame Options dialog's values: "columns N", "gutter POINTS".
struct FrameOptionValue {
    // `name` must be lower case and free of "&" and trailing dots, because it is compared with
    // text that has been through Plain. Both bounds are themselves allowed.
    const char* name;
    int32 option;
    ZQReal min, max;
};
constexpr FrameOptionValue kFrameOptionValues[] = {
    {"columns", kColumnCountOption, 1, kMaxTextColumns},
    {"gutter", kGutterOption, 0, kMaxTextGutter},
};
// Takes name and number in pairs, and an empty list is valid. Either output may be null, which
// lets PerformMenuItem check values without keeping them. On failure `out` may already hold the
// pairs before the bad one.
bool ReadFrameOptions(const std::vector<std::string>& values, std::vector<std::pair<int32, ZQReal>>* out, std::string* why) {
    for (size_t i = 0; i < values.size(); i += 2) {
        const FrameOptionValue* found = nullptr;
        for (const FrameOptionValue& v : kFrameOptionValues)
            if (Plain(values[i]) == v.name) found = &v;
        char* end = nullptr;
        // A name without a number after it gets 0 here and is refused by the size test below,
        // which comes before any use of the missing element.
        const double value = i + 1 < values.size() ? std::strtod(values[i + 1].c_str(), &end) : 0;
        // An `end` still at the start means that no number was read. The bounds are written as
        // negated comparisons so that NaN, for which every comparison is false, is refused too.
        if (!found || i + 1 >= values.size() || end == values[i + 1].c_str() || *end != 0 || !(value >= found->min) ||
            !(value <= found->max) || (found->option == kColumnCountOption && value != std::floor(value))) {
            if (why) *why = "Text Frame Options takes columns N (1 to 40) and gutter POINTS (0 to 1000)";
            return false;
        }
        if (out) out->emplace_back(found->option, value);
    }
    return true;
}
// The dialog's fields as it shows them: a value the frames do not share as
// "mixed".
std::string DescribeFrameOptions(ITextFrameOptionsData* data) {
    auto field = [&](const char* label, int32 option, const char* unit) {
        // Mixed is tested first, since there is no single value to print when the frames differ.
        if (data->GetState(option) == kOptionMixed) return std::string(label) + " mixed";
        char text[64];
        std::snprintf(text, sizeof text, "%s %g%s", label, data->GetValue(option), unit);
        return std::string(text);
    };
    return field("Columns", kColumnCountOption, "") + ", " + field("Gutter", kGutterOption, " pt");
}
// Shows or changes the options of the selected frames. The current options are read into `data`
// before typed values are set, so those not named keep the state that was read.
ErrorCode TextFrameOptions(const Target& t, const std::vector<std::string>& values) {
    auto suite = t.Suite<ITextFrameOptionsSuite>(IID_ITEXTFRAMEOPTIONSSUITE);
    InterfacePtr<ITextFrameOptionsData> data(CreateObject2<ITextFrameOptionsData>(kTextFrameOptionsDataBoss));
    std::vector<std::pair<int32, ZQReal>> changes;
    if (!suite || !data || !ReadFrameOptions(values, &changes, nullptr)) return kFailure;
    if (!suite->ReadOptions(data.get())) return kFailure;
    // No values means that the dialog is only looked at: its fields are reported and no command
    // sequence is started.
    if (changes.empty()) {
        ReportResult(DescribeFrameOptions(data.get()));
        return kSuccess;
    }
    for (const auto& [option, value] : changes) data->SetValue(option, value);
    ErrorCode result = kSuccess;
    {
        // The inner block destroys the sequence before the options are read back for the report.
        SequencePtr sequence;
        sequence->SetName("Text Frame Options");
        result = suite->ApplyOptions(data.get());
    }
    // Read again from the frames, so the report tells what they now hold and not what was typed.
    if (result == kSuccess && suite->ReadOptions(data.get())) ReportResult(DescribeFrameOptions(data.get()));
    return result;
}

// Carries out one action, and expects CanDo to have allowed it: undo and redo, for instance, use
// the database without testing it. kCancel stands for a dialog left without usable values,
// kFailure for everything else that goes wrong.
ErrorCode Do(ActionID action, const Target& t) {
    InterfacePtr<IClipboardController> clipboard(qvh::Scrap::QueryClipboard());
    auto scrap = t.Suite<IScrapSuite>(IID_ISCRAPSUITE);
    auto zorder = t.Suite<IZOrderSelectionSuite>(IID_IZORDERSELECTIONSUITE);
    auto select = t.Suite<ILayoutSelectionSuite>(IID_ILAYOUTSELECTIONSUITE);
    const ZQRect none{};
    if (action == kUndoAction) return qvh::UndoHistory(t.db).Undo() ? kSuccess : kFailure;
    if (action == kRedoAction) return qvh::UndoHistory(t.db).Redo() ? kSuccess : kFailure;
    // One test covers the six actions that use the scrap suite, so the lines below can call it
    // directly.
    if (!scrap && (action == kCutAction || action == kCopyAction || action == kPasteAction ||
                   action == kPasteInPlaceAction || action == kClearAction || action == kDuplicateAction))
        return kFailure;
    if (action == kCutAction) return scrap->Cut(clipboard.get());
    if (action == kCopyAction) return scrap->Copy(clipboard.get());
    if (action == kPasteAction) return scrap->Paste(clipboard.get(), t.view.get(), 0);
    // The last argument is all that sets Paste in Place apart from Paste: 1 here, 0 there.
    if (action == kPasteInPlaceAction) return scrap->Paste(clipboard.get(), t.view.get(), 1);
    if (action == kClearAction) {
        // The sequence gathers the commands that clearing runs under one name.
        SequencePtr sequence;
        sequence->SetName("Clear");
        return scrap->Clear();
    }
    if (action == kDuplicateAction) return scrap->Duplicate(nullptr, t.view.get(), 1);
    if (action == kStepAndRepeatAction) {
        Repeat repeat;
        std::string why;
        // The reason is dropped here and DoAction reports "cancelled". PerformMenuItem runs the
        // same check beforehand, so a played line gets the reason and does not reach this point
        // with bad values.
        if (!ReadRepeat(gDialogValues, &repeat, &why)) return kCancel;
        auto suite = t.Suite<IStepAndRepeatSuite>(IID_ISTEPANDREPEATSUITE);
        auto* database = qvh::detail::Database::From(t.db);
        if (!suite || !database) return kFailure;
        // What the suite will refuse is said as the dialog would say it.
        for (const std::string& refusal : {NothingToMake(repeat), OffTheSpread(suite.get(), repeat)})
            if (!refusal.empty()) {
                // The text travels through the global error state: DoAction reads it back and
                // appends it to "failed".
                ErrorUtils::ZQSetGlobalErrorCode(kFailure, refusal);
                return kFailure;
            }
        SequencePtr sequence;
        sequence->SetName("Step and Repeat");
        // Must be taken before the repeat runs, since it marks the border between existing objects
        // and the new copies.
        const UID first = database->NextFreeUID();
        const ErrorCode result = suite->StepAndRepeat(repeat.offset, repeat.count, repeat.grid, 0);
        // Selects just the outermost copies, while the sequence is still open.
        if (result == kSuccess) suite->SelectRepeatedItems(MadeSince(t.db, first));
        return result;
    }
    if (action == kLockAction || action == kHideAction) return LockOrHide(action, t);
    if (action == kTextFrameOptionsAction) return TextFrameOptions(t, gDialogValues);
    if (action == kMasterOverlayAction) {
        // Every layout view shows the change at its next paint.
        Utils<IMasterOverlayPrefs> overlay;
        if (!overlay) return kFailure;
        // A toggle: the new state is the opposite of the one just read.
        overlay->SetMasterOverlayShown(overlay->IsMasterOverlayShown() ? 0 : 1);
        RedrawLayoutViews();
        return kSuccess;
    }
    if (action == kSelectAllPagesAction) {
        auto pages = t.Suite<ISpreadSelectionSuite>(IID_ISPREADSELECTIONSUITE);
        if (!pages) return kFailure;
        pages->SelectAllPages(nullptr, Selection::kDontScroll);
        return kSuccess;
    }
    if (action == kDeleteSpreadAction) {
        const UIDList spreads = SpreadsToDelete(t);
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kDeleteSpreadCmdBoss));
        // The spreads are worked out again here, so the command gets the selection as it is now
        // and not as it was when the item was enabled.
        if (spreads.IsEmpty() || !command) return kFailure;
        command->SetItemList(spreads);
        return CmdUtils::ProcessCommand(command.get());
    }
    if (action == kSelectAllAction) {
        auto spread = CurrentSpread(t.db);
        if (!select || !spread) return kFailure;
        select->SelectAll(spread.get(), 0, Selection::kDontScroll);
        return kSuccess;
    }
    if (action == kDeselectAllAction) {
        if (select) select->DeselectAll();
        return select ? kSuccess : kFailure;
    }
    // What remains are the four actions that select by stacking order, all of which need this
    // suite. An unknown action also ends in kFailure.
    if (!zorder) return kFailure;
    if (action == kSelectTopAction) return zorder->SelectTop(t.view.get(), 0, kUnsetZOrderPoint, none);
    if (action == kSelectAboveAction) return zorder->SelectAbove(t.view.get(), 0, kUnsetZOrderPoint, none);
    if (action == kSelectBelowAction) return zorder->SelectBelow(t.view.get(), 0, kUnsetZOrderPoint, none);
    if (action == kSelectBottomAction) return zorder->SelectBottom(t.view.get(), 0, kUnsetZOrderPoint, none);
    return kFailure;
}

// Links the items to the action manager: it answers state requests through CanDo and runs actions
// through Do, then turns the outcome into one line of text.
class EditActionComponent final : public CActionComponent, public qvh::HostAllocated {
public:
    using CActionComponent::CActionComponent;
    void UpdateActionStates(IActiveContext* context, ActionStateList& list, const ZQPoint&, IZQUnknown*) override {
        // Resolved once for the whole list, so all the states describe the same view and
        // selection.
        const Target target = TargetOf(context);
        for (int32 i = 0; i < list.Length(); ++i)
            list.SetNthActionState(i, CanDo(list.GetNthAction(i), target) ? kActionEnabled : 0);
    }
    void DoAction(IActiveContext* context, ActionID action, const ZQPoint&, IZQUnknown*) override {
        // Cleared first, so a report found afterwards can only have come from this action.
        gLastResult.clear();
        const ErrorCode result = Do(action, TargetOf(context));
        // A dialog's report (what it shows) stands for "done".
        const std::string reported = result == kSuccess ? gLastResult : std::string();
        // What went wrong is the user's to read; the menu leaves no error
        // behind for the next command.
        const std::string why = result == kSuccess ? std::string() : ErrorUtils::ZQGetErrorString();
        ErrorUtils::ZQSetGlobalErrorCode(kSuccess);
        // Success gives the action's own report or "done". A failure may carry its reason, as in
        // "failed: a count of 0 makes no copy".
        gLastResult = result == kSuccess ? (reported.empty() ? "done" : reported) : result == kCancel ? "cancelled" : "failed";
        if (result != kSuccess && !why.empty()) gLastResult += ": " + why;
        qvh::Actions::NoteResult(gLastResult);
    }
};

void Contribute(qvh::detail::HostBossContribution& all) {
    qvh::detail::RegisterHostImplementation<EditActionComponent>(kEditActionComponentImpl);
    all.bosses.push_back({kEditActionComponentBoss, std::nullopt, {{IID_IACTIONCOMPONENT, kEditActionComponentImpl}}});
}
qvh::detail::HostBossContributorRegistrar gRegistrar(&Contribute);

// Null when the session, the application or its action manager is absent, so both PerformMenuItem
// and InstallEditMenus test the result.
InterfacePtr<IActionManager> Actions() {
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    return InterfacePtr<IActionManager>(application ? application->QueryActionManager() : nullptr);
}

} // namespace

// Finds an item by menu and name and runs it with the typed values. False means that it could not
// be tried, with the reason in `*why`; true means that the item was found, with the outcome in
// `*result`, even when that is "not enabled" or a failure. Both pointers must be valid.
bool PerformMenuItem(IActiveContext* context, const std::string& menu, const std::string& item,
                     const std::vector<std::string>& values, std::string* result, std::string* why) {
    const Item* found = nullptr;
    bool menuFound = false;
    for (const Item& entry : kItems) {
        if (Plain(entry.menu) != Plain(menu)) continue;
        menuFound = true;
        if (Plain(entry.name) == Plain(item)) found = &entry;
    }
    // Items other components put into the menu (a plug-in's actions) are
    // found by the names they were registered with: in the menu itself, in
    // the submenu the item names (its own item the first value: "Object
    // Transform Move..."), or in any of the menu's submenus.
    Item added{};
    // A copy, because the first value may turn out to be the name of a submenu's item and is then
    // removed.
    std::vector<std::string> rest = values;
    if (!found) {
        auto actions = Actions();
        const std::vector<std::string> paths = qvh::Menus::Paths();
        auto pathOf = [&](const std::string& plain) {
            for (const std::string& path : paths)
                if (Plain(path) == plain) return path;
            return std::string();
        };
        const std::string menuPath = pathOf(Plain("Main:" + menu));
        // A menu known only to the menu manager counts as found too, which decides between the two
        // error messages below.
        menuFound = menuFound || !menuPath.empty();
        auto findIn = [&](const std::string& path, const std::string& name) {
            for (const qvh::Menus::MenuItem& entry : path.empty() || !actions ? std::vector<qvh::Menus::MenuItem>{}
                                                                              : qvh::Menus::Items(path)) {
                ActionStateList named;
                named.AddAction(entry.action);
                // The list holds only the action until this call; the name compared next is read
                // from the updated list.
                actions->UpdateActionStates(context, named);
                if (Plain(named.GetNthActionName(0)) != Plain(name)) continue;
                gAddedName = named.GetNthActionName(0);
                // Drops the text up to the first colon, so "Main:&Object" leaves "&Object", and
                // the next line removes the "&".
                gAddedMenu = path.substr(path.find(':') + 1);
                gAddedMenu.erase(std::remove(gAddedMenu.begin(), gAddedMenu.end(), '&'), gAddedMenu.end());
                // The item keeps bare pointers into the two strings, so it is filled in only after
                // the last edit to them.
                added = {entry.action, gAddedMenu.c_str(), gAddedName.c_str(), entry.position};
                found = &added;
                return true;
            }
            return false;
        };
        if (!menuPath.empty() && !findIn(menuPath, item)) {
            const std::string submenu = pathOf(Plain(menuPath + ":" + item));
            if (!values.empty() && !submenu.empty() && findIn(submenu, values.front())) {
                // The first value named the submenu's item; what is left are the values for its
                // dialog.
                rest.erase(rest.begin());
            } else {
                // Searches the paths that start with the menu's path and a colon. The colon keeps
                // a menu whose name merely begins the same way, such as "Objects" beside "Object",
                // out of the search.
                for (const std::string& path : paths)
                    if (Plain(path).rfind(Plain(menuPath) + ":", 0) == 0 && findIn(path, item)) break;
            }
        }
    }
    if (!found) {
        *why = menuFound ? "the " + menu + " menu has no item \"" + item + "\"" : "no menu \"" + menu + "\"";
        return false;
    }
    // Values are checked before the action runs, so a mistake comes back as a clear reason. Items
    // that open no dialog refuse values outright, unless their component signed up through
    // TakeDialogValues.
    if (found->action == kStepAndRepeatAction) {
        Repeat repeat;
        if (!ReadRepeat(rest, &repeat, why)) return false;
    } else if (found->action == kTextFrameOptionsAction) {
        if (!ReadFrameOptions(rest, nullptr, why)) return false;
    } else if (!rest.empty() && !TakesValues(found->action)) {
        *why = std::string(found->name) + " opens no dialog to type values into";
        return false;
    }
    auto actions = Actions();
    if (!actions || !actions->IsActionIDRegistered(found->action)) {
        *why = "the application has no " + std::string(found->menu) + " menu";
        return false;
    }
    ActionStateList states;
    states.AddAction(found->action);
    actions->UpdateActionStates(context, states);
    // Other bits may be set in the state, so only the enabled bit is tested.
    if (!(states.GetNthActionState(0) & kActionEnabled)) {
        *result = "not enabled";
        return true;
    }
    // The values must be in place before the call, since the action takes no arguments for them,
    // and are cleared after it so that a later choice from the menu does not pick them up.
    gDialogValues = rest;
    gLastResult.clear();
    actions->PerformAction(context, found->action);
    gDialogValues.clear();
    *result = gLastResult.empty() ? "done" : gLastResult;
    return true;
}

void TakeDialogValues(ActionID action) {
    // Signing up twice adds no second entry.
    if (!TakesValues(action)) gTakesValues.push_back(action);
}
// Filled only while PerformMenuItem runs an action. A component that needs the values later must
// copy them.
const std::vector<std::string>& DialogValues() { return gDialogValues; }
void ReportResult(const std::string& result) { gLastResult = result; }

} // namespace qvh::EditMenu

namespace qvh::detail {

// Called with the host's other menus, once the application's managers exist.
void InstallEditMenus() {
    // Without the action manager or its menu interface nothing is installed.
    auto actions = qvh::EditMenu::Actions();
    InterfacePtr<IMenuManager> menus(actions.get(), IID_IMENUMANAGER);
    if (!actions || !menus) return;
    for (const auto& item : qvh::EditMenu::kItems) {
        // An action that is already registered is skipped with its menu entry, so a second call
        // does not add the items again.
        if (actions->IsActionIDRegistered(item.action)) continue;
        // The menu entry follows only when the action was accepted, so no entry points to an
        // unregistered action.
        if (actions->AddAction(qvh::EditMenu::kEditActionComponentBoss, item.action, item.name,
                               std::string("KBSCE ") + item.menu + " menu"))
            menus->AddMenuItem(item.action, qvh::EditMenu::MenuPath(item.menu), item.position);
    }
}

} // namespace qvh::detail
