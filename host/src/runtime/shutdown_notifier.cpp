#include "runtime/shutdown_notifier.h"

#include <vector>

#include "runtime/threading.h"

namespace qvh {
namespace {

// Callbacks of this thread; a worker's run when the thread exits.
struct ThreadCallbacks {
    // Callbacks read the thread's thread-local storage when they run at thread
    // exit, so that storage is made first here and is therefore destroyed last.
    ThreadCallbacks() { QVThreading::PublicThreadLocalStorageGet(QVThreading::kInvalidThreadLocalStorageKey, 0); }
    std::vector<ShutdownCallback> callbacks;
    ~ThreadCallbacks() { Run(); }
    void Run() {
        // Newest first; a callback may register another, which then runs too.
        while (!callbacks.empty()) {
            ShutdownCallback callback = callbacks.back();
            callbacks.pop_back();
            if (callback) callback();
        }
    }
};

ThreadCallbacks& Callbacks() {
    thread_local ThreadCallbacks callbacks;
    return callbacks;
}

} // namespace

void RunThreadShutdownCallbacks() { Callbacks().Run(); }
int PendingThreadShutdownCallbacks() { return static_cast<int>(Callbacks().callbacks.size()); }

} // namespace qvh

BaseShutdownNotifierHelper::BaseShutdownNotifierHelper(ServiceID service) : fService(service) {}
BaseShutdownNotifierHelper::~BaseShutdownNotifierHelper() = default;

uint8_t BaseShutdownNotifierHelper::Register(ShutdownCallback callback) {
    if (!callback) return 0;
    qvh::Callbacks().callbacks.push_back(callback);
    return 1;
}
