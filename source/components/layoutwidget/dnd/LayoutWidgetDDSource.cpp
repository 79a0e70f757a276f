/*
 * Forwards the drag-source calls to the page-item helper, looking up the view on the same boss for
 * the calls that need it, so the drag's own state lives in the helper. The database question alone
 * is answered here, from the view's layout data.
 */
#include "dnd/LayoutWidgetDDSource.h"

#include "doc/document.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/interfaces/ILayoutControlData.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "widgets/control_view.h"

QV_REGISTER_IMPLEMENTATION(LayoutWidgetDDSource, kLayoutWidgetDDSourceImpl)

IControlView* LayoutWidgetDDSource::View() const {
    InterfacePtr<IControlView> view(GetBoss(), IID_ICONTROLVIEW);
    return view.get();  // the boss holds it
}

// The event is not passed on; the helper decides from the view alone.
bool16 LayoutWidgetDDSource::WillDrag(IEvent*) { return fPageItems.WillDrag(View()); }

bool16 LayoutWidgetDDSource::DoAddDragContent(IDragDropController* controller) {
    return fPageItems.DoAddDragContent(View(), controller);
}

// Called on the helper's class, so the cursor gets the response and the feedback flag but no view
// or drag state.
CursorSpec LayoutWidgetDDSource::GetDragCursor(int32 response, bool16 drawsFeedback) {
    return LayoutDDSrcPageItemHelper::GetDragCursor(response, drawsFeedback);
}

RECT LayoutWidgetDDSource::DoMakeDragOutlineRegion() { return fPageItems.DoMakeDragOutlineRegion(View()); }

ErrorCode LayoutWidgetDDSource::ProcessDragDropCommand(IDragDropController* controller, int32 command) {
    return fPageItems.ProcessDragDropCommand(controller, command);
}

IDataBase* LayoutWidgetDDSource::GetSourceDataBase() {
    InterfacePtr<ILayoutControlData> data(GetBoss(), IID_ILAYOUTCONTROLDATA);
    IDocument* document = data ? data->GetDocument() : nullptr;
    return document ? document->GetDataBase() : nullptr;
}
