#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Object styles and frame fitting.
//
// - An object style (kItemStyleBoss, IItemStyle) is a named set of paint
//   and transparency values (each one optional: a style says only what it
//   sets) and, optionally, a frame-fitting kind. A document keeps its styles
//   on its workspace (IItemStyleList), names unique.
// - A page item remembers the style applied to it (IAppliedItemStyle, UID 0
//   for none). kApplyItemStyleCmdBoss (IUIDData: the style; item list: the
//   items) sets the style's values on the items and makes it their applied
//   style, one step ("Apply Object Style"); a style of another document, a
//   UID that is no style or an item that is no page item fails it.
// - IStyleImport (on the session) finds a style in another document: the
//   target's style of the same name when it has one, else a copy made
//   there (its swatches carried along by kCopyColorToDocumentCmdBoss).
// - A graphic frame keeps a fitting kind (IFrameFitting) that says where
//   its picture goes: fitted to the frame, fitted or filling proportionally,
//   or centred. kReapplyFrameFittingCmdBoss places the pictures of its
//   items' frames as their kinds say ("Fit Content"); frames with kind
//   "none" are left as they are.
// - Main thread only.
#include <optional>
#include <string>

#include "cmd/command.h"
#include "doc/item_paint.h"
#include "doc/uid.h"
#include "om/unknown.h"

constexpr ZQIID IID_IITEMSTYLE{112900};
constexpr ZQIID IID_IAPPLIEDITEMSTYLE{112904};
constexpr ClassID kApplyItemStyleCmdBoss{112911};
constexpr ZQIID IID_ISTYLEIMPORT{302};
// Host-chosen (object styles and fitting: 0xF1C010-0xF1C02F).
constexpr ClassID kItemStyleBoss{0xF1C010};
constexpr ImplementationID kItemStyleImpl{0xF1C011};
constexpr ZQIID IID_IITEMSTYLELIST{0xF1C012};
constexpr ImplementationID kItemStyleListImpl{0xF1C013};
constexpr ImplementationID kAppliedItemStyleImpl{0xF1C014};
constexpr ImplementationID kApplyItemStyleCmdImpl{0xF1C015};
constexpr ImplementationID kStyleImportImpl{0xF1C017};
constexpr ZQIID IID_IFRAMEFITTING{0xF1C020};
constexpr ImplementationID kFrameFittingImpl{0xF1C021};
constexpr ClassID kReapplyFrameFittingCmdBoss{0xF1C022};
constexpr ImplementationID kReapplyFrameFittingCmdImpl{0xF1C023};
constexpr ClassID kAddItemStyleCmdBoss{0xF1C024};
constexpr ImplementationID kAddItemStyleCmdImpl{0xF1C025};
constexpr ZQIID IID_IITEMSTYLECMDDATA{0xF1C026};
constexpr ImplementationID kItemStyleCmdDataImpl{0xF1C027};

enum FrameFittingKind : int32 {
    kFitNone = 0,
    kFitContentToFrame,       // the picture stretched to the frame
    kFitContentProportionally,  // the whole picture inside, its shape kept
    kFillFrameProportionally,   // the frame covered, its shape kept, centred
    kCenterContent,             // its size kept, centred
    kFittingKindCount,
};
// "none", "content-to-frame", "proportionally", "fill", "center"; nullptr
// out of range.
const char* FittingKindName(int32 kind);
int32 FittingKindNamed(const char* name);  // -1 for none

// What a style sets.
struct ItemStyleValues {
    GraphicAttributeValues paint;
    std::optional<int32> fitting;
};

class IItemStyle : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IITEMSTYLE;
    virtual std::string GetName() const = 0;
    virtual const ItemStyleValues& GetValues() const = 0;
    virtual void Set(const std::string& name, const ItemStyleValues& values) = 0;
};

class IItemStyleList : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IITEMSTYLELIST;
    virtual int32 GetCount() const = 0;
    virtual UID GetNthStyleUID(int32 index) const = 0;
    virtual UID FindStyle(const std::string& name) const = 0;  // kInvalidUID for none
    virtual void AddStyle(UID style) = 0;
};

class IAppliedItemStyle : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IAPPLIEDITEMSTYLE;
    virtual UID GetStyleUID() const = 0;
    virtual void SetStyleUID(UID style) = 0;
};

class IStyleImport : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ISTYLEIMPORT;
    // The style `style` of `source` as `target` has it (found by name, else
    // copied there by a command); kFailure, with *out kInvalidUID, when it
    // cannot be.
    virtual ErrorCode ImportStyle(UID* out, IDataBase* source, UID style, IDataBase* target, int32 flags) = 0;
};

class IFrameFitting : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IFRAMEFITTING;
    virtual int32 GetFittingKind() const = 0;
    virtual void SetFittingKind(int32 kind) = 0;
};

// kAddItemStyleCmdBoss: makes a style of the name and values in its target
// database (SetTarget); its item list holds (database, style) after it ran.
class IItemStyleCmdData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IITEMSTYLECMDDATA;
    virtual void Set(const std::string& name, const ItemStyleValues& values) = 0;
    virtual std::string GetName() const = 0;
    virtual const ItemStyleValues& GetValues() const = 0;
};

namespace qvh::model {
// The document's style list (nil without one).
IItemStyleList* QueryItemStyleList(IDataBase* database);
// The style applied to the item, kInvalidUID for none.
UID AppliedStyleOf(IDataBase* database, UID item);
// The frame's fitting kind, kFitNone for anything without one.
int32 FittingOf(IDataBase* database, UID item);
// Places the picture of the graphic frame `frame` as its fitting kind says
// (inside a command); false when there is no picture to place.
bool PlaceContentByFitting(IDataBase* database, UID frame);
} // namespace qvh::model
QVHOST_PUBLIC_END
