#include "dnd/LayoutWidgetDDTarget.h"

#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "subj/subject.h"
#include "widgets/control_view.h"

QV_REGISTER_IMPLEMENTATION(LayoutWidgetDDTarget, kLayoutWidgetDDTargetImpl)

namespace {
// How far outside the view's frame a drag still counts as over it.
constexpr LONG kHotAreaReach = 16;
} // namespace

IControlView* LayoutWidgetDDTarget::View() const {
    InterfacePtr<IControlView> view(GetBoss(), IID_ICONTROLVIEW);
    return view.get();  // the boss holds it
}

void LayoutWidgetDDTarget::Tell(ClassID message, ZQIID protocol) {
    InterfacePtr<ISubject> subject(GetBoss(), IID_ISUBJECT);
    if (subject) subject->Change(message, protocol, this);
}

void LayoutWidgetDDTarget::PrepareTargetForDrag() {
    fAccepted = false;
    fPageItems.PrepareHelperForDrag();
}

DragDrop::TargetResponse LayoutWidgetDDTarget::CouldAcceptTypes(IDragDropController* controller) {
    const DragDrop::TargetResponse response =
        fPageItems.CouldAcceptTypes(View(), controller, SameAsDragSource(controller) != 0);

    fAccepted = response.Accepts();
    return response;
}

void LayoutWidgetDDTarget::DoDragEnter(IDragDropController* controller) {
    fPageItems.DoDragEnter(View(), controller);
    if (fAccepted) Tell(kLayoutDDTargetEnterMessage, IID_ILAYOUTDDTARGETENTER);
}

void LayoutWidgetDDTarget::DoDragWithin(IDragDropController* controller, const POINT& global) {
    IControlView* view = View();
    if (!view) return;
    ZQPoint point = view->GlobalToWindow(ZQPoint{ZQReal(global.x), ZQReal(global.y)});
    view->WindowToContentTransform(point);
    fPageItems.DoDragWithin(view, controller, point);
}

void LayoutWidgetDDTarget::DoDragLeave(IDragDropController* controller) {
    if (fAccepted) Tell(kLayoutDDTargetLeaveMessage, IID_ILAYOUTDDTARGETLEAVE);
    fPageItems.DoDragLeave(View(), controller);
    fAccepted = false;
}

ErrorCode LayoutWidgetDDTarget::ProcessDragDropCommand(IDragDropController* controller, int32 command) {
    if (!fAccepted) return kFailure;
    return fPageItems.ProcessDragDropCommand(View(), controller, command);
}

bool16 LayoutWidgetDDTarget::HitTest_OutsideBounds(const POINT& global) {
    IControlView* view = View();
    if (!view) return 0;
    const RECT box = view->GetBBox();
    const ZQPoint topLeft = view->WindowToGlobal(ZQPoint{ZQReal(box.left), ZQReal(box.top)});
    const ZQPoint bottomRight = view->WindowToGlobal(ZQPoint{ZQReal(box.right), ZQReal(box.bottom)});
    return global.x >= topLeft.x - kHotAreaReach && global.x < bottomRight.x + kHotAreaReach &&
                   global.y >= topLeft.y - kHotAreaReach && global.y < bottomRight.y + kHotAreaReach
               ? 1
               : 0;
}

bool16 LayoutWidgetDDTarget::SameAsDragSource(IDragDropController* controller) {
    IDragDropSource* source = controller ? controller->GetSource() : nullptr;
    InterfacePtr<IDragDropSource> own(GetBoss(), IID_IDRAGDROPSOURCE);
    return source && own && own.get() == source ? 1 : 0;
}
