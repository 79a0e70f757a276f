#include "runtime/assert.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>

#include "runtime/threading.h"

namespace qvh {
namespace {

constexpr size_t kRingSize = 10000;

struct AssertionState {
    std::mutex mutex;
    std::deque<AssertionRecord> records;
    bool print = true;
    bool abortOnReport = false;
};

AssertionState& State() {
    static AssertionState* state = new AssertionState;  // lives to the very end: reports come from exit-time code too
    return *state;
}

const char* BaseName(const char* file) {
    if (!file) return "";
    const char* slash = std::strrchr(file, '/');
    return slash ? slash + 1 : file;
}

} // namespace

void ReportAssertion(const char* text, const char* file, int line) {
    AssertionRecord record{text ? text : "", BaseName(file), line, QVThreading::IsMainThreadDomain()};
    auto& state = State();
    bool print, abortNow;
    {
        std::lock_guard lock(state.mutex);
        if (state.records.size() == kRingSize) state.records.pop_front();
        state.records.push_back(record);
        print = state.print;
        abortNow = state.abortOnReport;
    }
    if (print) std::fprintf(stderr, "ASSERT %s:%d: %s\n", record.file.c_str(), line, record.text.c_str());
    if (abortNow) std::abort();
}

void ReportAssertionF(const char* file, int line, const char* format, ...) {
    char buffer[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format ? format : "", args);
    va_end(args);
    ReportAssertion(buffer, file, line);
}

void SetAssertionPrinting(bool on) {
    std::lock_guard lock(State().mutex);
    State().print = on;
}

void SetAssertionAbort(bool on) {
    std::lock_guard lock(State().mutex);
    State().abortOnReport = on;
}

std::vector<AssertionRecord> AssertionLog::Records() {
    std::lock_guard lock(State().mutex);
    return {State().records.begin(), State().records.end()};
}

std::vector<std::string> AssertionLog::Texts() {
    std::vector<std::string> texts;
    for (auto& r : Records()) texts.push_back(r.text);
    return texts;
}

int AssertionLog::Count(std::string_view part) {
    std::lock_guard lock(State().mutex);
    int n = 0;
    for (auto& r : State().records)
        if (r.text.find(part) != std::string::npos) ++n;
    return n;
}

size_t AssertionLog::Size() {
    std::lock_guard lock(State().mutex);
    return State().records.size();
}

void AssertionLog::Clear() {
    std::lock_guard lock(State().mutex);
    State().records.clear();
}

} // namespace qvh
