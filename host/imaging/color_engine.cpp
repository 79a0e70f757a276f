// The colour engine's options: no colour is ever converted here, so the
// options are only kept, for whoever asks (tests, through the hook below).
#include <map>
#include <mutex>

#include "imaging/zeb_procs.h"
#include "procs.h"
#include "qvimaging_api.h"

namespace qvi {
namespace {

struct Options {
    std::mutex lock;
    std::map<uint32_t, int32_t> values;
};

// Never destroyed: clients may set options during static destruction.
Options& TheOptions() {
    static Options* options = new Options;
    return *options;
}

TYVErrorPtr SetOption(uint32_t option, int32_t value) {
    Options& options = TheOptions();
    std::lock_guard guard(options.lock);
    options.values[option] = value;
    return nullptr;
}

const ProcAddress kColorEngineProcs[] = {
    Implements<NIVSetOptionProc>(ProcIndex("NIVInterface2", "NIV_SetOptionProc2"), &SetOption),
};

} // namespace

std::span<const ProcAddress> ColorEngineProcs() { return kColorEngineProcs; }

} // namespace qvi

extern "C" int32_t QVImaging_TestGetColorEngineOption(uint32_t option, int32_t* value) {
    qvi::Options& options = qvi::TheOptions();
    std::lock_guard guard(options.lock);
    auto it = options.values.find(option);
    if (it == options.values.end()) return 0;
    if (value) *value = it->second;
    return 1;
}
