#include "runtime/perf.h"

#include <map>
#include <mutex>

#include "runtime/assert.h"

namespace qvh {
namespace {

struct Counter {
    std::string name;
    std::string description;
    PerformanceStats::CounterCallback callback = nullptr;
    void* data = nullptr;
};

struct Registry {
    std::mutex mutex;
    std::map<uint32_t, Counter> counters;
};

Registry& GetRegistry() {
    static Registry* registry = new Registry;  // plug-ins deregister from exit-time code
    return *registry;
}

} // namespace

std::vector<CounterInfo> ListCounters() {
    auto& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    std::vector<CounterInfo> list;
    for (auto& [id, c] : r.counters) list.push_back({PerformanceMetricID{id}, c.name, c.description, c.callback != nullptr});
    return list;
}

uint64_t SampleCounter(PerformanceMetricID id, int32_t what) {
    PerformanceStats::CounterCallback callback = nullptr;
    void* data = nullptr;
    {
        auto& r = GetRegistry();
        std::lock_guard lock(r.mutex);
        auto it = r.counters.find(id.Get());
        if (it == r.counters.end()) return 0;
        callback = it->second.callback;
        data = it->second.data;
    }
    return callback ? callback(what, data, id) : 0;
}

} // namespace qvh

namespace PerformanceStats {

bool RegisterCounter(PerformanceMetricID id, const char* name, const char* description, CounterCallback callback,
                     void* data) {
    auto& r = qvh::GetRegistry();
    std::lock_guard lock(r.mutex);
    if (r.counters.count(id.Get())) {
        QV_ASSERT_FAIL("performance counter %u is already registered", id.Get());
        return false;
    }
    r.counters[id.Get()] = {name ? name : "", description ? description : "", callback, data};
    return true;
}

void DeRegisterCounter(PerformanceMetricID id) {
    auto& r = qvh::GetRegistry();
    std::lock_guard lock(r.mutex);
    if (!r.counters.erase(id.Get())) QV_ASSERT_FAIL("performance counter %u is not registered", id.Get());
}

} // namespace PerformanceStats
