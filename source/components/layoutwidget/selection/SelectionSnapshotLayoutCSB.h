#pragma once
// Snapshots of the layout selection (its items and path points), taken and
// restored by the host, for example around undo and redo.
#include "runtime/alloc.h"
#include "sel/selection_suites.h"

// What the host keeps: the class of the CSB that made it and a boss of
// kLayoutSelectionSnapshotBoss holding the saved items and points.
class SelectionSnapshotDesc : public SelectionSnapshotData {
public:
    SelectionSnapshotDesc(const ClassID& csbClass, IZQUnknown* boss) : fClass(csbClass), fBoss(boss) {}
    ~SelectionSnapshotDesc() override;
    ClassID GetConcreteSelectionClass() const override { return fClass; }
    IZQUnknown* GetBoss() const { return fBoss; }

private:
    ClassID fClass;
    IZQUnknown* fBoss;  // one reference; nil when it could not be made
};

class SelectionSnapshotLayoutCSB : public CZQUnknown<ISelectionSnapshotSuite>, public qvh::HostAllocated {
public:
    explicit SelectionSnapshotLayoutCSB(IZQUnknown* boss);
    void CopySelectionToTarget(IZQUnknown* targetBoss) override;
    SelectionSnapshotData* CreateSnapshot() override;
    void RestoreSelection(const SelectionSnapshotData* snapshot, int32_t ignored, bool16 flag) override;
    bool16 SelectionIsEmpty(const SelectionSnapshotData* snapshot) override;
    bool16 IsSnapshotValid(const SelectionSnapshotData* snapshot, const UIDRef& spread) override;

private:
    const SelectionSnapshotDesc* Own(const SelectionSnapshotData* snapshot, const char* what) const;
};
