/*
 * Holds image requests in order of arrival and drives the idle task that works them off. Enqueue
 * creates the task on first use and installs it; the task calls Front, reads over one or more idle
 * calls and then calls Pop, which uninstalls it once the list is empty. Front sets the processing
 * state, Pop or an abort ends it, and Suspend replaces it until the matching Resume.
 */
#include "images/ImageProcessingQueue.h"

#include "public/interfaces/ILayoutController.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "doc/database.h"
#include "doc/document.h"
#include "imaging/image_import.h"
#include "om/object_model.h"
#include "om/session.h"
#include "runtime/assert.h"
#include "runtime/idle_task.h"

QV_REGISTER_IMPLEMENTATION(ImageProcessingQueue, kImageProcessingQueueImpl)

void RemoveImageRequestsOfView(ILayoutController* view) {
    ISession* session = GetExecutionContextSession();
    if (!session || !view) return;
    InterfacePtr<IWorkspace> workspace(session->QueryWorkspace());
    InterfacePtr<IImageProcessingQueue> queue(workspace.get(), IID_IIMAGEPROCESSINGQUEUE);
    if (queue) queue->RemoveRequestsForView(view);
}

ImageProcessingQueue::ImageProcessingQueue(IZQUnknown* boss) : CZQUnknown(boss) {}

// The task is uninstalled before its reference is released, which makes it drop its current
// request first.
ImageProcessingQueue::~ImageProcessingQueue() {
    if (fIdleTask) {
        Uninstall();
        fIdleTask->Release();
        fIdleTask = nullptr;
    }
    fQueue.clear();
    fSize = 0;
}

// A request without a target counts as size 0, so it can match only when `least` is 0, and the
// answer is then 0 as if none were found.
uint32_t ImageProcessingQueue::FindQueuedRequestValue(ILayoutController* view, const UIDRef& item, uint32_t least,
                                                      uint32_t key) const {
    for (const ImageProcessingRequest& request : fQueue) {
        if (request.GetView() != view || !(request.GetItem() == item) || request.GetKey() != key) continue;
        uint32_t value = request.GetTarget() ? request.GetTarget()->GetSizeValue() : 0;
        if (value >= least) return value;
    }
    return 0;
}

// The entry stays in the list until Pop, which lets the removal methods recognise it as the one
// being read. With an empty queue, `out` and the state are left alone.
void ImageProcessingQueue::Front(ImageProcessingRequest& out) {
    QV_ASSERT(!fQueue.empty());
    QV_ASSERT(fState == kActive);
    if (fQueue.empty()) return;
    out = fQueue.front();
    fState = kProcessing;
}

int32_t ImageProcessingQueue::Enqueue(const ImageProcessingRequest& request) {
    fQueue.push_back(request);
    ++fSize;
    if (!fIdleTask) fIdleTask = CreateObject2<IIdleTask>(kImageProcessingIdleTaskBoss, IID_IIDLETASK);
    if (!fInstalled) Install();
    return 0;
}

// Also allowed on an empty list. Only the processing state is ended here; a suspended queue stays
// suspended.
int32_t ImageProcessingQueue::Pop() {
    if (!fQueue.empty()) {
        fQueue.pop_front();
        --fSize;
    }
    if (fState == kProcessing) fState = kActive;
    if (fQueue.empty()) Uninstall();
    return static_cast<int32_t>(fSize);
}

void ImageProcessingQueue::Suspend() {
    // The request being read is finished first; each run reads one slice and
    // the last one pops it, which ends the processing state.
    while (fState == kProcessing && fIdleTask) fIdleTask->RunTask(0);
    ++fSuspensions;
    fState = kSuspended;
}

// Suspensions nest: after two Suspend calls the first Resume lowers the count to 1 and still
// answers kSuspended, the second reaches 0 and answers kActive. A Resume without a Suspend changes
// nothing.
uint32_t ImageProcessingQueue::Resume() {
    if (fSuspensions != 0 && --fSuspensions == 0) fState = kActive;
    return fState;
}

template <typename Matches>
void ImageProcessingQueue::RemoveRequests(Matches matches) {
    if (fQueue.empty()) return;
    // Only the front entry can be in the task's hands, so the others are erased without disturbing
    // it. The state must return to active, or the next Front would trip its assertion.
    if (fState == kProcessing && matches(fQueue.front())) {
        // Abort the request being read: uninstalling resets the task's
        // current request; the task comes back for the next one.
        Uninstall();
        Install();
        fState = kActive;
    }
    for (auto it = fQueue.begin(); it != fQueue.end();) {
        if (matches(*it)) {
            it = fQueue.erase(it);
            --fSize;
        } else {
            ++it;
        }
    }
    // Installed only while requests wait.
    if (fQueue.empty()) Uninstall();
}

void ImageProcessingQueue::RemoveRequestsForDatabase(IDataBase* database) {
    RemoveRequests([database](const ImageProcessingRequest& r) { return r.GetItem().GetDataBase() == database; });
}

void ImageProcessingQueue::RemoveRequestsForItem(const UIDRef& item) {
    if (!item.GetDataBase() || item.GetUID() == kInvalidUID) return;
    RemoveRequests([&item](const ImageProcessingRequest& r) { return r.GetItem() == item; });
}

void ImageProcessingQueue::RemoveRequestsForView(ILayoutController* view) {
    if (!view) return;
    RemoveRequests([view](const ImageProcessingRequest& r) { return r.GetView() == view; });
}

void ImageProcessingQueue::Install() {
    if (!fIdleTask) return;
    fIdleTask->InstallTask(IIdleTask::kRunAsSoonAsPossible);
    fInstalled = true;
}

// The flag limits this to one UninstallTask per installation, so callers need not check whether
// the task is installed.
void ImageProcessingQueue::Uninstall() {
    if (fIdleTask && fInstalled) fIdleTask->UninstallTask();
    fInstalled = false;
}
