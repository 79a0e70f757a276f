#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Grouping and ungrouping the page items of a selection: the group item
// suite (507) and the ungroup suite, both on the layout concrete
// selection, and the host commands they process.
//
// What the group item suite groups are the selected items that a group can
// take: page items (no guides) that lie on one spread. Two things need the
// user's word first, and the suite says which (GroupHasLockedItems,
// GroupSpansLayers):
// - some of the items are locked: grouping them makes a group of which
//   only a part is locked;
// - the items lie on more than one layer: the group goes on the layer of
//   the frontmost item, taking the others off theirs.
// Grouping (GroupSelection) is one undo step: the items go into a new group on the
// frontmost item's layer, in their stacking order, their places on the page
// unchanged, and the group becomes the selection. Ungrouping (UngroupSelection) is one
// undo step too: every selected group hands its children to its own parent
// at its place in the stacking order, their places on the page unchanged,
// and is deleted; the children become the selection.
//
// A group that carries effects (the trait "effects": transparency, shadow
// and the like, drawn for the group as a whole) loses them when it is
// ungrouped: the ungroup suite counts such groups so that a caller can ask
// first.
#include "cmd/command.h"
#include "doc/uid.h"
#include "om/unknown.h"

constexpr ZQIID IID_IGROUPITEMSUITE{507};
constexpr ZQIID IID_IUNGROUPSUITE{67853};

// Host-chosen.
constexpr ImplementationID kHostGroupItemSuiteImpl{211400};
constexpr ImplementationID kHostUngroupSuiteImpl{211401};
// Ungroups the groups of its item list (see above); after the command its
// item list holds the children that were set free, in stacking order.
constexpr ClassID kUngroupPageItemsCmdBoss{211402};
constexpr ImplementationID kUngroupPageItemsCmdImpl{211403};
// Moves the page items of its item list onto the spread layer given by its
// ITargetLayerData, at the front of that layer, their places on the page
// unchanged.
constexpr ClassID kMoveToSpreadLayerCmdBoss{211404};
constexpr ImplementationID kMoveToSpreadLayerCmdImpl{211405};
constexpr ZQIID IID_ITARGETLAYERDATA{211406};
constexpr ImplementationID kTargetLayerDataImpl{211407};

class IGroupItemSuite : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IGROUPITEMSUITE;
    // At least two items a group can take are selected.
    virtual bool16 CanGroup() const = 0;
    // A group is among the selected items.
    virtual bool16 CanUngroup() const = 0;
    // Some of the items to group are locked (or lie in a locked group).
    virtual bool16 GroupHasLockedItems() const = 0;
    // The items to group lie on more than one layer.
    virtual bool16 GroupSpansLayers() const = 0;
    // Groups the selection (see above); kFailure when CanGroup is false.
    virtual ErrorCode GroupSelection() = 0;
    // Ungroups every selected group; kFailure when CanUngroup is false.
    virtual ErrorCode UngroupSelection() = 0;
};

class IUngroupSuite : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IUNGROUPSUITE;
    // How many selected groups an ungroup sets free (`*groups`) and
    // how many of them carry effects that it drops (`*withEffects`).
    virtual void CountGroupsToUngroup(int32* groups, int32* withEffects) const = 0;
};

class ITargetLayerData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ITARGETLAYERDATA;
    virtual void Set(UID spreadLayer) = 0;
    virtual UID Get() const = 0;
};
QVHOST_PUBLIC_END
