#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The application's Edit menu ("Main:&Edit") and the Select items of its
// Object menu ("Main:&Object"): what a user does to a layout window's
// selection. Each item acts on the selection of the context's front view,
// through its suites (the scrap suite, the layout selection suite, the
// stacking-order and step-and-repeat suites), and is enabled when the suite
// says it can act.
//
//   Edit: Undo, Redo, Cut, Copy, Paste, Clear, Duplicate, "Step and
//         Repeat...", "Select All", "Deselect All"
//   Object: "Select First Object Above", "Select Next Object Above",
//         "Select Next Object Below", "Select Last Object Below" (the
//         stacking order of the items of the view's spread), Lock and Hide
//         (the selected page items, one undoable step each)
//
// "Step and Repeat..." opens the step-and-repeat dialog, whose values a
// played script gives: the count, the horizontal and vertical offsets (a row
// of copies), or rows, columns, horizontal and vertical offsets (a grid).
// Headless, a dialog without values is cancelled.
#include <string>
#include <vector>

#include "ids/id_type.h"

class IActiveContext;

namespace qvh::EditMenu {

constexpr ClassID kEditActionComponentBoss{210539};
constexpr ActionID kUndoAction{210540};
constexpr ActionID kRedoAction{210541};
constexpr ActionID kCutAction{210542};
constexpr ActionID kCopyAction{210543};
constexpr ActionID kPasteAction{210544};
constexpr ActionID kClearAction{210545};
constexpr ActionID kDuplicateAction{210546};
constexpr ActionID kStepAndRepeatAction{210547};
constexpr ActionID kSelectAllAction{210548};
constexpr ActionID kDeselectAllAction{210549};
constexpr ActionID kSelectTopAction{210550};
constexpr ActionID kSelectAboveAction{210551};
constexpr ActionID kSelectBelowAction{210552};
constexpr ActionID kSelectBottomAction{210553};
// Paste in Place: the copies where their originals lay.
constexpr ActionID kPasteInPlaceAction{210554};
constexpr ActionID kLockAction{210683};
constexpr ActionID kHideAction{210684};
// The Layout menu's page items: all pages of the document become the page
// selection; the spreads of the selected pages (the current spread when
// none is selected) are deleted (cmd/spread_commands.h).
// Host-chosen.
constexpr ActionID kSelectAllPagesAction{0xF1400B};
constexpr ActionID kDeleteSpreadAction{0xF1400A};
// The Object menu's Text Frame Options: the options of the selected text
// frames (doc/text_frame_options.h), shown with mixed values as "mixed";
// its values ("columns 4", "gutter 12") change them as one step.
// Host-chosen.
constexpr ActionID kTextFrameOptionsAction{0xF1C050};

// Chooses the item `item` (compared without regard to case, "..." and "&")
// of the menu `menu` ("Edit", "Object", "File") for `context`, with `values`
// for its dialog. An item of a submenu is named after the submenu ("Object"
// "Transform" "Move...") or found in it by its own name ("Object"
// "Move..."). False (and why) when the menu or item does not exist or the values
// do not fit its dialog; otherwise `result` says what happened: "done",
// "not enabled" (nothing was done, as a greyed item does nothing) or
// "failed" (the suite reported an error). Items that others added to these
// menus (a plug-in's Object > Group) are chosen by their registered names.
bool PerformMenuItem(IActiveContext* context, const std::string& menu, const std::string& item,
                     const std::vector<std::string>& values, std::string* result, std::string* why);

// An item of another component whose dialog takes the values of a played
// line (File > Place...: the files to place). While it acts, DialogValues
// holds them, and what it reports (ReportResult) becomes the line's result.
void TakeDialogValues(ActionID action);
const std::vector<std::string>& DialogValues();
void ReportResult(const std::string& result);

} // namespace qvh::EditMenu
QVHOST_PUBLIC_END
