#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The transparency of page items: for each of its four parts (the whole
// object, its stroke, its fill, its content) an opacity with a blend mode,
// and a drop shadow as the one transparency effect the host knows.
//
// - Opacity is a percentage, 0 (invisible) to 100 (opaque, the default);
//   what is drawn of a part is its paint at the part's opacity times the
//   object's. A group's opacity carries to its members.
// - The blend mode says how a part mixes with what lies under it; it is
//   kept, copied and saved, and drawn as "normal" (source over).
// - A shadow, when on, is the part's silhouette (the area for the object,
//   the fill and the content, the stroke's line for the stroke) drawn under
//   the item, offset by (x, y) points, in its colour at its own opacity.
// - Items start opaque, normal, without shadows; a file says so only
//   where an item differs (doc/document_file.h).
// - Main thread only.
#include <optional>

#include "doc/page_item.h"
#include "om/unknown.h"

// Host-chosen (item transparency: 0xF1C000-0xF1C00F).
constexpr ZQIID IID_IITEMTRANSPARENCY{0xF1C001};
constexpr ImplementationID kItemTransparencyImpl{0xF1C002};

// The parts of an item that carry transparency, numbered as the attribute
// code numbers them.
enum TransparencyKind : int32 {
    kObjectTransparency = 1,
    kStrokeTransparency = 2,
    kFillTransparency = 3,
    kContentTransparency = 4,
};
constexpr int32 kTransparencyKindCount = 4;

enum BlendMode : int32 {
    kBlendNormal = 0,
    kBlendMultiply,
    kBlendScreen,
    kBlendOverlay,
    kBlendDarken,
    kBlendLighten,
    kBlendDifference,
    kBlendModeCount,
};
// "normal", "multiply", ...; nullptr out of range.
const char* BlendModeName(int32 mode);
// The mode of that name, -1 for none.
int32 BlendModeNamed(const char* name);

struct TransparencyBasics {
    ZQReal opacity = 100;
    int32 blend = kBlendNormal;
    friend bool operator==(const TransparencyBasics&, const TransparencyBasics&) = default;
};

struct ShadowEffect {
    bool16 on = 0;
    ZQReal x = 7;
    ZQReal y = 7;
    ZQReal opacity = 75;
    ItemColor color = ItemColor::RGB(0x000000);
    friend bool operator==(const ShadowEffect&, const ShadowEffect&) = default;
};

class IItemTransparency : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IITEMTRANSPARENCY;
    // `kind` is a TransparencyKind; anything else answers the defaults and
    // sets nothing.
    virtual TransparencyBasics GetBasics(int32 kind) const = 0;
    virtual ShadowEffect GetShadow(int32 kind) const = 0;
    virtual void SetBasics(int32 kind, const TransparencyBasics& basics) = 0;
    virtual void SetShadow(int32 kind, const ShadowEffect& shadow) = 0;
    // Whether every part is at its defaults.
    virtual bool16 IsPlain() const = 0;
};

namespace qvh::model {
// The item's transparency of `kind` (the defaults for anything without it).
TransparencyBasics TransparencyOf(IDataBase* database, UID item, int32 kind);
ShadowEffect ShadowOf(IDataBase* database, UID item, int32 kind);
// Why the values cannot be set (a message), "" when they can.
std::string CheckBasics(const TransparencyBasics& basics);
std::string CheckShadow(IDataBase* database, const ShadowEffect& shadow);
} // namespace qvh::model
QVHOST_PUBLIC_END
