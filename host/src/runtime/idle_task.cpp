#include "runtime/idle_task.h"

#include <algorithm>

#include "runtime/assert.h"
#include "runtime/clock.h"
#include "runtime/event_loop.h"
#include "runtime/threading.h"

CIdleTask::~CIdleTask() {
    // An installed task is held by the manager, so a task that goes away is
    // no longer installed; nothing to undo.
}

void CIdleTask::InstallTask(int32_t delay) { qvh::IdleTaskManager::Instance().Install(this, delay); }

void CIdleTask::UninstallTask() { qvh::IdleTaskManager::Instance().Uninstall(this); }

namespace qvh {

IdleTaskManager& IdleTaskManager::Instance() {
    static IdleTaskManager manager;
    return manager;
}

void IdleTaskManager::Install(IIdleTask* task, int32_t delay) {
    if (!task) {
        QV_ASSERT_FAIL("IdleTaskManager::Install: nil task");
        return;
    }
    int64_t due = CurrentClock().NowMs() + (delay > 0 ? delay : 0);
    auto it = std::find_if(fEntries.begin(), fEntries.end(), [&](const Entry& e) { return e.task == task; });
    if (it != fEntries.end()) {
        it->dueMs = due;
        return;
    }
    task->AddRef();
    fEntries.push_back({task, due});
    Hook();
}

void IdleTaskManager::Uninstall(IIdleTask* task) {
    auto it = std::find_if(fEntries.begin(), fEntries.end(), [&](const Entry& e) { return e.task == task; });
    if (it == fEntries.end()) return;
    fEntries.erase(it);
    if (fEntries.empty()) Unhook();
    task->Release();
}

bool IdleTaskManager::IsInstalled(const IIdleTask* task) const {
    return std::any_of(fEntries.begin(), fEntries.end(), [&](const Entry& e) { return e.task == task; });
}

std::vector<IIdleTask*> IdleTaskManager::InstalledTasks() const {
    std::vector<IIdleTask*> tasks;
    for (const Entry& e : fEntries) tasks.push_back(e.task);
    return tasks;
}

int64_t IdleTaskManager::DelayOf(const IIdleTask* task) const {
    for (const Entry& e : fEntries)
        if (e.task == task) return std::max<int64_t>(0, e.dueMs - CurrentClock().NowMs());
    return -1;
}

bool IdleTaskManager::RunDueTasks() {
    QV_ASSERT(QVThreading::IsMainThreadDomain());
    int64_t now = CurrentClock().NowMs();
    std::vector<IIdleTask*> due;
    for (const Entry& e : fEntries)
        if (e.dueMs <= now) due.push_back(e.task);
    bool ran = false;
    for (IIdleTask* task : due) {
        // A run before this one may have uninstalled it.
        if (!IsInstalled(task)) continue;
        task->AddRef();  // the task may uninstall itself while it runs
        int32_t delay = task->RunTask(fFlags);
        ran = true;
        auto it = std::find_if(fEntries.begin(), fEntries.end(), [&](const Entry& e) { return e.task == task; });
        if (it != fEntries.end()) it->dueMs = CurrentClock().NowMs() + (delay > 0 ? delay : 0);
        task->Release();
    }
    return ran;
}

void IdleTaskManager::Hook() {
    EventLoop* loop = EventLoop::Current();
    if (loop == fLoop && fHook != 0) return;
    fLoop = loop;
    fHook = loop ? loop->AddHook(EventLoop::Stage::kIdle, [this] { return RunDueTasks(); }) : 0;
}

void IdleTaskManager::Unhook() {
    // A loop that is gone no longer is the current one; its hooks went with it.
    if (fHook != 0 && fLoop && EventLoop::Current() == fLoop)
        static_cast<EventLoop*>(fLoop)->RemoveHook(fHook);
    fLoop = nullptr;
    fHook = 0;
}

} // namespace qvh
