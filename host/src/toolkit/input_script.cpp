// A played script of input (see toolkit/input_script.h).
#include "toolkit/input_script.h"
#include "widgets/status_widgets.h"

#include "tracking/live_edit_feedback.h"

#include "doc/document.h"
#include "dnd/drag_drop.h"
#include "doc/place_gun.h"
#include "doc/documents.h"
#include "input_script_eyedropper.h"

#include "session/shortcuts.h"

#include "session/alerts.h"
#include "session/dialogs.h"
#include "widgets/dialog_controller.h"
#include "om/registry.h"

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#include "../files/regular_file.h"
#include "runtime/event_loop.h"
#include "runtime/message_text.h"
#include "toolkit/ui_node.h"
#include "toolkit/ui_window.h"
#include "widgets/control_view.h"
#include "widgets/input_state.h"
#include "widgets/event_handler.h"
#include "widgets/tools.h"
#include "tracking/tracking.h"
#include "om/utils.h"
#include "cmd/undo_history.h"
#include "doc/page_item.h"
#include "sel/concrete_selection.h"
#include "sel/layout_target.h"
#include "sel/selection.h"
#include "sel/selection_ids.h"
#include "sel/reference_point.h"
#include "session/default_ref_point.h"
#include "widgets/input_services.h"
#include "session/workspace.h"
#include "om/session.h"
#include "session/edit_menu.h"
#include "doc/document.h"
#include "win/document_window.h"
#include "win/presentation.h"
#include "sel/spread_selection.h"
#include "tracking/page_tool_tracking.h"

namespace qvh {

namespace {

using Line = InputScript::Line;
using Action = InputScript::Action;

// The largest coordinates a line may give: far beyond any window and any
// pasteboard, small enough that every point converts to screen pixels.
constexpr double kMaxWindowPixels = 100000;
// ReadPoint applies this limit to each coordinate after ReadNumber has accepted up to twelve
// digits. The bound itself passes: 10000000 is taken and 10000000.5 is refused. The messages spell
// the limits out as text, so a changed constant needs a changed message.
constexpr double kMaxPasteboard = 10000000;

// One script word and the action it stands for. ReadLine goes from word to action and WordOf goes
// back, so a word must stay in lower case to be found and an action needs one entry to be named in
// reports.
struct Verb {
    const char* word;
    Action action;
};
// A new verb needs more than an entry here: a case in Reader::ReadLine for its words, one in
// Reader::Check when it holds or lets go of something, and one in Player::PlayLine. Without the
// last the line parses and then plays as nothing, because both switches of PlayLine end in an
// empty default.
constexpr Verb kVerbs[] = {
    {"down", Action::kDown},       {"move", Action::kMove},
    {"up", Action::kUp},           {"click", Action::kClick},
    {"double-click", Action::kDoubleClick}, {"right-click", Action::kRightClick},
    {"key", Action::kKey},         {"keydown", Action::kKeyDown},
    {"keyup", Action::kKeyUp},     {"tool", Action::kTool},
    {"wait", Action::kWait},       {"snapshot", Action::kSnapshot},
    {"wheel", Action::kWheel},     {"gesture", Action::kGesture},
    {"menu", Action::kMenu},       {"selection", Action::kSelection},
    {"history", Action::kHistory}, {"answer", Action::kAnswer},
    {"window", Action::kWindow},   {"place", Action::kPlace},
    {"refpoint", Action::kReferencePoint}, {"dialog", Action::kDialog},
    {"readout", Action::kReadout},
    {"eyedropper", Action::kEyeDropper}, {"open", Action::kOpen},
    {"save", Action::kSave},       {"close", Action::kClose},
    {"document", Action::kDocument},
    {"cursor", Action::kCursor},   {"view", Action::kView},
    {"pages", Action::kPages},
    {"drag-out", Action::kDragOut},
    {"type", Action::kType},       {"status", Action::kStatus},
    {"dropdown", Action::kDropdown},
};
// This is the text ReadLine appends when the first word is no verb. It is kept by hand and not
// built from kVerbs, so the two have to be changed together.
constexpr const char* kVerbList =
    "down, move, up, click, double-click, right-click, wheel, gesture, key, keydown, keyup, tool, wait, snapshot, "
    "menu, selection, history, refpoint, readout, cursor, view, dialog, answer, window, place, eyedropper, open, save, "
    "close, document, pages, drag-out, type, status or dropdown";

// The phases of a gesture line, as IEvent numbers them.
struct Phase {
    // Matched against the lower-cased word after "gesture", so entries have to be lower case.
    const char* word;
    // Check relies on 1 opening a gesture and 2 closing it, PlayLine and LetGo rely on 2 as the
    // end, and Line::Describe prints a value for 3 to 5. Renumbering an entry means changing those
    // places too.
    int32_t kind;
    // When false, ReadLine leaves whatever follows the point unread, and its leftover check
    // refuses it as unexpected. "gesture pan 10,20 5" fails that way.
    bool value;  // the line gives a value after the point
};
// The ranges of the three values are not in the table. ReadLine picks them by kind: 3 takes
// degrees, 4 a change and 5 a whole direction number.
constexpr Phase kPhases[] = {{"begin", 1, false},  {"end", 2, false},         {"rotate", 3, true},
                             {"magnify", 4, true}, {"directional", 5, true}, {"pan", 6, false}};
// Applied to the horizontal and the vertical notches separately and inclusive, so "100,-100"
// passes and "0,101" does not.
constexpr double kMaxWheelNotches = 100;
// The last word of an answer line that ticks the alert's "Don't show again".
constexpr const char* kDontShowAgainWord = "dont-show-again";
constexpr double kMaxDegrees = 360;
// The most windows a window line may name.
constexpr double kMaxWindows = 1000;
// Where drag-out lets the button go: a window point outside every window.
constexpr ZQPoint kOutsideEveryWindow{-30000, -30000};

// The reverse of the lookup in ReadLine. A gesture line that parsed has its kind from kPhases, so
// "?" can appear only for a Line filled in some other way.
const char* PhaseWord(int32_t kind) {
    for (const Phase& p : kPhases)
        if (p.kind == kind) return p.word;
    return "?";
}
constexpr const char* kPointForm = "X,Y in window pixels or pasteboard X,Y";

// Where the view's transform reference point stands: its position (by
// number and script name, or custom or none), its pasteboard point, the
// session's default position and whether the view shows it.
std::string DescribeReferencePoint(IControlView* view) {
    // The data comes from the view's layout command target by way of the utilities. If either is
    // nil the query is skipped and the text is "no reference point", so a window without a layout
    // view still gets a report instead of failing the line.
    Utils<IReferencePointUtils> utils;
    InterfacePtr<ILayoutCmdTarget> target(view, IID_ILAYOUTVIEWCMDTARGET);
    InterfacePtr<IReferencePointData> data(utils && target ? utils->QueryReferencePointData(target.get()) : nullptr);
    if (!data) return "no reference point";
    const uint32 position = data->GetPosition();
    std::string text = "position " + std::to_string(position);
    // A handle position has a script name and gets it in brackets. Of the rest, kRefCustom reads
    // "(custom)" and any other number reads "(none)".
    if (IsHandlePosition(position))
        text += std::string(" (") + ReferencePositionScriptName(position) + ")";
    else
        text += position == kRefCustom ? " (custom)" : " (none)";
    // The point is printed with four decimals, so 12.5 and -3 come out as ", point (12.5000,
    // -3.0000)". snprintf cuts longer text at the buffer's end and still terminates it.
    char point[96];
    std::snprintf(point, sizeof point, ", point (%.4f, %.4f)", data->GetPoint().x, data->GetPoint().y);
    text += point;
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    InterfacePtr<IDefaultRefPointPosition> preference(workspace.get(), IID_IDEFAULTREFPOINTPOSITION);
    // Without a session, a workspace or the preference on it, the "default" part is simply left
    // out. The rest of the report does not depend on it.
    if (preference) text += ", default " + std::to_string(preference->GetPosition());
    // Both utils and target can be used here without a test: data was queried only when both were
    // there, and a nil data has already returned.
    text += utils->IsReferencePointShown(target.get()) ? ", shown" : ", hidden";
    return text;
}

// What the layout view's selection holds: its page items in selection order
// (UID and kind, the key object marked), then the items with selected path
// points and their points (p:k an anchor, p:sk a segment).
std::string DescribeSelection(IControlView* view) {
    // The path runs from the view to its selection manager, then to the concrete selection boss
    // for layout, then to the layout target on it. A nil anywhere along it ends as "no layout
    // selection", which is a different answer from "nothing", the text for a selection that is
    // there but empty.
    Utils<ISelectionUtils> utils;
    InterfacePtr<ISelectionManager> manager(utils && view ? utils->QueryViewSelectionManager(view) : nullptr);
    InterfacePtr<IConcreteSelection> csb(manager ? manager->QueryConcreteSelectionBoss(kConcreteLayoutSelectionBoss)
                                                 : nullptr);
    InterfacePtr<ILayoutTarget> target(csb.get(), IID_ILAYOUTTARGET);
    if (!target) return "no layout selection";
    const UIDList items = target->GetItemList(0, 0);
    const UIDRef key = target->GetKeyObject();
    std::string text;
    // Items are joined as "UID kind", so two of them read like "120 item, 131 item (key)". An item
    // that offers no page item data is still listed, with the plain word "item" for its kind.
    for (int32_t i = 0; i < items.Length(); ++i) {
        InterfacePtr<IPageItemData> data(items.GetRef(i), IID_IPAGEITEMDATA);
        text += (i ? ", " : "") + std::to_string(items.At(i).Get()) + " " + (data ? data->GetKind() : "item");
        // A UID identifies an object only within its own database, so both the UID and the
        // database have to match before an item is marked as the key object.
        if (key.GetUID() == items.At(i) && key.GetDataBase() == items.GetDataBase()) text += " (key)";
    }
    // This has to come before the points are added. With points selected but no items listed the
    // text then reads "nothing; points ...", where a later test would find the text filled and
    // leave the item part blank.
    if (text.empty()) text = "nothing";
    InterfacePtr<IPathPointSelection> points(csb.get(), IID_IPATHPOINTSELECTION);
    const PathSelectionList* list = points ? points->GetPathSelectionList() : nullptr;
    if (list && !list->IsEmpty()) {
        text += "; points";
        const UIDList withPoints = list->GetItemList();
        for (int32_t i = 0; i < withPoints.Length(); ++i) {
            text += (i ? ", " : " ") + std::to_string(withPoints.At(i).Get()) + " (";
            const std::vector<PointSelector>& selectors = list->GetComponentList(i);
            // Each selector becomes path:point, with an s before the point for a segment. Anchor 3
            // of path 0 and segment 2 of path 1 on item 120 give "120 (0:3 1:s2)".
            for (size_t k = 0; k < selectors.size(); ++k)
                text += (k ? " " : "") + std::to_string(selectors[k].path) + ":" +
                        (selectors[k].kind == PointSelector::kSegment ? "s" : "") + std::to_string(selectors[k].point);
            text += ")";
        }
    }
    return text;
}

// What the view's page selection holds: its pages (or spreads) in
// selection order by UID, the key page or object marked, "nothing" when
// empty.
std::string DescribePages(IControlView* view) {
    // The same walk as DescribeSelection, but through the spread selection boss and its own layout
    // target interface. Page selection and layout selection are separate concrete selections of
    // one manager, so one can be empty while the other holds something.
    Utils<ISelectionUtils> utils;
    InterfacePtr<ISelectionManager> manager(utils && view ? utils->QueryViewSelectionManager(view) : nullptr);
    InterfacePtr<IConcreteSelection> csb(manager ? manager->QueryConcreteSelectionBoss(kConcreteSpreadSelectionBoss)
                                                 : nullptr);
    InterfacePtr<ILayoutTarget> target(csb.get(), IID_ISPREADLAYOUTTARGET);
    if (!target) return "no page selection";
    const UIDList pages = target->GetItemList(0, 0);
    const UIDRef key = target->GetKeyObject();
    std::string text;
    for (int32_t i = 0; i < pages.Length(); ++i) {
        text += (i ? ", " : "") + std::to_string(pages.At(i).Get());
        if (key.GetUID() == pages.At(i)) text += " (key)";
    }
    if (text.empty()) text = "nothing";
    // A key that is not among the listed pages would otherwise go unreported, since the loop marks
    // only list members. With pages 212 and 215 selected and key 340 the text is "212, 215; key
    // 340". kInvalidUID stands for no key and adds nothing.
    if (key.GetUID() != kInvalidUID && !pages.Contains(key.GetUID()))
        text += "; key " + std::to_string(key.GetUID().Get());
    return text;
}

// Selects the line's pages through the view's page selection suite, with
// the line's scroll choice (as a script or the pages panel selects them).
void SelectPagesOfLine(IControlView* view, const InputScript::Line& line) {
    // Gives no error of its own: without a manager or suite it returns with nothing changed.
    // PlayLine calls DescribePages straight afterwards, and that report shows what is selected in
    // the end.
    Utils<ISelectionUtils> utils;
    InterfacePtr<ISelectionManager> manager(utils && view ? utils->QueryViewSelectionManager(view) : nullptr);
    InterfacePtr<ISpreadSelectionSuite> suite(
        manager ? static_cast<ISpreadSelectionSuite*>(manager->QuerySuite(IID_ISPREADSELECTIONSUITE)) : nullptr);
    if (!suite) return;
    qvh::TakePartInPageSelection(manager.get());
    UIDList pages(manager->GetDataBase());
    // std::stoul throws on text that is no number. It is not tested here because ReadLine took
    // these words through ReadNumber as whole numbers from 1 to 4294967295, which also means the
    // cast to 32 bits loses nothing.
    for (const std::string& word : line.words) pages.Append(UID{static_cast<uint32_t>(std::stoul(word))});
    // kReplace makes the line's pages the whole page selection instead of adding to it. The scroll
    // choice travels in Line::value, a double, and was read as a whole number.
    suite->SelectPages(pages, ISpreadSelectionSuite::kReplace, static_cast<int32_t>(line.value));
}

// Loads the files into the place gun of the view's document, as File >
// Place does: "2 items, current sunrise.png", then each file refused and
// why.
std::string LoadForPlacing(IControlView* view, const std::vector<std::string>& files) {
    // The document is reached from the view by way of its selection manager's database: the
    // database's root UID is the document. The files therefore go to the document the view shows,
    // whichever other documents are open.
    Utils<ISelectionUtils> utils;
    InterfacePtr<ISelectionManager> manager(utils && view ? utils->QueryViewSelectionManager(view) : nullptr);
    IDataBase* db = manager ? manager->GetDataBase() : nullptr;
    InterfacePtr<IDocument> doc(db ? static_cast<IDocument*>(db->Instantiate(db->GetRootUID(), IID_IDOCUMENT)) : nullptr);
    if (!doc) return "no document";
    return qvh::DescribePlaceGunLoad(doc.get(), qvh::LoadPlaceGun(doc.get(), files));
}

// The user steps the view's document can undo (oldest first) and redo
// (next first), by name.
std::string DescribeHistory(IControlView* view) {
    // Finds the database as LoadForPlacing does, but needs no IDocument since the history is built
    // on the database. The UndoHistory is made anew at each call, so every history line reads the
    // steps as they stand then.
    Utils<ISelectionUtils> utils;
    InterfacePtr<ISelectionManager> manager(utils && view ? utils->QueryViewSelectionManager(view) : nullptr);
    IDataBase* db = manager ? manager->GetDataBase() : nullptr;
    if (!db) return "no document";
    const qvh::UndoHistory history(db);
    // Step names are quoted and the word for an empty list is not, which keeps a step called
    // nothing apart from no step. A document with no steps either way gives "undo nothing; redo
    // nothing".
    auto names = [](const std::vector<std::string>& steps) {
        std::string text;
        for (size_t i = 0; i < steps.size(); ++i) text += (i ? ", " : "") + QuoteForMessage(steps[i]);
        return text.empty() ? std::string("nothing") : text;
    };
    return "undo " + names(history.StepNames()) + "; redo " + names(history.RedoStepNames());
}

// Returns a pointer into the static table, so there is nothing for the caller to free. If two
// words shared an action, the first in the table would be the one reported.
const char* WordOf(Action action) {
    for (const Verb& v : kVerbs)
        if (v.action == action) return v.word;
    return "?";
}

// The character fields are 0 for a key that types nothing, such as an arrow or a modifier.
// KeyOfCharacter has to keep that 0 from matching a character.
struct KeyInfo {
    int32_t virtualKey;
    char16_t character;   // unshifted
    char16_t shifted;     // with Shift
};

// The cast to unsigned char is needed because std::tolower is undefined for negative values, and
// bytes above 0x7F are negative where char is signed. Script words may hold such bytes, since they
// are UTF-8.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// The keys a script can name, by their names in lower case.
const std::map<std::string, KeyInfo>& Keys() {
    // Built on the first call and deliberately never deleted, so the returned reference stays
    // valid until the process ends, static destructors included. The language makes the first
    // initialization thread-safe.
    static const auto* keys = [] {
        auto* map = new std::map<std::string, KeyInfo>;
        // Letters use the code of their capital as key number. For 'c' the key is 'A' + 2, which
        // is 'C' or 67, the plain character is 'c' and the shifted one 'C'.
        for (char c = 'a'; c <= 'z'; ++c)
            (*map)[std::string(1, c)] = {static_cast<int32_t>('A' + (c - 'a')), static_cast<char16_t>(c),
                                         static_cast<char16_t>(c - 'a' + 'A')};
        // Indexed by the digit's value, so the order matters: index 0 is ')' for the 0 key and
        // index 2 is '@' for the 2 key. This is the US keyboard layout, as are the shifted signs
        // in the table of named keys.
        static const char kShiftedDigits[] = ")!@#$%^&*(";
        for (char c = '0'; c <= '9'; ++c)
            (*map)[std::string(1, c)] = {static_cast<int32_t>(c), static_cast<char16_t>(c),
                                         static_cast<char16_t>(kShiftedDigits[c - '0'])};
        // F1 is 0x70 and the rest follow on, so f12 is 0x70 + 11 = 0x7B. Their characters are 0
        // and they type nothing.
        for (int i = 1; i <= 12; ++i) (*map)["f" + std::to_string(i)] = {0x70 + i - 1, 0, 0};
        // Several names may share one key number: return and enter, command with cmd and ctrl,
        // option and alt. Lines keep the number, so a script may write "keydown cmd" and later
        // "keyup ctrl" and the two match.
        const std::pair<const char*, KeyInfo> named[] = {
            {"escape", {kVirtualKeyEscape, 0x1B, 0x1B}},
            {"return", {0x0D, u'\r', u'\r'}},
            {"enter", {0x0D, u'\r', u'\r'}},
            {"tab", {0x09, u'\t', u'\t'}},
            {"backspace", {0x08, u'\b', u'\b'}},
            {"delete", {0x2E, 0, 0}},
            {"space", {kVirtualKeySpace, u' ', u' '}},
            {"left", {0x25, 0, 0}},
            {"up", {0x26, 0, 0}},
            {"right", {0x27, 0, 0}},
            {"down", {0x28, 0, 0}},
            {"home", {0x24, 0, 0}},
            {"end", {0x23, 0, 0}},
            {"pageup", {0x21, 0, 0}},
            {"pagedown", {0x22, 0, 0}},
            {"shift", {kVirtualKeyShift, 0, 0}},
            {"command", {kVirtualKeyControl, 0, 0}},
            {"cmd", {kVirtualKeyControl, 0, 0}},
            {"ctrl", {kVirtualKeyControl, 0, 0}},
            {"option", {kVirtualKeyAlt, 0, 0}},
            {"alt", {kVirtualKeyAlt, 0, 0}},
            {";", {0xBA, u';', u':'}},
            {"=", {0xBB, u'=', u'+'}},
            {",", {0xBC, u',', u'<'}},
            {"-", {0xBD, u'-', u'_'}},
            {".", {0xBE, u'.', u'>'}},
            {"/", {0xBF, u'/', u'?'}},
            {"`", {0xC0, u'`', u'~'}},
            {"[", {0xDB, u'[', u'{'}},
            {"\\", {0xDC, u'\\', u'|'}},
            {"]", {0xDD, u']', u'}'}},
            {"'", {0xDE, u'\'', u'"'}},
        };
        for (const auto& [name, info] : named) (*map)[name] = info;
        return map;
    }();
    return *keys;
}

// The canonical name of a key number, for reports.
std::string KeyName(int32_t virtualKey) {
    // These keys are settled before the search because the map is walked in alphabetical order.
    // For the aliased ones the search would meet "cmd" before "command", "alt" before "option" and
    // "enter" before "return".
    switch (virtualKey) {
        case kVirtualKeyShift: return "shift";
        case kVirtualKeyControl: return "command";
        case kVirtualKeyAlt: return "option";
        case 0x0D: return "return";
        default: break;
    }
    for (const auto& [name, info] : Keys())
        if (info.virtualKey == virtualKey) return name;
    // A number that belongs to no named key is shown in decimal, so a report always has something
    // to print.
    return std::to_string(virtualKey);
}

// The key that types `c` and whether Shift goes with it; nothing when no
// key types it.
std::optional<std::pair<int32_t, bool>> KeyOfCharacter(char c) {
    // 'A' gives the A key with Shift, '1' gives the 1 key without and '!' gives the same key with
    // it. Bytes above 0x7F match no entry, so text outside ASCII cannot be typed. The test against
    // 0 stops a NUL character from matching keys that type nothing.
    for (const auto& [name, info] : Keys()) {
        if (info.character == static_cast<char16_t>(c) && c != 0) return std::pair{info.virtualKey, false};
        if (info.shifted == static_cast<char16_t>(c) && c != 0) return std::pair{info.virtualKey, true};
    }
    return std::nullopt;
}

// Sets the modifier of `word` in `modifiers`; false when the word names none.
bool ReadModifier(const std::string& word, InputModifiers& modifiers) {
    // Only ever sets a flag, never clears one, so a modifier named twice or under two of its names
    // is harmless. On false, modifiers is left as it was and the caller words the error.
    const std::string lower = Lower(word);
    if (lower == "shift") {
        modifiers.shift = true;
    } else if (lower == "command" || lower == "cmd" || lower == "ctrl") {
        modifiers.command = true;
    } else if (lower == "option" || lower == "alt") {
        modifiers.optionAlt = true;
    } else {
        return false;
    }
    return true;
}

// Takes a by value and returns it changed, so neither argument of the caller is altered. The play
// uses it to add a line's own modifiers to those held by earlier keydown lines.
InputModifiers Union(InputModifiers a, const InputModifiers& b) {
    a.shift = a.shift || b.shift;
    a.command = a.command || b.command;
    a.optionAlt = a.optionAlt || b.optionAlt;
    return a;
}

// A plain decimal number: an optional minus, digits, and (when `fraction`)
// a point and digits; nothing else.
bool ReadNumber(std::string_view text, bool fraction, double& value) {
    // With fraction set, "-12.5" and "7" pass, while ".5", "5.", "+5" and "1e3" do not. The shape
    // is checked by hand because strtod alone would also take exponents, hexadecimal, "inf" and
    // leading blanks.
    size_t i = 0;
    if (i < text.size() && text[i] == '-') ++i;
    const size_t digits = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    // At least one digit and at most twelve before the point, and the same again after it. Twelve
    // digits fit a double exactly as a whole number, so the range checks of the callers compare
    // true values.
    if (i == digits || i - digits > 12) return false;
    if (fraction && i < text.size() && text[i] == '.') {
        const size_t after = ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
        if (i == after || i - after > 12) return false;
    }
    if (i != text.size()) return false;
    // strtod needs a terminated string, which a string_view does not promise, hence the copy.
    // Until here value has not been touched, so a text of the wrong shape leaves the caller's
    // number as it was.
    value = std::strtod(std::string(text).c_str(), nullptr);
    return std::isfinite(value);
}

// Splits a line into words; `error` says what is wrong when it cannot.
bool Words(std::string_view line, std::vector<std::string>& words, std::string& error) {
    // Blanks separate words, and a word that starts with a double quote runs to the closing one
    // and may hold blanks. The quotes are dropped, so menu Edit "Paste in Place" gives three
    // words. Words read before an error stay in the vector, but ReadLine gives up then and does
    // not use them.
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t') {
            ++i;
            continue;
        }
        // A # starts a comment only where a word would begin. Inside a word it is an ordinary
        // character: Pen#1 stays one word, and a quoted "#1" is a word as well.
        if (c == '#') break;
        std::string word;
        // Quotes count only at the start of a word; further on in a bare word they are plain
        // characters. An empty pair "" yields an empty word, which is why ReadLine tests several
        // arguments for emptiness as well as for presence.
        if (c == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                if (d == '\\') {
                    // The length is tested before line[i] is read, as the backslash may be the
                    // last character. Refusing other escapes means a path with single backslashes
                    // fails with a message instead of silently losing them.
                    if (i >= line.size() || (line[i] != '"' && line[i] != '\\')) {
                        error = "in a quoted word only \\\" and \\\\ may follow a backslash";
                        return false;
                    }
                    d = line[i++];
                }
                word.push_back(d);
            }
            if (!closed) {
                error = "a quoted word that does not end";
                return false;
            }
            // Without this, "a"b would split into two words with no blank between them. A comment
            // sign right after the closing quote is refused too and needs a blank before it.
            if (i < line.size() && line[i] != ' ' && line[i] != '\t') {
                error = "a quoted word runs into " + QuoteForMessage(line.substr(i, 20));
                return false;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') word.push_back(line[i++]);
        }
        words.push_back(std::move(word));
    }
    return true;
}

// The script's state as the lines so far leave it, for the checks that
// need it.
struct Held {
    // Line numbers start at 1, so 0 is free to mean that nothing is held. Keeping the line and not
    // just a flag lets an error point to the place where the button, gesture or key went down.
    int buttonLine = 0;                 // the line whose down holds the button, 0: up
    int gestureLine = 0;                // the line whose begin runs a gesture, 0: none
    std::map<int32_t, int> keys;        // virtual key -> the line that held it
};

// Turns script text into Lines, one ReadLine call per line in script order, then one Finish call.
// The order is needed because fHeld carries over: what earlier lines hold decides whether a later
// line is allowed and which character a key types. The first failure writes the error and ends the
// parse, so the state is not used after one.
class Reader {
public:
    Reader(const std::string& name, std::string* error) : fName(name), fError(error) {}

    // Returns false in every case, so a caller can write "return Fail(...)". The error is
    // "name:line: reason", and a null error pointer drops the text but still fails the parse.
    bool Fail(int line, const std::string& reason) {
        if (fError) *fError = EscapeForMessage(fName, 4096) + ":" + std::to_string(line) + ": " + reason;
        return false;
    }
    bool Fail(const std::string& reason) {
        if (fError) *fError = EscapeForMessage(fName, 4096) + ": " + reason;
        return false;
    }

    bool ReadLine(int number, std::string_view text, std::vector<Line>& lines) {
        // Lines are cut at the newline, so a script with CRLF endings leaves a carriage return
        // here. Left in place it would be refused by the control character test below. Only one is
        // removed; a carriage return anywhere else is still an error.
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        // ValidUTF8 gives the text back unchanged when there is nothing to replace in it, so any
        // difference means the line was not UTF-8. The test comes first because later messages
        // quote parts of the line.
        if (ValidUTF8(text) != text) return Fail(number, "the line is not UTF-8 text");
        // The loop variable is unsigned so that UTF-8 bytes above 0x7F do not count as smaller
        // than 0x20. A tab is let through, both between words and inside quotes.
        for (unsigned char c : text)
            if ((c < 0x20 && c != '\t') || c == 0x7F) return Fail(number, "the line holds a control character");
        std::vector<std::string> words;
        std::string why;
        if (!Words(text, words, why)) return Fail(number, why);
        // A blank line or one with just a comment adds no Line, but Parse has counted it, so the
        // numbers in messages agree with a text editor's.
        if (words.empty()) return true;

        Line line;
        line.number = number;
        const std::string verb = Lower(words[0]);
        const Verb* found = std::find_if(std::begin(kVerbs), std::end(kVerbs), [&](const Verb& v) { return verb == v.word; });
        if (found == std::end(kVerbs))
            return Fail(number, QuoteForMessage(words[0]) + " is not an input line: " + kVerbList);
        line.action = found->action;
        const std::string& word = words[0];
        // The index of the first word not yet used. Every case moves it past the words it took,
        // and the check after the switch refuses any word left over, so a case need not look for
        // surplus words itself. Forgetting to advance it turns a valid line into an "unexpected"
        // error.
        size_t next = 1;
        switch (line.action) {
            case Action::kDown:
            case Action::kMove:
            case Action::kUp:
            case Action::kClick:
            case Action::kDoubleClick:
            case Action::kRightClick: {
                if (!ReadPoint(number, word, words, next, line)) return false;
                // Whatever follows the point must be a modifier, and there may be several: "click
                // 400,300 shift cmd" sets shift and command.
                for (; next < words.size(); ++next)
                    if (!ReadModifier(words[next], line.modifiers))
                        return Fail(number, QuoteForMessage(words[next]) +
                                                " is not a modifier: shift, command or option");
                break;
            }
            case Action::kWheel: {
                if (!ReadPoint(number, word, words, next, line)) return false;
                // A line without this word gives an empty string, in which no comma is found, so
                // it takes the same failure as a malformed pair. The message then leaves out the
                // "got" part. "wheel 400,300 0,-2.5" stores the wheel point (0, -2.5).
                const std::string notches = next < words.size() ? words[next] : std::string();
                const size_t comma = notches.find(',');
                double dx = 0, dy = 0;
                if (comma == std::string::npos || !ReadNumber(std::string_view(notches).substr(0, comma), true, dx) ||
                    !ReadNumber(std::string_view(notches).substr(comma + 1), true, dy) ||
                    std::abs(dx) > kMaxWheelNotches || std::abs(dy) > kMaxWheelNotches)
                    return Fail(number, "wheel wants the notches after the point: DX,DY, each -100 to 100" +
                                            (notches.empty() ? std::string() : ", got " + QuoteForMessage(notches)));
                line.wheel = ZQPoint{dx, dy};
                ++next;
                for (; next < words.size(); ++next)
                    if (!ReadModifier(words[next], line.modifiers))
                        return Fail(number, QuoteForMessage(words[next]) +
                                                " is not a modifier: shift, command or option");
                break;
            }
            case Action::kGesture: {
                // The form is phase, point, then a value for the phases that have one: "gesture
                // rotate 400,300 -15.5". No modifiers are read here, so a gesture with a modifier
                // needs a keydown line before it.
                const std::string phase = next < words.size() ? Lower(words[next]) : std::string();
                const Phase* p = std::find_if(std::begin(kPhases), std::end(kPhases),
                                              [&](const Phase& q) { return phase == q.word; });
                if (p == std::end(kPhases))
                    return Fail(number, "gesture wants a phase: begin, end, pan, rotate, magnify or directional" +
                                            (phase.empty() ? std::string() : ", got " + QuoteForMessage(words[next])));
                ++next;
                line.gestureKind = p->kind;
                if (!ReadPoint(number, "gesture " + phase, words, next, line)) return false;
                if (p->value) {
                    double value = 0;
                    // Every value may have a fraction except the direction of kind 5, so
                    // "directional 400,300 1.5" is refused. For magnify the lower bound is
                    // exclusive: -0.5 and 100 pass, -1 does not.
                    const bool read = next < words.size() && ReadNumber(words[next], p->kind != 5, value);
                    const bool ok = read && (p->kind == 3   ? std::abs(value) <= kMaxDegrees
                                             : p->kind == 4 ? value > -1 && value <= 100
                                                            : value >= 1 && value <= 4);
                    if (!ok)
                        return Fail(number, "gesture " + phase +
                                                (p->kind == 3   ? " wants degrees after the point, -360 to 360"
                                                 : p->kind == 4 ? " wants the change after the point, above -1 and up to 100"
                                                                : " wants a direction after the point, 1 to 4") +
                                                (next < words.size() ? ", got " + QuoteForMessage(words[next]) : ""));
                    line.value = value;
                    ++next;
                }
                break;
            }
            case Action::kKey:
            case Action::kKeyDown:
            case Action::kKeyUp: {
                if (next >= words.size())
                    return Fail(number, word + " wants a key: a letter, a digit, escape, return, space, ...");
                // The key is looked up by its lower-case name, but the line then keeps the number
                // and the canonical name. "keydown CMD" is stored, checked and reported as
                // command.
                const std::string key = Lower(words[next]);
                const auto it = Keys().find(key);
                if (it == Keys().end())
                    return Fail(number, QuoteForMessage(words[next]) +
                                            " is not a key: a letter, a digit, escape, return, tab, backspace, delete, "
                                            "space, left, right, up, down, home, end, pageup, pagedown, f1 to f12, "
                                            "shift, command, option, or one of = - , . / ; ' [ ] \\ `");
                line.virtualKey = it->second.virtualKey;
                line.name = KeyName(line.virtualKey);
                ++next;
                // Only a key line takes modifiers after the key. On keydown and keyup a further
                // word is left unread and refused, since there a modifier is held by a line of its
                // own.
                if (line.action == Action::kKey) {
                    for (; next < words.size(); ++next)
                        if (!ReadModifier(words[next], line.modifiers))
                            return Fail(number, QuoteForMessage(words[next]) +
                                                    " is not a modifier: shift, command or option");
                }
                // Shift counts whether it stands on this line or is held by an earlier keydown.
                // After "keydown shift", "key 1" carries '!', just as "key 1 shift" does. This
                // depends on fHeld, which is brought up to date by Check at the end of every
                // earlier line.
                const bool shifted = line.modifiers.shift || fHeld.keys.count(kVirtualKeyShift);
                line.character = shifted ? it->second.shifted : it->second.character;
                break;
            }
            case Action::kTool:
                if (next >= words.size() || words[next].empty()) return Fail(number, "tool wants a tool's name");
                // The word "options" is kept in words, and PlayLine takes a non-empty words as the
                // wish to show the tool's options. A tool name with blanks has to be quoted, or
                // its second word is refused as unexpected.
                line.name = words[next++];
                // A double click on the tool's button: its options.
                if (next < words.size() && Lower(words[next]) == "options") line.words.push_back(words[next++]);
                break;
            case Action::kWait: {
                // Read as a whole number and compared as a double first, so the cast to int64_t
                // cannot overflow. 0 is allowed.
                double ms = 0;
                if (next >= words.size() || !ReadNumber(words[next], false, ms) || ms < 0 ||
                    ms > static_cast<double>(InputScript::kMaxWaitMs))
                    return Fail(number, "wait wants milliseconds, a whole number 0 to " +
                                            std::to_string(InputScript::kMaxWaitMs) +
                                            (next < words.size() ? ", got " + QuoteForMessage(words[next]) : ""));
                line.waitMs = static_cast<int64_t>(ms);
                ++next;
                break;
            }
            case Action::kSnapshot:
                if (next >= words.size() || words[next].empty())
                    return Fail(number, "snapshot wants the name of a PNG file");
                line.name = words[next++];
                if (next < words.size() && Lower(words[next]) == "window") {
                    ++next;
                    if (!ReadWindowNumber(number, "snapshot FILE window", words, next, line)) return false;
                }
                break;
            case Action::kWindow:
                // "new" stores neither a name nor a number. SwitchWindow takes window 0 as the
                // wish to open one, told apart by the name "open", and a number read from the
                // script is at least 1, so the forms cannot be confused.
                if (next < words.size() && Lower(words[next]) == "new") {
                    ++next;
                } else if (next < words.size() && Lower(words[next]) == "open") {
                    // A further window of this document, or of the document DOC.
                    line.name = "open";
                    ++next;
                    if (next < words.size()) line.words.push_back(words[next++]);
                } else if (!ReadWindowNumber(number, "window", words, next, line)) {
                    return false;
                }
                break;
            case Action::kMenu:
                // The menu and the item are both required and neither may be empty. The item
                // becomes words[0], and everything after it is a value for the item's dialog, so
                // no word is ever left over on this line.
                if (next + 1 >= words.size() || words[next].empty() || words[next + 1].empty())
                    return Fail(number, "menu wants a menu and one of its items, such as menu Edit Copy");
                line.name = words[next++];
                while (next < words.size()) line.words.push_back(words[next++]);
                break;
            case Action::kSelection:
            case Action::kHistory:
            case Action::kReferencePoint:
            case Action::kReadout:
            case Action::kCursor:
            case Action::kView:
            case Action::kStatus:
                break;
            case Action::kType:
                // type TEXT: each character must be one a key types.
                if (next >= words.size() || words[next].empty())
                    return Fail(number, "type wants the text to type, such as type 12");
                line.name = words[next++];
                // PlayLine calls KeyOfCharacter again for every character and uses the result
                // without testing it. That holds only because a character no key types fails the
                // parse here.
                for (char c : line.name)
                    if (!KeyOfCharacter(c))
                        return Fail(number, "type: " + QuoteForMessage(std::string(1, c)) + " is typed by no key");
                break;
            case Action::kDropdown:
                if (next >= words.size() || Lower(words[next]) != "pagebox")
                    return Fail(number, "dropdown wants the list to open: pagebox");
                line.name = "pagebox";
                ++next;
                break;
            case Action::kPages:
                // pages, or pages select UID... [scroll 0|1|2]
                if (next < words.size()) {
                    if (Lower(words[next]) != "select" || next + 1 >= words.size())
                        return Fail(number, "pages wants nothing, or select and the pages' UIDs (then scroll 0, 1 or 2)");
                    ++next;
                    line.value = 0;
                    while (next < words.size()) {
                        double uid = 0;
                        if (Lower(words[next]) == "scroll") {
                            double choice = 0;
                            // The scroll word needs exactly one word after it and has to end the
                            // line, so UIDs cannot follow it.
                            if (next + 2 != words.size() || !ReadNumber(words[next + 1], false, choice) || choice > 2)
                                return Fail(number, "pages select ends with scroll 0, 1 or 2");
                            line.value = choice;
                            next += 2;
                            break;
                        }
                        // 4294967295 is the largest value of 32 bits, the width SelectPagesOfLine
                        // narrows to. The word is kept as text, which lets Line::Describe print it
                        // as it was written.
                        if (!ReadNumber(words[next], false, uid) || uid < 1 || uid > 4294967295.0)
                            return Fail(number, "pages select wants page UIDs, got " + QuoteForMessage(words[next]));
                        line.words.push_back(words[next++]);
                    }
                    // Reached by "pages select scroll 1", where select has a word after it but no
                    // UID.
                    if (line.words.empty()) return Fail(number, "pages select wants at least one page UID");
                }
                break;
            case Action::kDialog:
                if (next < words.size()) {
                    line.name = Lower(words[next++]);
                    // 99 marks a name that is neither type nor click. Fewer words than wanted
                    // fails here, and more are left for the check after the switch. "dialog" alone
                    // has no name, and PlayLine then just reports the open dialog.
                    const size_t wanted = line.name == "type" ? 2 : line.name == "click" ? 1 : 99;
                    if (wanted == 99 || words.size() - next < wanted)
                        return Fail(number, "dialog wants nothing, type LABEL TEXT or click LABEL");
                    for (size_t k = 0; k < wanted; ++k) line.words.push_back(words[next++]);
                }
                break;
            case Action::kEyeDropper: {
                while (next < words.size()) line.words.push_back(words[next++]);
                std::string why;
                if (!detail::CheckEyeDropperWords(line.words, &why)) return Fail(number, "eyedropper " + why);
                break;
            }
            case Action::kOpen:
            case Action::kSave:
                if (next >= words.size() || words[next].empty())
                    return Fail(number, Lower(word) + " wants the name of a document file");
                line.name = words[next++];
                break;
            case Action::kClose:
                break;
            case Action::kDocument: {
                double n = 0;
                if (next >= words.size() || !ReadNumber(words[next], false, n) || n < 1 || n > kMaxWindows)
                    return Fail(number, "document wants a document's number, 1 to 1000" +
                                            (next < words.size() ? ", got " + QuoteForMessage(words[next]) : ""));
                // The window field carries a document number here. PlayDocumentLine counts the
                // play's first document as 1 and the documents that lines opened after it.
                line.window = static_cast<int32_t>(n);
                ++next;
                break;
            }
            case Action::kPlace:
                if (next >= words.size()) return Fail(number, "place wants one or more files to load for placing");
                while (next < words.size()) line.words.push_back(words[next++]);
                break;
            case Action::kAnswer: {
                double button = 0;
                if (next >= words.size() || !ReadNumber(words[next], false, button) || button < 1 || button > 3)
                    return Fail(number, "answer wants a button, 1 to 3" +
                                            (next < words.size() ? ", got " + QuoteForMessage(words[next]) : ""));
                line.value = button;
                ++next;
                // The box is ticked by a last word of its own (after the
                // text, when there is one).
                auto tick = [&] {
                    // The word ticks the box only when it is the last one. In "answer 1
                    // dont-show-again dont-show-again" the first is therefore taken as the
                    // answer's text and the second as the tick.
                    if (next + 1 != words.size() || Lower(words[next]) != kDontShowAgainWord) return false;
                    line.dontShowAgain = true;
                    ++next;
                    return true;
                };
                if (next < words.size() && !tick()) line.name = words[next++];
                // The result is not needed. A last word that is not the tick stays unread and is
                // refused as unexpected by the check after the switch.
                if (next < words.size()) tick();
                break;
            }
        }
        if (next < words.size())
            return Fail(number, "unexpected " + QuoteForMessage(words[next]) + " after " + Lower(word) +
                                    (line.name.empty() ? "" : " " + QuoteForMessage(line.name)));
        // Check comes last because it changes fHeld, and a line that could not be read in full
        // must not leave a mark there. The line joins the script only after it passes.
        if (!Check(line)) return false;
        lines.push_back(std::move(line));
        return true;
    }

    // The checks at the end of the script.
    bool Finish() {
        // Each message carries the number of the line that began the hold, not the last line, as
        // that is where the release can be matched up. A script that gets past these checks holds
        // nothing at its end, so Run has nothing to let go of after its last line.
        if (fHeld.gestureLine)
            return Fail(fHeld.gestureLine, "the script ends inside the gesture begun here: a gesture end is missing");
        if (fHeld.buttonLine)
            return Fail(fHeld.buttonLine, "the script ends with the button down: an up is missing");
        if (!fHeld.keys.empty()) {
            const auto& [key, line] = *fHeld.keys.begin();
            return Fail(line, "the script ends with " + KeyName(key) + " held down: a keyup is missing");
        }
        return true;
    }

private:
    // A window's number, 1 to kMaxWindows.
    bool ReadWindowNumber(int number, const std::string& verb, const std::vector<std::string>& words, size_t& next,
                          Line& line) {
        // The verb is used for the message alone. The wording "new or" is added for window lines,
        // where the other form exists; a snapshot's window can be given only by number.
        double n = 0;
        if (next >= words.size() || !ReadNumber(words[next], false, n) || n < 1 || n > kMaxWindows)
            return Fail(number, verb + (line.action == Action::kWindow ? " wants new or" : " wants") +
                                    " a window's number, 1 to 1000" +
                                    (next < words.size() ? ", got " + QuoteForMessage(words[next]) : ""));
        line.window = static_cast<int32_t>(n);
        ++next;
        return true;
    }

    bool ReadPoint(int number, const std::string& verb, const std::vector<std::string>& words, size_t& next, Line& line) {
        // The word pasteboard decides three things: fractions are allowed, the larger limit
        // applies, and the point is converted through the layout view when the line plays. Its
        // coordinates are one word, as in "pasteboard 72.5,-36"; a blank after the comma would
        // split them.
        if (next < words.size() && Lower(words[next]) == "pasteboard") {
            line.pasteboard = true;
            ++next;
        }
        if (next >= words.size()) return Fail(number, Lower(verb) + " wants a point: " + kPointForm);
        const std::string& text = words[next++];
        const size_t comma = text.find(',');
        double x = 0, y = 0;
        const bool fraction = line.pasteboard;
        if (comma == std::string::npos || !ReadNumber(std::string_view(text).substr(0, comma), fraction, x) ||
            !ReadNumber(std::string_view(text).substr(comma + 1), fraction, y)) {
            // A second reading with fractions allowed, made just to choose a better message.
            // "10.5,20" is a proper pair in the wrong unit and is told so, while "10;20" is
            // reported as no point at all.
            double ignored = 0;
            const bool fractional = !line.pasteboard && comma != std::string::npos &&
                                    ReadNumber(std::string_view(text).substr(0, comma), true, ignored) &&
                                    ReadNumber(std::string_view(text).substr(comma + 1), true, ignored);
            if (fractional)
                return Fail(number, QuoteForMessage(text) +
                                        ": window pixels are whole numbers (pasteboard X,Y takes fractions)");
            return Fail(number, QuoteForMessage(text) + " is not a point: " + kPointForm);
        }
        const double limit = line.pasteboard ? kMaxPasteboard : kMaxWindowPixels;
        if (std::abs(x) > limit || std::abs(y) > limit)
            return Fail(number, QuoteForMessage(text) + ": the point lies too far out (" +
                                    (line.pasteboard ? "pasteboard coordinates up to 10000000" : "window pixels up to 100000") +
                                    " either way)");
        line.point = ZQPoint{x, y};
        return true;
    }

    bool Check(const Line& line) {
        // Compares the line with what earlier lines hold and then records its effect, so it has to
        // run exactly once per line and in order. Actions under default neither hold nor release
        // anything and are allowed at any time, a move or right-click during a drag among them.
        switch (line.action) {
            case Action::kDown:
                if (fHeld.buttonLine)
                    return Fail(line.number, "down while the button is down since line " +
                                                 std::to_string(fHeld.buttonLine) + ": an up is missing");
                fHeld.buttonLine = line.number;
                break;
            case Action::kUp:
                if (!fHeld.buttonLine) return Fail(line.number, "up while the button is not down: a down is missing");
                fHeld.buttonLine = 0;
                break;
            case Action::kDragOut:
                // Counts as an up: it ends the hold, so a script writes either up or drag-out
                // after a down, not both.
                if (!fHeld.buttonLine)
                    return Fail(line.number, "drag-out while the button is not down: a down is missing");
                fHeld.buttonLine = 0;
                break;
            case Action::kClick:
            case Action::kDoubleClick:
                if (fHeld.buttonLine)
                    return Fail(line.number, WordOf(line.action) + std::string(" while the button is down since line ") +
                                                 std::to_string(fHeld.buttonLine) + ": an up is missing");
                break;
            case Action::kKeyDown:
                // Compared by key number, so "keydown cmd" followed by "keydown ctrl" is a double
                // press and fails.
                if (fHeld.keys.count(line.virtualKey))
                    return Fail(line.number, "keydown " + line.name + " while it is down since line " +
                                                 std::to_string(fHeld.keys[line.virtualKey]));
                fHeld.keys[line.virtualKey] = line.number;
                break;
            case Action::kKeyUp:
                if (!fHeld.keys.count(line.virtualKey))
                    return Fail(line.number, "keyup " + line.name + " while it is not down: a keydown is missing");
                fHeld.keys.erase(line.virtualKey);
                break;
            case Action::kKey:
                // Looks at the line's main key alone. Naming a modifier that is already held, as
                // in "key a shift" after "keydown shift", is allowed, and PressModifiers then
                // sends no second press for it.
                if (fHeld.keys.count(line.virtualKey))
                    return Fail(line.number, "key " + line.name + " while it is down since line " +
                                                 std::to_string(fHeld.keys[line.virtualKey]));
                break;
            case Action::kWindow:
            case Action::kOpen:
            case Action::kClose:
            case Action::kDocument:
                // Another window takes the input from here on: nothing may be
                // held in the one left, but a button held across a window line
                // carries its drag into that window.
                if (fHeld.buttonLine && line.action != Action::kWindow && line.action != Action::kClose)
                    return Fail(line.number, "window while the button is down since line " +
                                                 std::to_string(fHeld.buttonLine) + ": an up is missing");
                if (fHeld.gestureLine)
                    return Fail(line.number, "window inside the gesture begun on line " +
                                                 std::to_string(fHeld.gestureLine) + ": its end is missing");
                if (!fHeld.keys.empty())
                    return Fail(line.number, "window while " + KeyName(fHeld.keys.begin()->first) +
                                                 " is down since line " + std::to_string(fHeld.keys.begin()->second) +
                                                 ": a keyup is missing");
                break;
            case Action::kGesture:
                // Begin needs no gesture running and every other phase needs one. Rotate, magnify,
                // directional and pan leave it running, and just the end clears it.
                if (line.gestureKind == 1) {
                    if (fHeld.gestureLine)
                        return Fail(line.number, "gesture begin while the gesture of line " +
                                                     std::to_string(fHeld.gestureLine) + " runs: its end is missing");
                    fHeld.gestureLine = line.number;
                } else if (!fHeld.gestureLine) {
                    return Fail(line.number, std::string("gesture ") + PhaseWord(line.gestureKind) +
                                                 " outside a gesture: a gesture begin is missing");
                } else if (line.gestureKind == 2) {
                    fHeld.gestureLine = 0;
                }
                break;
            default:
                break;
        }
        return true;
    }

    // The script's name as it appears in messages: the path when the script was read from a file.
    std::string fName;
    // Borrowed from the caller of Parse, and may be null when the reason is not wanted.
    std::string* fError;
    Held fHeld;
};

std::string Number(double value) {
    // Ten significant digits without trailing zeros: 400 prints as "400" and 72.5 as "72.5". A
    // long number is rounded, so 1234567.12345 comes out as 1234567.123.
    char text[64];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

} // namespace

bool Line::IsPointer() const {
    // PlayLine uses this to choose between its two halves, and Describe to decide whether to print
    // a point. An action that gives a point has to be listed here, or PlayLine sends it to the
    // other switch, which has no case for it. A drag-out gives no point and so is not a pointer
    // line.
    switch (action) {
        case Action::kDown:
        case Action::kMove:
        case Action::kUp:
        case Action::kClick:
        case Action::kDoubleClick:
        case Action::kRightClick:
        case Action::kWheel:
        case Action::kGesture: return true;
        default: return false;
    }
}

bool Line::Presses() const {
    // What remains is down, click, double-click and right-click, the lines that push a button and
    // can start a tracker.
    return IsPointer() && action != Action::kMove && action != Action::kUp && action != Action::kWheel &&
           action != Action::kGesture;
}

std::string Line::Describe() const {
    // Rebuilds the line in one normal form from its fields, not from the original text. "CLICK
    // 400,300 cmd" comes out as "click 400,300 command". Modifiers go last and in the fixed order
    // shift, command, option, however they were written.
    std::string text = WordOf(action);
    if (action == Action::kGesture) text += std::string(" ") + PhaseWord(gestureKind);
    if (IsPointer()) {
        text += pasteboard ? " pasteboard " : " ";
        text += Number(point.x) + "," + Number(point.y);
        if (action == Action::kWheel) text += " " + Number(wheel.x) + "," + Number(wheel.y);
        // Kinds 3 to 5 are the phases that carry a value in kPhases, so the two must agree.
        if (action == Action::kGesture && (gestureKind >= 3 && gestureKind <= 5)) text += " " + Number(value);
    } else if (action == Action::kWait) {
        text += " " + std::to_string(waitMs);
    } else if (action == Action::kWindow) {
        text += window > 0 ? " " + std::to_string(window) : name == "open" ? std::string(" open") : std::string(" new");
    } else if (action == Action::kDocument) {
        text += " " + std::to_string(window);
    } else if (action == Action::kAnswer) {
        text += " " + Number(value);
        if (!name.empty()) text += " " + QuoteForMessage(name, 4096);
        if (dontShowAgain) text += std::string(" ") + kDontShowAgainWord;
    } else if (!name.empty()) {
        // A key's name is printed bare since it is one of the known names, while other names come
        // from the script and are quoted so that blanks in them stay visible.
        text += " " + (action == Action::kKey || action == Action::kKeyDown || action == Action::kKeyUp
                           ? name
                           : QuoteForMessage(name, 4096));
    }
    if (action == Action::kSnapshot && window > 0) text += " window " + std::to_string(window);
    if (action == Action::kPages && !words.empty()) text += " select";
    for (const std::string& word : words)
        text += " " + (action == Action::kTool || action == Action::kPages ? word : QuoteForMessage(word, 4096));
    // Scroll 0 is what a select line without the word means, so it is not printed.
    if (action == Action::kPages && !words.empty() && value != 0) text += " scroll " + Number(value);
    if (modifiers.shift) text += " shift";
    if (modifiers.command) text += " command";
    if (modifiers.optionAlt) text += " option";
    return text;
}

std::optional<InputScript> InputScript::Parse(std::string_view text, const std::string& name, std::string* error) {
    Reader reader(name, error);
    InputScript script;
    script.fName = name;
    // A byte-order mark, as some editors write at the start of UTF-8 text,
    // is no part of the first line.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    // Left in place, the mark would become part of the first word, and a valid verb there would
    // not be recognized.
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
    int number = 0;
    size_t start = 0;
    // The <= lets a final newline give one more, empty line, which adds nothing. For "tool Pen"
    // and "click 5,5" joined by a newline the first line is found at 0 with its end at 8, the next
    // starts at 9 and ends at 18, and start becomes 19, past the size of 18. Empty text gives a
    // script without lines.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        ++number;
        if (!reader.ReadLine(number, text.substr(start, end - start), script.fLines)) return std::nullopt;
        start = end + 1;
    }
    if (!reader.Finish()) return std::nullopt;
    return script;
}

std::optional<InputScript> InputScript::Read(const std::string& path, std::string* error) {
    // The path doubles as the script's name, so messages of the parse and of the play start with
    // it. A file that cannot be read has no line to blame, so its message is just the path and the
    // reason.
    std::string text, reason;
    if (!detail::ReadRegularFile(path, kMaxBytes, &text, &reason)) {
        if (error) *error = EscapeForMessage(path, 4096) + ": " + reason;
        return std::nullopt;
    }
    return Parse(text, path, error);
}

// --- playing --------------------------------------------------------------------

namespace {

// Makes the toolbox's tool named `name` (without regard to case) active: a
// tool's own name ("Selection Tool") or its class's ("PointerTool"); false
// and `why` when the toolbox has none of that name.
bool SelectTool(const std::string& name, std::string* why) {
    // Tries every tool class of the toolbox against both names, and the first match decides. If
    // that tool refuses to become active the search stops with an error and does not go on to a
    // later tool of the same name.
    Utils<IToolboxUtils> toolbox;
    if (!toolbox) {
        *why = "no toolbox to choose the tool " + QuoteForMessage(name) + " from";
        return false;
    }
    const std::string wanted = Lower(name);
    // The names there are, for a name that is none of them.
    std::string names;
    for (ClassID toolClass : toolbox->GetToolClasses()) {
        InterfacePtr<ITool> tool(toolbox->QueryTool(toolClass));
        if (!tool) continue;
        const std::string toolName = tool->GetName();
        const std::string className = qvh::BossDefinitions::ClassName(toolClass);
        if (Lower(toolName) == wanted || Lower(className) == wanted) {
            if (toolbox->SetActiveTool(toolClass)) return true;
            *why = "the tool " + QuoteForMessage(toolName) + " cannot be made active";
            return false;
        }
        // Gathers what the final message offers. The class name is added in brackets when there is
        // one and it differs, as in "Selection Tool" (PointerTool), because either can be used in
        // a script.
        names += (names.empty() ? "" : ", ") + QuoteForMessage(toolName) +
                 (className.empty() || className == toolName ? std::string() : " (" + className + ")");
    }
    *why = "no tool named " + QuoteForMessage(name) +
           (names.empty() ? std::string(": the toolbox has no tools") : ": the toolbox has " + names);
    return false;
}

// A menu line: its item performed for the layout view's window (through
// the window's active context), with its values for the item's dialog.
bool PerformMenuLine(const InputScript::Line& line, IControlView* view, std::string& result, std::string* why) {
    Utils<ISelectionUtils> selection;
    IActiveContext* context = view && selection ? selection->MakeViewContextView(view) : nullptr;
    if (!context) {
        *why = "menu " + QuoteForMessage(line.name) + ": the window has no layout view to choose it for";
        return false;
    }
    const std::string item = line.words.empty() ? std::string() : line.words[0];
    // The values are everything after the item. The test for empty words is needed because begin()
    // + 1 would lie outside an empty vector. For a line with item A and words 3 and 10, item is A
    // and values holds 3 and 10.
    const std::vector<std::string> values(line.words.empty() ? line.words.begin() : line.words.begin() + 1,
                                          line.words.end());
    return qvh::EditMenu::PerformMenuItem(context, line.name, item, values, &result, why);
}

// The document window whose toolkit window is `window`, or nil.
IDocumentPresentation* PresentationOf(const qelui::ui::UI_Window* window) {
    // The play holds toolkit windows, and the document side is found again by this search when it
    // is needed. The pointer returned is borrowed, with no reference for the caller to release.
    for (IDocumentPresentation* presentation : qvh::Windows::ZOrder()) {
        InterfacePtr<IWindow> w(presentation, IID_IWINDOW);
        if (w && w->GetUIWindow() == window) return presentation;
    }
    return nullptr;
}

IDocument* DocumentOf(IDocumentPresentation* presentation) {
    // The views interface is released on return, and the document pointer is handed out without a
    // reference. Callers use it at once or store it as a plain pointer.
    InterfacePtr<IPresentationViews> views(presentation, IID_IPRESENTATIONVIEWS);
    return views ? views->GetDocument() : nullptr;
}

// The document's window `number` (from 1, in the order its windows opened),
// borrowed (the document's list keeps it), or nil.
IDocumentPresentation* NthWindow(IDocument* document, int32_t number) {
    InterfacePtr<IDocumentWindowList> windows(document, IID_IDOCUMENTWINDOWLIST);
    // Scripts count windows from 1 and the list from 0, so window 1 is asked for as index 0. A
    // number beyond the list gives nil, which callers turn into an error that names the number.
    if (!windows || number < 1 || number > windows->GetWindowCount()) return nullptr;
    InterfacePtr<IDocumentPresentation> presentation(windows->QueryNthWindow(number - 1), IID_IDOCUMENTPRESENTATION);
    return presentation.get();
}

// Where `presentation` stands among its document's windows, from 1; 0 when
// it is none of them.
int32_t WindowNumber(IDocumentPresentation* presentation) {
    // The reverse of NthWindow. The list is asked again for each index and compared by pointer, so
    // the number reflects the windows open now and can go down when an earlier one closes.
    InterfacePtr<IDocumentWindowList> windows(DocumentOf(presentation), IID_IDOCUMENTWINDOWLIST);
    for (int32_t i = 0; windows && i < windows->GetWindowCount(); ++i) {
        InterfacePtr<IDocumentPresentation> nth(windows->QueryNthWindow(i), IID_IDOCUMENTPRESENTATION);
        if (nth.get() == presentation) return i + 1;
    }
    return 0;
}

qelui::ui::UI_Window* UIWindowOf(IDocumentPresentation* presentation) {
    InterfacePtr<IWindow> window(presentation, IID_IWINDOW);
    return window ? window->GetUIWindow() : nullptr;
}

IControlView* FirstLayoutView(IDocumentPresentation* presentation) {
    InterfacePtr<IPresentationViews> views(presentation, IID_IPRESENTATIONVIEWS);
    // The first view of the list receives pasteboard points and is the subject of the reports. A
    // window without one gives nil, and a pasteboard line then fails in PlayLine.
    std::vector<IControlView*> layoutViews;
    if (views) views->GetLayoutViews(layoutViews);
    return layoutViews.empty() ? nullptr : layoutViews.front();
}

bool IsOpen(const qelui::ui::UI_Window* window) {
    // Compares addresses and never looks into the window. It can therefore be asked about a window
    // that has already been destroyed, which is how Settle uses it after every event.
    const auto all = qelui::ui::UI_Window::AllWindows();
    return std::find(all.begin(), all.end(), window) != all.end();
}

// The paints of every open window so far (a window opened meanwhile
// brings its own, all of them the line's).
int64_t PaintsOfAllWindows() {
    // A window that closes takes its count out of the sum, so a later total can be smaller than an
    // earlier one. Run allows for that when it takes the difference.
    int64_t paints = 0;
    for (const qelui::ui::UI_Window* window : qelui::ui::UI_Window::AllWindows()) paints += window->GetPaintCount();
    return paints;
}

// Plays the lines of one script in order. fWindow, fView and fInput describe the window that gets
// the input and are replaced together when a line moves the play to another one. fButton, fGesture
// and fKeys mirror what the play holds down, so that a stop halfway can release it. Every event is
// followed by Settle, and when that reports the window gone nothing more may be sent through
// fInput.
class Player {
public:
    // The script is kept by reference and has to outlive the player, while the window opener is
    // copied. The event loop may be null here; Run tests it before a line is played, so the
    // methods it calls use it without a test.
    Player(const InputScript& script, qelui::ui::UI_Window& window, IControlView* view,
           const InputScript::WindowOpener& openWindow)
        : fScript(script),
          fWindow(&window),
          fView(view),
          fInput(std::make_unique<WindowInput>(window)),
          fLoop(EventLoop::Current()),
          fOpenWindow(openWindow) {}

    std::optional<InputScript::Failure> Run(const std::function<void(const InputScript::Played&)>& played) {
        if (!fLoop) return Failure(0, "no event loop runs (no host)", false);
        for (const Line& line : fScript.Lines()) {
            InputScript::Played result;
            result.line = &line;
            // Alerts are kept in one growing list, so its length before the line marks where the
            // line's own alerts begin.
            const size_t alertsBefore = AlertScript::Shown().size();
            const auto started = std::chrono::steady_clock::now();
            const int64_t paintsBefore = PaintsOfAllWindows();
            // What the drags the line ends drop is heard of from the
            // drag-and-drop controller.
            SetDropListener([&result](const std::string& report) { result.drops.push_back(report); });
            // The listener holds a reference to result, which lives for one turn of the loop. The
            // destructor takes the listener away on every way out, the early returns among them;
            // otherwise a later drop would write into an object that no longer exists.
            struct StopHearingDrops {
                ~StopHearingDrops() { SetDropListener({}); }
            } stopHearingDrops;
            // What is held has to be released before returning, or the button and keys would stay
            // down in the host after the play. The callback is not called for a line that fails.
            if (auto failure = PlayLine(line, result)) {
                LetGo();
                return failure;
            }
            // A modal dialog the line left open takes the answers the
            // script holds for it, as a person answers it before going on.
            if (Dialogs::AnswerOpenDialogs() > 0 && !Settle()) {
                LetGo();
                return Gone(line);
            }
            // Read after the open dialogs have been answered, so alerts raised by those answers
            // count as this line's. The size is compared first so that the range stays valid if
            // the list has not grown.
            const std::vector<AlertRecord> shown = AlertScript::Shown();
            if (shown.size() > alertsBefore) result.alerts.assign(shown.begin() + alertsBefore, shown.end());
            // Taken after the line has played, so for a line that switches windows the result
            // names the window the play has moved to.
            result.window = fWindow;
            result.view = fView;
            result.windowNumber = WindowNumber(PresentationOf(fWindow));
            result.wallMs =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
            // Closing a window lowers the sum of paints, so the difference may be negative and is
            // then reported as 0. With 40 paints before and 43 after, the line took 3 frames.
            result.frames = static_cast<int32_t>(std::max<int64_t>(0, PaintsOfAllWindows() - paintsBefore));
            // The callback sees the result by reference for the length of the call. Whoever wants
            // to keep it has to copy it.
            if (played) played(result);
        }
        return std::nullopt;
    }

    // The documents the play opened close with it.
    void CloseOpened() {
        // Covers the documents still open at the end; those a close line closed were already taken
        // out of the list. The loop then runs so that the closing can finish, unless there is
        // none, which is also when Run refused to start.
        for (IDocument* document : fOpened) CloseDocument(document);
        fOpened.clear();
        if (fLoop) fLoop->RunUntilIdle();
    }

private:
    // The return type is written InputScript::Failure because inside this class the plain name
    // means this method. True for scriptFault goes with lines that ask for what is not there, such
    // as an unknown tool or window number; false goes with a play that broke down, such as a
    // closed window or a snapshot that could not be written.
    InputScript::Failure Failure(int line, const std::string& reason, bool scriptFault) const {
        InputScript::Failure failure;
        failure.line = line;
        failure.message = EscapeForMessage(fScript.Name(), 4096) + ":" + std::to_string(line) + ": " + reason;
        failure.scriptFault = scriptFault;
        return failure;
    }

    InputModifiers HeldModifiers() const {
        // Built from the keys that keydown lines hold. Modifiers named on the current line are not
        // in fKeys and have to be joined in with Union.
        InputModifiers held;
        held.shift = fKeys.count(kVirtualKeyShift) > 0;
        held.command = fKeys.count(kVirtualKeyControl) > 0;
        held.optionAlt = fKeys.count(kVirtualKeyAlt) > 0;
        return held;
    }

    // Event times come from the loop's clock and not from the system clock that Run uses for
    // wallMs, so events and the loop's timers share one time.
    int64_t Now() const { return fLoop->GetClock().NowMs(); }

    // Runs the loop after an event; false when the window has gone.
    bool Settle() {
        // Lets everything the event set off run before the next event goes out. That may include
        // closing the window, so the result must be looked at before fInput or fView is used
        // again.
        fLoop->RunUntilIdle();
        return IsOpen(fWindow);
    }

    std::optional<InputScript::Failure> PlayLine(const Line& line, InputScript::Played& result) {
        // The modifiers for the line's events: those held by earlier keydown lines together with
        // those the line names itself.
        const InputModifiers modifiers = Union(HeldModifiers(), line.modifiers);
        using Button = WindowInput::Button;
        if (line.IsPointer()) {
            ZQPoint point = line.point;
            // Converted when the line plays and not when it is parsed, because earlier lines may
            // have scrolled or zoomed the view. The transform changes the point in place, and from
            // here on it is in window coordinates.
            if (line.pasteboard) {
                if (!fView) return Failure(line.number, "a pasteboard point, but the window has no layout view", true);
                fView->ContentToWindowTransform(point);
            }
            result.windowPoint = point;
            // The trackers the presses start are heard of from the host's
            // tracking machinery while the line plays.
            SetTrackerStartedListener([&result](const TrackerStarted& started) {
                result.trackers.push_back({started.trackerClass, started.className});
            });
            struct StopListening {
                ~StopListening() { SetTrackerStartedListener({}); }
            } stopListening;
            bool open = PressModifiers(line.modifiers);
            // If pressing a modifier closed the window, kWait is used as an action with no case
            // here, so no event is sent and the line ends in Gone below.
            switch (open ? line.action : Action::kWait) {
                case Action::kDown:
                    fInput->Press(Button::kLeft, point, modifiers, Now());
                    fButton = true;
                    fLast = point;
                    open = Settle();
                    break;
                case Action::kMove:
                    // fButton tells the move whether it is part of a drag. fLast follows it so
                    // that LetGo can release the button where the pointer last was.
                    fInput->Move(point, modifiers, fButton, Now());
                    fLast = point;
                    open = Settle();
                    break;
                case Action::kUp:
                    fInput->Release(Button::kLeft, point, modifiers, Now());
                    fButton = false;
                    open = Settle();
                    break;
                case Action::kClick:
                case Action::kDoubleClick:
                    // A double click is two full presses and releases in a row, each followed by a
                    // run of the loop. If the window closes on the first click, the second is not
                    // sent.
                    for (int i = 0; open && i < (line.action == Action::kClick ? 1 : 2); ++i) {
                        fInput->Press(Button::kLeft, point, modifiers, Now());
                        // The comma expression sends the release only if the window is still open
                        // after the press, and then takes the second Settle as the outcome.
                        // Writing it as separate statements would need a test between them.
                        open = Settle() && (fInput->Release(Button::kLeft, point, modifiers, Now()), Settle());
                    }
                    break;
                case Action::kRightClick:
                    fInput->Press(Button::kRight, point, modifiers, Now());
                    open = Settle() && (fInput->Release(Button::kRight, point, modifiers, Now()), Settle());
                    break;
                case Action::kWheel:
                    fInput->Wheel(point, modifiers, line.wheel, Now());
                    open = Settle();
                    break;
                case Action::kGesture:
                    fInput->Gesture(line.gestureKind, point, line.value, modifiers, Now());
                    // True for begin and the phases in between and false after the end. The point
                    // is kept because LetGo has to give one when it ends a gesture that was cut
                    // short.
                    fGesture = line.gestureKind != 2;
                    fGesturePoint = point;
                    open = Settle();
                    break;
                default:
                    break;
            }
            // The order of the test matters: with the window gone, no release is tried through its
            // input. Releasing a modifier can itself close the window, and that counts as gone
            // too.
            if (!open || !ReleaseModifiers(line.modifiers)) return Gone(line);
            return std::nullopt;
        }
        switch (line.action) {
            case Action::kKey: {
                if (!PressModifiers(line.modifiers)) return Gone(line);
                // What the key did is heard of from the shortcuts while it
                // goes down.
                std::string shortcut;
                Shortcuts::SetListener([&shortcut](const Shortcuts::Outcome& outcome) {
                    shortcut = outcome.name + ": " + outcome.result;
                });
                const bool taken = fInput->Key(true, line.virtualKey, line.character, modifiers, Now());
                // Taken away before Settle, so a shortcut that fires while the loop runs is not
                // put down to this key, and so the listener does not outlive the local string it
                // refers to.
                Shortcuts::SetListener({});
                // A shortcut's outcome comes first, then the fact that the window took the key.
                // "nothing" means that neither happened.
                result.keyResult = !shortcut.empty() ? shortcut : taken ? "taken by the window" : "nothing";
                if (!Settle() || (fInput->Key(false, line.virtualKey, line.character, modifiers, Now()), !Settle()) ||
                    !ReleaseModifiers(line.modifiers))
                    return Gone(line);
                break;
            }
            case Action::kKeyDown:
                // The key is recorded after its event, so "keydown shift" goes out without shift
                // in its modifiers. The character is stored with it because LetGo sends it again
                // on release.
                fInput->Key(true, line.virtualKey, line.character, modifiers, Now());
                fKeys[line.virtualKey] = line.character;
                if (!Settle()) return Gone(line);
                break;
            case Action::kKeyUp:
                // The key is erased after its event, so the release of shift still carries shift.
                // PressModifiers and ReleaseModifiers follow the same rule for the modifiers a
                // line names.
                fInput->Key(false, line.virtualKey, line.character, HeldModifiers(), Now());
                fKeys.erase(line.virtualKey);
                if (!Settle()) return Gone(line);
                break;
            case Action::kTool: {
                std::string why;
                if (!SelectTool(line.name, &why)) return Failure(line.number, why, true);
                if (!line.words.empty()) {
                    // As the button's double click: the active tool shows its options.
                    const size_t before = qvh::Dialogs::Open().size();
                    Utils<IToolboxUtils> toolbox;
                    InterfacePtr<ITool> tool(toolbox ? toolbox->QueryActiveTool(kMainToolType) : nullptr);
                    if (tool) tool->DisplayOptions();
                    // Judged by the number of open dialogs before and after, so options that
                    // appear in some other form are reported as no dialog.
                    result.report = qvh::Dialogs::Open().size() > before ? "its dialog opened" : "no dialog opened";
                }
                if (!Settle()) return Gone(line);
                break;
            }
            case Action::kMenu: {
                std::string why;
                if (!PerformMenuLine(line, fView, result.menuResult, &why)) return Failure(line.number, why, true);
                if (!Settle()) return Gone(line);
                break;
            }
            case Action::kWait:
                // The loop runs for the given time instead of until it is idle, so the window is
                // tested directly and Settle is not called.
                fLoop->RunFor(line.waitMs);
                if (!IsOpen(fWindow)) return Gone(line);
                break;
            case Action::kSnapshot: {
                // Pending work, painting included, is done before the picture is taken, so the
                // file shows the result of the lines before it.
                if (!Settle()) return Gone(line);
                qelui::ui::UI_Window* shown = fWindow;
                // The number is looked up among the windows of the document the play is in. Just
                // the picture comes from that window; input goes on in fWindow.
                if (line.window > 0) {
                    IDocumentPresentation* other = NthWindow(DocumentOf(PresentationOf(fWindow)), line.window);
                    shown = UIWindowOf(other);
                    if (!shown)
                        return Failure(line.number, "snapshot: the document has no window " +
                                                        std::to_string(line.window), true);
                }
                std::string error;
                if (!qelui::ui::Screenshot(*shown, line.name, &error))
                    return Failure(line.number, "snapshot " + EscapeForMessage(line.name, 4096) + ": " + error, false);
                result.width = shown->GetPixelWidth();
                result.height = shown->GetPixelHeight();
                break;
            }
            case Action::kWindow:
                if (auto failure = SwitchWindow(line)) return failure;
                break;
            case Action::kDragOut:
                // The button goes up outside every window.
                fInput->Release(WindowInput::Button::kLeft, kOutsideEveryWindow, modifiers, Now());
                fButton = false;
                if (!Settle()) return Gone(line);
                break;
            case Action::kSelection:
                if (!Settle()) return Gone(line);
                result.report = DescribeSelection(fView);
                break;
            case Action::kHistory:
                if (!Settle()) return Gone(line);
                result.report = DescribeHistory(fView);
                break;
            case Action::kReferencePoint:
                if (!Settle()) return Gone(line);
                result.report = DescribeReferencePoint(fView);
                break;
            case Action::kPages:
                if (!Settle()) return Gone(line);
                if (!line.words.empty()) {
                    // The loop has run before the selection, so earlier changes are done with, and
                    // runs again after it, so the report below describes the settled state.
                    SelectPagesOfLine(fView, line);
                    if (!Settle()) return Gone(line);
                }
                result.report = DescribePages(fView);
                break;
            case Action::kReadout:
                if (!Settle()) return Gone(line);
                result.report = qvh::DescribeReadout();
                break;
            case Action::kCursor:
                if (!Settle()) return Gone(line);
                result.report = fView ? std::to_string(qvh::GetViewCursor(fView)) : "no layout view";
                break;
            case Action::kType: {
                if (!Settle()) return Gone(line);
                for (char c : line.name) {
                    const auto key = KeyOfCharacter(c);
                    InputModifiers typing = modifiers;
                    // Shift is set in the event's modifiers, but no Shift key event is sent.
                    // Typing "a!" sends the A key with 'a', then the 1 key with Shift and '!'. The
                    // optional is used without a test because ReadLine refused text that no key
                    // types.
                    typing.shift = typing.shift || key->second;
                    fInput->Key(true, key->first, static_cast<char16_t>(c), typing, Now());
                    if (!Settle()) return Gone(line);
                    fInput->Key(false, key->first, static_cast<char16_t>(c), typing, Now());
                    if (!Settle()) return Gone(line);
                }
                result.report = qvh::DescribeKeyFocusText();
                break;
            }
            case Action::kStatus:
                if (!Settle()) return Gone(line);
                result.report = qvh::DescribeStatusArea(fView);
                break;
            case Action::kDropdown:
                if (!Settle()) return Gone(line);
                result.report = qvh::OpenPageBoxList(fView);
                if (!Settle()) return Gone(line);
                break;
            case Action::kView:
                // Nothing needs doing beyond running the loop, as Run puts the view into every
                // result and the caller reads it from there.
                if (!Settle()) return Gone(line);
                break;
            case Action::kDialog: {
                if (!Settle()) return Gone(line);
                const std::vector<IDialog*> open = qvh::Dialogs::Open();
                IDialog* dialog = open.empty() ? nullptr : open.back();
                if (!dialog) return Failure(line.number, "dialog: no dialog is open", true);
                // Clicking may close the dialog. This reference keeps the object alive until the
                // report below has asked whether it is open and read its message.
                InterfacePtr<IDialog> keep(dialog, IID_IDIALOG);
                std::string why;
                // With neither type nor click the line changes nothing and counts as done, so it
                // just reports the fields. The words can be indexed directly because ReadLine took
                // exactly two for type and one for click.
                const bool done = line.name == "type"  ? qvh::Dialogs::TypeIntoField(dialog, line.words[0], line.words[1], &why)
                                  : line.name == "click" ? qvh::Dialogs::ClickWidget(dialog, line.words[0], &why)
                                                         : true;
                if (!done) return Failure(line.number, "dialog: " + why, true);
                if (!Settle()) return Gone(line);
                result.report = dialog->IsOpen() ? "\"" + qvh::Dialogs::Message(dialog) + "\": " +
                                                       qvh::Dialogs::DescribeFields(dialog)
                                                 : "\"" + qvh::Dialogs::Message(dialog) + "\" closed";
                break;
            }
            case Action::kPlace:
                if (!Settle()) return Gone(line);
                result.report = LoadForPlacing(fView, line.words);
                if (!Settle()) return Gone(line);
                break;
            case Action::kEyeDropper:
                if (!Settle()) return Gone(line);
                result.report = detail::PlayEyeDropperWords(line.words);
                break;
            case Action::kOpen:
            case Action::kSave:
            case Action::kClose:
            case Action::kDocument:
                if (auto failure = PlayDocumentLine(line, result)) return failure;
                break;
            case Action::kAnswer:
                // Nothing is sent to the window. The answer is stored with its line number for
                // whatever asks next. A modal dialog that is already open can take it at the end
                // of this same line, when Run calls AnswerOpenDialogs.
                AlertScript::Add(AlertAnswer{line.name, static_cast<int16>(line.value), line.dontShowAgain, line.number});
                break;
            default:
                break;
        }
        return std::nullopt;
    }

    // A window line: the window the lines play into from here on, opened
    // or brought to the front first.
    std::optional<InputScript::Failure> SwitchWindow(const Line& line) {
        // Work left from the line before may open or close windows, so it is finished before the
        // current window's document is looked up.
        if (!Settle()) return Gone(line);
        IDocumentPresentation* from = PresentationOf(fWindow);
        IDocument* document = DocumentOf(from);
        if (!document) return Failure(line.number, "window: the window shows no document", true);
        IDocumentPresentation* to = nullptr;
        // Window 0 stands for "new" and "open", since a number from the script is at least 1.
        // These forms open a window on the current document, unless open names another one.
        if (line.window == 0) {
            const std::string verb = line.name == "open" ? "window open" : "window new";
            if (!fOpenWindow) return Failure(line.number, verb + ": no layout window can be opened here", true);
            if (line.name == "open" && !line.words.empty()) {
                // Another document, in a window of its own (closed when the
                // play ends, as those of open lines).
                if (!fFirstDocument) fFirstDocument = document;
                std::string error;
                IDocument* other = OpenDocument(line.words.front(), &error);
                if (!other) return Failure(line.number, verb + ": " + error, true);
                // Recorded before its window is opened, so that CloseOpened closes the document
                // even when opening the window fails.
                fOpened.push_back(other);
                document = other;
            }
            to = fOpenWindow(document);
            if (!to) return Failure(line.number, verb + ": no layout window could be opened", false);
        } else {
            to = NthWindow(document, line.window);
            if (!to) {
                // Counted again just for the message, for example "window 3: the document has 1
                // window".
                InterfacePtr<IDocumentWindowList> windows(document, IID_IDOCUMENTWINDOWLIST);
                const int32_t count = windows ? windows->GetWindowCount() : 0;
                return Failure(line.number, "window " + std::to_string(line.window) + ": the document has " +
                                                std::to_string(count) + (count == 1 ? " window" : " windows"),
                               true);
            }
        }
        to->MakeActive();
        // Tested before any member changes, so a failure here leaves the play in the old window
        // and LetGo can still release there what is held.
        qelui::ui::UI_Window* ui = UIWindowOf(to);
        if (!ui) return Failure(line.number, "window: the window has no toolkit window to play into", false);
        fWindow = ui;
        fView = FirstLayoutView(to);
        // Input is tied to one window, so a new object is made for the new one. It knows nothing
        // of a button pressed in the old window, so the hold is passed on below; without it the
        // next moves would not continue the drag.
        fInput = std::make_unique<WindowInput>(*ui);
        // A button held carries its drag into the window.
        if (fButton) fInput->HoldButtons(IEvent::kLeftButton);
        if (!Settle()) return Gone(line);
        return std::nullopt;
    }

    // The documents of the play: the first one's window, and those that open
    // lines opened (closed again when the play ends).
    std::optional<InputScript::Failure> PlayDocumentLine(const Line& line, InputScript::Played& result) {
        if (!Settle()) return Gone(line);
        // Fixed the first time a line needs it and never changed after that. It is document 1 for
        // the document lines and the place the play returns to after a close.
        if (!fFirstDocument) fFirstDocument = DocumentOf(PresentationOf(fWindow));
        IDocument* front = DocumentOf(PresentationOf(fWindow));
        IDocumentPresentation* to = nullptr;
        // Saving handles the document of the current window and returns at once, as it moves the
        // play to no other window.
        if (line.action == Action::kSave) {
            std::string error;
            if (!front || !SaveDocument(front, line.name, &error))
                return Failure(line.number, "save: " + (front ? error : std::string("the window shows no document")), false);
            result.report = "saved " + EscapeForMessage(line.name, 4096);
            return std::nullopt;
        }
        if (line.action == Action::kOpen) {
            if (!fOpenWindow) return Failure(line.number, "open: no layout window can be opened here", true);
            std::string error;
            IDocument* opened = OpenDocument(line.name, &error);
            if (!opened) return Failure(line.number, "open: " + error, true);
            // Comes before the window is opened for the same reason as in SwitchWindow: a document
            // without a window still has to be closed at the end.
            fOpened.push_back(opened);
            to = fOpenWindow(opened);
            if (!to) return Failure(line.number, "open: no layout window could be opened", false);
            result.report = "opened \"" + EscapeForMessage(opened->GetName(), 4096) + "\"";
        } else if (line.action == Action::kClose) {
            // Only a document from fOpened may be closed. The first one belongs to the caller of
            // the play, and closing it would also leave no window to go back to.
            const auto it = std::find(fOpened.begin(), fOpened.end(), front);
            if (it == fOpened.end()) return Failure(line.number, "close: only a document an open line opened closes", true);
            // Removed from the list before it is closed, or CloseOpened would close it a second
            // time through a dead pointer. The name for the report is likewise read while the
            // document still exists.
            fOpened.erase(it);
            result.report = "closed \"" + EscapeForMessage(front->GetName(), 4096) + "\"";
            // The input of the window that goes goes with it.
            fInput.reset();
            // Cleared because the window goes with its document. If anything below fails, LetGo
            // then sees that there is no window and releases what is held through the host's
            // state.
            fWindow = nullptr;
            CloseDocument(front);
            // Lets the closing run to its end before the first document's window is looked up.
            fLoop->RunUntilIdle();
            to = NthWindow(fFirstDocument, 1);
        } else {
            // Number 1 is the first document and the opened ones follow in the order they were
            // opened. With A and B opened they are 2 and 3; once A is closed, B becomes 2.
            std::vector<IDocument*> documents{fFirstDocument};
            documents.insert(documents.end(), fOpened.begin(), fOpened.end());
            if (line.window > static_cast<int32_t>(documents.size()))
                return Failure(line.number, "document " + std::to_string(line.window) + ": the play knows " +
                                                std::to_string(documents.size()) + " documents", true);
            // The index cannot go below 0, because ReadLine takes a document number from 1 up.
            to = NthWindow(documents[static_cast<size_t>(line.window - 1)], 1);
        }
        if (!to) return Failure(line.number, WordOf(line.action) + std::string(": the document has no window"), false);
        // From here open, close and document go the same way: the window is made active, then
        // fWindow, fView and fInput are replaced together, as in SwitchWindow.
        to->MakeActive();
        qelui::ui::UI_Window* ui = UIWindowOf(to);
        if (!ui) return Failure(line.number, "the window has no toolkit window to play into", false);
        fWindow = ui;
        fView = FirstLayoutView(to);
        fInput = std::make_unique<WindowInput>(*ui);
        // A button held while its window closed stays held in the first
        // document's window (a drag and drop goes on there).
        if (fButton && line.action == Action::kClose) fInput->HoldButtons(IEvent::kLeftButton);
        if (!Settle()) return Gone(line);
        return std::nullopt;
    }

    InputScript::Failure Gone(const Line& line) {
        // Clearing the window makes the LetGo call that follows in Run take its branch without
        // events, since input can no longer be delivered.
        fWindow = nullptr;
        return Failure(line.number, WordOf(line.action) + std::string(": the window has closed"), false);
    }

    // The modifier keys a line names that are not held already go down
    // before its events and up after them, as a person presses them: each
    // key's event carries the modifiers held before it goes down, and with
    // it until it is up (as an X server tells them). False when the window
    // has closed.
    struct ModifierKey {
        // The key number the window sees, paired with the flag it stands for, so one loop can
        // serve all three modifiers.
        int32_t virtualKey;
        // A pointer to a member of InputModifiers, applied as modifiers.*held, which lets the
        // loops read and set the right flag without a switch.
        bool InputModifiers::*held;
    };
    // The order is the order of pressing. ReleaseModifiers walks it backwards, so the key pressed
    // last comes up first.
    static constexpr ModifierKey kModifierKeys[] = {{kVirtualKeyShift, &InputModifiers::shift},
                                                    {kVirtualKeyControl, &InputModifiers::command},
                                                    {kVirtualKeyAlt, &InputModifiers::optionAlt}};

    bool PressModifiers(const InputModifiers& wanted) {
        // For "click 10,10 shift command" the shift key goes down with no modifiers set, then
        // command goes down with shift set. With shift already held by a keydown line just command
        // is sent, also with shift set.
        InputModifiers now = HeldModifiers();
        for (const ModifierKey& key : kModifierKeys) {
            if (!(wanted.*key.held) || now.*key.held) continue;
            fInput->Key(true, key.virtualKey, 0, now, Now());
            now.*key.held = true;
            if (!Settle()) return false;
        }
        return true;
    }
    bool ReleaseModifiers(const InputModifiers& wanted) {
        // Keys held by keydown lines are in kept and stay down; they are let go by their own
        // keyup. In the example of shift and command, command comes up carrying both flags, then
        // shift comes up carrying shift alone.
        const InputModifiers kept = HeldModifiers();
        InputModifiers now = Union(kept, wanted);
        for (auto it = std::rbegin(kModifierKeys); it != std::rend(kModifierKeys); ++it) {
            if (!(wanted.*it->held) || kept.*it->held) continue;
            fInput->Key(false, it->virtualKey, 0, now, Now());
            now.*it->held = false;
            if (!Settle()) return false;
        }
        return true;
    }

    // A play that stops lets go of what it holds, as a person would; when
    // the window has gone, the host's state lets go without events.
    void LetGo() {
        // IsOpen is asked as well as the pointer, since a line may fail for another reason after
        // its window has closed.
        if (!fWindow || !IsOpen(fWindow)) {
            if (fGesture) qelui::ui::UI_NodeManager::Get(false)->EndGestureCapture(false);
            if (fButton) ReleaseAllButtons();
            if (!fKeys.empty()) ReleaseAllKeys();
            return;
        }
        // The gesture ends first, then the button comes up, then the keys, so the release events
        // still carry the modifiers that were held. Each mark is cleared before the loop runs, and
        // if the window closes on the way the method stops there.
        if (fGesture) {
            fInput->Gesture(2, fGesturePoint, 0, HeldModifiers(), Now());
            fGesture = false;
            if (!Settle()) return;
        }
        if (fButton) {
            fInput->Release(WindowInput::Button::kLeft, fLast, HeldModifiers(), Now());
            fButton = false;
            if (!Settle()) return;
        }
        while (!fKeys.empty()) {
            // The pair is copied, and the event goes out before the key is erased, so the release
            // of a modifier still carries its own flag, as on a keyup line. Taking the first entry
            // each time until the map is empty avoids an iterator that the erase would end.
            const auto [key, character] = *fKeys.begin();
            fInput->Key(false, key, character, HeldModifiers(), Now());
            fKeys.erase(fKeys.begin());
            if (!Settle()) return;
        }
    }

    const InputScript& fScript;
    // Not owned. Null once the window is known to have closed, so it is tested before use when a
    // play stops.
    qelui::ui::UI_Window* fWindow;
    // The first layout view of fWindow, or nil if it has none. It changes together with the
    // window.
    IControlView* fView;
    std::unique_ptr<WindowInput> fInput;
    EventLoop* fLoop;
    // May be empty, and then the lines that need a new window fail with a message.
    InputScript::WindowOpener fOpenWindow;
    // Borrowed, and set by the first line that opens or names a document. Until then it is nil,
    // and no document from a script line is open.
    IDocument* fFirstDocument = nullptr;
    std::vector<IDocument*> fOpened;  // by open lines, still open
    bool fButton = false;
    // Where the held button was last seen, kept up by down and move.
    ZQPoint fLast{0, 0};
    bool fGesture = false;  // a gesture runs
    ZQPoint fGesturePoint{0, 0};
    // Key number and the character it went down with. HeldModifiers derives the modifier flags
    // from it, so the map and the events sent have to stay in step.
    std::map<int32_t, char16_t> fKeys;  // held by keydown
};

} // namespace

std::optional<InputScript::Failure> InputScript::Play(qelui::ui::UI_Window& window, IControlView* layoutView,
                                                      const std::function<void(const Played&)>& played,
                                                      const WindowOpener& openWindow) const {
    // The script itself is not changed: the state of a play lives in this Player, so the same
    // script can be played again.
    Player player(*this, window, layoutView, openWindow);
    auto failure = player.Run(played);
    // Runs whether or not the play failed, so opened documents do not outlive it. It comes after
    // Run has let go of the button and keys, and the failure holds its own text, so closing
    // documents does not affect it.
    player.CloseOpened();
    return failure;
}

} // namespace qvh
