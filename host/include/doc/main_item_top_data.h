#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// IID_IMAINITEMTOPDATA on a spline item: its text on path and, for a text frame, the text
// container that offers the frame's story. One interface answers both, so
// that the hit-test walk and the text suites ask the same object. No item
// kind of the host carries a text on path: its UIDs are always invalid.
#include "doc/uid.h"
#include "om/unknown.h"

constexpr ZQIID IID_IMAINITEMTOPDATA{45825};

class ITextContainer;

class IMainItemTOPData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IMAINITEMTOPDATA;
    virtual UID GetTOPFrameUID() const = 0;
    virtual UID GetTOPUID() const = 0;
    // The frame's text container, a reference added; nil without one.
    virtual ITextContainer* QueryTextContainer() const = 0;
};
QVHOST_PUBLIC_END
