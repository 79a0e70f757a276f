#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Performance counters: a registry of named sampling callbacks.
#include <cstdint>
#include <string>
#include <vector>
#include "ids/id_type.h"

namespace PerformanceStats {
using CounterCallback = uint64_t (*)(int32_t what, void* data, PerformanceMetricID id);
// Registering a live ID again reports an assertion and answers false.
bool RegisterCounter(PerformanceMetricID id, const char* name, const char* description, CounterCallback callback,
                     void* data);
// Deregistering an unknown ID reports an assertion.
void DeRegisterCounter(PerformanceMetricID id);
} // namespace PerformanceStats

namespace qvh {
struct CounterInfo {
    PerformanceMetricID id;
    std::string name;
    std::string description;
    bool hasCallback = false;
};
std::vector<CounterInfo> ListCounters();
// The counter's callback answer; 0 for a counter without callback or an unknown ID.
uint64_t SampleCounter(PerformanceMetricID id, int32_t what);
} // namespace qvh
QVHOST_PUBLIC_END
