#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The eyedropper: the host's tool (kEyeDropperToolBoss), the key-value store
// it keeps between clicks (IEyeDropperData), the items a pick hands its
// attributes to at once (IEyeDropperToolTargets), its four preferences, and
// the suite of the layout selection it calls (IEyeDropperSuite, implemented
// by the layout plug-in).
//
// The tool, as a person uses it:
// - A click on a page item while the store holds no pick (or with Option
//   held) picks: the suite reads the item's attributes into the store and
//   hands them at once to the items that were selected, as one undo step
//   ("Eyedropper"); the selection stays as it was.
// - A later click on another item applies what the store holds to it, one
//   undo step each click, in this document or in another one.
// - Escape while the tool is active empties the store: the next click picks.
// - A click on nothing does nothing.
// - Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "cmd/command.h"
#include "doc/uid.h"
#include "om/unknown.h"
#include "runtime/geometry.h"

class IControlView;

constexpr ClassID kEyeDropperToolBoss{47617};
// A boss that only carries a layout target: the items a pick came from
// (host-chosen).
constexpr ClassID kEyeDropperPickSourceBoss{0xF17033};

constexpr ZQIID IID_IEYEDROPPERTOOLTARGETS{47639};
constexpr ZQIID IID_IEYEDROPPERSTROKEPREFS{47621};
constexpr ZQIID IID_IEYEDROPPERFILLPREFS{47622};
constexpr ZQIID IID_IEYEDROPPEROBJECTPREFS{47640};
constexpr ZQIID IID_IEYEDROPPERDIMENSIONPREFS{47832};
// Host-chosen (the eyedropper: 0xF17000-0xF170FF).
constexpr ZQIID IID_IEYEDROPPERSUITE{0xF17002};
constexpr ZQIID IID_IEYEDROPPERDATA{0xF17003};
constexpr ZQIID IID_IEYEDROPPERMODESOURCE{0xF17005};
constexpr ZQIID IID_IEYEDROPPERSTOREWATCHER{0xF17006};

// Keys of the store.
constexpr uint32_t kPickModeKey = 118786;          // int32: 1 stroke, 2 fill, 3 text, 4 image
constexpr uint32_t kApplyTargetKindKey = 118787;   // int32 the tool writes
constexpr uint32_t kPickSourceKey = 118788;        // interface: a kEyeDropperPickSourceBoss with the source items
constexpr uint32_t kPickWarningKey = 118790;       // int32: 1 missing high-resolution data, 2 RGB proxy
constexpr uint32_t kImageColorSampledKey = 47624;  // byte: an image colour was sampled
constexpr uint32_t kSampledColorKey = 332;         // int32: UID of the colour made from a sampled pixel
constexpr uint32_t kSampledSpaceKey = 0xF17040;    // int32: colour-space code of the sampled process colour
constexpr uint32_t kSampledComponentKey = 0xF17041;  // reals at this key + 0..3 (to 0xF17044): its components
constexpr uint32_t kViewKey = 1537;                // interface: the layout view of the click
// The attributes, by their attribute classes; the picked reals are stored
// under the classes of the tints and the dimensions.
constexpr uint32_t kStrokeColorAttr = 28260;
constexpr uint32_t kStrokeTintAttr = 28262;
constexpr uint32_t kFillColorAttr = 28264;
constexpr uint32_t kFillTintAttr = 28265;
constexpr uint32_t kStrokeWeightAttr = 0xF17020;   // host-chosen: the stroke's weight
constexpr uint32_t kDimensionLeftKey = 28312;
constexpr uint32_t kDimensionTopKey = 28313;
constexpr uint32_t kDimensionWidthKey = 28314;
constexpr uint32_t kDimensionHeightKey = 28315;
// The store's own keys for what a pick read (host-chosen): the colours as
// ItemColor kinds and values, the stroke weight.
constexpr uint32_t kPickedFillKindKey = 0xF17050;
constexpr uint32_t kPickedFillValueKey = 0xF17051;
constexpr uint32_t kPickedStrokeKindKey = 0xF17052;
constexpr uint32_t kPickedStrokeValueKey = 0xF17053;
constexpr uint32_t kPickedStrokeWeightKey = 0xF17054;
// What a pick read of the source's transparency (host-chosen), for each part
// (TransparencyKind k, doc/item_transparency.h) at kPickedTransparencyKey +
// 16 * k + the field: the basics (opacity real, blend int32) when the part's
// basic option is on, the shadow (on int32, x, y and opacity reals, colour
// kind and value int32s as the picked colours) when its effects option is.
constexpr uint32_t kPickedTransparencyKey = 0xF1C100;
enum PickedTransparencyField : uint32_t {
    kPickedOpacity = 0,
    kPickedBlend,
    kPickedShadowOn,
    kPickedShadowX,
    kPickedShadowY,
    kPickedShadowOpacity,
    kPickedShadowColorKind,
    kPickedShadowColorValue,
    kPickedTransparencyFieldCount,
};
constexpr uint32_t PickedTransparencyKey(int32 kind, uint32_t field) {
    return kPickedTransparencyKey + 16 * static_cast<uint32_t>(kind) + field;
}
// The attribute classes of the drop shadows of the object, the stroke, the
// fill and the content (host-chosen): the preferences list them to take a
// part's shadow.
constexpr uint32_t kObjectShadowAttr = 0xF1C031;
constexpr uint32_t kStrokeShadowAttr = 0xF1C032;
constexpr uint32_t kFillShadowAttr = 0xF1C033;
constexpr uint32_t kContentShadowAttr = 0xF1C034;
// The options of the preferences that take a part's basics (opacity and
// blend) and effects: object 47862 / 47863, stroke 47789 / 47790, fill
// 47725 / 47726, content 47864 / 47865.
constexpr uint32_t kObjectBasicsOption = 47862, kObjectEffectsOption = 47863;
constexpr uint32_t kStrokeBasicsOption = 47789, kStrokeEffectsOption = 47790;
constexpr uint32_t kFillBasicsOption = 47725, kFillEffectsOption = 47726;
constexpr uint32_t kContentBasicsOption = 47864, kContentEffectsOption = 47865;

// The tool's key-value store: 32-bit keys to bytes, reals or interfaces.
// A key holds one value; setting it again replaces it.
class IEyeDropperData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IEYEDROPPERDATA;
    // Copies `size` bytes (1 to 8) from `value`; the flags are the caller's.
    virtual void SetData(const void* value, uint32_t key, int32 size, int32 flag1, int32 flag2) = 0;
    virtual void SetReal(const ZQReal& value, uint32_t key, int32 kind) = 0;
    // Keeps a reference to `object` (nil removes the key).
    virtual void SetInterface(IZQUnknown* object, uint32_t key, int32 flag) = 0;
    // Copies the bytes stored under `key` into `value` (as many as were
    // stored); false when the key holds no bytes.
    virtual bool16 GetData(uint32_t key, void* value, int32 flag) const = 0;
    virtual bool16 GetReal(uint32_t key, ZQReal& value, int32 flag) const = 0;
    // The object under `key`, borrowed (no reference added), or nil.
    virtual IZQUnknown* GetInterface(uint32_t key, int32 flag) const = 0;
    virtual void Remove(uint32_t key, int32 flag) = 0;
    virtual bool16 Has(uint32_t key, int32 flag) const = 0;
    // Empties the store (Escape).
    virtual void Clear() = 0;
    // The keys held, in increasing order.
    virtual std::vector<uint32_t> Keys() const = 0;
};

// The mode of a click: 1 stroke, 2 fill, 3 text, 4 image.
class IEyeDropperModeSource : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IEYEDROPPERMODESOURCE;
    virtual int32 GetMode() const = 0;
};

// The items a pick hands its attributes to at once: what was selected when
// the pick was made (the source left out).
class IEyeDropperToolTargets : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IEYEDROPPERTOOLTARGETS;
    virtual const UIDList* GetTargets() const = 0;
    virtual void SetTargets(const UIDList* targets) = 0;
};

// One of the four preferences: whether its category is on, the attribute
// classes it lists and the options it holds.
class IEyeDropperPrefs : public IZQUnknown {
public:
    // What the suite asks.
    virtual int32 GetAttributeIndex(uint32_t attributeClass) const = 0;  // -1 when absent
    virtual int32 GetAttributeCount() const = 0;
    virtual uint32_t GetNthAttribute(int32 index) const = 0;
    virtual bool16 IsOn() const = 0;
    virtual bool16 Lists(const uint32_t& attributeClass) const = 0;
    virtual bool16 IsOptionOn(const uint32_t& option) const = 0;
    // The host's own setters (the options dialog, a played script).
    virtual void SetOn(bool16 on) = 0;
    virtual void SetListed(uint32_t attributeClass, bool16 listed) = 0;
    virtual void SetOption(uint32_t option, bool16 on) = 0;
};

// IEyeDropperSuite on the layout selection: the layout's part of the tool.
// Its target (ILayoutTarget of its boss) holds the item under the click.
class IEyeDropperSuite : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IEYEDROPPERSUITE;
    virtual bool16 CanPickAttributes() = 0;
    virtual bool16 IsTargetModifiable() = 0;
    virtual bool16 CanApplyAttributes() = 0;
    virtual bool16 CanSampleColors() = 0;
    // Reads the source's attributes into the store and hands them to the
    // tool's targets. kSuccess, or the failure.
    virtual ErrorCode PickAttributes(IEyeDropperData* store, int32 proxyFlag, const ZQPoint& point, int32 unused,
                                     IEyeDropperModeSource* mode) = 0;
    // Puts what the store holds onto the target's items. kSuccess when it
    // ran, kFailure when there was nothing to apply or it failed.
    virtual ErrorCode ApplyAttributes(IEyeDropperData* store, int32 proxyFlag, const ZQPoint& point, int32 unused,
                                      IEyeDropperModeSource* mode) = 0;
    virtual bool16 IsTextTarget() = 0;
    virtual bool16 KeepsPickAcrossDocuments() = 0;
    virtual void BeginPick() = 0;
    virtual void EndPick() = 0;
    // Shows the warning the last pick left in the store, once.
    virtual bool16 ShowPickWarning(int32 unused, IEyeDropperData* store) = 0;
    virtual void ResetPick() = 0;
};

namespace qvh {
// The eyedropper tool's store (nil before the tool exists).
IEyeDropperData* QueryEyeDropperStore();
// The preferences by their IID (IID_IEYEDROPPER...PREFS), with a reference.
IEyeDropperPrefs* QueryEyeDropperPrefs(ZQIID iid);
// The store as a line of text, for a played script's report:
// "mode fill, source 57, fill swatch 12 tint 40%, stroke ..., or "empty".
std::string DescribeEyeDropperStore();
} // namespace qvh
QVHOST_PUBLIC_END
