#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The questions selections ask about page items (on the utilities boss,
// Utils<ISelectionItemUtils>): whether an item may be selected, where it
// lies, its relatives, its text and its paths.
#include "doc/uid.h"
#include "om/unknown.h"
#include "runtime/geometry.h"
#include "sel/selection_ids.h"

class ISelectionItemUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ISELECTIONITEMUTILS;
    // The item itself is locked (a locked layer is CanSelectItems' question).
    virtual bool16 IsLocked(const UIDRef& item) const = 0;
    // The item or one of its ancestors is hidden, or its layer is hidden.
    virtual bool16 IsHidden(const UIDRef& item) const = 0;
    // False when any of the items lies on a locked layer.
    virtual bool16 CanSelectItems(const UIDList& items) const = 0;
    // Takes out of `items`, keeping the order of the rest, those that
    // IsLocked or IsHidden answers for: the answer of a parent and of a
    // layer is found once for all the items that share it.
    virtual void RemoveLockedAndHidden(UIDList* items) const = 0;
    // The top of the item's hierarchy (its spread); kInvalidUID for an
    // object outside any spread.
    virtual UID GetRootUID(const UIDRef& item) const = 0;
    // Keeps in `items` those whose spread is `root`.
    virtual void ReduceToSpread(UID root, UIDList* items) const = 0;
    // Appends the item's descendants (depth first, children in order) that
    // carry `iid`, then the item itself when it carries it.
    virtual void AppendDescendants(const UIDRef& item, const ZQIID& iid, UIDList* list) const = 0;
    // Appends the item's ancestors that carry `iid`, the parent first, up to
    // (not including) its spread layer.
    virtual void AppendAncestors(const UIDRef& item, const ZQIID& iid, UIDList* list) const = 0;
    // The first and the second text test: a text frame; an item whose text
    // runs along its path (the host has none).
    virtual bool16 IsTextFrame(const UIDRef& item) const = 0;
    virtual bool16 IsTextOnPath(const UIDRef& item) const = 0;
    virtual bool16 IsGuide(const UIDRef& item) const = 0;
    // The number of guides among the items.
    virtual int32_t CountGuides(const UIDList& items) const = 0;
    // The path items of `item`: itself when it has path geometry, else its
    // descendants that have it (a group's members).
    virtual void AppendPathItems(const UIDRef& item, UIDList* list) const = 0;
};
QVHOST_PUBLIC_END
