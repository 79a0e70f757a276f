#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// An item's graphic attributes (IID_IITEMGRAPHICATTRS on every page item) and the
// graphic-attribute utility (IID_IGRAPHICATTRIBUTEUTILS on the utilities boss).
//
// This is the least of both that drawing needs: whether an item prints. The
// attribute list (copying it; the attribute query by class) and the utility's
// fill, stroke and tint queries and commands come with their callers.
#include "doc/uid.h"
#include "om/unknown.h"
#include "runtime/geometry.h"

class ICommand;

constexpr ZQIID IID_IITEMGRAPHICATTRS{28162};
constexpr ZQIID IID_IGRAPHICATTRIBUTEUTILS{5849};
// Host-chosen (graphic attributes: 0xF0DC00-0xF0DC0F).
constexpr ImplementationID kItemGraphicAttrsImpl{0xF0DC01};
constexpr ImplementationID kGraphicAttributeUtilsImpl{0xF0DC02};

class IItemGraphicAttrs : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IITEMGRAPHICATTRS;
    // Whether the item is marked as not printing: the "nonPrinting" trait of
    // the item's data (doc/page_item.h); false for an item without data.
    virtual bool16 IsNonPrinting() const = 0;
};

class IGraphicAttributeUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IGRAPHICATTRIBUTEUTILS;
    // The non-print test: writes to `*nonPrinting` whether the item of
    // `attributes` does not print, that is whether a drawing that shows the
    // document as it prints leaves it out. A nil `attributes` writes false;
    // a nil `nonPrinting` is reported and nothing is written.
    virtual void IsNonPrinting(IItemGraphicAttrs* attributes, bool16* nonPrinting) = 0;
    // The commands that set the radius or the effect of one corner of
    // `items` (doc/corners.h), a reference for the caller; nil when they
    // cannot be made. `reserved` and `notify` are what callers pass (1, true).
    virtual ICommand* CreateCornerRadiusCommand(ZQReal radius, const UIDList& items, int32 reserved, bool16 notify,
                                                int32 corner);
    virtual ICommand* CreateCornerEffectCommand(int32 kind, const UIDList& items, int32 reserved, bool16 notify,
                                                int32 corner);
};
QVHOST_PUBLIC_END
