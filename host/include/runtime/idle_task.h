#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Idle tasks: work the event loop runs in its idle phase (stage 6), that is
// only in a turn whose earlier stages had nothing to do.
//
// IIdleTask (498) is what a task offers; CIdleTask is the base callers derive
// from. A task is installed with a delay and runs when the delay has passed
// and the loop is idle; what RunTask answers is the delay until its next run.
//
//
// - Delays are milliseconds of the current clock (qvh::CurrentClock). A delay
//   of 0 or below (callers pass -3, kRunAsSoonAsPossible) means the next idle
//   phase.
// - IIdleTaskManager (335) has a second use on the session; the tasks are
//   therefore kept by qvh::IdleTaskManager, which CIdleTask reaches directly.
//   It hooks itself into the current host's event loop when the first task is
//   installed and unhooks when the last one goes.
// - An installed task holds a reference of the manager until it is
//   uninstalled. Tasks due in one idle phase run in installation order; a
//   task installed or uninstalled by another task's run takes effect at once.
// - The flags passed to RunTask: kInputPending (0x2) while input events wait,
//   kTrackingInProgress (0x8) while a tracker or drag runs. The host sets
//   them through SetIdleFlags (its input and tracking areas, or a test).
// - Main thread only.
#include <cstdint>
#include <vector>

#include "om/unknown.h"

constexpr ZQIID IID_IIDLETASK{498};

class IIdleTask : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IIDLETASK;
    static constexpr int32_t kRunAsSoonAsPossible = -3;
    static constexpr uint32_t kInputPending = 0x2;
    static constexpr uint32_t kTrackingInProgress = 0x8;

    // Does a part of the work; answers the delay until the next run.
    virtual int32_t RunTask(uint32_t flags) = 0;
    // Installs the task to run once `delay` has passed (installing an
    // installed task only sets its next run).
    virtual void InstallTask(int32_t delay) = 0;
    // The task no longer runs (nothing when it is not installed).
    virtual void UninstallTask() = 0;
    virtual const char* GetTaskName() = 0;
};

// The base of idle tasks: installing and uninstalling go to the manager.
class CIdleTask : public CZQUnknown<IIdleTask> {
public:
    explicit CIdleTask(IZQUnknown* boss) : CZQUnknown(boss) {}
    ~CIdleTask() override;
    void InstallTask(int32_t delay) override;
    void UninstallTask() override;
};

namespace qvh {

class IdleTaskManager {
public:
    static IdleTaskManager& Instance();

    void Install(IIdleTask* task, int32_t delay);
    void Uninstall(IIdleTask* task);
    bool IsInstalled(const IIdleTask* task) const;
    // The tasks installed now, in installation order (borrowed).
    std::vector<IIdleTask*> InstalledTasks() const;
    // Milliseconds until the task's next run (0 = the next idle phase); -1
    // when the task is not installed.
    int64_t DelayOf(const IIdleTask* task) const;

    void SetIdleFlags(uint32_t flags) { fFlags = flags; }
    uint32_t GetIdleFlags() const { return fFlags; }

    // The idle phase: runs the tasks that are due; answers whether any ran.
    bool RunDueTasks();

private:
    struct Entry {
        IIdleTask* task;
        int64_t dueMs;
    };
    void Hook();
    void Unhook();

    std::vector<Entry> fEntries;
    uint32_t fFlags = 0;
    void* fLoop = nullptr;  // the event loop hooked into
    uint64_t fHook = 0;
};

} // namespace qvh
QVHOST_PUBLIC_END
