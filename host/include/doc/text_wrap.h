#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The text wrap (stand-off) of a page item and the text insets of a text
// frame.
//
// IStandOffData (IID_ISTANDOFFDATA, on every item with paths): how text flows round the
// item. Mode 0 none, 1 round its box: the wrap path is the item's box grown
// by the four offsets (left, top, right, bottom in inner units). Its owner is
// the item itself. The wrap's handle shape can be switched off (SetHandleShapeOff),
// for a wrap that is there but not to be edited.
//
// IInsetData (IID_IINSETDATA, on text frames): the space between a frame's edges and
// its text: one inset for all four sides (SetInset), or one per side
// (SetInsetRect: left, top, right, bottom); ITextFrameInsetForm says which applies.
//
// All are persistent: changes are recorded for undo (make them inside a
// command). New items have no wrap and no insets.
#include "ids/id_type.h"
#include "om/unknown.h"
#include "runtime/geometry.h"

constexpr ZQIID IID_ISTANDOFFDATA{14084};
constexpr ZQIID IID_IINSETDATA{14092};
constexpr ZQIID IID_ITEXTFRAMEINSETFORM{14081};
// Host-chosen (documents area).
constexpr ImplementationID kStandOffDataImpl{0xF010E1};
constexpr ImplementationID kInsetDataImpl{0xF010E2};
constexpr ImplementationID kTextFrameInsetFormImpl{0xF010E3};

class IStandOffData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ISTANDOFFDATA;
    virtual int32 GetMode() const = 0;
    virtual IZQUnknown* QueryOwner() const = 0;    // the item, a reference added
    virtual ZQRect GetOffsets() const = 0;
    virtual void Set(int32 mode, const ZQRect& offsets) = 0;
    virtual bool16 IsHandleShapeOff() const = 0;
    virtual void SetHandleShapeOff(bool16 off) = 0;
    // The wrap path's box in inner coordinates; empty for mode 0.
    virtual ZQRect GetStandOffBounds() const = 0;
};

class IInsetData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IINSETDATA;
    virtual void SetInset(ZQReal inset) = 0;
    virtual ZQReal GetInset() const = 0;
    virtual void SetInsetRect(const ZQRect& insets) = 0;
    virtual ZQRect GetInsetRect() const = 0;
};

class ITextFrameInsetForm : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ITEXTFRAMEINSETFORM;
    virtual void SetUsesInsetRect(bool16 perSide) = 0;
    // Whether the four-sided form applies (`reserved` 0).
    virtual bool16 UsesInsetRect(int32 reserved) const = 0;
};
QVHOST_PUBLIC_END
