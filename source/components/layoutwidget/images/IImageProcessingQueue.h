#pragma once
// The image-processing requests of the session, on the session workspace:
// images placed in documents are read for a view row by row while the
// application is idle, one request at a time (ImageProcessingIdleTask).
#include <cstdint>

#include "images/ImageProcessingRequest.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "om/unknown.h"

class IDataBase;
class ILayoutController;

class IImageProcessingQueue : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IIMAGEPROCESSINGQUEUE;
    enum State : uint32_t { kActive = 0, kProcessing = 1, kSuspended = 2 };

    virtual uint32_t GetState() const = 0;
    virtual bool IsEmpty() const = 0;
    // The size value of the first request for (view, item, key) whose
    // target's size value is at least `least`; 0 when none.
    virtual uint32_t FindQueuedRequestValue(ILayoutController* view, const UIDRef& item, uint32_t least,
                                            uint32_t key) const = 0;
    // Copies the first request into `out` and marks it as being processed.
    virtual void Front(ImageProcessingRequest& out) = 0;
    virtual int32_t Enqueue(const ImageProcessingRequest& request) = 0;
    // Removes the first request; answers how many remain.
    virtual int32_t Pop() = 0;
    // Finishes the request being processed, then holds the queue.
    virtual void Suspend() = 0;
    virtual uint32_t Resume() = 0;
    virtual void RemoveRequestsForDatabase(IDataBase* database) = 0;
    virtual void RemoveRequestsForItem(const UIDRef& item) = 0;
    virtual void RemoveRequestsForView(ILayoutController* view) = 0;
};

// Drops the requests of `view` from the session's queue (nothing without a
// session, a queue or a view).
void RemoveImageRequestsOfView(ILayoutController* view);
