#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The session's drawing context (IID_ISESSIONDRAWINGCONTEXT): which window draws now and how.
// A view that paints through its offscreens records its window here before
// it draws and resets the record when it is done, so that host code reached
// while it draws (offscreen copies, text carets) knows the window.
//
//
// - The record is one (mode, window) pair: mode 0 while the front window
//   draws, 1 while another window draws; `window` is the window's document
//   window interface (274), kept without a reference and only handed back.
// - Reset forgets the pair; the argument is what callers pass (nil) and is
//   not read. Recording again replaces the pair.
// - Callers also use IID_ISESSIONDRAWINGCONTEXT as a progress registry: at most one window
//   (its 274, borrowed) shows the progress of long work; registering while
//   another window is registered is refused, and releasing a window that is
//   not registered does nothing. The front-document-window query comes with
//   its callers.
// - Main thread only.
#include "ids/id_type.h"
#include "om/unknown.h"
#include "runtime/geometry.h"

constexpr ZQIID IID_ISESSIONDRAWINGCONTEXT{90901};

class ISessionDrawingContext : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ISESSIONDRAWINGCONTEXT;
    static constexpr int32_t kFrontWindowMode = 0;
    static constexpr int32_t kOtherWindowMode = 1;
    // The mode while nothing is recorded.
    static constexpr int32_t kNoDrawingMode = -1;

    virtual void RecordDrawingWindow(int32_t mode, IZQUnknown* window) = 0;
    virtual void ResetDrawingWindow(IZQUnknown* unused) = 0;

    // The recorded pair: kNoDrawingMode and nil when nothing is recorded.
    virtual int32_t GetDrawingMode() const = 0;
    virtual IZQUnknown* GetDrawingWindow() const = 0;  // no reference added
    // How many records were made since the session started.
    virtual int32_t GetRecordCount() const = 0;

    // The progress registry: the registered window (nil when none). The
    // bodies here are what a context without a registry answers (test fakes
    // of the drawing record); the host's context keeps one.
    virtual IZQUnknown* GetProgressWindow() const { return nullptr; }
    // Answers whether `window` is the registered window afterwards.
    virtual bool16 RegisterProgressWindow(IZQUnknown*) { return 0; }
    virtual void ReleaseProgressWindow(IZQUnknown*) {}
};

constexpr ImplementationID kSessionDrawingContextImpl{0xF0EC02};
QVHOST_PUBLIC_END
