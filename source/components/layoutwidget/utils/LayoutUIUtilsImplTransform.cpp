// Whether the front view's selection can be moved or transformed: what the
// Move, Rotate, Scale and Shear dialogs and the tools' options ask before
// they open. The selection's transform suite answers (page items selected,
// none of them locked); no front view or no suite: no.
#include "utils/LayoutUIUtilsImpl.h"

#include "cmd/command_data.h"
#include "om/utils.h"
#include "sel/selection.h"
#include "sel/transform_suite.h"
#include "widgets/control_view.h"

namespace {

// The transform kinds the suite knows.
constexpr int32_t kMoveKind = 1, kScaleKind = 2, kShearKind = 4, kRotateKind = 8;

InterfacePtr<ITransformSuite> FrontTransformSuite(LayoutUIUtilsImpl& utils) {
    InterfacePtr<IControlView> front(utils.QueryFrontView());
    Utils<ISelectionUtils> selection;
    InterfacePtr<ISelectionManager> manager(front && selection ? selection->QueryViewSelectionManager(front.get())
                                                               : nullptr);
    return InterfacePtr<ITransformSuite>(
        manager ? static_cast<ITransformSuite*>(manager->QuerySuite(IID_ITRANSFORMSUITE)) : nullptr);
}

} // namespace

bool16 LayoutUIUtilsImpl::CanTransformSelection() {
    InterfacePtr<ITransformSuite> suite = FrontTransformSuite(*this);
    if (!suite) return 0;
    // Moving or scaling in the selection's own space (its items' parents'
    // for page items), else shearing or rotating on the pasteboard.
    const Transform::CoordinateSpace own =
        suite->GetSelectionKind() == 1 ? Transform::ParentCoordinates() : Transform::PasteboardCoordinates();
    return suite->CanTransform(own, kMoveKind) || suite->CanTransform(own, kScaleKind) ||
                   suite->CanTransform(Transform::PasteboardCoordinates(), kShearKind) ||
                   suite->CanTransform(Transform::PasteboardCoordinates(), kRotateKind)
               ? 1
               : 0;
}

bool16 LayoutUIUtilsImpl::CanMoveSelection() {
    InterfacePtr<ITransformSuite> suite = FrontTransformSuite(*this);
    return suite && suite->CanTransform(Transform::PasteboardCoordinates(), kMoveKind) ? 1 : 0;
}
