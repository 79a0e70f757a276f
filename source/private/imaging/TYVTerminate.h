#pragma once
// The terminate list: process-wide nodes whose contents live from a load of
// the imaging glue to its unload. Nodes are built during static
// initialisation, each pushed at the head, so the list runs in the reverse of
// construction order. Load initialises them from the head, unload terminates
// them from the head. Only the main thread (and static initialisation and
// exit) touches the list.
#include <cstdint>

namespace TYV_NT_MT {

class LazyTerminate;

struct LazyTerminateList {
    LazyTerminate* head = nullptr;
    int32_t count = 0;
};

// The glue's one terminate list.
LazyTerminateList& TYVTerminateList();

// Load initialises the nodes whose level lies in this range and passes over the others.
inline constexpr int32_t kTerminateLevelFirst = 0;
inline constexpr int32_t kTerminateLevelLast = 65000;
// The level of every node of this plug-in.
inline constexpr int32_t kTYVGlueTerminateLevel = 8;

class LazyTerminate {
public:
    // Pushes the node at the head of `list`.
    explicit LazyTerminate(int32_t level = kTYVGlueTerminateLevel, LazyTerminateList& list = TYVTerminateList());
    // Unlinks the node.
    virtual ~LazyTerminate();
    LazyTerminate(const LazyTerminate&) = delete;
    LazyTerminate& operator=(const LazyTerminate&) = delete;

    // At load; false makes the load fail.
    virtual bool Initialize() { return true; }
    // At unload (and for the nodes before a failing Initialize): releases the contents.
    virtual void Terminate() = 0;
    // Drops the contents without releasing them.
    virtual void Forget() = 0;

    LazyTerminate* Next() const { return fNext; }
    LazyTerminate* Previous() const { return fPrevious; }
    LazyTerminateList* Owner() const { return fOwner; }
    int32_t Level() const { return fLevel; }

private:
    LazyTerminate* fNext = nullptr;
    LazyTerminate* fPrevious = nullptr;
    LazyTerminateList* fOwner;
    int32_t fLevel;
};

} // namespace TYV_NT_MT
