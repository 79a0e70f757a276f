#pragma once
// Every 500 ms while text frames are selected: when the text of the
// selection changed since the last run, the text-attribute suites are
// marked in the selection's pending change, so that their clients hear of it.
#include "runtime/alloc.h"
#include "runtime/idle_task.h"

class TextIdleTask : public CIdleTask, public qvh::HostAllocated {
public:
    explicit TextIdleTask(IZQUnknown* boss);
    int32_t RunTask(uint32_t flags) override;
    void InstallTask(int32_t flags) override;
    void UninstallTask() override;
    const char* GetTaskName() override { return "Text Selection IdleTask"; }
    bool IsInstalled() const { return fInstalled; }

private:
    void PostTextAttributeChange();
    uint32_t fLastChangeCount = 0;
    bool fInstalled = false;
};
