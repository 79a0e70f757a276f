/*
 * Reads queued images into their targets in slices during idle time and hands the results to the
 * workspace's image cache. RunTask takes up a request when it holds no reader, then reads one
 * slice per call; the last slice or a failed read leads to FinishRequest. A request stays at the
 * front of the queue while it is read and is popped only when it is finished or cannot be worked.
 * The reader pointer doubles as the mark of a current request, so it is set and cleared together
 * with the other request fields.
 */
#include "images/ImageProcessingIdleTask.h"

#include <algorithm>
#include <cmath>

#include "images/IImageProcessingQueue.h"
#include "public/interfaces/ILayoutController.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "doc/database.h"
#include "doc/document.h"
#include "doc/item_shape.h"
#include "doc/page_item.h"
#include "om/session.h"
#include "runtime/assert.h"
#include "runtime/clock.h"
#include "runtime/zq_string.h"
#include "session/drawing_context.h"
#include "widgets/control_view.h"
#include "widgets/widget_parent.h"
#include "win/document_window.h"
#include "win/progress_bar.h"

QV_REGISTER_IMPLEMENTATION(ImageProcessingIdleTask, kImageProcessingIdleTaskImpl)

namespace {

constexpr uint32_t kPauseFlags = 0x2 | 0x8;
constexpr double kMsPerTick = 16.6667;

// Meant for differences only. When the millisecond count wraps, the unsigned difference comes out
// large, and the progress display is merely updated early.
uint32_t NowTicks() { return static_cast<uint32_t>(GetTickCount() / kMsPerTick); }

// The result carries a reference that the caller must release, which the callers do through
// InterfacePtr. They also cast it statically, so the ID has to belong to the type they cast to.
// Nil without a session or workspace.
IZQUnknown* QueryWorkspaceInterface(ZQIID id) {
    ISession* session = GetExecutionContextSession();
    if (!session) return nullptr;
    InterfacePtr<IWorkspace> workspace(session->QueryWorkspace());
    return workspace ? workspace->QueryInterface(id) : nullptr;
}

// The item's shape invalidated in the view, when the view is visible: its
// painted bounds in the view's window pixels, rounded outwards.
void InvalidateItemInView(ILayoutController* controller, const UIDRef& item) {
    InterfacePtr<IControlView> view(controller, IID_ICONTROLVIEW);
    if (!view || !view->IsVisible(0)) return;
    InterfacePtr<IShape> shape(item, IID_ISHAPE);
    if (!shape) return;
    ZQRect bounds = shape->GetPaintedBounds(view->GetContentToWindowMatrix());
    if (bounds.IsEmpty()) return;
    RECT r{static_cast<LONG>(std::floor(bounds.left)), static_cast<LONG>(std::floor(bounds.top)),
           static_cast<LONG>(std::ceil(bounds.right)), static_cast<LONG>(std::ceil(bounds.bottom))};
    view->InvalidateRect(&r);
}

} // namespace

ImageProcessingIdleTask::ImageProcessingIdleTask(IZQUnknown* boss) : CIdleTask(boss) {}

ImageProcessingIdleTask::~ImageProcessingIdleTask() { ResetCurrentRequest(); }

int32_t ImageProcessingIdleTask::RunTask(uint32_t flags) {
    if (flags & kPauseFlags) return kPausedDelay;
    // A call that starts a request goes on to read its first slice.
    if (!fReader) StartNextRequest();
    if (!fReader) return kNothingToDoDelay;
    ReadSlice();
    return kRunAsSoonAsPossible;
}

// The queue calls this when it runs empty and when it aborts the front request. Resetting here
// means that a reinstalled task takes a new request from the queue instead of going on with a
// removed one.
void ImageProcessingIdleTask::UninstallTask() {
    ResetCurrentRequest();
    CIdleTask::UninstallTask();
}

// The product is formed in 64 bits, since large images exceed 32. For 3000 rows of 4000 bytes,
// 12000000 >> 20 is 11, so a slice has 3000 / 11 = 272 rows. Below one mebibyte the shift gives 0,
// n is raised to 1 and the whole image is one slice.
int32_t ImageProcessingIdleTask::RowsPerSlice(int32_t rows, int32_t rowBytes) {
    if (rows <= 0) return 0;
    uint64_t bytes = static_cast<uint64_t>(rows) * static_cast<uint64_t>(std::max(0, rowBytes));
    uint64_t n = std::max<uint64_t>(1, bytes >> 20);
    return static_cast<int32_t>(std::clamp<uint64_t>(static_cast<uint64_t>(rows) / n, 1, static_cast<uint64_t>(rows)));
}

void ImageProcessingIdleTask::StartNextRequest() {
    InterfacePtr<IImageProcessingQueue> queue(
        static_cast<IImageProcessingQueue*>(QueryWorkspaceInterface(IID_IIMAGEPROCESSINGQUEUE)));
    fItem = UIDRef{};
    ImageProcessingRequest request;
    // Front puts the queue into its processing state, and Pop takes it back to active, so each
    // rejected request must be popped before Front is called again.
    while (fItem == UIDRef{}) {
        if (!queue || queue->IsEmpty()) break;
        queue->Front(request);
        IDataBase* database = request.GetItem().GetDataBase();
        if (database && database->IsValidUID(request.GetItem().GetUID())) {
            fItem = request.GetItem();
        } else {
            queue->Pop();  // the item is gone: nothing to show it in
        }
    }
    if (fItem == UIDRef{}) return;

    IProcessedImage* target = request.GetTarget();
    InterfacePtr<IImageCache> cache(static_cast<IImageCache*>(QueryWorkspaceInterface(IID_IIMAGECACHE)));
    ZQReal value = target ? target->GetSizeValue() : 0;
    // The value goes in as the least size wanted, taken from the target.
    if (cache && cache->Lookup(fItem, request.GetKey(), &value)) {
        // A result at least this large is there already: show it.
        InvalidateItemInView(request.GetView(), fItem);
        queue->Pop();
        fItem = UIDRef{};
        return;
    }

    IImageRowReader* reader = request.GetSource() ? request.GetSource()->QueryRowReader() : nullptr;
    if (!reader || !target) {
        // Nothing to read from or into: the request cannot be worked.
        if (reader) reader->Release();
        queue->Pop();
        fItem = UIDRef{};
        return;
    }
    // The reader's reference from QueryRowReader is taken over as it is, while target and view get
    // references of their own, because the request is a local copy and its queue entry may be
    // removed. ResetCurrentRequest releases all three.
    fReader = reader;
    fTarget = target;
    fTarget->AddRef();
    fView = request.GetView();
    if (fView) fView->AddRef();
    fKey = request.GetKey();

    ImageRowBufferDescription buffer = fTarget->GetRowBufferDescription();
    ImageBounds bounds = fTarget->GetBounds();
    // Base address and row bytes come from the target's buffer, the rectangle from its bounds.
    // Inverted bounds become 0 rows or width, which ReadSlice finishes without reading.
    fDescription = buffer;
    fDescription.firstRow = bounds.top;
    fDescription.left = bounds.left;
    fDescription.width = std::max(0, bounds.right - bounds.left);
    fDescription.rows = std::max(0, bounds.bottom - bounds.top);
    fWorking = fDescription;
    fSliceIndex = 0;
    fTicks = 0;
    fRowsPerSlice = RowsPerSlice(fDescription.rows, fDescription.rowBytes);

    InterfacePtr<IHierarchy> hierarchy(fItem, IID_IHIERARCHY);
    fParent = UIDRef(fItem.GetDataBase(), hierarchy ? hierarchy->GetParentUID() : kInvalidUID);
    QV_ASSERT(!fProgress);
}

void ImageProcessingIdleTask::ReadSlice() {
    const int32_t top = fDescription.firstRow;
    const int32_t rows = fDescription.rows;
    if (rows <= 0 || fDescription.width <= 0 || !fDescription.baseAddress) {
        // An image without pixels is done at once: nothing to read, no
        // progress to show (and no division by its row count).
        FinishRequest(true);
        return;
    }

    // With 3000 rows in slices of 272, index 11 starts 2992 rows below the top; a full slice would
    // pass the end, so the count is cut to 8 and the slice is marked last.
    int32_t first = top + fRowsPerSlice * fSliceIndex;
    int32_t count = fRowsPerSlice;
    bool last = false;
    if (first + count >= top + rows) {
        count = top + rows - first;
        last = true;
    }

    // Tried again on each slice until a bar exists: another window may hold the progress
    // registration, and reading then goes on without a bar.
    if (!fProgress) {
        ZQString name;
        name.SetKey("Image");
        name.Translate();
        ZQString message;
        message.SetKey("ReadingMsg");
        message.Translate();
        StringUtils::ReplaceStringParameters(&message, name);
        if (CanOwnProgress()) {
            fProgress = new DocWindowProgressBar(message, 0, 100);
            fProgress->SetPosition(0);
            RefreshProgressOwner();
        }
    }

    fWorking = fDescription;
    // The address moves by rows counted from the top of the image, whereas firstRow keeps the
    // image's own numbering. With top 10 and slices of 272, the second slice has firstRow 282 but
    // starts 272 rows into the buffer.
    fWorking.baseAddress = fDescription.baseAddress + static_cast<ptrdiff_t>(fDescription.rowBytes) * (first - top);
    fWorking.firstRow = first;
    fWorking.rows = count;
    uint32_t before = GetTickCount();
    bool read = fReader->ReadRows(fWorking) != 0;
    fTicks += (GetTickCount() - before) / kMsPerTick;

    uint32_t now = NowTicks();
    // Updates the bar about once a second at most. The percentage includes the slice just read:
    // after two slices of 272 out of 3000 rows it is 18.
    if (now - fLastProgressTick > 60) {
        fLastProgressTick = now;
        if (fProgress) {
            int32_t percent = static_cast<int32_t>((first - top + count) * 100.0 / rows);
            if (percent > 0 && CanOwnProgress()) {
                fProgress->SetPosition(percent);
                RefreshProgressOwner();
            }
        }
    }

    if (read && !last) {
        ++fSliceIndex;
        return;
    }
    FinishRequest(read);
}

// The order matters: the result is stored before the item is invalidated, so that a repaint can
// find it in the cache, and both happen before Pop, which may clear the item, view and target.
void ImageProcessingIdleTask::FinishRequest(bool) {
    // A failed read ends the request like a completion: the cache gets what
    // was read.
    DeleteProgressBar();
    InterfacePtr<IImageCache> cache(static_cast<IImageCache*>(QueryWorkspaceInterface(IID_IIMAGECACHE)));
    if (cache) {
        fTarget->Finish(fTarget->GetSizeValue(), fTarget->GetFormat(), fTarget->GetBuffer(),
                        static_cast<uint32_t>(fTicks), ZQMatrix{});
        cache->Store(fItem, fKey, fTarget);
    }
    InvalidateItemInView(fView, fItem);
    InterfacePtr<IImageProcessingQueue> queue(
        static_cast<IImageProcessingQueue*>(QueryWorkspaceInterface(IID_IIMAGEPROCESSINGQUEUE)));
    // Popping the last request uninstalls this task, which resets the
    // current request already; the reset below is then a no-op.
    if (queue) queue->Pop();
    ResetCurrentRequest();
}

// Looked up once per request and then kept; ResetCurrentRequest clears it, as the next request's
// view may sit in another window.
IZQUnknown* ImageProcessingIdleTask::FindWindow() {
    if (fWindow || !fView) return fWindow;
    InterfacePtr<IWidgetParent> parent(fView, IID_IWIDGETPARENT);
    InterfacePtr<IZQUnknown> window(parent ? parent->QueryParentFor(IID_IWINDOW) : nullptr);
    fWindow = window.get();  // the window outlives the views it holds
    return fWindow;
}

// When the same window is registered already, the answer is true but fRegisteredWindow stays as it
// was, so the task releases only registrations it made itself.
bool ImageProcessingIdleTask::CanOwnProgress() {
    IZQUnknown* window = FindWindow();
    InterfacePtr<ISessionDrawingContext> registry(GetExecutionContextSession(), IID_ISESSIONDRAWINGCONTEXT);
    if (!window || !registry) return false;
    IZQUnknown* registered = registry->GetProgressWindow();
    if (!registered) {
        fRegisteredWindow = registry->RegisterProgressWindow(window) != 0;
        return fRegisteredWindow;
    }
    return registered == window;
}

// Gives back the registration made by CanOwnProgress right after the update, so it is not held
// between slices.
void ImageProcessingIdleTask::RefreshProgressOwner() {
    if (fProgress) fProgress->RefreshOwner();
    if (!fRegisteredWindow) return;
    InterfacePtr<ISessionDrawingContext> registry(GetExecutionContextSession(), IID_ISESSIONDRAWINGCONTEXT);
    if (registry) registry->ReleaseProgressWindow(fWindow);
    fRegisteredWindow = false;
}

void ImageProcessingIdleTask::DeleteProgressBar() {
    delete fProgress;
    fProgress = nullptr;
    if (fRegisteredWindow) {
        InterfacePtr<ISessionDrawingContext> registry(GetExecutionContextSession(), IID_ISESSIONDRAWINGCONTEXT);
        if (registry) registry->ReleaseProgressWindow(fWindow);
        fRegisteredWindow = false;
    }
}

// The progress bar goes before fWindow is cleared, because releasing the registration still needs
// that pointer. Pointers are set to nil after release, so a repeated call, as from the destructor
// after UninstallTask, releases nothing twice.
void ImageProcessingIdleTask::ResetCurrentRequest() {
    if (fReader) fReader->Release();
    if (fTarget) fTarget->Release();
    if (fView) fView->Release();
    fReader = nullptr;
    fTarget = nullptr;
    fView = nullptr;
    DeleteProgressBar();
    fWindow = nullptr;
    fItem = UIDRef{};
}
