#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Layout policies: each page's policy (1 recenter, 2 reposition, 3 scale,
// 4 guide slice, 5 the master's; IPageLayoutPolicy, IID_IPAGELAYOUTPOLICY) and each page
// item's six layout values, read and set through two utilities. Setting
// goes through a command (one undo step outside a sequence).
//   kSetPageLayoutPolicyCmdBoss  IIntData (the policy); item list: pages.
//   kSetItemLayoutValuesCmdBoss  ILayoutValuesCmdData; item list: page items.
#include <vector>

#include "cmd/command.h"
#include "doc/uid.h"
#include "om/unknown.h"

constexpr ZQIID IID_IPAGELAYOUTPOLICYUTILS{1366};
constexpr ZQIID IID_IITEMLAYOUTVALUEUTILS{5128};
// Host-chosen: an item's values and the data of the command that sets them.
constexpr ZQIID IID_IITEMLAYOUTVALUES{210561};
constexpr ZQIID IID_ILAYOUTVALUESCMDDATA{210563};
constexpr ClassID kSetItemLayoutValuesCmdBoss{210562};
constexpr ClassID kSetPageLayoutPolicyCmdBoss{210564};
// Host-chosen: laying pages out again, on the document's page list.
constexpr ZQIID IID_IPAGERELAYOUT{210599};

constexpr int32_t kItemLayoutValueCount = 6;

// IID_IPAGELAYOUTPOLICYUTILS on the utilities boss.
class IPageLayoutPolicyUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IPAGELAYOUTPOLICYUTILS;
    // Each page's policy, in list order.
    virtual void GetPagePolicies(const UIDList& pages, std::vector<uint32_t>* policies) = 0;
    // The policies the pages use, each once, ascending.
    virtual void GetDistinctPolicies(const UIDList& pages, std::vector<uint32_t>* policies) = 0;
    // Gives every page `policy` (1 to 5; another value is refused).
    virtual ErrorCode SetPolicy(const UIDList& pages, uint32_t policy) = 0;
    // Whether the pages lay their items out themselves (every page has a
    // policy of its own, not the master's).
    virtual bool16 TestPages(const UIDList& pages) = 0;
};

// IID_IPAGERELAYOUT on the document (beside its page list): lays the items
// of `pages` out again by their pages' policies. `data` is the caller's,
// passed on unread; `mode` 1 lays out as the document says, 2 as the
// session's preference says, 3 for a document shown in more than one
// workspace. The stand-in host does not lay pages out: no boss carries this
// interface, and a caller finds none.
class IPageRelayout : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IPAGERELAYOUT;
    virtual void RelayoutPages(const UIDList& pages, void* data, int32_t mode) = 0;
};

// IID_IITEMLAYOUTVALUEUTILS on the utilities boss.
class IItemLayoutValueUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IITEMLAYOUTVALUEUTILS;
    // Gives every item the six values at `values`.
    virtual ErrorCode SetValues(const UIDList& items, const uint32_t* values) = 0;
    // The item's six values (six zeros for an object without them).
    virtual void GetValues(const UIDRef& item, std::vector<uint32_t>* values) = 0;
};

// On page items.
class IItemLayoutValues : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IITEMLAYOUTVALUES;
    virtual std::vector<uint32_t> Get() const = 0;
    virtual void Set(const std::vector<uint32_t>& values) = 0;
};

class ILayoutValuesCmdData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ILAYOUTVALUESCMDDATA;
    virtual void Set(const std::vector<uint32_t>& values) = 0;
    virtual std::vector<uint32_t> Get() const = 0;
};
QVHOST_PUBLIC_END
