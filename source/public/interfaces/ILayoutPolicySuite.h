#pragma once
// The layout policy suite: the layout policy of the pages the selection
// touches (1 recenter, 2 reposition, 3 scale, 4 guide slice, 5 the
// master's) and the six layout values of its page items. On the abstract
// selection it combines the answers of the same suite on each concrete
// selection; on a concrete selection it answers for what that selection
// holds.
#include <vector>

#include "public/ids/LayoutUIInterfaceIDs.h"
#include "cmd/command.h"
#include "om/unknown.h"

class ILayoutPolicySuite : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ILAYOUTPOLICYSUITE;
    // The one policy of the pages; false when they have several (the
    // output then keeps what it held) or there are none.
    virtual bool16 GetLayoutPolicy(uint32* policy) = 0;
    virtual ErrorCode SetLayoutPolicy(uint32 policy) = 0;
    // Lays the pages out again; the caller's data is passed on unread.
    virtual bool16 ProcessSelectedPages(void* data) = 0;
    virtual bool16 TestSelectedPages() = 0;
    // Six values; a position where the items differ holds 3.
    virtual bool16 GetItemLayoutValues(std::vector<uint32>* values) = 0;
    virtual ErrorCode SetItemLayoutValues(const uint32* values) = 0;
    virtual bool16 UsesRepositionPolicy() = 0;
};
