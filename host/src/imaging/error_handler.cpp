// The host's imaging error handler and its log.
#include <algorithm>
#include <atomic>
#include <mutex>

#include "imaging/imaging_host.h"
#include "testkit/hooks/imaging/imaging_host.h"

namespace qvh {
namespace {

struct ErrorLog {
    std::mutex lock;
    std::vector<std::string> texts;
};

ErrorLog& Log() {
    static ErrorLog* log = new ErrorLog;   // errors may still arrive during static destruction
    return *log;
}

std::atomic<bool> gThrow{false};

} // namespace

ImagingErrorException::ImagingErrorException(const std::string& text) : std::runtime_error(text) {}
ImagingErrorException::~ImagingErrorException() = default;

// Returns a copy made under the lock, so the caller can walk it while other threads add errors.
std::vector<std::string> ImagingErrorLog::Texts() {
    std::lock_guard guard(Log().lock);
    return Log().texts;
}

// Counts entries, not occurrences: a text holding the part twice counts once, and an empty part
// matches every entry.
int ImagingErrorLog::Count(std::string_view part) {
    std::lock_guard guard(Log().lock);
    return static_cast<int>(std::count_if(Log().texts.begin(), Log().texts.end(),
                                          [&](const std::string& text) { return text.find(part) != std::string::npos; }));
}

size_t ImagingErrorLog::Size() {
    std::lock_guard guard(Log().lock);
    return Log().texts.size();
}

void ImagingErrorLog::Clear() {
    std::lock_guard guard(Log().lock);
    Log().texts.clear();
}

namespace test {
void SetImagingErrorsThrow(bool on) { gThrow.store(on); }
} // namespace test

} // namespace qvh

void TYVHandleErrorPublic(const std::exception* error) {
    const char* what = error ? error->what() : nullptr;
    // Building a std::string from a null pointer is undefined, so a nil error and a nil message
    // each get a text of their own.
    std::string text = !error ? "(nil error)" : what ? what : "(no message)";
    {
        std::lock_guard guard(qvh::Log().lock);
        qvh::Log().texts.push_back(text);
    }
    // The text is logged before the throw, so a caller that catches the exception still finds it
    // in the log.
    if (qvh::gThrow.load()) throw qvh::ImagingErrorException(text);
}
