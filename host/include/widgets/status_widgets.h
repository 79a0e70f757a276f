#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The widgets of a document window's status area: small push buttons that
// draw an arrow, and editable combo boxes (a page box that names the
// document's pages and master spreads, a zoom box that shows percentages).
//
// Push button: drawn as a flat square with its arrow (the view's resource ID
// picks it: kStatusButtonFirst ... kStatusButtonLast), grey while disabled.
// A press of an enabled button is told on its subject with
// kButtonPressedMessage on IID_ITRISTATECONTROLDATA.
//
// Combo box: an edit text (ITextControlData), the strings of its drop-down
// list (IStringListData), the selected entry (IListSelectionData) and the
// number its text stands for (ITextValueData). A click gives it the key
// focus; typed characters edit the text, Backspace removes the last one,
// Escape restores the text it had, Return commits: the text is read into the
// value and the commit is told on the subject with kTextChangedMessage on
// IID_ITEXTCONTROLDATA, during which IEditCommitState answers true. Its
// control view attaches the observer of its boss (IID_IOBSERVER) when the
// window attaches its widgets and detaches it when they go.
//
// - Page box: the value is an index into the document's page list while the
//   box's bool data (IID_IBOOLDATA) is true, into its master spread list
//   while it is false. Setting a value shows the page's number (its place in
//   the document, counted from 1) or the master spread's name. A committed
//   text naming a master spread (its name, any case) sets bool data false
//   and the master's index; a whole number from 1 to the page count sets
//   the page's index; anything else leaves the value -1 and not valid.
// - Zoom box: the value is a percentage, shown as "122%" (at most two
//   decimals); a committed text is a number with an optional "%". Text that
//   is no finite number is not valid and leaves the value as it was. The
//   box keeps values within its limits: kZoomBoxMinimum to kZoomBoxMaximum.
//
// Main thread only.
#include <string>

#include "ids/id_type.h"
#include "om/unknown.h"
#include "runtime/geometry.h"

// Edit state of a combo box: whether the text change being told is a commit.
constexpr ZQIID IID_IEDITCOMMITSTATE{1592};

class IEditCommitState : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IEDITCOMMITSTATE;
    // True while a commit (Return, or an entry picked from the list) is told.
    virtual bool16 IsCommitting() const = 0;
};

// The arrows a status button draws, by its view's resource ID.
constexpr RsrcID kStatusButtonFirst{1};
constexpr RsrcID kStatusButtonPrevious{2};
constexpr RsrcID kStatusButtonNext{3};
constexpr RsrcID kStatusButtonLast{4};

constexpr ZQReal kZoomBoxMinimum = 5;
constexpr ZQReal kZoomBoxMaximum = 4000;

// Implementations a status-area widget's boss is made of (host-chosen numbers
// of the status widgets, 0xF1D000-0xF1D0FF).
constexpr ImplementationID kHostStatusButtonViewImpl{0xF1D001};
constexpr ImplementationID kHostStatusButtonEHImpl{0xF1D002};
constexpr ImplementationID kHostComboBoxViewImpl{0xF1D003};
constexpr ImplementationID kHostComboBoxEHImpl{0xF1D004};
constexpr ImplementationID kHostComboBoxTextImpl{0xF1D005};
constexpr ImplementationID kHostStringListImpl{0xF1D006};
constexpr ImplementationID kHostListSelectionImpl{0xF1D007};
constexpr ImplementationID kHostPageBoxValueImpl{0xF1D008};
constexpr ImplementationID kHostZoomBoxValueImpl{0xF1D009};
constexpr ImplementationID kHostEditCommitStateImpl{0xF1D00A};

// The bosses the host makes of them: a button, and a plain page box and zoom
// box (the window's own widgets add their observers in their own bosses).
constexpr ClassID kHostStatusButtonBoss{0xF1D001};
constexpr ClassID kHostPageBoxBoss{0xF1D002};
constexpr ClassID kHostZoomBoxBoss{0xF1D003};

// The handler a combo box's drop-down list asks as it opens and after it
// closes (on the combo box's boss): it fills the list afresh at each opening.
constexpr ZQIID IID_IDROPDOWNLISTOPENCLOSEHANDLER{0xF1D002};

class IDropDownListOpenCloseHandler : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IDROPDOWNLISTOPENCLOSEHANDLER;
    virtual void HandlePreOpenDropDown() = 0;
    virtual void HandlePostCloseDropDown() = 0;
};

class IControlView;

namespace qvh {
// What the status area of the window that shows `view` shows, for a played
// script's status line: `page "3", first on, previous on, next off, last
// off; zoom "122%"` ("no status area" when the window has none).
std::string DescribeStatusArea(IControlView* view);
// What the widget holding the key focus shows: `text "12"` (or that no
// widget holds it).
std::string DescribeKeyFocusText();
// Opens the page box's list in the window that shows `view` (its handler
// fills it), reports its entries (`2000 entries: "1", "2", ...; selected
// 998`) and closes it again.
std::string OpenPageBoxList(IControlView* view);
// The text a combo box shows (its edit text), "" for a widget that is none.
std::string ComboBoxText(IControlView* box);
// Commits `text` into the combo box as typing it and pressing Return does.
void CommitComboBoxText(IControlView* box, const std::string& text);
// Picks entry `index` of the box's list as a person does in its drop-down:
// the entry is selected, its string becomes the text, and the commit is told.
void PickComboBoxEntry(IControlView* box, int32 index);
} // namespace qvh
QVHOST_PUBLIC_END
