// Dialog fields, the controller base and what a person does in a dialog
// (see widgets/dialog_controller.h).
#include "widgets/dialog_controller.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "ids/host_iids.h"
#include "ids/host_impl_ids.h"
#include "om/session.h"
#include "session/active_context.h"
#include "session/dialogs.h"
#include "subj/subject.h"
#include "widgets/control_view.h"
#include "widgets/panel_control_data.h"
#include "widgets/widget_data.h"
#include "widgets/widget_parent.h"

namespace {

// The state behind check boxes and radio buttons. It knows nothing of clusters: turning the other
// radio buttons off is left to SetSelectedClusterWidget and ClickWidget.
class HostTriStateControlData final : public CZQUnknown<ITriStateControlData>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    int32 GetState() const override { return fState; }
    void SetState(int32 state, bool16 notify) override {
        // Setting the state it already has counts as no change, so no notice goes out even when
        // notify is set. ClickWidget depends on this when it clears a selected radio button before
        // selecting it again.
        if (state == fState) return;
        // Stored before the notice, so an observer that calls GetState during Change reads the new
        // state.
        fState = state;
        if (!notify) return;
        if (InterfacePtr<ISubject> subject{fBoss, IID_ISUBJECT})
            subject->Change(kButtonPressedMessage, IID_ITRISTATECONTROLDATA, nullptr);
    }

private:
    int32 fState = kUnselected;
};

// Only the tri-state implementation is registered here. The text data that these bosses name by ID
// is registered by ContributeDialogWidgets, so the fields need that contribution as well.
void ContributeFieldWidgets(qvh::detail::HostBossContribution& contribution) {
    qvh::detail::RegisterHostImplementation<HostTriStateControlData>(kHostTriStateControlDataImpl);
    contribution.bosses.push_back({kHostEditBoxWidgetBoss,
                                   kHostWidgetBoss,
                                   {{IID_ITEXTCONTROLDATA, kHostTextControlDataImpl}, {IID_ISUBJECT, kHostSubjectImpl}},
                                   "EditBox"});
    // Both kinds carry the same interfaces and differ only in class and name. Code that must tell
    // them apart, such as ClickWidget and DescribeFields, therefore compares the class ID.
    for (ClassID box : {kHostCheckBoxWidgetBoss, kHostRadioButtonWidgetBoss})
        contribution.bosses.push_back({box,
                                       kHostWidgetBoss,
                                       {{IID_ITEXTCONTROLDATA, kHostTextControlDataImpl},
                                        {IID_ITRISTATECONTROLDATA, kHostTriStateControlDataImpl},
                                        {IID_ISUBJECT, kHostSubjectImpl}},
                                       box == kHostCheckBoxWidgetBoss ? "CheckBox" : "RadioButton"});
    // A cluster adds no interface to the plain panel. Its buttons are found by walking its
    // children.
    contribution.bosses.push_back({kHostClusterPanelBoss, kHostPanelWidgetBoss, {}, "ClusterPanel"});
}
// The constructor runs during static initialisation and hands the function over, so nothing has to
// call it by name.
qvh::detail::HostBossContributorRegistrar gFieldWidgets(&ContributeFieldWidgets);

// The widgets of a tree, depth first in child order.
void Walk(IControlView* panel, std::vector<IControlView*>& out, int depth = 0) {
    // The panel itself is not put in the list, only what lies below it. The pointers are not
    // counted, so the list may be used only while the tree stays as it is.
    InterfacePtr<IPanelControlData> children(panel, IID_IPANELCONTROLDATA);
    // The depth limit ends the recursion in a very deep or circular tree. Length is read again on
    // each pass, and empty slots are skipped.
    for (int32 i = 0; children && depth < 64 && i < children->Length(); ++i) {
        IControlView* child = children->GetWidget(i);
        if (!child) continue;
        out.push_back(child);
        Walk(child, out, depth + 1);
    }
}

// A widget without text data gives an empty string, the same as one whose text is empty.
std::string TextOf(IControlView* view) {
    InterfacePtr<ITextControlData> text(view, IID_ITEXTCONTROLDATA);
    return text ? text->GetString() : std::string();
}

// The text is stored before the notice, so observers read the new one. Unlike SetState, this sends
// the notice even when the text is unchanged.
void SetText(IControlView* view, const std::string& value, bool notify) {
    InterfacePtr<ITextControlData> text(view, IID_ITEXTCONTROLDATA);
    if (!text) return;
    text->SetString(value);
    if (!notify) return;
    if (InterfacePtr<ISubject> subject{view, IID_ISUBJECT})
        subject->Change(kTextChangedMessage, IID_ITEXTCONTROLDATA, nullptr);
}

// Compares the exact class, so a boss derived from cls does not match.
bool Is(IControlView* view, ClassID cls) { return ::GetClass(view) == cls; }

// The last valid value of each field, per controller.
std::map<const void*, std::map<uint32, ZQReal>>& LastValid() {
    // Keyed by the controller's address and then by widget ID, so two controllers that use the
    // same widget IDs keep separate values.
    static std::map<const void*, std::map<uint32, ZQReal>> values;
    return values;
}

// points is what the typed number is multiplied by. Lengths become points this way, while angles
// and percentages have 1.0 and stay as typed.
struct Unit {
    const char* suffix;
    FieldUnit unit;
    ZQReal points;
};
// ReadFieldValue takes the first suffix that matches. A new suffix that ends in one already listed
// must stand before it, or the shorter one would be cut off instead.
constexpr Unit kUnits[] = {{"pt", FieldUnit::kLength, 1.0},         {"mm", FieldUnit::kLength, 72.0 / 25.4},
                           {"cm", FieldUnit::kLength, 72.0 / 2.54}, {"in", FieldUnit::kLength, 72.0},
                           {"p", FieldUnit::kLength, 12.0},         {"\xC2\xB0", FieldUnit::kAngle, 1.0},
                           {"deg", FieldUnit::kAngle, 1.0},          {"%", FieldUnit::kPercent, 1.0}};

// Removes blanks and tabs only. Text with nothing else in it gives an empty string.
std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

} // namespace

// Cuts off at most one unit, then requires the whole rest to be a number. " 10 mm " is trimmed,
// loses "mm", leaves "10" and gives 10 * 72 / 25.4, about 28.3465, with kLength. On failure
// neither value nor unit is written, so callers keep what they put there.
bool ReadFieldValue(const std::string& raw, ZQReal* value, FieldUnit* unit) {
    std::string text = Trim(raw);
    FieldUnit found = FieldUnit::kNone;
    ZQReal scale = 1.0;
    for (const Unit& u : kUnits) {
        const std::string suffix = u.suffix;
        // The text must be longer than the suffix, so a bare "mm" keeps its letters and fails the
        // character test below.
        if (text.size() > suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0) {
            text = Trim(text.substr(0, text.size() - suffix.size()));
            found = u.unit;
            scale = u.points;
            break;
        }
    }
    if (text.empty()) return false;
    // Only plain decimal numbers: no hexadecimal, no "nan", no "inf".
    for (char c : text)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return false;
    char* end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    // The character test lets through text such as "1.5e" or "1-2"; strtod stops early there and
    // the end check refuses it. A number too large for a double comes back infinite and is refused
    // too. The limit applies to the number as typed, before the unit's factor.
    if (!end || *end != '\0' || !std::isfinite(number) || std::abs(number) > kLargestFieldValue) return false;
    if (value) *value = number * scale;
    if (unit) *unit = found;
    return true;
}

// Writes up to four decimals without trailing zeros: 12.5 becomes "12.5000" and then "12.5", while
// 100 becomes "100.0000", then "100." and then "100". The decimal point stops the loop, so zeros
// of the whole part stay.
std::string WriteFieldValue(ZQReal value, const std::string& suffix) {
    // Values that would round to zero are set to zero, so that -0.00001 is written as "0" and not
    // as "-0".
    if (std::abs(value) < 0.00005) value = 0;
    char text[64];
    std::snprintf(text, sizeof text, "%.4f", value);
    std::string s = text;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s + suffix;
}

// Accepts every unit that ReadFieldValue knows and returns the converted number, so "1 in" gives
// 72. Text that does not parse gives 0, which only state tells apart from a typed 0.
ZQReal CTextValue::GetTextAsValue(const std::string& text, int16* state) const {
    ZQReal value = 0;
    FieldUnit unit = FieldUnit::kNone;
    const bool ok = ReadFieldValue(text, &value, &unit);
    if (state) *state = ok ? kValid : kNotAValue;
    return ok ? value : 0;
}

std::string CTextValue::FormatValue(ZQReal value) const { return WriteFieldValue(value, ""); }

ZQReal PercentTextValue::GetTextAsValue(const std::string& text, int16* state) const {
    ZQReal value = 0;
    FieldUnit unit = FieldUnit::kNone;
    const bool ok = ReadFieldValue(text, &value, &unit);
    // A bare number counts as a percentage. "50" and "50%" both give 50, while "5 mm" is a number
    // of the wrong kind and gives kOtherKind and 0.
    const int16 read = !ok ? kNotAValue : unit == FieldUnit::kNone || unit == FieldUnit::kPercent ? kValid : kOtherKind;
    if (state) *state = read;
    return read == kValid ? value : 0;
}

std::string PercentTextValue::FormatValue(ZQReal value) const { return WriteFieldValue(value, "%"); }

ZQReal MeasurementTextValue::GetTextAsValue(const std::string& text, int16* state) const {
    ZQReal value = 0;
    FieldUnit unit = FieldUnit::kNone;
    const bool ok = ReadFieldValue(text, &value, &unit);
    // A bare number is taken as points: "12" gives 12 and "2 in" gives 144, but "45 deg" gives
    // kOtherKind and 0.
    const int16 read = !ok ? kNotAValue : unit == FieldUnit::kNone || unit == FieldUnit::kLength ? kValid : kOtherKind;
    if (state) *state = read;
    return read == kValid ? value : 0;
}

std::string MeasurementTextValue::FormatValue(ZQReal value) const { return WriteFieldValue(value, " pt"); }

// The session's pointer gets a reference of its own here, which the caller must release. Without a
// session or an active context the result is null.
IActiveContext* CDialogController::QueryDialogContext() {
    ISession* session = GetExecutionContextSession();
    IActiveContext* context = session ? session->GetActiveContext() : nullptr;
    if (context) context->AddRef();
    return context;
}

// Walks the tree anew on each call and returns the first match in depth-first order, so of two
// widgets with the same ID the later one is never found. No reference is added to the result.
IControlView* CDialogController::FindWidget(const WidgetID& widget) const {
    InterfacePtr<IControlView> panel(fBoss, IID_ICONTROLVIEW);
    std::vector<IControlView*> all;
    Walk(panel.get(), all);
    for (IControlView* view : all)
        if (view->GetWidgetID() == widget) return view;
    return nullptr;
}

void CDialogController::SetTextValue(const WidgetID& widget, ZQReal value, bool16 notify) {
    IControlView* field = FindWidget(widget);
    if (!field) return;
    // Remembered before the text is set, so an observer told by SetText already finds this value
    // as the fallback. It is kept unrounded: 1.0 / 3 stays exact here while the field shows
    // 0.3333, until the next valid GetTextValue stores what it read from the text.
    LastValid()[this][widget.Get()] = value;
    const CTextValue* textValue = TextValueOf(widget);
    SetText(field, textValue ? textValue->FormatValue(value) : WriteFieldValue(value, SuffixOf(widget)), notify != 0);
}

// Returns the number in the field or, when the text is not valid, the last valid one, or 0 if
// there has been none. valid must be checked to tell these cases apart.
ZQReal CDialogController::GetTextValue(const WidgetID& widget, bool16* valid, FieldUnit* unit) const {
    IControlView* field = FindWidget(widget);
    ZQReal value = 0;
    FieldUnit read = FieldUnit::kNone;
    bool ok = field && ReadFieldValue(TextOf(field), &value, &read);
    // The field's own text value, if it has one, overrides the plain reading and may refuse text
    // that parsed. unit still comes from the plain reading, so "5 mm" in a percent field reports
    // kLength with valid at 0.
    if (const CTextValue* textValue = field ? TextValueOf(widget) : nullptr) {
        int16 state = CTextValue::kNotAValue;
        value = textValue->GetTextAsValue(TextOf(field), &state);
        ok = state == CTextValue::kValid;
    }
    if (valid) *valid = ok ? 1 : 0;
    if (unit) *unit = read;
    auto& last = LastValid()[this];
    if (ok) {
        last[widget.Get()] = value;
        return value;
    }
    auto it = last.find(widget.Get());
    return it == last.end() ? 0 : it->second;
}

// A widget without tri-state data reads as kUnselected.
int32 CDialogController::GetTriStateControlData(const WidgetID& widget) const {
    InterfacePtr<ITriStateControlData> state(FindWidget(widget), IID_ITRISTATECONTROLDATA);
    return state ? state->GetState() : ITriStateControlData::kUnselected;
}

void CDialogController::SetTriStateControlData(const WidgetID& widget, int32 state, bool16 notify) {
    InterfacePtr<ITriStateControlData> data(FindWidget(widget), IID_ITRISTATECONTROLDATA);
    if (data) data->SetState(state, notify);
}

// Looks at everything below the cluster, nested panels included, and takes the first selected
// widget that has tri-state data, whatever its class. WidgetID{0} means that none is selected.
WidgetID CDialogController::GetSelectedClusterWidget(const WidgetID& cluster) const {
    std::vector<IControlView*> buttons;
    Walk(FindWidget(cluster), buttons);
    for (IControlView* b : buttons) {
        InterfacePtr<ITriStateControlData> state(b, IID_ITRISTATECONTROLDATA);
        if (state && state->GetState() == ITriStateControlData::kSelected) return b->GetWidgetID();
    }
    return WidgetID{0};
}

void CDialogController::SetSelectedClusterWidget(const WidgetID& cluster, const WidgetID& button, bool16 notify) {
    std::vector<IControlView*> buttons;
    Walk(FindWidget(cluster), buttons);
    for (IControlView* b : buttons) {
        InterfacePtr<ITriStateControlData> state(b, IID_ITRISTATECONTROLDATA);
        if (!state) continue;
        // An ID that matches no button leaves the whole cluster unselected. Only the chosen button
        // may send a notice, and only if it was not selected before; the others change silently.
        const bool chosen = b->GetWidgetID() == button;
        state->SetState(chosen ? ITriStateControlData::kSelected : ITriStateControlData::kUnselected,
                        chosen ? notify : 0);
    }
}

// Finds its own dialog by comparing panels, since the controller sits on the panel's boss. The
// Cancel button is tried first, and the dialog is closed directly only when PressButton returns
// false.
void CDialogController::CancelDialog() {
    for (IDialog* dialog : qvh::Dialogs::Open()) {
        InterfacePtr<IControlView> panel(fBoss, IID_ICONTROLVIEW);
        if (dialog->GetDialogPanel() == panel.get()) {
            if (!qvh::Dialogs::PressButton(dialog, kCancelButtonWidgetID)) dialog->Close();
            // Leaves the loop once the dialog is dealt with, so the list of open dialogs is not
            // walked further after a close.
            return;
        }
    }
}

void CDialogController::RollBackDialogChanges() {
    InterfacePtr<IControlView> panel(fBoss, IID_ICONTROLVIEW);
    for (IDialog* dialog : qvh::Dialogs::Open())
        if (dialog->GetDialogPanel() == panel.get()) qvh::Dialogs::RollBackChanges(dialog);
}

namespace qvh::Dialogs {

// Fields have no link to their labels. The text goes to the first edit box that follows the
// matching static text in walk order, even with other widgets between them. It is entered as
// given, so invalid text shows up only when the field is read.
bool TypeIntoField(IDialog* dialog, const std::string& label, const std::string& text, std::string* why) {
    std::vector<IControlView*> all;
    if (dialog) Walk(dialog->GetDialogPanel(), all);
    bool labelSeen = false;
    for (IControlView* view : all) {
        if (Is(view, kHostStaticTextWidgetBoss) && TextOf(view) == label) labelSeen = true;
        if (labelSeen && Is(view, kHostEditBoxWidgetBoss)) {
            // Holds the dialog while the notice runs, since an observer may close it.
            InterfacePtr<IDialog> keep(dialog, IID_IDIALOG);
            SetText(view, text, true);
            return true;
        }
    }
    if (why) *why = "the dialog has no field \"" + label + "\"";
    return false;
}

bool ClickWidget(IDialog* dialog, const std::string& label, std::string* why) {
    std::vector<IControlView*> all;
    if (dialog) Walk(dialog->GetDialogPanel(), all);
    for (IControlView* view : all) {
        // Widgets with this text that cannot be clicked, such as a static text, are passed over
        // and the search goes on. The first clickable match decides the result, even if it is
        // disabled.
        if (TextOf(view) != label) continue;
        if (Is(view, kHostButtonWidgetBoss)) return PressButton(dialog, view->GetWidgetID());
        InterfacePtr<ITriStateControlData> state(view, IID_ITRISTATECONTROLDATA);
        if (!state) continue;
        if (!view->IsEnabled()) {
            if (why) *why = "\"" + label + "\" is not enabled";
            return false;
        }
        InterfacePtr<IDialog> keep(dialog, IID_IDIALOG);
        if (Is(view, kHostRadioButtonWidgetBoss)) {
            // The others of its cluster go off, then it comes on (told).
            InterfacePtr<IWidgetParent> parent(view, IID_IWIDGETPARENT);
            InterfacePtr<IControlView> cluster(parent ? static_cast<IControlView*>(parent->QueryParentFor(IID_ICONTROLVIEW)) : nullptr);
            std::vector<IControlView*> siblings;
            Walk(cluster.get(), siblings);
            for (IControlView* s : siblings)
                if (s != view)
                    if (InterfacePtr<ITriStateControlData> other{s, IID_ITRISTATECONTROLDATA})
                        other->SetState(ITriStateControlData::kUnselected, 0);
            // A radio button that is already on is first cleared silently. Otherwise SetState
            // would see no change and the click would send no notice.
            if (state->GetState() == ITriStateControlData::kSelected) state->SetState(ITriStateControlData::kUnselected, 0);
            state->SetState(ITriStateControlData::kSelected, 1);
        } else {
            // Any state other than kSelected becomes kSelected, so a mixed box is turned on by the
            // first click.
            state->SetState(state->GetState() == ITriStateControlData::kSelected ? ITriStateControlData::kUnselected
                                                                                 : ITriStateControlData::kSelected,
                            1);
        }
        return true;
    }
    if (why) *why = "the dialog has nothing called \"" + label + "\"";
    return false;
}

// Gives the fields in walk order on one line. A static text "Width" before an edit box with "10
// pt", then a selected check box "Lock", gives "Width 10 pt, [x] Lock". Push buttons are left out.
std::string DescribeFields(IDialog* dialog) {
    std::vector<IControlView*> all;
    if (dialog) Walk(dialog->GetDialogPanel(), all);
    std::string text, label;
    bool first = true;
    auto add = [&](const std::string& part) {
        text += (first ? "" : ", ") + part;
        first = false;
    };
    for (IControlView* view : all) {
        if (Is(view, kHostStaticTextWidgetBoss)) {
            // The label stays in force until the next static text, so two edit boxes in a row are
            // both listed under it.
            label = TextOf(view);
        } else if (Is(view, kHostEditBoxWidgetBoss)) {
            add(label + " " + TextOf(view));
        } else if (Is(view, kHostCheckBoxWidgetBoss) || Is(view, kHostRadioButtonWidgetBoss)) {
            InterfacePtr<ITriStateControlData> state(view, IID_ITRISTATECONTROLDATA);
            const bool on = state && state->GetState() == ITriStateControlData::kSelected;
            const bool check = Is(view, kHostCheckBoxWidgetBoss);
            add(std::string(check ? (on ? "[x] " : "[ ] ") : (on ? "(o) " : "( ) ")) + TextOf(view));
        }
    }
    return text;
}

} // namespace qvh::Dialogs
