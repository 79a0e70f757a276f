#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The stacking order of page items: which of two items of one spread is
// drawn first (lies below the other). An item's layer counts first (a lower
// layer's items lie below a higher layer's), then its place among its
// parent's children; a container lies below what it holds.
//
// - Items of two spreads, or an item that is not in the list the arranger
//   was built on, compare as neither below the other.
// - Main thread only.
#include <vector>

#include "doc/uid.h"
#include "runtime/geometry.h"

class Arranger {
public:
    // `options`: accepted for the callers that pass 0.
    explicit Arranger(const UIDList& items, int32 options = 0);
    // Whether `a` lies below `b`.
    bool16 IsLessThan(UID a, UID b) const;

private:
    std::vector<int32> Key(UID item) const;
    UIDList fItems;
};
QVHOST_PUBLIC_END
