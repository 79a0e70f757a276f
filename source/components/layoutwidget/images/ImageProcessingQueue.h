#pragma once
// The session's image-processing requests (IImageProcessingQueue on the
// session workspace) and the idle task that works them off.
#include <list>

#include "images/IImageProcessingQueue.h"
#include "runtime/alloc.h"

class IIdleTask;

class ImageProcessingQueue : public CZQUnknown<IImageProcessingQueue>, public qvh::HostAllocated {
public:
    explicit ImageProcessingQueue(IZQUnknown* boss);
    ~ImageProcessingQueue() override;
    ImageProcessingQueue(const ImageProcessingQueue&) = delete;
    ImageProcessingQueue& operator=(const ImageProcessingQueue&) = delete;

    uint32_t GetState() const override { return fState; }
    bool IsEmpty() const override { return fQueue.empty(); }
    uint32_t FindQueuedRequestValue(ILayoutController* view, const UIDRef& item, uint32_t least,
                                    uint32_t key) const override;
    void Front(ImageProcessingRequest& out) override;
    int32_t Enqueue(const ImageProcessingRequest& request) override;
    int32_t Pop() override;
    void Suspend() override;
    uint32_t Resume() override;
    void RemoveRequestsForDatabase(IDataBase* database) override;
    void RemoveRequestsForItem(const UIDRef& item) override;
    void RemoveRequestsForView(ILayoutController* view) override;

    // The idle task (nil until the first request) and whether it is installed.
    IIdleTask* GetIdleTask() const { return fIdleTask; }
    bool IsIdleTaskInstalled() const { return fInstalled; }
    uint32_t GetSuspensionCount() const { return fSuspensions; }

private:
    template <typename Matches>
    void RemoveRequests(Matches matches);
    void Install();
    void Uninstall();

    std::list<ImageProcessingRequest> fQueue;  // first = the one being processed
    size_t fSize = 0;
    uint32_t fState = kActive;
    uint32_t fSuspensions = 0;
    IIdleTask* fIdleTask = nullptr;  // one reference
    bool fInstalled = false;
};
