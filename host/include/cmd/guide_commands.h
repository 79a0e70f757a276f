#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The commands of ruler guides: a new guide, the move of one guide and of
// several (the delete of guides is the scrap's, sel/scrap.h).
//
// - kNewGuideCmdBoss makes one guide on a guide layer of a spread from its
//   INewGuideCmdData: horizontal or vertical, its position in the layer's
//   (the spread's) coordinates, the page it spans or none (the spread), its
//   view threshold and colour. The new guide is the command's item list.
//   A position beyond kMaxDocumentCoordinate, a threshold outside 0 to
//   kMaxGuideViewThreshold, a layer that is not a guide layer, or an owner
//   page not of the layer's spread fail the command and make nothing.
// - kMoveGuideCmdBoss moves the guides of its item list to its point
//   (IPointData, pasteboard): a horizontal guide to the point's y in its
//   spread, a vertical one to its x. kMoveGuidesCmdBoss moves each guide of
//   its item list by its point (IPointData, an offset in the spread's
//   coordinates): a horizontal guide by its y, a vertical one by its x. Both
//   carry IIntData (the kind the tracker dragged: 1 horizontal, 2 vertical,
//   3 both) and IGuideOffsetData (the pointer's offset from the press), which
//   they keep for their callers; positions stop at kMaxDocumentCoordinate.
// - Each is one undo step when processed on its own, "Add New Guide",
//   or "Move Guide".
#include "cmd/command.h"
#include "doc/uid.h"
#include "runtime/geometry.h"

constexpr ClassID kNewGuideCmdBoss{13059};
constexpr ClassID kMoveGuidesCmdBoss{13060};
constexpr ClassID kMoveGuideCmdBoss{13061};
constexpr ZQIID IID_INEWGUIDECMDDATA{13058};
constexpr ZQIID IID_IGUIDEOFFSETDATA{13064};
constexpr ZQIID IID_IMOVEGUIDESCMDDATA{13060};

class INewGuideCmdData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_INEWGUIDECMDDATA;
    // The guide layer (a spread layer whose guide flag is set), whether the
    // guide is horizontal, its position, its owner (a page of the layer's
    // spread, or the spread) and whether the owner is a page, its view
    // threshold and colour (kInvalidUID: the default), and whether the page
    // tool made it.
    virtual void Set(const UIDRef& layer, bool16 horizontal, ZQReal position, UID owner, bool16 ownerIsPage,
                     ZQReal viewThreshold, UID color, bool16 byPageTool) = 0;
    // Set on the first of a pair of guides made together (the second
    // follows in the same step).
    virtual void SetPairedWithNext(bool16 paired) = 0;
    // The middle of the guide along its length (for the guide's label).
    virtual void SetMidpoint(ZQReal midpoint) = 0;
    virtual UIDRef GetLayer() const = 0;
    virtual bool16 IsHorizontal() const = 0;
    virtual ZQReal GetPosition() const = 0;
    virtual UID GetOwner() const = 0;
    virtual bool16 IsOwnerPage() const = 0;
    virtual ZQReal GetViewThreshold() const = 0;
    virtual UID GetColor() const = 0;
    virtual bool16 IsByPageTool() const = 0;
    virtual bool16 IsPairedWithNext() const = 0;
    virtual ZQReal GetMidpoint() const = 0;
};

// The pointer's offset from the press of a guide drag (pasteboard).
class IGuideOffsetData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IGUIDEOFFSETDATA;
    virtual void Set(const ZQPoint& offset) = 0;
    virtual ZQPoint GetOffset() const = 0;
};

// The several-guides move's own data: the inner point its drag began at.
class IMoveGuidesCmdData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IMOVEGUIDESCMDDATA;
    virtual void Set(const ZQPoint& start) = 0;
    virtual ZQPoint GetStart() const = 0;
};

// Host-chosen implementation IDs.
constexpr ImplementationID kNewGuideCmdImpl{0xF1E001};
constexpr ImplementationID kNewGuideCmdDataImpl{0xF1E002};
constexpr ImplementationID kMoveGuideCmdImpl{0xF1E003};
constexpr ImplementationID kMoveGuidesCmdImpl{0xF1E004};
constexpr ImplementationID kGuideOffsetDataImpl{0xF1E005};
constexpr ImplementationID kMoveGuidesCmdDataImpl{0xF1E006};
QVHOST_PUBLIC_END
