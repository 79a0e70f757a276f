#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// 638 on a targeting boss: the text a request is about, a range of one story.
//
// The host has no text yet, so no boss of the host carries this
// interface; callers find nil and treat the request as one without text.
#include "doc/uid.h"
#include "om/unknown.h"
#include "runtime/geometry.h"

constexpr ZQIID IID_ITEXTTARGET{638};

// A range of text positions [start, end]; start == end is an insertion
// point, which leans to the character before (0) or after (1) it.
struct TextRange {
    int32 start = 0;
    int32 end = 0;
    int32 lean = 0;
    constexpr bool IsInsertionPoint() const { return start == end; }
    friend constexpr bool operator==(const TextRange&, const TextRange&) = default;
};

class ITextTarget : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ITEXTTARGET;
    virtual bool16 IsEmpty() const = 0;
    // The story the range lies in (the null reference when none).
    virtual UIDRef GetStory() const = 0;
    virtual TextRange GetRange() const = 0;
};
QVHOST_PUBLIC_END
