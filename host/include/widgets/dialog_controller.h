#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Dialogs with fields: edit boxes that hold numbers with units, check boxes
// with three states, and clusters of radio buttons; a controller that fills
// the fields when the dialog opens, validates them and keeps them when it is
// confirmed; and an observer that hears the fields change.
//
// The controller (IDialogController, 1578) and the observer (IObserver,
// 282) live on the boss of the dialog's panel, the root of its view
// resource. While the dialog is open, everything its parts change runs in one
// abortable command sequence that the dialog opened: OK ends it as one undo
// step named by the dialog's message (the first static text: "Move"); Cancel
// and the dialog's own cancel undo it, so the document is exactly as before.
// OK with a field that does not validate leaves the dialog open.
//
// A field changed by a person is told on its subject: an edit box's text with
// kTextChangedMessage on IID_ITEXTCONTROLDATA, a check box or radio button
// with kButtonPressedMessage on IID_ITRISTATECONTROLDATA.
//
// Text values: a number, optionally followed by a unit: "pt" (points), "mm",
// "cm", "in", "p" (picas) for lengths, "°" or "deg" for angles, "%" for
// percentages. Text that is no number, NaN, infinity or a value whose
// magnitude exceeds kLargestFieldValue is not valid. Written values have at
// most four decimals, trailing zeros dropped.
//
// Main thread only.
#include <string>

#include "ids/id_type.h"
#include "om/unknown.h"
#include "runtime/alloc.h"
#include "runtime/geometry.h"

class IActiveContext;
class IControlView;
class IDialog;

constexpr ZQIID IID_IDIALOGCONTROLLER{1578};
constexpr ZQIID IID_ITRISTATECONTROLDATA{1579};
constexpr ClassID kTextChangedMessage{1908};
// Host-chosen numbers of the dialog widgets (0xF0F900-0xF0F90F).
constexpr ClassID kHostEditBoxWidgetBoss{0xF0F900};
constexpr ClassID kHostCheckBoxWidgetBoss{0xF0F901};
constexpr ClassID kHostRadioButtonWidgetBoss{0xF0F902};
constexpr ClassID kHostClusterPanelBoss{0xF0F903};
constexpr ImplementationID kHostTriStateControlDataImpl{0xF0F904};

constexpr ZQReal kLargestFieldValue = 1.0e6;

// 1579: a check box's or radio button's state.
class ITriStateControlData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ITRISTATECONTROLDATA;
    enum State : int32 { kUnselected = 0, kUnknown = 1, kSelected = 2 };
    virtual int32 GetState() const = 0;
    // `notify`: the change is told on the widget's subject.
    virtual void SetState(int32 state, bool16 notify) = 0;
};

// The unit a field's text gave.
enum class FieldUnit { kNone, kLength, kAngle, kPercent };

// Reads a field's text: false for text that is no valid value (see above).
// `points` receives the value, lengths converted to points.
bool ReadFieldValue(const std::string& text, ZQReal* points, FieldUnit* unit);
// Writes a value: at most four decimals, then `suffix` ("" for none).
std::string WriteFieldValue(ZQReal value, const std::string& suffix);

// How a field's text stands for a number. A dialog's controller hands a
// field's text value out (CDialogController::TextValueOf); the controller
// then reads and writes that field through it.
class CTextValue {
public:
    // What reading a text gave.
    enum State : int16 { kValid = 0, kOtherKind = 1, kNotAValue = 2 };
    virtual ~CTextValue() = default;
    // The value of `text`; `state` (when given) receives kValid, kOtherKind
    // for a valid value of another kind than the field's, or kNotAValue.
    // The base takes any unit.
    virtual ZQReal GetTextAsValue(const std::string& text, int16* state) const;
    // The text of `value`; the base writes no unit.
    virtual std::string FormatValue(ZQReal value) const;
};

// A percentage: "50" or "50%"; a length or an angle is of another kind.
class PercentTextValue : public CTextValue {
public:
    ZQReal GetTextAsValue(const std::string& text, int16* state) const override;
    std::string FormatValue(ZQReal value) const override;  // "50%"
};

// A length in points: "3", "3 pt", "1in", "2 mm"; a percentage or an angle
// is of another kind.
class MeasurementTextValue : public CTextValue {
public:
    ZQReal GetTextAsValue(const std::string& text, int16* state) const override;
    std::string FormatValue(ZQReal value) const override;  // "3 pt"
};

class IDialogController : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IDIALOGCONTROLLER;
    // The dialog opens: the fields are filled.
    virtual void InitializeDialogFields(IActiveContext* context) = 0;
    // 0 when every field holds a valid value, else the first that does not.
    virtual WidgetID ValidateDialogFields(IActiveContext* context) = 0;
    // The dialog is confirmed (by `widget`): the fields are kept.
    virtual void ApplyDialogFields(IActiveContext* context, const WidgetID& widget) = 0;

    // The context the dialog works in (the front window's).
    virtual IActiveContext* QueryDialogContext() = 0;
    // The widget of the dialog's tree with this ID (borrowed), nil when none.
    virtual IControlView* FindWidget(const WidgetID& widget) const = 0;
    virtual void SetTextValue(const WidgetID& widget, ZQReal value, bool16 notify = 0) = 0;
    // The field's value (its last valid one while its text is not valid, and
    // then `valid` is set false); `unit` receives the unit its text gave.
    virtual ZQReal GetTextValue(const WidgetID& widget, bool16* valid = nullptr, FieldUnit* unit = nullptr) const = 0;
    virtual int32 GetTriStateControlData(const WidgetID& widget) const = 0;
    virtual void SetTriStateControlData(const WidgetID& widget, int32 state, bool16 notify = 0) = 0;
    // The selected radio button of a cluster (0: none) and its selection.
    virtual WidgetID GetSelectedClusterWidget(const WidgetID& cluster) const = 0;
    virtual void SetSelectedClusterWidget(const WidgetID& cluster, const WidgetID& button, bool16 notify = 0) = 0;
    // Whether the dialog previews its values live (this host's dialogs do).
    virtual bool16 GetPreviewModeOn() const = 0;
    // Ends the dialog as Cancel does (what it changed is undone).
    virtual void CancelDialog() = 0;
    // Undoes what the open dialog changed so far; it stays open (a live
    // change applies again from where the dialog began).
    virtual void RollBackDialogChanges() = 0;
};

// The base of a dialog's controller: the field operations over the panel's
// widget tree. A dialog derives and fills, validates and keeps its fields.
class CDialogController : public CZQUnknown<IDialogController>, public qvh::HostAllocated {
public:
    explicit CDialogController(IZQUnknown* boss) : CZQUnknown(boss) {}
    void InitializeDialogFields(IActiveContext*) override {}
    WidgetID ValidateDialogFields(IActiveContext*) override { return WidgetID{0}; }
    void ApplyDialogFields(IActiveContext*, const WidgetID&) override {}
    IActiveContext* QueryDialogContext() override;
    IControlView* FindWidget(const WidgetID& widget) const override;
    void SetTextValue(const WidgetID& widget, ZQReal value, bool16 notify = 0) override;
    ZQReal GetTextValue(const WidgetID& widget, bool16* valid = nullptr, FieldUnit* unit = nullptr) const override;
    int32 GetTriStateControlData(const WidgetID& widget) const override;
    void SetTriStateControlData(const WidgetID& widget, int32 state, bool16 notify = 0) override;
    WidgetID GetSelectedClusterWidget(const WidgetID& cluster) const override;
    void SetSelectedClusterWidget(const WidgetID& cluster, const WidgetID& button, bool16 notify = 0) override;
    bool16 GetPreviewModeOn() const override { return 1; }
    void CancelDialog() override;
    void RollBackDialogChanges() override;

protected:
    // The suffix a field's written value gets ("" by default).
    virtual std::string SuffixOf(const WidgetID&) const { return {}; }
    // The text value a field is read and written through; nil (the
    // default): any unit is read, and the value written with SuffixOf.
    virtual const CTextValue* TextValueOf(const WidgetID&) const { return nullptr; }
};

namespace qvh::Dialogs {
// Undoes what an open dialog with fields changed so far (it stays open).
void RollBackChanges(IDialog* dialog);
// What a person does in an open dialog, by the texts the dialog shows: types
// `text` into the edit box after the static text `label`; clicks the button,
// check box or radio button whose text is `label`. False (with `why`) when
// the dialog has no such widget.
bool TypeIntoField(IDialog* dialog, const std::string& label, const std::string& text, std::string* why);
bool ClickWidget(IDialog* dialog, const std::string& label, std::string* why);
// The dialog's fields as a person sees them: "Horizontal 3, Vertical 4,
// [x] Constrain, (o) Horizontal" ...
std::string DescribeFields(IDialog* dialog);
} // namespace qvh::Dialogs
QVHOST_PUBLIC_END
