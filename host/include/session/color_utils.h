#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The colour utility (IID_ICOLORUTILS, on the utilities boss): the colours that user
// interface colour kinds stand for in a document, the identifiers of
// colours, and their RGB.
//
// The host's documents keep plain swatches and define no colour kinds: a
// kind names no colour record (the null record), a colour's identifier is
// its UID, and a colour's RGB is its swatch's. What the utility knows for
// real are the user-interface colours: the theme's by index and the layer
// colours by the index a layer keeps (IDocumentLayer::GetUIColor):
//   0 light blue (0.31, 0.60, 1.00)   5 magenta (1.00, 0.31, 1.00)
//   1 red        (1.00, 0.15, 0.15)   6 cyan    (0.00, 0.80, 0.80)
//   2 green      (0.31, 0.80, 0.31)   7 gray    (0.50, 0.50, 0.50)
//   3 blue       (0.00, 0.15, 1.00)   8 black   (0.00, 0.00, 0.00)
//   4 yellow     (1.00, 0.80, 0.00)
// an index past the table wraps round it.
#include <array>

#include "doc/uid.h"
#include "om/unknown.h"
#include "runtime/geometry.h"

class IDataBase;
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
    // The theme's user-interface colour `index`: 0 the selection's
    // neutral colour (the light blue of the first layer), 8 the outline of
    // a content grab zone (blue), 16 the frame of the master page
    // shown over a page (orange), 36 the fill of handles (white); any other
    // index answers black.
    virtual std::array<ZQReal, 3> GetThemeUIColorRGB(int32 index) = 0;
    // The layer colour `uiColor` (a layer's GetUIColor) in the
    // document of `database` (nil allowed: the table is the same).
    virtual std::array<ZQReal, 3> GetUIColorRGB(IDataBase* database, uint32 uiColor) = 0;
    // The `tint` (0 white .. 1 the colour itself) of `rgb`.
    virtual std::array<ZQReal, 3> GetTintRGB(const std::array<ZQReal, 3>& rgb, ZQReal tint) = 0;
};

// The host's colour utility (on the utilities boss).
constexpr ImplementationID kColorUtilsImpl{0xF0B120};
QVHOST_PUBLIC_END
