// The status area's push buttons and combo boxes (widgets/status_widgets.h).
#include "widgets/status_widgets.h"

#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "../gfx/draw_manager_painter.h"
#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "../om/value_data.h"
#include "cmd/command_data.h"
#include "doc/document.h"
#include "doc/spread.h"
#include "ids/host_iids.h"
#include "ids/host_impl_ids.h"
#include "runtime/alloc.h"
#include "subj/subject.h"
#include "toolkit/inkloom.h"
#include "toolkit/ql_utils.h"
#include "widgets/dialog_controller.h"
#include "widgets/event_handler.h"
#include "widgets/hosted_widget.h"
#include "widgets/panel_control_data.h"
#include "widgets/input_state.h"
#include "widgets/widget_data.h"
#include "widgets/widget_parent.h"
#include "win/document_window.h"
#include "win/presentation.h"

namespace {

// Draws and runs a status area's arrow buttons and its page and zoom boxes. A box edits its text
// directly; on commit the text is stored, read into a number by the box's ComboValue, and
// announced through the boss's subject, in that order, so an observer finds text and value already
// in step. A pick from the list takes the same path, with the selection set first. The functions
// at the end find these widgets by walking the widget tree and describe their state as text.
constexpr uint32_t kFaceColor = 0xE4E4E4;
constexpr uint32_t kEdgeColor = 0x9A9A9A;
constexpr uint32_t kArrowColor = 0x303030;
constexpr uint32_t kDisabledArrowColor = 0xB0B0B0;
constexpr uint32_t kBoxColor = 0xFFFFFF;
constexpr uint32_t kFocusEdgeColor = 0x3A72D8;
constexpr ZQReal kTextSize = 10;

// Splits 0xRRGGBB into cairo's range of 0 to 1: 0x3A72D8 gives 58/255, 114/255 and 216/255.
void SetSource(cairo_t* cr, uint32_t rgb) {
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

// ---------------------------------------------------------------------------
// Push button

class StatusButtonView final : public QLControlView {
public:
    using QLControlView::QLControlView;

    // A button explains itself: its tip shows while the pointer rests on it.
    void DoPostCreate() override {
        QLControlView::DoPostCreate();
        ql_utils::UpdateToolTipOnMouseMoveUtility(this);
    }

    void Enable(bool16 enable, bool16 invalidate) override {
        // The state is read before and after the base call, so enabling a button that is already
        // enabled causes no redraw.
        const bool16 was = IsEnabled();
        QLControlView::Enable(enable, invalidate);
        if (was != IsEnabled() && invalidate) ForceRedraw(nullptr, 0);
    }

    // Only the frame's size is used: drawing starts at 0, 0, the view's own corner.
    void QL_Draw(inkloom::Inkloom* drawer) const override {
        if (!drawer) return;
        const ZQRect frame = GetFrame();
        const float w = static_cast<float>(frame.Width()), h = static_cast<float>(frame.Height());
        drawer->FillRect(0, 0, w, h, kFaceColor);
        drawer->FrameRect(0, 0, w, h, kEdgeColor);
        cairo_t* cr = drawer->GetCairo();
        if (!cr) return;
        // An arrow pointing left or right, with a bar at the far end for
        // first and last.
        const uint32_t id = GetRsrcID().Get();
        const bool left = id == kStatusButtonFirst.Get() || id == kStatusButtonPrevious.Get();
        const bool bar = id == kStatusButtonFirst.Get() || id == kStatusButtonLast.Get();
        // The arrow is sized by the shorter side, so it fits a narrow button too. On a 20 by 16
        // button half is 4.48, and an arrow to the right has its tip at 14.48 and its base at
        // about 7.31.
        const double cx = w / 2.0, cy = h / 2.0, half = std::min(w, h) * 0.28;
        cairo_save(cr);
        SetSource(cr, IsEnabled() ? kArrowColor : kDisabledArrowColor);
        const double tip = left ? cx - half : cx + half, base = left ? cx + half * 0.6 : cx - half * 0.6;
        cairo_move_to(cr, tip, cy);
        cairo_line_to(cr, base, cy - half);
        cairo_line_to(cr, base, cy + half);
        cairo_close_path(cr);
        cairo_fill(cr);
        if (bar) {
            // The bar is 1.5 wide and lies inside the arrow's reach on the left but starts at the
            // tip on the right.
            const double x = left ? tip - 1.5 : tip;
            cairo_rectangle(cr, x, cy - half, 1.5, 2 * half);
            cairo_fill(cr);
        }
        cairo_restore(cr);
    }
};

// A button acts on the press, not on the release. It changes nothing itself: it sends
// kButtonPressedMessage through its subject and leaves the effect to the observers.
class StatusButtonEH final : public QLControlEventHandler {
public:
    using QLControlEventHandler::QLControlEventHandler;
    bool16 LButtonDn(IEvent*) override {
        InterfacePtr<IControlView> view(fBoss, IID_ICONTROLVIEW);
        if (!view || !view->IsEnabled()) return 1;  // a disabled button takes the press and does nothing
        if (InterfacePtr<ISubject> subject{fBoss, IID_ISUBJECT})
            subject->Change(kButtonPressedMessage, IID_ITRISTATECONTROLDATA, nullptr);
        return 1;
    }
    bool16 LButtonUp(IEvent*) override { return 1; }
    // The second press of a quick pair arrives as a double click; counted as a press, it makes two
    // fast clicks act twice.
    bool16 ButtonDblClk(IEvent* e) override { return LButtonDn(e); }
};

// ---------------------------------------------------------------------------
// Combo box data

class ComboBoxText final : public qvh::detail::ValueData<ITextControlData, std::string> {
public:
    using ValueData::ValueData;
    std::string GetString() const override { return Value(); }
    void SetString(const std::string& text) override {
        // An unchanged text ends here, without storing or redrawing.
        if (text == Value()) return;
        SetValue(text);
        if (InterfacePtr<IControlView> view{fBoss, IID_ICONTROLVIEW}) view->ForceRedraw(nullptr, 0);
    }
};

// The entries of a box's list, in display order. Duplicates are allowed, and FindString reports
// the first of them.
class StringList final : public CZQUnknown<IStringListData>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    int32 Length() const override { return static_cast<int32>(fStrings.size()); }
    std::string GetString(int32 index) const override {
        // An index outside the list gives an empty string, so an empty result does not prove that
        // the entry exists.
        return index >= 0 && index < Length() ? fStrings[static_cast<size_t>(index)] : std::string();
    }
    int32 FindString(const std::string& text) const override {
        const auto it = std::find(fStrings.begin(), fStrings.end(), text);
        return it == fStrings.end() ? kNotFound : static_cast<int32>(it - fStrings.begin());
    }
    void AddString(const std::string& text, int32 position, int32, bool16) override {
        // A negative position, or one at or past the end, appends. With three entries, position 1
        // inserts before the second and position 3 appends.
        if (position < 0 || position >= Length()) fStrings.push_back(text);
        else fStrings.insert(fStrings.begin() + position, text);
    }
    void Clear(bool16) override { fStrings.clear(); }

private:
    std::vector<std::string> fStrings;
};

// Holds the index only and knows nothing of the list, so an index past the end is not caught here;
// PickComboBoxEntry checks it before selecting.
class ListSelection final : public qvh::detail::ValueData<IListSelectionData, int32> {
public:
    explicit ListSelection(IZQUnknown* boss) : ValueData(boss, kNoSelection) {}
    int32 GetSelected() const override { return Value(); }
    // Negative indexes all become kNoSelection, so callers can compare with that one value.
    void Select(int32 index) override { SetValue(index < 0 ? kNoSelection : index); }
};

// Tells observers whether a text change comes from a commit. Set is outside the interface;
// TellCommit reaches it through the concrete class.
class EditCommitState final : public qvh::detail::ValueData<IEditCommitState, bool16> {
public:
    explicit EditCommitState(IZQUnknown* boss) : ValueData(boss, 0) {}
    bool16 IsCommitting() const override { return Value(); }
    void Set(bool16 on) { SetValue(on); }
};

// What both boxes' values share: the number, whether the last text was
// one, and the text it shows.
class ComboValue : public CZQUnknown<ITextValueData>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    // Either flag pointer may be nil. The number alone does not show whether the last text was
    // good: a caller has to look at isValid.
    ZQReal GetTextAsValue(bool16* isBlank, bool16* isValid, int32) const override {
        if (isBlank) *isBlank = fBlank;
        if (isValid) *isValid = fValid;
        return fValue;
    }
    // The way from number to text, the reverse of TakeText. For a page box the flag read by IsPage
    // must be right before this call, because Format uses it to choose between a page number and a
    // master's name.
    void SetTextAsValue(ZQReal value, bool16, bool16 notify) override {
        fValue = Limit(value);
        fValid = 1;
        fBlank = 0;
        // The text is made from the limited value, so the box shows the number it really holds.
        if (InterfacePtr<ITextControlData> text{fBoss, IID_ITEXTCONTROLDATA}) text->SetString(Format(fValue));
        // This message goes out without the commit state set, so an observer can tell a value set
        // by code from one the user committed.
        if (notify)
            if (InterfacePtr<ISubject> subject{fBoss, IID_ISUBJECT})
                subject->Change(kTextChangedMessage, IID_ITEXTCONTROLDATA, nullptr);
    }
    // Reads a committed text into the value.
    virtual void TakeText(const std::string& text) = 0;

protected:
    // By default every value passes; ZoomBoxValue narrows it to its range.
    virtual ZQReal Limit(ZQReal value) const { return value; }
    virtual std::string Format(ZQReal value) const = 0;
    ZQReal fValue = 0;
    // A new box is blank and not valid until a text is read or a value set.
    bool16 fValid = 0, fBlank = 1;
};

std::string Trimmed(const std::string& text) {
    // The two ends move toward each other and stop when they meet, so a text of blanks gives an
    // empty string. The casts to unsigned char are needed because isspace is undefined for
    // negative values other than EOF.
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    return text.substr(b, e - b);
}

std::string Lower(std::string text) {
    // Case is folded byte by byte, which serves comparison only; names are shown as they were
    // stored.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The document of the window that shows `boss`'s widget (no reference), nil
// outside a document window.
IDocument* DocumentOfWidget(IZQUnknown* boss) {
    // Climbs from the widget to the parent that has a window interface, then asks that window for
    // its document. Each step passes nil on, so a widget outside such a window ends with nil.
    InterfacePtr<IWidgetParent> parent(boss, IID_IWIDGETPARENT);
    InterfacePtr<IZQUnknown> window(parent ? parent->QueryParentFor(IID_IWINDOW) : nullptr);
    InterfacePtr<IDocumentPresentation> presentation(window.get(), IID_IDOCUMENTPRESENTATION);
    return presentation ? presentation->GetDocument() : nullptr;
}

// Holds a zero-based index that can mean two things: a page, or a master spread. The boss's bool
// data tells which, so the number must be read together with that flag.
class PageBoxValue final : public ComboValue {
public:
    using ComboValue::ComboValue;
    void TakeText(const std::string& typed) override {
        const std::string text = Trimmed(typed);
        fBlank = text.empty();
        // The value is marked invalid first, so each early return below leaves -1 and not the
        // previous page. The flag for page or master is changed only by a match.
        fValid = 0;
        fValue = -1;
        IDocument* document = DocumentOfWidget(fBoss);
        if (!document || text.empty()) return;
        InterfacePtr<IMasterSpreadList> masters(document, IID_IMASTERSPREADLIST);
        // Masters are tried before page numbers: a master named "3" is chosen over page 3. Case
        // does not matter, and of two masters with equal names the first wins.
        for (int32 i = 0; masters && i < masters->GetMasterSpreadCount(); ++i) {
            InterfacePtr<ISpread> spread(masters->QueryNthMasterSpread(i));
            InterfacePtr<IMasterSpread> master(spread.get(), IID_IMASTERSPREAD);
            if (master && Lower(master->GetName()) == Lower(text)) {
                SetIsPage(false);
                fValue = i;
                fValid = 1;
                return;
            }
        }
        // A page's number: digits only, within the document.
        if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }) || text.size() > 9)
            return;
        // At most nine digits get here, so the number fits a 32-bit long: the largest is
        // 999999999.
        const long number = std::strtol(text.c_str(), nullptr, 10);
        InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
        // Page numbers count from 1, so "0" is refused, as is a number past the last page.
        if (!pages || number < 1 || number > pages->GetPageCount()) return;
        SetIsPage(true);
        // Stored from zero: typing "3" gives 2, which Format turns back into "3".
        fValue = static_cast<ZQReal>(number - 1);
        fValid = 1;
    }

protected:
    // Turns the index back into what a user would type: a master's name, or the page index plus
    // one. No document or an index that fits no page or master gives an empty text.
    std::string Format(ZQReal value) const override {
        IDocument* document = DocumentOfWidget(fBoss);
        if (!document) return "";
        const int32 index = static_cast<int32>(value);
        if (!IsPage()) {
            InterfacePtr<IMasterSpreadList> masters(document, IID_IMASTERSPREADLIST);
            InterfacePtr<ISpread> spread(masters ? masters->QueryNthMasterSpread(index) : nullptr);
            InterfacePtr<IMasterSpread> master(spread.get(), IID_IMASTERSPREAD);
            return master ? master->GetName() : "";
        }
        InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
        if (!pages || index < 0 || index >= pages->GetPageCount()) return "";
        return std::to_string(index + 1);
    }

private:
    bool IsPage() const {
        InterfacePtr<IBoolData> flag(fBoss, IID_IBOOLDATA);
        // A boss without the flag counts as showing a page.
        return !flag || flag->GetBool();
    }
    void SetIsPage(bool page) {
        if (InterfacePtr<IBoolData> flag{fBoss, IID_IBOOLDATA}) flag->Set(page ? 1 : 0);
    }
};

class ZoomBoxValue final : public ComboValue {
public:
    // The number starts at 100 although the box is still blank and not valid, so a reader that
    // ignores the flags gets a usable zoom.
    explicit ZoomBoxValue(IZQUnknown* boss) : ComboValue(boss) { fValue = 100; }
    // Accepts a number with or without a percent sign: " 150 % " is trimmed to "150 %", loses the
    // sign and then the blank, and gives 150. A text that fails leaves fValue as it was, unlike in
    // a page box.
    void TakeText(const std::string& typed) override {
        std::string text = Trimmed(typed);
        // Tested before the sign is removed, so a lone "%" is not valid but does not count as
        // blank either.
        fBlank = text.empty();
        if (!text.empty() && text.back() == '%') text = Trimmed(text.substr(0, text.size() - 1));
        char* end = nullptr;
        // strtod sets errno on a range error but never clears it, so an old value would spoil the
        // test below.
        errno = 0;
        const double value = text.empty() ? 0 : std::strtod(text.c_str(), &end);
        // The whole text must be used up, so "12x" fails. The finite test is needed because strtod
        // also reads words such as "inf" and "nan".
        fValid = !text.empty() && end && *end == '\0' && std::isfinite(value) && errno != ERANGE;
        if (fValid) fValue = Limit(value);
    }

protected:
    ZQReal Limit(ZQReal value) const override {
        // clamp would let a NaN through, since it compares false with both ends.
        if (!std::isfinite(value)) return kZoomBoxMinimum;
        return std::clamp(value, kZoomBoxMinimum, kZoomBoxMaximum);
    }
    std::string Format(ZQReal value) const override {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.2f", value);
        // Two decimals are printed, then trailing zeros and a bare point are dropped: 12.5 goes
        // from "12.50" to "12.5%", and 100 from "100.00" to "100%". The point stops the loop
        // before it reaches the zeros of the whole number.
        std::string text = buffer;
        while (!text.empty() && text.back() == '0') text.pop_back();
        if (!text.empty() && text.back() == '.') text.pop_back();
        return text + "%";
    }
};

// ---------------------------------------------------------------------------
// Combo box view and input

void TellCommit(IZQUnknown* boss) {
    // The state is on only while Change runs, so an observer must ask IsCommitting during the
    // message and not later.
    auto* state = dynamic_cast<EditCommitState*>(InterfacePtr<IEditCommitState>(boss, IID_IEDITCOMMITSTATE).get());
    if (state) state->Set(1);
    if (InterfacePtr<ISubject> subject{boss, IID_ISUBJECT})
        subject->Change(kTextChangedMessage, IID_ITEXTCONTROLDATA, nullptr);
    if (state) state->Set(0);
}

// Shared by typing, picking and CommitComboBoxText. The text must be stored and read before
// TellCommit, as observers look at both. It is kept as given: "150" gets its percent sign only
// when SetTextAsValue writes the text anew.
void Commit(IZQUnknown* boss, const std::string& text) {
    InterfacePtr<ITextControlData> data(boss, IID_ITEXTCONTROLDATA);
    if (data) data->SetString(text);
    if (auto* value = dynamic_cast<ComboValue*>(InterfacePtr<ITextValueData>(boss, IID_ITEXTVALUEDATA).get()))
        value->TakeText(text);
    TellCommit(boss);
}

// The presets of a zoom box's list, smallest first.
constexpr const char* kZoomPresets[] = {"5%",   "12.5%", "25%",   "50%",   "75%",   "100%",  "125%",  "150%", "200%",
                                        "300%", "400%",  "600%",  "800%",  "1200%", "1600%", "2400%", "3200%", "4000%"};

class ComboBoxView final : public QLControlView {
public:
    using QLControlView::QLControlView;

    void DoPostCreate() override {
        QLControlView::DoPostCreate();
        InterfacePtr<ITextValueData> value(fBoss, IID_ITEXTVALUEDATA);
        InterfacePtr<IStringListData> list(fBoss, IID_ISTRINGLISTDATA);
        // The class of the value tells a zoom box from a page box. The presets go only into an
        // empty list, so a second call adds no duplicates; a page box's list is left alone.
        if (dynamic_cast<ZoomBoxValue*>(value.get()) && list && list->Length() == 0)
            for (const char* preset : kZoomPresets) list->AddString(preset, IStringListData::kAtEnd, 0, 0);
    }

    void DoAutoAttach() override {
        QLControlView::DoAutoAttach();
        // The observer is attached after the base view and detached before it, in reverse order.
        if (InterfacePtr<IObserver> observer{fBoss, IID_IOBSERVER}) observer->AutoAttach();
    }
    void DoAutoDetach() override {
        if (InterfacePtr<IObserver> observer{fBoss, IID_IOBSERVER}) observer->AutoDetach();
        QLControlView::DoAutoDetach();
    }

    void QL_Draw(inkloom::Inkloom* drawer) const override {
        if (!drawer) return;
        const ZQRect frame = GetFrame();
        const float w = static_cast<float>(frame.Width()), h = static_cast<float>(frame.Height());
        drawer->FillRect(0, 0, w, h, kBoxColor);
        InterfacePtr<IKeyFocusHandler> focus(QueryKeyFocusHandler(nullptr));
        // The focus handler is asked at each draw, so a box must be redrawn whenever it gains or
        // loses the focus; the event handler does this.
        const bool focused = focus && focus->GetKeyFocusWidget() == static_cast<const IControlView*>(this);
        drawer->FrameRect(0, 0, w, h, focused ? kFocusEdgeColor : kEdgeColor);
        cairo_t* cr = drawer->GetCairo();
        InterfacePtr<ITextControlData> text(fBoss, IID_ITEXTCONTROLDATA);
        if (!cr || !text) return;
        cairo_save(cr);
        // The clip stays one unit inside the frame, so a long text cannot paint over the edge.
        cairo_rectangle(cr, 1, 1, w - 2, h - 2);
        cairo_clip(cr);
        qvh::gfx::detail::SetTextFace(cr, kTextSize);
        SetSource(cr, IsEnabled() ? kArrowColor : kDisabledArrowColor);
        // The baseline lies below the middle by 0.35 of the text size, which centres the letters
        // by eye: a height of 20 puts it at 13.5.
        cairo_move_to(cr, 3, h / 2.0 + kTextSize * 0.35);
        cairo_show_text(cr, text->GetString().c_str());
        if (focused) {
            double x = 0, y = 0;
            // cairo_show_text leaves the current point at the end of the text, which is where the
            // caret belongs, since KeyDown only adds or removes at the end.
            cairo_get_current_point(cr, &x, &y);
            cairo_rectangle(cr, x + 1, 2, 1, h - 4);
            cairo_fill(cr);
        }
        cairo_restore(cr);
    }
};

// Edits the box's text while it holds the key focus. The value object is not touched until Enter
// commits, so during typing the text and the number may differ.
class ComboBoxEH final : public QLControlEventHandler {
public:
    using QLControlEventHandler::QLControlEventHandler;

    bool16 LButtonDn(IEvent*) override {
        InterfacePtr<IControlView> view(fBoss, IID_ICONTROLVIEW);
        if (!view || !view->IsEnabled()) return 1;
        InterfacePtr<IKeyFocusHandler> focus(QueryKeyFocusHandler(this));
        // Only the click that brings the focus starts an edit. A further click must not, or
        // fBefore would take up the half-typed text and Escape could no longer restore the old
        // one.
        if (focus && focus->GetKeyFocusWidget() != view.get()) {
            InterfacePtr<ITextControlData> text(fBoss, IID_ITEXTCONTROLDATA);
            fBefore = text ? text->GetString() : "";
            // A click selects the whole text: the first key typed replaces it.
            fReplace = true;
            focus->SetKeyFocus(this, 1);
            view->ForceRedraw(nullptr, 0);
        }
        return 1;
    }
    bool16 LButtonUp(IEvent*) override { return 1; }
    bool16 ButtonDblClk(IEvent* e) override { return LButtonDn(e); }
    bool16 CanHaveKeyFocus() const override { return 1; }

    // Returns 0 only for keys the box leaves to others; each key it takes, even without effect,
    // returns 1.
    bool16 KeyDown(IEvent* e) override {
        InterfacePtr<ITextControlData> text(fBoss, IID_ITEXTCONTROLDATA);
        if (!text) return 0;
        const int32 key = e->GetVirtualKey();
        const char16_t c = e->GetChar();
        if (e->CmdKeyDown()) return 0;  // shortcuts go on to their actions
        // Enter may come as a virtual key or as a character, and either one commits.
        if (key == 0x0D || c == u'\r') {
            const std::string typed = text->GetString();
            // A typed entry is no pick from the list.
            if (InterfacePtr<IListSelectionData> selection{fBoss, IID_ILISTSELECTIONDATA})
                selection->Select(IListSelectionData::kNoSelection);
            // The text is copied and the focus given up before the commit, so observers run when
            // the box is no longer being edited.
            LetGo();
            Commit(fBoss, typed);
            return 1;
        }
        if (key == kVirtualKeyEscape) {
            // No message is sent: the value was not touched while typing, so restoring the text is
            // enough.
            text->SetString(fBefore);
            LetGo();
            return 1;
        }
        // The first key after the focusing click starts from nothing. With "100%" shown, typing 7
        // gives "7" and then 5 gives "75"; a backspace as the first key clears the box.
        std::string now = fReplace ? std::string() : text->GetString();
        if (key == 0x08 || c == u'\b') {
            if (!now.empty()) now.pop_back();
        } else if (c >= 0x20 && c < 0x7F) {
            now.push_back(static_cast<char>(c));
        } else {
            return 1;  // the box holds the key focus: other keys do nothing here
        }
        // Reached only after a real edit, so an ignored key leaves the whole text still selected
        // for replacement.
        fReplace = false;
        text->SetString(now);
        return 1;
    }
    bool16 KeyUp(IEvent*) override { return 1; }

private:
    // Ends an edit for both Enter and Escape. The redraw comes after the release, so that the box
    // is drawn without caret and focus edge.
    void LetGo() {
        fReplace = false;
        InterfacePtr<IKeyFocusHandler> focus(QueryKeyFocusHandler(this));
        if (focus) focus->ReleaseKeyFocus(1);
        if (InterfacePtr<IControlView> view{fBoss, IID_ICONTROLVIEW}) view->ForceRedraw(nullptr, 0);
    }
    std::string fBefore;
    bool fReplace = false;
};

// Page and zoom box share their whole make-up except the value implementation, which decides how a
// text is read and shown.
std::vector<qvh::InterfaceEntry> ComboInterfaces(ImplementationID value) {
    return {{IID_ICONTROLVIEW, kHostComboBoxViewImpl},
            {IID_IEVENTHANDLER, kHostComboBoxEHImpl},
            {IID_ITEXTCONTROLDATA, kHostComboBoxTextImpl},
            {IID_ISTRINGLISTDATA, kHostStringListImpl},
            {IID_ILISTSELECTIONDATA, kHostListSelectionImpl},
            {IID_ITEXTVALUEDATA, value},
            {IID_IEDITCOMMITSTATE, kHostEditCommitStateImpl},
            {IID_IBOOLDATA, kBoolDataImpl},
            {IID_IUIDLISTDATA, kUIDListDataImpl},
            {IID_IUIDDATA, kUIDDataImpl},
            {IID_ISUBJECT, kHostSubjectImpl},
            {IID_IWIDGETPARENT, kHostWidgetParentImpl}};
}

// Connects each class with its implementation ID and then describes the bosses by those IDs. An ID
// used in a boss here needs its class registered as well.
void ContributeStatusWidgets(qvh::detail::HostBossContribution& contribution) {
    using qvh::detail::RegisterHostImplementation;
    RegisterHostImplementation<StatusButtonView>(kHostStatusButtonViewImpl);
    RegisterHostImplementation<StatusButtonEH>(kHostStatusButtonEHImpl);
    RegisterHostImplementation<ComboBoxView>(kHostComboBoxViewImpl);
    RegisterHostImplementation<ComboBoxEH>(kHostComboBoxEHImpl);
    RegisterHostImplementation<ComboBoxText>(kHostComboBoxTextImpl);
    RegisterHostImplementation<StringList>(kHostStringListImpl);
    RegisterHostImplementation<ListSelection>(kHostListSelectionImpl);
    RegisterHostImplementation<PageBoxValue>(kHostPageBoxValueImpl);
    RegisterHostImplementation<ZoomBoxValue>(kHostZoomBoxValueImpl);
    RegisterHostImplementation<EditCommitState>(kHostEditCommitStateImpl);
    contribution.bosses.push_back({kHostStatusButtonBoss,
                                   std::nullopt,
                                   {{IID_ICONTROLVIEW, kHostStatusButtonViewImpl},
                                    {IID_IEVENTHANDLER, kHostStatusButtonEHImpl},
                                    {IID_ISUBJECT, kHostSubjectImpl},
                                    {IID_IWIDGETPARENT, kHostWidgetParentImpl}},
                                   "StatusButton"});
    contribution.bosses.push_back({kHostPageBoxBoss, std::nullopt, ComboInterfaces(kHostPageBoxValueImpl), "PageBox"});
    contribution.bosses.push_back({kHostZoomBoxBoss, std::nullopt, ComboInterfaces(kHostZoomBoxValueImpl), "ZoomBox"});
}
// Constructed when the program's static objects are set up, which hands the function over without
// a call from elsewhere.
qvh::detail::HostBossContributorRegistrar gStatusWidgets(&ContributeStatusWidgets);

} // namespace

namespace qvh {

std::string ComboBoxText(IControlView* box) {
    InterfacePtr<ITextControlData> text(box, IID_ITEXTCONTROLDATA);
    return text ? text->GetString() : std::string();
}

void CommitComboBoxText(IControlView* box, const std::string& text) {
    if (!box) return;
    InterfacePtr<IZQUnknown> boss(box, IID_IZQUNKNOWN);
    // Cleared before the commit, as Enter does, so an observer does not take the text for a pick
    // from the list.
    if (InterfacePtr<IListSelectionData> selection{box, IID_ILISTSELECTIONDATA})
        selection->Select(IListSelectionData::kNoSelection);
    Commit(boss.get(), text);
}

void PickComboBoxEntry(IControlView* box, int32 index) {
    InterfacePtr<IStringListData> list(box, IID_ISTRINGLISTDATA);
    InterfacePtr<IListSelectionData> selection(box, IID_ILISTSELECTIONDATA);
    // An index outside the list changes nothing and sends no message.
    if (!list || !selection || index < 0 || index >= list->Length()) return;
    // Selected before the commit, so an observer of the message can go by the index and not only
    // by the text.
    selection->Select(index);
    InterfacePtr<IZQUnknown> boss(box, IID_IZQUNKNOWN);
    // GetString returns a copy, so the text stays good even if an observer refills the list during
    // the commit.
    Commit(boss.get(), list->GetString(index));
}

} // namespace qvh

namespace {

// The top of the widget tree that holds `widget`.
IZQUnknown* TopOf(IControlView* widget) {
    // Climbs until a widget has no parent or no parent interface. A nil widget gives nil back.
    IZQUnknown* at = widget;
    while (at) {
        InterfacePtr<IWidgetParent> parent(at, IID_IWIDGETPARENT);
        IZQUnknown* up = parent ? parent->GetParent() : nullptr;
        if (!up) break;
        at = up;
    }
    return at;
}

// Every widget below `panel`, depth first, in panel order.
void Walk(IZQUnknown* panel, const std::function<void(IControlView*)>& visit) {
    // A widget without panel data is a leaf and ends the descent. A child is visited before its
    // own children.
    InterfacePtr<IPanelControlData> children(panel, IID_IPANELCONTROLDATA);
    for (int32 i = 0; children && i < children->Length(); ++i) {
        IControlView* child = children->GetWidget(i);
        if (!child) continue;
        visit(child);
        Walk(child, visit);
    }
}

// Plain pointers without references, meant for use right after the search. A widget that was not
// found stays nil.
struct StatusWidgets {
    IControlView* pageBox = nullptr;
    IControlView* zoomBox = nullptr;
    IControlView* buttons[4] = {};
};

StatusWidgets FindStatusWidgets(IControlView* view) {
    StatusWidgets found;
    // The search begins at the top of the tree because the status area need not lie below the
    // given view. Widgets are known by their implementation class, and the first of each kind
    // wins. The top itself is not visited.
    Walk(TopOf(view), [&](IControlView* widget) {
        InterfacePtr<ITextValueData> value(widget, IID_ITEXTVALUEDATA);
        if (dynamic_cast<PageBoxValue*>(value.get()) && !found.pageBox) found.pageBox = widget;
        if (dynamic_cast<ZoomBoxValue*>(value.get()) && !found.zoomBox) found.zoomBox = widget;
        if (dynamic_cast<StatusButtonView*>(widget)) {
            const uint32_t arrow = widget->GetRsrcID().Get();
            // Resource IDs 1 to 4 become the places 0 to 3; DescribeStatusArea names them in that
            // same order.
            if (arrow >= 1 && arrow <= 4 && !found.buttons[arrow - 1]) found.buttons[arrow - 1] = widget;
        }
    });
    return found;
}

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        // Quotes and backslashes get a backslash in front, so the end of the quoted text stays
        // clear: a"b becomes "a\"b".
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

} // namespace

namespace qvh {

// Gives one line such as: page "3", first on, previous on, next off, last off; zoom "100%". The
// buttons are listed only along with a page box, and a button that was not found is left out.
std::string DescribeStatusArea(IControlView* view) {
    if (!view) return "no layout view";
    const StatusWidgets found = FindStatusWidgets(view);
    if (!found.pageBox && !found.zoomBox) return "no status area";
    std::string text;
    if (found.pageBox) {
        text += "page " + Quoted(ComboBoxText(found.pageBox));
        static const char* const kNames[] = {"first", "previous", "next", "last"};
        for (int i = 0; i < 4; ++i)
            if (found.buttons[i])
                text += std::string(", ") + kNames[i] + (found.buttons[i]->IsEnabled() ? " on" : " off");
    }
    // The semicolon is added only if a page part stands before it.
    if (found.zoomBox) text += (text.empty() ? "" : "; ") + std::string("zoom ") + Quoted(ComboBoxText(found.zoomBox));
    return text;
}

std::string DescribeKeyFocusText() {
    InterfacePtr<IKeyFocusHandler> focus(QueryKeyFocusHandler(nullptr));
    IControlView* widget = focus ? focus->GetKeyFocusWidget() : nullptr;
    InterfacePtr<ITextControlData> text(widget, IID_ITEXTCONTROLDATA);
    // Also the answer when the focus is held by a widget that has no text.
    if (!text) return "no box holds the key focus";
    return "text " + Quoted(text->GetString());
}

std::string OpenPageBoxList(IControlView* view) {
    const StatusWidgets found = FindStatusWidgets(view);
    if (!found.pageBox) return "no page box";
    InterfacePtr<IDropDownListOpenCloseHandler> handler(found.pageBox, IID_IDROPDOWNLISTOPENCLOSEHANDLER);
    if (!handler) return "the page box has no list";
    // Called before the list is read, so that the handler can fill it for this opening.
    handler->HandlePreOpenDropDown();
    InterfacePtr<IStringListData> list(found.pageBox, IID_ISTRINGLISTDATA);
    InterfacePtr<IListSelectionData> selection(found.pageBox, IID_ILISTSELECTIONDATA);
    const int32 count = list ? list->Length() : 0;
    std::string text = std::to_string(count) + (count == 1 ? " entry:" : " entries:");
    for (int32 i = 0; i < count; ++i) text += (i ? ", " : " ") + Quoted(list->GetString(i));
    const int32 selected = selection ? selection->GetSelected() : IListSelectionData::kNoSelection;
    // The index counts from zero, unlike the page numbers in the entries. An empty list gives "0
    // entries:; nothing selected".
    text += selected == IListSelectionData::kNoSelection ? "; nothing selected" : "; selected " + std::to_string(selected);
    // Closes what HandlePreOpenDropDown opened. The description is complete by now, so changes the
    // handler makes to the list do not affect it.
    handler->HandlePostCloseDropDown();
    return text;
}

} // namespace qvh
