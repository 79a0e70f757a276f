#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The paint of page items beyond their colours (doc/page_item.h): the tints
// of the fill and the stroke; the command that sets any of an item's paint
// attributes at once; the document's swatch lookups ("Black", the default
// swatch) and the command that copies a colour into another document.
//
// - A tint is a percentage of the colour, 0 to 100: 100 is the colour
//   itself, 0 paper white; what is drawn mixes the colour with white.
//   Items start at 100 on both sides, and a file only says so when an item
//   differs.
// - kApplyGraphicAttributesCmdBoss sets the values its data gives (each one
//   optional) on every item of its list, as one step ("Apply Graphic
//   Attributes"); an item that is no page item, a swatch of another
//   document or a tint outside 0 to 100 fails the whole command.
// - kNewColorCmdBoss makes a named colour (a process colour the user
//   sampled) in a document, once: the document's swatch of that name when
//   there is one.
// - kCopyColorToDocumentCmdBoss carries a swatch of one document into
//   another: the target's swatch of the same name when it has one (its own
//   colour kept), else a new swatch of that name and colour. Its item list
//   is (source database, swatch) before and (target database, new UID)
//   after. One copy per colour: a second copy of the same swatch finds
//   the first by its name.
// - Main thread only.
#include <optional>
#include <string>

#include "doc/item_transparency.h"
#include "doc/page_item.h"
#include "doc/uid.h"
#include "om/unknown.h"

class IDataBase;

// Host-chosen (item paint: 0xF17000-0xF1701F).
constexpr ZQIID IID_IITEMTINTS{0xF17001};
constexpr ZQIID IID_IGRAPHICATTRIBUTESCMDDATA{0xF17004};
constexpr ImplementationID kItemTintsImpl{0xF17008};
constexpr ImplementationID kApplyGraphicAttributesCmdImpl{0xF17009};
constexpr ImplementationID kGraphicAttributesCmdDataImpl{0xF1700A};
constexpr ImplementationID kCopyColorToDocumentCmdImpl{0xF1700B};
constexpr ImplementationID kCopyColorCmdDataImpl{0xF1700C};
constexpr ClassID kApplyGraphicAttributesCmdBoss{0xF17010};
constexpr ClassID kNewColorCmdBoss{0xF17011};
constexpr ZQIID IID_INEWCOLORCMDDATA{0xF17012};
constexpr ImplementationID kNewColorCmdImpl{0xF1700D};
constexpr ImplementationID kNewColorCmdDataImpl{0xF1700E};
constexpr ClassID kCopyColorToDocumentCmdBoss{47635};
constexpr ZQIID IID_ICOPYCOLORCMDDATA{47630};

class IItemTints : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IITEMTINTS;
    virtual ZQReal GetFillTint() const = 0;
    virtual ZQReal GetStrokeTint() const = 0;
    virtual void SetFillTint(ZQReal tint) = 0;
    virtual void SetStrokeTint(ZQReal tint) = 0;
};

// What kApplyGraphicAttributesCmdBoss sets: each value that is given.
struct GraphicAttributeValues {
    std::optional<ItemColor> fill;
    std::optional<ZQReal> fillTint;
    std::optional<ItemColor> stroke;
    std::optional<ZQReal> strokeTint;
    std::optional<ZQReal> strokeWeight;
    // The transparency of each part, at [kind - 1] (doc/item_transparency.h).
    std::optional<TransparencyBasics> basics[kTransparencyKindCount];
    std::optional<ShadowEffect> shadows[kTransparencyKindCount];
    bool IsEmpty() const {
        for (int32 k = 0; k < kTransparencyKindCount; ++k)
            if (basics[k] || shadows[k]) return false;
        return !fill && !fillTint && !stroke && !strokeTint && !strokeWeight;
    }
};

class IGraphicAttributesCmdData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IGRAPHICATTRIBUTESCMDDATA;
    virtual void Set(const GraphicAttributeValues& values) = 0;
    virtual const GraphicAttributeValues& Get() const = 0;
};

class ICopyColorCmdData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ICOPYCOLORCMDDATA;
    // The databases the colour goes from and to; the int32 is the caller's.
    virtual void Set(IDataBase* source, int32 flag, IDataBase* target) = 0;
    virtual IDataBase* GetSource() const = 0;
    virtual IDataBase* GetTarget() const = 0;
};

// What kNewColorCmdBoss makes in its target database (SetTarget): a swatch
// of the name and colour, or the document's swatch of that name when it has
// one. Its item list holds (database, swatch) after it ran.
class INewColorCmdData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_INEWCOLORCMDDATA;
    virtual void Set(const std::string& name, uint32_t rgb) = 0;
    virtual std::string GetName() const = 0;
    virtual uint32_t GetRGB() const = 0;
};

namespace qvh::model {
// The lightest a tint makes a colour: 0xRRGGBB at `tint` percent over white.
uint32_t TintedRGB(uint32_t rgb, ZQReal tint);
// The tints of an item (100 and 100 for anything without them).
ZQReal FillTintOf(IDataBase* database, UID item);
ZQReal StrokeTintOf(IDataBase* database, UID item);
// The swatch named `name` of the document of `database`, kInvalidUID when
// it has none.
UID SwatchNamed(IDataBase* database, const std::string& name);
// The document's default swatch: its "Paper", else kInvalidUID.
UID DefaultSwatch(IDataBase* database);
// Why `values` cannot be set on items of `database` (a message), "" when
// they can.
std::string CheckGraphicAttributes(IDataBase* database, const GraphicAttributeValues& values);
// Sets the values (checked before) on the item (inside a command); false
// when it is no page item.
bool SetGraphicAttributes(IDataBase* database, UID item, const GraphicAttributeValues& values);
// Adds a swatch of `name` and colour to the document (inside a command);
// kInvalidUID when the document has no swatch list.
UID AddSwatch(IDataBase* database, const std::string& name, uint32_t rgb);
} // namespace qvh::model
QVHOST_PUBLIC_END
