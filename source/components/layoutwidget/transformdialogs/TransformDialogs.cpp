/*
 * Drives the move, rotate, scale and shear dialogs, from the menu action to the transform of the
 * selection. A controller fills, checks and remembers the fields; its observer keeps dependent
 * fields in step and reapplies the transform after a change. A live step first rolls back the
 * previous one, while Copy cancels the dialog and then transforms copies in a command sequence of
 * its own. The observer relies on the controller's validation, where WidgetID{0} means that the
 * fields are good.
 */
#include "transformdialogs/TransformDialogs.h"

#include <cmath>

#include "refpoint/ReferencePointSupport.h"
#include "transformdialogs/TransformPercentageTextValue.h"
#include "public/ids/LayoutUIActionIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIPluginIDs.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "cmd/command.h"
#include "doc/doc_utils.h"
#include "doc/page_item.h"
#include "om/session.h"
#include "om/utils.h"
#include "runtime/zq_string.h"
#include "sel/layout_target.h"
#include "sel/selection.h"
#include "sel/transform_suite.h"
#include "session/alerts.h"
#include "session/application.h"
#include "session/dialogs.h"
#include "session/locale.h"
#include "subj/subject.h"
#include "widgets/control_view.h"
#include "widgets/widget_data.h"

QV_REGISTER_IMPLEMENTATION(MoveDialogController, kMoveDialogControllerImpl)
QV_REGISTER_IMPLEMENTATION(RotateDialogController, kRotateDialogControllerImpl)
QV_REGISTER_IMPLEMENTATION(ScaleDialogController, kScaleDialogControllerImpl)
QV_REGISTER_IMPLEMENTATION(ShearDialogController, kShearDialogControllerImpl)
QV_REGISTER_IMPLEMENTATION(MoveDialogObserver, kMoveDialogObserverImpl)
QV_REGISTER_IMPLEMENTATION(RotateDialogObserver, kRotateDialogObserverImpl)
QV_REGISTER_IMPLEMENTATION(ScaleDialogObserver, kScaleDialogObserverImpl)
QV_REGISTER_IMPLEMENTATION(ShearDialogObserver, kShearDialogObserverImpl)
QV_REGISTER_IMPLEMENTATION(TransformDialogsAction, kTransformDialogsActionImpl)

namespace {

constexpr ZQReal kPi = 3.14159265358979323846;
// Tolerance for comparing field values, so that rounding does not turn a 0, a 90 or two equal
// percentages into something else.
constexpr ZQReal kTiny = 1e-8;

// The values each dialog opens with: the last ones confirmed this session.
struct SavedValues {
    // Both forms of the move are stored, so the fields agree on reopening: for example 3, 4, 5 and
    // about -53.13.
    ZQReal move[4] = {0, 0, 0, 0};  // horizontal, vertical, distance, angle
    ZQReal rotate = 0;
    // Percentages, not factors: 100 leaves the size alone, and Apply divides by 100.
    ZQReal width = 100, height = 100;
};
// One instance serves the controllers of the different dialogs. It lives in memory, so the values
// start from their defaults again with the next launch.
SavedValues& Saved() {
    static SavedValues saved;
    return saved;
}

const char* NameOf(TransformDialogKind kind) {
    switch (kind) {
        case TransformDialogKind::kMove: return "Move";
        case TransformDialogKind::kRotate: return "Rotate";
        case TransformDialogKind::kScale: return "Scale";
        case TransformDialogKind::kShear: return "Shear";
    }
    return "";
}

// `key` is a translation key, not the text to show.
void Warn(const char* key) {
    ZQString text;
    text.SetKey(key);
    text.Translate();
    CAlert::WarningAlert(text.GetUTF8String());
}

// The front view's selection and its transform suite.
InterfacePtr<ISelectionManager> FrontSelection() {
    Utils<ILayoutUIUtils> layout;
    InterfacePtr<IControlView> front(layout ? layout->QueryFrontView() : nullptr);
    Utils<ISelectionUtils> selection;
    return InterfacePtr<ISelectionManager>(front && selection ? selection->QueryViewSelectionManager(front.get())
                                                              : nullptr);
}
InterfacePtr<ITransformSuite> FrontTransformSuite() {
    InterfacePtr<ISelectionManager> manager = FrontSelection();
    return InterfacePtr<ITransformSuite>(
        manager ? static_cast<ITransformSuite*>(manager->QuerySuite(IID_ITRANSFORMSUITE)) : nullptr);
}
UIDList FrontItems() {
    InterfacePtr<ISelectionManager> manager = FrontSelection();
    InterfacePtr<ILayoutTarget> target(manager ? static_cast<ILayoutTarget*>(manager->QuerySuite(IID_ILAYOUTTARGET))
                                               : nullptr);
    return target ? target->GetItemList() : UIDList();
}

// Counter-clockwise as the page is seen (the pasteboard's y runs down).
ZQMatrix Rotation(ZQReal degrees) {
    // With y running down, 90 degrees takes (1, 0) to (0, -1), which is upwards on the page. The
    // negative sine stands second for that reason; swapping the signs would reverse both the
    // rotate dialog and the axis turn of the shear.
    const ZQReal r = degrees * kPi / 180.0;
    return ZQMatrix{std::cos(r), -std::sin(r), std::sin(r), std::cos(r), 0, 0};
}

} // namespace

// True for 90 degrees plus any multiple of 180, where the tangent used by Apply has no finite
// value. For 90 and -90 the remainder is 0, for 270 it is 180 modulo 180, again 0, and for 0 it is
// -90, which is not flat. The second comparison catches angles just below such a multiple:
// slightly under 270 the remainder is slightly under 180.
bool ShearAngleIsFlat(ZQReal degrees) {
    const ZQReal turned = std::fmod(std::abs(degrees) - 90.0, 180.0);
    return std::abs(turned) < kTiny || std::abs(turned - 180.0) < kTiny;
}

// --- Controllers --------------------------------------------------------------------

TransformDialogController::TransformDialogController(IZQUnknown* boss, TransformDialogKind kind)
    : CDialogController(boss), fKind(kind) {}

// Widgets not named here get the degree sign, written as its two UTF-8 bytes. A new field that is
// not an angle therefore needs a case of its own.
std::string TransformDialogController::SuffixOf(const WidgetID& widget) const {
    if (widget == kMoveHorizontalWidgetID || widget == kMoveVerticalWidgetID || widget == kMoveDistanceWidgetID)
        return " pt";
    if (widget == kScaleWidthWidgetID || widget == kScaleHeightWidgetID) return "%";
    return "\xC2\xB0";
}

// The two converters are shared statics, so callers must not delete them. Null means that the
// field has no special conversion; that holds for the dialogs other than scale.
const CTextValue* TransformDialogController::TextValueOf(const WidgetID& widget) const {
    static const TransformPercentageWidthTextValue width;
    static const TransformPercentageHeightTextValue height;
    if (fKind != TransformDialogKind::kScale) return nullptr;
    if (widget == kScaleWidthWidgetID) return &width;
    if (widget == kScaleHeightWidgetID) return &height;
    return nullptr;
}

void TransformDialogController::InitializeDialogFields(IActiveContext*) {
    const SavedValues& saved = Saved();
    switch (fKind) {
        case TransformDialogKind::kMove: {
            const WidgetID fields[4] = {kMoveHorizontalWidgetID, kMoveVerticalWidgetID, kMoveDistanceWidgetID,
                                        kMoveAngleWidgetID};
            for (int i = 0; i < 4; ++i) SetTextValue(fields[i], saved.move[i]);
            break;
        }
        case TransformDialogKind::kRotate: SetTextValue(kRotateAngleWidgetID, saved.rotate); break;
        case TransformDialogKind::kScale:
            SetTextValue(kScaleWidthWidgetID, saved.width);
            SetTextValue(kScaleHeightWidgetID, saved.height);
            // The constraint is not saved but derived from the two percentages: 50 and 50 open
            // with it on, 50 and 80 with it off.
            SetTriStateControlData(kScaleConstrainWidgetID, std::abs(saved.width - saved.height) >= kTiny
                                                                ? ITriStateControlData::kUnselected
                                                                : ITriStateControlData::kSelected);
            break;
        case TransformDialogKind::kShear:
            // No selected axis button means the dialog has no values yet, so the defaults go in.
            // Otherwise the widgets keep what they hold, as the shear has no entry in SavedValues.
            if (GetSelectedClusterWidget(kShearAxisClusterWidgetID) == WidgetID{0}) {
                SetSelectedClusterWidget(kShearAxisClusterWidgetID, kShearHorizontalAxisWidgetID);
                SetTextValue(kShearAngleWidgetID, 0);
                SetTextValue(kShearAxisAngleWidgetID, 0);
            }
            // A flat angle left in the field would fail validation and keep the first Apply from
            // doing anything, so it is replaced with 0.
            if (ShearAngleIsFlat(GetTextValue(kShearAngleWidgetID))) SetTextValue(kShearAngleWidgetID, 0);
            break;
    }
    // Copy makes copies: it is there when the selection can be copied.
    if (IControlView* copy = FindWidget(fKind == TransformDialogKind::kMove     ? kMoveCopyButtonWidgetID
                                        : fKind == TransformDialogKind::kRotate ? kRotateCopyButtonWidgetID
                                        : fKind == TransformDialogKind::kScale  ? kScaleCopyButtonWidgetID
                                                                                : kShearCopyButtonWidgetID)) {
        InterfacePtr<ITransformSuite> suite = FrontTransformSuite();
        if (suite && suite->GetSelectionKind() == 1)
            copy->Enable(1, 1);
        else
            copy->Disable(1);
    }
}

// Returns the first field that cannot be used, or WidgetID{0} when they are fine. Apply and Copy
// both stop on any other result, so a limit added here also holds for the live preview.
WidgetID TransformDialogController::ValidateDialogFields(IActiveContext*) {
    std::vector<WidgetID> fields;
    switch (fKind) {
        case TransformDialogKind::kMove:
            fields = {kMoveHorizontalWidgetID, kMoveVerticalWidgetID, kMoveDistanceWidgetID, kMoveAngleWidgetID};
            break;
        case TransformDialogKind::kRotate: fields = {kRotateAngleWidgetID}; break;
        case TransformDialogKind::kScale: fields = {kScaleWidthWidgetID, kScaleHeightWidgetID}; break;
        case TransformDialogKind::kShear: fields = {kShearAngleWidgetID, kShearAxisAngleWidgetID}; break;
    }
    for (const WidgetID& field : fields) {
        bool16 valid = 0;
        const ZQReal value = GetTextValue(field, &valid);
        // Parsing comes first: the range tests below need a value that was actually read.
        if (!valid) return field;
        // A scale of nothing flattens the items.
        if (fKind == TransformDialogKind::kScale && std::abs(value) < kTiny) return field;
        if (field == kShearAngleWidgetID && ShearAngleIsFlat(value)) return field;
    }
    return WidgetID{0};
}

// Stores the values for the next opening and transforms nothing; that is the observer's work. Copy
// calls it directly, because it cancels the dialog instead of confirming it.
void TransformDialogController::ApplyDialogFields(IActiveContext*, const WidgetID&) {
    SavedValues& saved = Saved();
    switch (fKind) {
        case TransformDialogKind::kMove: {
            const WidgetID fields[4] = {kMoveHorizontalWidgetID, kMoveVerticalWidgetID, kMoveDistanceWidgetID,
                                        kMoveAngleWidgetID};
            for (int i = 0; i < 4; ++i) saved.move[i] = GetTextValue(fields[i]);
            break;
        }
        case TransformDialogKind::kRotate: saved.rotate = GetTextValue(kRotateAngleWidgetID); break;
        case TransformDialogKind::kScale:
            saved.width = GetTextValue(kScaleWidthWidgetID);
            saved.height = GetTextValue(kScaleHeightWidgetID);
            break;
        case TransformDialogKind::kShear: break;
    }
}

// --- Observers ----------------------------------------------------------------------

TransformDialogObserver::TransformDialogObserver(IZQUnknown* boss, TransformDialogKind kind)
    : CObserver(boss, IID_IOBSERVER), fKind(kind) {}

// AutoAttach and AutoDetach both walk this list, so a widget added here is attached and detached
// alike. The list includes the Copy button, whose presses arrive as changes too.
std::vector<WidgetID> TransformDialogObserver::Widgets() const {
    switch (fKind) {
        case TransformDialogKind::kMove:
            return {kMoveHorizontalWidgetID, kMoveVerticalWidgetID, kMoveDistanceWidgetID, kMoveAngleWidgetID,
                    kMoveCopyButtonWidgetID};
        case TransformDialogKind::kRotate: return {kRotateAngleWidgetID, kRotateCopyButtonWidgetID};
        case TransformDialogKind::kScale:
            return {kScaleWidthWidgetID, kScaleHeightWidgetID, kScaleConstrainWidgetID, kScaleCopyButtonWidgetID};
        case TransformDialogKind::kShear:
            return {kShearAngleWidgetID, kShearHorizontalAxisWidgetID, kShearVerticalAxisWidgetID,
                    kShearCustomAxisWidgetID, kShearAxisAngleWidgetID, kShearCopyButtonWidgetID};
    }
    return {};
}

void TransformDialogObserver::AutoAttach() {
    if (fAttached) return;
    InterfacePtr<IDialogController> controller(this, IID_IDIALOGCONTROLLER);
    if (!controller) return;
    // Set only once the controller is found, so a call that came too early can be repeated. After
    // that it keeps the observer from being attached twice.
    fAttached = true;
    for (const WidgetID& id : Widgets())
        if (InterfacePtr<ISubject> subject{controller->FindWidget(id), IID_ISUBJECT}) {
            // The widgets differ in what they report: text fields, check boxes or axis buttons,
            // and push buttons. Attaching for the three protocols lets one loop serve them; Update
            // sorts the messages out.
            subject->AttachObserver(this, IID_ITEXTCONTROLDATA, IID_IOBSERVER);
            subject->AttachObserver(this, IID_ITRISTATECONTROLDATA, IID_IOBSERVER);
            subject->AttachObserver(this, IID_IBOOLEANCONTROLDATA, IID_IOBSERVER);
        }
    // The dialog opens with its values applied.
    Apply(false);
}

void TransformDialogObserver::AutoDetach() {
    // Makes a second call harmless. That matters because Copy detaches by itself before the dialog
    // goes away.
    if (!fAttached) return;
    fAttached = false;
    InterfacePtr<IDialogController> controller(this, IID_IDIALOGCONTROLLER);
    for (const WidgetID& id : Widgets())
        if (InterfacePtr<ISubject> subject{controller ? controller->FindWidget(id) : nullptr, IID_ISUBJECT}) {
            subject->DetachObserver(this, IID_ITEXTCONTROLDATA, IID_IOBSERVER);
            subject->DetachObserver(this, IID_ITRISTATECONTROLDATA, IID_IOBSERVER);
            subject->DetachObserver(this, IID_IBOOLEANCONTROLDATA, IID_IOBSERVER);
        }
}

void TransformDialogObserver::Update(const ClassID&, ISubject* subject, const ZQIID& protocol, void*) {
    InterfacePtr<IControlView> widget(subject, IID_ICONTROLVIEW);
    if (!widget) return;
    const WidgetID id = widget->GetWidgetID();
    // Push buttons stop here whether or not they are a Copy button. Otherwise their presses would
    // go on to FieldChanged and reapply the live transform.
    if (protocol == IID_IBOOLEANCONTROLDATA) {
        if (id == kMoveCopyButtonWidgetID || id == kRotateCopyButtonWidgetID || id == kScaleCopyButtonWidgetID ||
            id == kShearCopyButtonWidgetID)
            Copy();
        return;
    }
    FieldChanged(id);
}

// Brings the fields that depend on `id` up to date and then applies the result. An unreadable
// value returns early and leaves the previous live transform in place.
void TransformDialogObserver::FieldChanged(const WidgetID& id) {
    InterfacePtr<IDialogController> c(this, IID_IDIALOGCONTROLLER);
    if (!c) return;
    bool16 valid = 1;
    switch (fKind) {
        case TransformDialogKind::kMove:
            if (id == kMoveHorizontalWidgetID || id == kMoveVerticalWidgetID) {
                bool16 hv = 1, vv = 1;
                const ZQReal h = c->GetTextValue(kMoveHorizontalWidgetID, &hv);
                const ZQReal v = c->GetTextValue(kMoveVerticalWidgetID, &vv);
                if (!hv || !vv) return;
                // The distance is the length of the offset, and the angle is negated because
                // positive vertical values run down: 3 across and 4 down give 5 at about -53.13
                // degrees.
                c->SetTextValue(kMoveDistanceWidgetID, std::sqrt(h * h + v * v));
                c->SetTextValue(kMoveAngleWidgetID, -(std::atan2(v, h) * 180.0) / kPi);
            } else {
                bool16 dv = 1, av = 1;
                const ZQReal d = c->GetTextValue(kMoveDistanceWidgetID, &dv);
                ZQReal a = c->GetTextValue(kMoveAngleWidgetID, &av);
                if (!dv || !av) return;
                // A negative distance means the opposite direction. At -5 and 0 degrees the angle
                // used becomes 180 and the horizontal offset -5, while the distance field keeps
                // what was typed.
                if (d < -kTiny) a += 180.0;
                c->SetTextValue(kMoveHorizontalWidgetID, std::cos(a * kPi / 180.0) * std::abs(d));
                c->SetTextValue(kMoveVerticalWidgetID, std::sin(a * kPi / 180.0) * -std::abs(d));
            }
            break;
        case TransformDialogKind::kRotate: break;
        case TransformDialogKind::kScale: {
            const bool constrained = c->GetTriStateControlData(kScaleConstrainWidgetID) == ITriStateControlData::kSelected;
            // Turning the constraint on copies the width to the height. Turning it off changes no
            // field, but the transform is still reapplied.
            if (id == kScaleConstrainWidgetID) {
                if (constrained) c->SetTextValue(kScaleHeightWidgetID, c->GetTextValue(kScaleWidthWidgetID));
                break;
            }
            // A length typed into a field is the size the items get: it is
            // measured on the items as the dialog found them (the live
            // scale taken back first), then shown as its percentage.
            FieldUnit unit = FieldUnit::kNone;
            // This first reading only asks for the unit. The percentage is read again after the
            // rollback: for an item 200 pt wide, shown live at 50%, a typed 100 pt must give 50%,
            // not the 100% that its live width would give.
            c->GetTextValue(id, nullptr, &unit);
            if (unit == FieldUnit::kLength) c->RollBackDialogChanges();
            const ZQReal percent = c->GetTextValue(id, &valid);
            if (!valid) return;
            if (unit == FieldUnit::kLength) c->SetTextValue(id, percent);
            if (constrained)
                c->SetTextValue(id == kScaleWidthWidgetID ? kScaleHeightWidgetID : kScaleWidthWidgetID, percent);
            break;
        }
        case TransformDialogKind::kShear:
            if (id == kShearHorizontalAxisWidgetID || id == kShearVerticalAxisWidgetID) {
                // Choosing one axis button also changes the one that loses the selection; that
                // message is dropped, or it would overwrite the axis angle.
                if (c->GetTriStateControlData(id) != ITriStateControlData::kSelected) return;
                c->SetTextValue(kShearAxisAngleWidgetID, id == kShearVerticalAxisWidgetID ? 90 : 0);
            } else if (id == kShearAxisAngleWidgetID) {
                const ZQReal axis = c->GetTextValue(kShearAxisAngleWidgetID, &valid);
                if (!valid) return;
                // The button follows the typed angle: 0 selects horizontal, 90 vertical and 30
                // custom. Angles are not reduced, so 180 counts as custom although it describes
                // the same line as 0.
                const WidgetID follows = std::abs(axis) < kTiny        ? kShearHorizontalAxisWidgetID
                                         : std::abs(axis - 90) < kTiny ? kShearVerticalAxisWidgetID
                                                                       : kShearCustomAxisWidgetID;
                if (c->GetSelectedClusterWidget(kShearAxisClusterWidgetID) != follows)
                    c->SetSelectedClusterWidget(kShearAxisClusterWidgetID, follows);
            } else if (id == kShearAngleWidgetID) {
                const ZQReal angle = c->GetTextValue(kShearAngleWidgetID, &valid);
                if (!valid) return;
                if (ShearAngleIsFlat(angle)) {
                    Warn("ShearAlertString");
                    c->SetTextValue(kShearAngleWidgetID, 0);
                    return;
                }
            }
            break;
    }
    Apply(false);
}

// Reads the fields, builds the matrix and hands it to the selection's transform suite. The
// validation comes before the rollback, so unusable input leaves the last live result standing.
// With `copy` set nothing is rolled back here, as Copy has cancelled the dialog beforehand.
void TransformDialogObserver::Apply(bool copy) {
    InterfacePtr<IDialogController> c(this, IID_IDIALOGCONTROLLER);
    InterfacePtr<ITransformSuite> suite = FrontTransformSuite();
    if (!c || !suite) return;
    if (c->ValidateDialogFields(nullptr) != WidgetID{0}) return;
    // The origin: the front view's reference point (a move needs none).
    Transform::ReferencePoint origin;
    Transform::CoordinateSpace space = Transform::PasteboardCoordinates();
    ZQMatrix m;
    Utils<ILayoutUIUtils> layout;
    InterfacePtr<ILayoutControlData> front(layout ? layout->QueryFrontLayoutControlData() : nullptr);
    Utils<IReferencePointUtils> points;
    // The matrices below turn, scale or skew about (0, 0) and contain no offset, so the fixed
    // point has to come from this origin.
    if (fKind != TransformDialogKind::kMove && front && points) {
        origin.kind = 0;
        origin.point = points->GetTransformOrigin(front.get()).point;
    }
    switch (fKind) {
        case TransformDialogKind::kMove:
            m = ZQMatrix::Translation(c->GetTextValue(kMoveHorizontalWidgetID), c->GetTextValue(kMoveVerticalWidgetID));
            break;
        case TransformDialogKind::kRotate: m = Rotation(c->GetTextValue(kRotateAngleWidgetID)); break;
        case TransformDialogKind::kScale:
            m = ZQMatrix::Scaling(c->GetTextValue(kScaleWidthWidgetID) / 100.0,
                                  c->GetTextValue(kScaleHeightWidgetID) / 100.0);
            break;
        case TransformDialogKind::kShear: {
            const WidgetID axisButton = c->GetSelectedClusterWidget(kShearAxisClusterWidgetID);
            ZQReal shear = c->GetTextValue(kShearAngleWidgetID);
            ZQReal axis = 0;
            // The vertical axis has its angle fixed at 90 and the sign of the shear reversed. With
            // 45 degrees, a point to the right of the origin then moves up by its own distance:
            // (1, 0) goes to (1, -1).
            if (axisButton == kShearVerticalAxisWidgetID) {
                axis = 90;
                shear = -shear;
            } else if (axisButton == kShearCustomAxisWidgetID) {
                axis = c->GetTextValue(kShearAxisAngleWidgetID);
            }
            // The negated angle makes positive shears lean right. At 45 degrees t is -1, so along
            // a horizontal axis the point (0, -1), one unit above the origin, goes to (1, -1).
            const ZQReal t = std::tan(-shear * kPi / 180.0);
            // Turned so that the axis lies horizontal, skewed along it, turned back.
            m = Rotation(-axis) * ZQMatrix{1, 0, t, 1, 0, 0} * Rotation(axis);
            break;
        }
    }
    // The values describe the whole transform, not an addition to the last one. Without the
    // rollback, changing 20 degrees to 30 would leave the items turned by 50.
    if (!copy) c->RollBackDialogChanges();
    // Clears any earlier error, so that what is reported below belongs to this transform.
    ErrorUtils::ZQSetGlobalErrorCode(kSuccess);
    const ErrorCode result = suite->Transform(space, origin, Transform::TransformValue{m}, copy ? 1 : 0);
    if (copy)
        TransformPreviewDialogErrorHandler::ReportError(result);
    else
        TransformPreviewDialogErrorHandler(c.get()).HandleError(result);
}

void TransformPreviewDialogErrorHandler::HandleError(ErrorCode code) const {
    if (code == kSuccess) return;
    // With preview on, a failure is dropped without an alert, since the transform is retried as
    // the fields change. The global code is cleared as well, so that the failure does not surface
    // later.
    if (fController && fController->GetPreviewModeOn()) {
        ErrorUtils::ZQSetGlobalErrorCode(kSuccess);
        return;
    }
    ReportError(code);
}

void TransformPreviewDialogErrorHandler::ReportError(ErrorCode code) {
    if (code == kSuccess) return;
    // A failure without text of its own is shown as the generic one.
    const std::string text = ErrorUtils::ZQGetErrorString();
    ErrorUtils::ZQSetGlobalErrorCode(kSuccess);
    CAlert::WarningAlert(text.empty() ? "WG_kGenericFailed" : text);
}

// The order matters: the values are saved while the dialog is still open, the observer detaches so
// that cancelling sends it no updates, and the cancel takes back the live transform before the
// copies are made.
void TransformDialogObserver::Copy() {
    InterfacePtr<IDialogController> c(this, IID_IDIALOGCONTROLLER);
    if (!c || c->ValidateDialogFields(nullptr) != WidgetID{0}) return;
    // The live transform goes with the dialog; the copy is a step of its own.
    InterfacePtr<IZQUnknown> keep(fBoss, IID_IZQUNKNOWN);
    c->ApplyDialogFields(nullptr, WidgetID{0});
    AutoDetach();
    c->CancelDialog();
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    if (sequence) sequence->SetName(NameOf(fKind));
    Apply(true);
    // A sequence that could not be opened is not ended, though the copy itself is still attempted.
    if (sequence) CmdUtils::EndCommandSequence(sequence);
}

// --- The Object menu ----------------------------------------------------------------

namespace {

// Ties a menu action to its dialog resource. `kind` only decides which question UpdateActionStates
// asks about the selection. A new dialog needs an entry in the table below, which both action
// methods search.
struct DialogAction {
    ActionID action;
    TransformDialogKind kind;
    RsrcID view;
};
constexpr DialogAction kDialogActions[] = {
    {kMoveDialogActionID, TransformDialogKind::kMove, kMoveDialogRsrcID_},
    {kRotateDialogActionID, TransformDialogKind::kRotate, kRotateDialogRsrcID},
    {kScaleDialogActionID, TransformDialogKind::kScale, kScaleDialogRsrcID},
    {kShearDialogActionID, TransformDialogKind::kShear, kShearDialogRsrcID},
};

// An empty list is not locked, so DoAction raises no warning for it. One unlocked item is enough
// for false, and so is an item without page item data.
bool AllLocked(const UIDList& items) {
    if (items.IsEmpty()) return false;
    for (int32 i = 0; i < items.Length(); ++i) {
        InterfacePtr<IPageItemData> item(items.GetRef(i), IID_IPAGEITEMDATA);
        if (!item || !item->IsLocked()) return false;
    }
    return true;
}

} // namespace

// Only ever enables entries: actions outside the table, and those the selection does not allow,
// keep the state they came with. A move is asked about separately from the other transforms.
void TransformDialogsAction::UpdateActionStates(IActiveContext*, ActionStateList& list, const ZQPoint&, IZQUnknown*) {
    Utils<ILayoutUIUtils> layout;
    if (!layout) return;
    for (int32 i = list.Length() - 1; i >= 0; --i) {
        const ActionID action = list.GetNthAction(i);
        for (const DialogAction& d : kDialogActions)
            if (d.action == action &&
                (d.kind == TransformDialogKind::kMove ? layout->CanMoveSelection() : layout->CanTransformSelection()))
                list.SetNthActionState(i, kActionEnabled);
    }
}

// An action that is not in the table does nothing. The locked test precedes the dialog, so a fully
// locked selection gets the warning and no dialog.
void TransformDialogsAction::DoAction(IActiveContext*, ActionID action, const ZQPoint&, IZQUnknown*) {
    for (const DialogAction& d : kDialogActions) {
        if (d.action != action) continue;
        if (AllLocked(FrontItems())) {
            Warn("AllLockedAlertString");
            return;
        }
        ISession* session = GetExecutionContextSession();
        InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
        InterfacePtr<IDialogMgr> dialogs(application.get(), IID_IDIALOGMGR);
        if (!dialogs) return;
        const RsrcSpec spec{static_cast<int32>(WLocaleSetting::GetLocale().GetLocaleWord()), kLayoutUIPluginID,
                            kViewRsrcType, d.view, 1};
        InterfacePtr<IDialog> dialog(dialogs->CreateNewDialog(spec, IDialogMgr::kMovableModal, 1, 1, 0));
        // As with the tools' dialogs, a dialog that could not be created is passed over silently.
        if (dialog) dialog->Open(nullptr, 1);
        return;
    }
}
