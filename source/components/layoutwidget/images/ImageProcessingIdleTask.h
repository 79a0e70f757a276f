#pragma once
// The idle task that works off the session's image-processing requests: one
// request at a time, one slice of about a mebibyte of rows per idle call,
// with the reading shown in the document window's progress bar. The result
// goes to the workspace's image cache and the item is invalidated in the
// requesting view.
#include <cstdint>

#include "doc/uid.h"
#include "imaging/image_import.h"
#include "runtime/alloc.h"
#include "runtime/idle_task.h"

class DocWindowProgressBar;
class ILayoutController;

class ImageProcessingIdleTask : public CIdleTask, public qvh::HostAllocated {
public:
    static constexpr int32_t kPausedDelay = 1000;
    static constexpr int32_t kNothingToDoDelay = 3000;

    explicit ImageProcessingIdleTask(IZQUnknown* boss);
    ~ImageProcessingIdleTask() override;
    ImageProcessingIdleTask(const ImageProcessingIdleTask&) = delete;
    ImageProcessingIdleTask& operator=(const ImageProcessingIdleTask&) = delete;

    int32_t RunTask(uint32_t flags) override;
    void UninstallTask() override;
    const char* GetTaskName() override { return "ImageProcessingIdleTask"; }
    void ResetCurrentRequest();

    // The current request, for tests and diagnostics.
    bool HasCurrentRequest() const { return fReader != nullptr; }
    int32_t GetRowsPerSlice() const { return fRowsPerSlice; }
    int32_t GetSliceIndex() const { return fSliceIndex; }
    const UIDRef& GetCurrentItem() const { return fItem; }
    const DocWindowProgressBar* GetProgressBar() const { return fProgress; }

    // Rows of one slice so that one slice reads about one mebibyte: the rows
    // divided by n = max(1, rows * rowBytes / 2^20), at least 1 and at most
    // the rows; 0 for an image without rows.
    static int32_t RowsPerSlice(int32_t rows, int32_t rowBytes);

private:
    void StartNextRequest();
    void ReadSlice();
    void FinishRequest(bool read);
    // True when the task may show progress in its window, registering the
    // window when none is registered.
    bool CanOwnProgress();
    void RefreshProgressOwner();
    void DeleteProgressBar();
    IZQUnknown* FindWindow();

    IImageRowReader* fReader = nullptr;   // one reference; nil = no current request
    IProcessedImage* fTarget = nullptr;   // one reference
    ILayoutController* fView = nullptr;   // one reference
    DocWindowProgressBar* fProgress = nullptr;  // owned
    IZQUnknown* fWindow = nullptr;        // the view's window, not owned
    ImageRowBufferDescription fDescription;
    ImageRowBufferDescription fWorking;
    UIDRef fItem;
    UIDRef fParent;
    int32_t fRowsPerSlice = 0;
    int32_t fSliceIndex = 0;
    double fTicks = 0;            // reading time, 1/60 s
    uint32_t fKey = 0;
    uint32_t fLastProgressTick = 0;
    bool fRegisteredWindow = false;
};
