#pragma once
// The Move, Rotate, Scale and Shear dialogs: each transforms the selection
// by typed values, live while typing (the dialog's own sequence rolled back
// and applied again), about the front view's reference point (Move needs
// none). OK keeps the transform as one undo step named by the dialog;
// Cancel leaves the document exactly as it was; Copy ends the dialog and
// transforms a copy in a step of its own. Each controller remembers its
// values for the next opening.
//
// A value that is not valid (no number, NaN, infinity, out of range) keeps
// the last good value and applies nothing; a scale of 0 % is refused; a
// shear angle of 90 degrees modulo 180 (90, 270, 450, -90 ...) would skew
// the items flat: it shows "ShearAlertString" and is set back to 0.
#include <string>

#include "cmd/command.h"
#include "ids/id_type.h"
#include "runtime/alloc.h"
#include "runtime/geometry.h"
#include "session/action_manager.h"
#include "subj/observer.h"
#include "widgets/dialog_controller.h"

// The dialogs' view resources and widgets.
constexpr RsrcID kMoveDialogRsrcID_{2001};
constexpr RsrcID kRotateDialogRsrcID{1001};
constexpr RsrcID kScaleDialogRsrcID{3001};
constexpr RsrcID kShearDialogRsrcID{4001};
constexpr WidgetID kMoveHorizontalWidgetID{118818}, kMoveVerticalWidgetID{118820}, kMoveDistanceWidgetID{118823},
    kMoveAngleWidgetID{118825}, kMoveCopyButtonWidgetID{118827};
constexpr WidgetID kRotateAngleWidgetID{118808}, kRotateCopyButtonWidgetID{118806};
constexpr WidgetID kScaleWidthWidgetID{118844}, kScaleHeightWidgetID{118846}, kScaleConstrainWidgetID{118840},
    kScaleCopyButtonWidgetID{118847};
constexpr WidgetID kShearAngleWidgetID{118857}, kShearAxisClusterWidgetID{118861}, kShearHorizontalAxisWidgetID{118862},
    kShearVerticalAxisWidgetID{118863}, kShearCustomAxisWidgetID{118864}, kShearAxisAngleWidgetID{118865},
    kShearCopyButtonWidgetID{118855};

// What each dialog is.
enum class TransformDialogKind { kMove, kRotate, kScale, kShear };

// Whether a shear angle skews flat: 90 degrees modulo 180.
bool ShearAngleIsFlat(ZQReal degrees);

class TransformDialogController : public CDialogController {
public:
    TransformDialogController(IZQUnknown* boss, TransformDialogKind kind);
    void InitializeDialogFields(IActiveContext* context) override;
    WidgetID ValidateDialogFields(IActiveContext* context) override;
    void ApplyDialogFields(IActiveContext* context, const WidgetID& widget) override;

protected:
    std::string SuffixOf(const WidgetID& widget) const override;
    // The Scale dialog's width and height read lengths as percentages.
    const CTextValue* TextValueOf(const WidgetID& widget) const override;

private:
    TransformDialogKind fKind;
};

class MoveDialogController final : public TransformDialogController {
public:
    explicit MoveDialogController(IZQUnknown* boss) : TransformDialogController(boss, TransformDialogKind::kMove) {}
};
class RotateDialogController final : public TransformDialogController {
public:
    explicit RotateDialogController(IZQUnknown* boss) : TransformDialogController(boss, TransformDialogKind::kRotate) {}
};
class ScaleDialogController final : public TransformDialogController {
public:
    explicit ScaleDialogController(IZQUnknown* boss) : TransformDialogController(boss, TransformDialogKind::kScale) {}
};
class ShearDialogController final : public TransformDialogController {
public:
    explicit ShearDialogController(IZQUnknown* boss) : TransformDialogController(boss, TransformDialogKind::kShear) {}
};

// Reports what went wrong with a dialog's transform: once, as a warning with
// the error's text (the generic failure when it has none), and the global
// error cleared. While the dialog previews live, a failed preview is not
// shown (the user is still typing), only cleared.
class TransformPreviewDialogErrorHandler {
public:
    explicit TransformPreviewDialogErrorHandler(IDialogController* controller) : fController(controller) {}
    void HandleError(ErrorCode code) const;
    // A transform the user asked for outright (Copy) failed.
    static void ReportError(ErrorCode code);

private:
    IDialogController* fController;
};

class TransformDialogObserver : public CObserver {
public:
    TransformDialogObserver(IZQUnknown* boss, TransformDialogKind kind);
    void AutoAttach() override;
    void AutoDetach() override;
    void Update(const ClassID& message, ISubject* subject, const ZQIID& protocol, void* changedBy) override;

private:
    // The fields and buttons the observer hears.
    std::vector<WidgetID> Widgets() const;
    void FieldChanged(const WidgetID& widget);
    // Applies the dialog's transform (a copy of the selection with `copy`);
    // nothing when a value is not valid.
    void Apply(bool copy);
    void Copy();
    bool fAttached = false;
    TransformDialogKind fKind;
};

class MoveDialogObserver final : public TransformDialogObserver {
public:
    explicit MoveDialogObserver(IZQUnknown* boss) : TransformDialogObserver(boss, TransformDialogKind::kMove) {}
};
class RotateDialogObserver final : public TransformDialogObserver {
public:
    explicit RotateDialogObserver(IZQUnknown* boss) : TransformDialogObserver(boss, TransformDialogKind::kRotate) {}
};
class ScaleDialogObserver final : public TransformDialogObserver {
public:
    explicit ScaleDialogObserver(IZQUnknown* boss) : TransformDialogObserver(boss, TransformDialogKind::kScale) {}
};
class ShearDialogObserver final : public TransformDialogObserver {
public:
    explicit ShearDialogObserver(IZQUnknown* boss) : TransformDialogObserver(boss, TransformDialogKind::kShear) {}
};

// The Object menu's Move..., Rotate..., Scale... and Shear...: enabled when
// the selection can be moved (Move) or transformed (the others); a selection
// of locked items only shows "AllLockedAlertString" instead of the dialog.
class TransformDialogsAction : public CActionComponent, public qvh::HostAllocated {
public:
    using CActionComponent::CActionComponent;
    void UpdateActionStates(IActiveContext* context, ActionStateList& list, const ZQPoint& mousePoint,
                            IZQUnknown* widget) override;
    void DoAction(IActiveContext* context, ActionID action, const ZQPoint& mousePoint, IZQUnknown* widget) override;
};
