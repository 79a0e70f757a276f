#pragma once
// The test kit's hooks into the host behind "gfx/hit_test.h": what a test sets and
// reads of its state. The host defines them; only the test build of the
// library exports them.
#include "host/export.h"
#include "gfx/hit_test.h"
QVHOST_PUBLIC_BEGIN

namespace qvh::test {
// While it lives, the walk looks into every layer, group and frame and hands
// every child to the handler: no bounds rejection, no index. The plain walk
// the indexed one is checked against (the bounds only ever skip what the
// handler would not hit). Main thread, tests only.
class ScopedPlainHitTestWalk {
public:
    ScopedPlainHitTestWalk();
    ~ScopedPlainHitTestWalk();
    ScopedPlainHitTestWalk(const ScopedPlainHitTestWalk&) = delete;
    ScopedPlainHitTestWalk& operator=(const ScopedPlainHitTestWalk&) = delete;

private:
    bool fWas;
};

// While one lives, the path hit tests of page items go over every edge of
// the item's paths instead of asking the index of its edges: the plain tests
// the indexed ones are checked against. Main thread, tests only.
class ScopedPlainPathEdges {
public:
    ScopedPlainPathEdges();
    ~ScopedPlainPathEdges();
    ScopedPlainPathEdges(const ScopedPlainPathEdges&) = delete;
    ScopedPlainPathEdges& operator=(const ScopedPlainPathEdges&) = delete;

private:
    bool fWas;
};
} // namespace qvh::test

QVHOST_PUBLIC_END
