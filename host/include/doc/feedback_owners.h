#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Objects that may stand in for a selected page item's feedback: a page
// item that lies in a flow of another object (items anchored in the text
// of a story) or that stands for content another object holds. When such an
// item is the whole selection, the object that holds it may draw its
// selection feedback itself, and the layout then draws none.
//
// The stand-in host models neither flows nor such content: no host boss
// carries IItemFlowHolder, the utilities boss has no IRepresentedItemUtils,
// and IPageItemTypeUtils::IsRepresentedItem answers from the item's trait
// "represented" (set by no document the host writes). Test bosses carry
// them to drive the callers' branches.
#include "doc/uid.h"
#include "om/unknown.h"
#include "runtime/geometry.h"

constexpr ZQIID IID_IITEMFLOWHOLDER{596};
constexpr ZQIID IID_IREPRESENTEDITEMUTILS{46628};
// Host-chosen: the flow an IItemFlowHolder answers.
constexpr ZQIID IID_IITEMFLOW{212002};
constexpr ZQIID IID_IITEMREPRESENTATION{212003};

class IItemFlow;

// A run of a flow: one stretch of it with the same attributes.
class ItemFlowRun {
public:
    virtual ~ItemFlowRun() = default;
    // The items anchored in this run draw no selection feedback of
    // their own (the flow shows them as part of itself).
    virtual bool16 HidesAnchoredItemFeedback() const = 0;
};

// A reader of a flow's runs, made for one caller, who deletes it (through its
// virtual destructor).
class ItemFlowReader {
public:
    virtual ~ItemFlowReader() = default;
    // The run at `position` (`flags` 0), nil past the flow's end; the
    // run lives as long as the reader.
    virtual ItemFlowRun* RunAt(int32 position, int32 flags) = 0;
};

// 596, on the top object of the hierarchy of an item anchored in a flow.
class IItemFlowHolder : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IITEMFLOWHOLDER;
    // The flow the object's items are anchored in (a reference added),
    // nil when none.
    virtual IItemFlow* QueryFlow() = 0;
    // Where in that flow the object's items stand.
    virtual int32 GetAnchorPosition() const = 0;
};

class IItemFlow : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IITEMFLOW;
    // A new reader of the flow (`flags` 0) that the caller deletes; nil
    // when none can be made.
    virtual ItemFlowReader* NewReader(int32 flags) = 0;
};

// What represents an item: the objects whose content it stands for.
class IItemRepresentation : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IITEMREPRESENTATION;
    // How many objects.
    virtual int32 CountEntries() const = 0;
    // The UID of the object at `index`, kInvalidUID when it is gone.
    virtual UID GetEntryUID(int32 index) const = 0;
    // The object `uid` draws the item's selection feedback itself.
    virtual bool16 DrawsItemFeedback(UID uid) const = 0;
};

// IID_IREPRESENTEDITEMUTILS on the utilities boss.
class IRepresentedItemUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IREPRESENTEDITEMUTILS;
    // What represents `item` (a reference added), nil when nothing does.
    virtual IItemRepresentation* QueryRepresentation(const UIDRef& item) = 0;
};
QVHOST_PUBLIC_END
