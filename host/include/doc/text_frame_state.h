#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The state of a text frame's text (651, on the utilities boss): whether
// its story's text fits the frames it flows through.
//
//   Utils<ITextFrameStateUtils> text;
//   uint32 flags = 0;
//   if (text && text->GetTextFrameState(frame, &flags) && (flags & kTextFrameOverset)) ...
//
// The story is laid out as the drawing lays it out (plain text, fixed size
// and leading); text that finds no room in the last frame is overset.
// Main thread only.
#include "ids/id_type.h"
#include "om/unknown.h"
#include "runtime/geometry.h"

constexpr ZQIID IID_ITEXTFRAMESTATEUTILS{651};
constexpr ImplementationID kTextFrameStateUtilsImpl{210405};

// Bits of the state.
constexpr uint32 kTextFrameEmpty = 0x1;    // the story holds no text
constexpr uint32 kTextFrameOverset = 0x4;  // some of the story's text is shown nowhere

class ITextFrameStateUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ITEXTFRAMESTATEUTILS;
    // True for a text frame (any interface of it), with its state bits
    // in `flags`; false, and no bits, for anything else.
    virtual bool16 GetTextFrameState(IZQUnknown* item, uint32* flags) = 0;
};
QVHOST_PUBLIC_END
