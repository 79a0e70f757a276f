#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The colour utility (90374, on the utilities boss): the colours that user
// interface colour kinds stand for in a document, the identifiers of
// colours, and their RGB.
//
// The stand-in host does not offer this utility yet (its
// documents keep plain swatches, and no colour kinds are defined); callers
// find no interface and take their neutral path. The interface is fixed here
// so that callers and tests agree on it.
#include <array>

#include "doc/uid.h"
#include "om/unknown.h"
#include "runtime/geometry.h"

class IDocument;

constexpr ZQIID IID_ICOLORUTILS{90374};

// A colour kind's colour in a document and its identifier.
struct ColorRecord {
    UIDRef color;
    uint32 identifier = 0;
};

class IColorUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ICOLORUTILS;
    // The colour record of colour kind (or identifier) `kind` in `document`.
    virtual ColorRecord GetColorRecord(uint32 kind, IDocument* document) = 0;
    // The identifier of the colour `color` of `document`.
    virtual uint32 GetColorIdentifier(UID color, IDocument* document) = 0;
    // Red, green, blue (0 to 1) of a colour.
    virtual std::array<ZQReal, 3> GetColorRGB(const UIDRef& color) = 0;
};
QVHOST_PUBLIC_END
