#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The progress bar of a document window: a range, a message and a position,
// shown in the window whose progress is registered in the session's progress
// registry (ISessionDrawingContext, session/drawing_context.h).
//
//
// - Headless: a bar keeps its state, and every change is recorded in
//   qvh::ProgressBarLog (creation, position, refresh, destruction) so that
//   tests read what a window would show; a window may draw it later.
// - RefreshOwner asks the owner window to show the bar's current state; it
//   is recorded as a refresh with that state and the registered window.
// - A position outside the range is kept clamped to it.
// - Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "om/unknown.h"
#include "runtime/zq_string.h"

class DocWindowProgressBar {
public:
    DocWindowProgressBar(const ZQString& message, int32_t minimum, int32_t maximum);
    ~DocWindowProgressBar();
    DocWindowProgressBar(const DocWindowProgressBar&) = delete;
    DocWindowProgressBar& operator=(const DocWindowProgressBar&) = delete;

    void SetPosition(int32_t position);
    void RefreshOwner();

    int32_t GetMinimum() const { return fMinimum; }
    int32_t GetMaximum() const { return fMaximum; }
    int32_t GetPosition() const { return fPosition; }
    const ZQString& GetMessage() const { return fMessage; }
    // A number of its own, so the log tells bars apart.
    uint32_t GetSerial() const { return fSerial; }

private:
    ZQString fMessage;
    int32_t fMinimum, fMaximum;
    int32_t fPosition;
    uint32_t fSerial;
};

namespace qvh {

struct ProgressBarEvent {
    enum class Kind { kCreated, kPosition, kRefresh, kDestroyed };
    Kind kind;
    uint32_t serial;
    std::string message;  // UTF-8
    int32_t minimum, maximum, position;
    IZQUnknown* owner;  // kRefresh: the registered progress window (borrowed, may be nil)
};

class ProgressBarLog {
public:
    static const std::vector<ProgressBarEvent>& Events();
    static void Clear();
    // The bars alive now.
    static int32_t LiveCount();
    // Positions set, in order (all bars).
    static std::vector<int32_t> Positions();
};

} // namespace qvh
QVHOST_PUBLIC_END
