#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The paint-pass notice (IID_IPAINTPASSNOTICE) of a view's boss: a view that merges
// its invalid areas and draws them tells its boss when that pass is over,
// so that whatever waits for the view's pixels (the window's surface, a
// screenshot) knows they are complete.
//
//
// - The host's implementation counts the passes that ended; nothing else
//   listens yet. Main thread only.
// - One operation of the notice, which callers never call, is left out.
#include "ids/id_type.h"
#include "om/unknown.h"

constexpr ZQIID IID_IPAINTPASSNOTICE{55563};

class IPaintPassNotice : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IPAINTPASSNOTICE;
    // A paint pass of the view ended.
    virtual void PaintPassEnded() = 0;
    // How many passes ended since the boss was made.
    virtual int32_t GetEndedPassCount() const = 0;
};

// Host-chosen (0xF0EC10-0xF0EC1F: paint notices of views).
constexpr ImplementationID kPaintPassNoticeImpl{0xF0EC11};
QVHOST_PUBLIC_END
