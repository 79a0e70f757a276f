/*
 * Fits a view to the united bounds of the command's items. ProcessDo opens the undo sequence, runs
 * Do, marks the command done and notifies only if the global error code is still success. Do
 * gathers the bounds, asks the layout utilities for the scale, then sets scale and scroll on the
 * view's panorama. The view comes from the command's data, which each method queries for itself.
 */
#include "commands/FitPageItemInWindowCmd.h"

#include <algorithm>

#include "public/interfaces/ILayoutControlData.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "cmd/command_data.h"
#include "doc/doc_utils.h"
#include "doc/document.h"
#include "doc/page_item.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "subj/subject.h"
#include "widgets/control_view.h"
#include "widgets/panorama.h"

QV_REGISTER_IMPLEMENTATION(FitPageItemInWindowCmd, kFitPageItemInWindowCmdImpl)

namespace {

// Puts the edges in ascending order: left 50 and right 10 become 10 and 50. The centre stays the
// same.
ZQRect Normalized(const ZQRect& r) {
    return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
            std::max(r.top, r.bottom)};
}

} // namespace

FitPageItemInWindowCmd::FitPageItemInWindowCmd(IZQUnknown* boss) : Command(boss) { SetUndoability(kUndoNotRequired); }

FitPageItemInWindowCmd::~FitPageItemInWindowCmd() = default;

void FitPageItemInWindowCmd::ProcessDo() {
    InterfacePtr<IFitCmdData> data(this, IID_IFITCMDDATA);
    InterfacePtr<ILayoutControlData> controlData(data ? data->GetView() : nullptr, IID_ILAYOUTCONTROLDATA);
    IDocument* document = controlData ? controlData->GetDocument() : nullptr;
    IDataBase* database = document ? document->GetDataBase() : nullptr;
    // A view without a document has no history to join: the fit runs alone.
    CmdUtils::AutoUndoSequencePtr sequence(database);
    Do();
    SetCommandState(kDone);
    if (ErrorUtils::ZQGetGlobalErrorCode() == kSuccess) DoNotify();
}

void FitPageItemInWindowCmd::Do() {
    const UIDList& items = GetItemListReference();
    // The host always hands a list; one without items (or without a
    // database) has nothing to fit, and fitting the empty rectangle would
    // zoom to the limit at the origin.
    if (items.IsEmpty() || !items.GetDataBase()) {
        QV_ASSERT_FAIL("FitPageItemInWindowCmd got bad item list!");
        return;
    }
    Utils<IBoundsUtils> bounds;
    ZQRect rect;
    // Tells whether rect holds a real rectangle yet. The first item's bounds replace the empty
    // start value instead of being united with it, so the origin cannot stretch the result.
    bool any = false;
    for (int32_t i = 0; bounds && i < items.Length(); ++i) {
        const UIDRef item = items.GetRef(i);
        InterfacePtr<IGeometry> geometry(item, IID_IGEOMETRY);
        // An item without geometry is passed over, and the others still count towards the fit.
        if (!geometry) continue;
        const ZQRect itemRect = bounds->GetBounds(item, kPasteboardSpace, ZQMatrix{}, 0);
        rect = any ? rect.Union(itemRect) : itemRect;
        any = true;
    }
    // Items that have no geometry (deleted, or not page items) give nothing to fit.
    if (!any) {
        QV_ASSERT_FAIL("FitPageItemInWindowCmd got bad item list!");
        return;
    }
    rect = Normalized(rect);
    const ZQPoint center = rect.GetCenter();

    InterfacePtr<IFitCmdData> data(this, IID_IFITCMDDATA);
    IControlView* view = data ? data->GetView() : nullptr;
    if (!view) {
        QV_ASSERT_FAIL("FitPageItemInWindowCmd got bad control view!");
        return;
    }
    InterfacePtr<IPanorama> panorama(view, IID_IPANORAMA);
    Utils<ILayoutUIUtils> utils;
    if (!panorama || !utils) return;
    // Scale first, scroll last: the centre is then placed under the final scale, whatever scaling
    // did to the scroll position.
    const ZQReal scale = utils->FitPageItemInWindow(rect, view);
    panorama->ScalePanorama(scale, scale);
    panorama->ScrollViewCenterTo(center, 1);
}

void FitPageItemInWindowCmd::DoNotify() {
    InterfacePtr<IFitCmdData> data(this, IID_IFITCMDDATA);
    InterfacePtr<ISubject> subject(data ? data->GetView() : nullptr, IID_ISUBJECT);
    if (subject) subject->Change(kFitPageItemInWindowMsg, IID_IPANORAMA, static_cast<ICommand*>(this));
}
