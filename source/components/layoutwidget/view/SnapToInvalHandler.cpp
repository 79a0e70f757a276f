/*
 * Makes undo and redo clear the cursor snap-to that a layout view caches. The helper finds the
 * handler of its own view and starts its recording; when collecting ends, the handler gives out a
 * cookie holding the same view link. After an undo or redo the cookie reaches the control data
 * through that link and sets the snap-to to null.
 */
#include "view/SnapToInvalHandler.h"

#include "public/interfaces/ILayoutControlData.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "view/LayoutControlData.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "public/ids/LayoutUIInvalHandlerIDs.h"
#include "doc/database.h"
#include "doc/document.h"
#include "runtime/assert.h"

QV_REGISTER_IMPLEMENTATION(SnapToInvalHandlerHelper, kSnapToInvalHandlerHelperImpl)

// SnapToInvalHandler

IInvalCookie* SnapToInvalHandler::EndCollectingInvals() {
    // A false answer means that no recording was open to end, so no cookie is made.
    if (!EndRecording()) {
        QV_ASSERT_FAIL("Unbalanced inval handler Start/End recording");
        return nullptr;
    }
    return new SnapToCacheInvalCookie(fLink);
}

// SnapToCacheInvalCookie

SnapToCacheInvalCookie::SnapToCacheInvalCookie(LayoutViewLink* link) : fLink(link) {
    // The cookie keeps its own reference, so the link outlives the handler if need be; the
    // destructor gives it back.
    if (fLink) fLink->AddRef();
}

SnapToCacheInvalCookie::~SnapToCacheInvalCookie() {
    if (fLink) fLink->Release();
}

void SnapToCacheInvalCookie::DropCursorSnapTo() {
    // A view that no longer answers control data has no cache to clear.
    InterfacePtr<ILayoutControlData> controlData(fLink ? fLink->QueryControlData() : nullptr);
    if (controlData) controlData->SetCursorSnapTo(nullptr);
}

// SnapToInvalHandlerHelper

void SnapToInvalHandlerHelper::StartRecordingSnapToInvals() {
    InterfacePtr<ILayoutControlData> controlData(fBoss, IID_ILAYOUTCONTROLDATA);
    IDocument* document = controlData ? controlData->GetDocument() : nullptr;
    IDataBase* database = document ? document->GetDataBase() : nullptr;
    if (!database) return;
    // Every view of a document attaches a snap-to handler under the same ID,
    // and the database answers the first one for the ID; the recording that
    // matters is that of this view's own handler.
    SnapToInvalHandler* handler = nullptr;
    if (auto* ours = dynamic_cast<LayoutControlData*>(controlData.get())) {
        handler = ours->GetSnapToInvalHandler();
    } else {
        handler = dynamic_cast<SnapToInvalHandler*>(DBUtils::GetInvalHandler(database, kSnapToInvalHandlerID));
        // A handler whose link leads to other control data is dropped, and nothing is recorded.
        InterfacePtr<ILayoutControlData> itsView(handler ? handler->GetLink()->QueryControlData() : nullptr);
        if (itsView.get() != controlData.get()) handler = nullptr;
    }
    if (handler) handler->StartRecording();
}
