#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The host's assertion service: a report never aborts. Each report is
// recorded with its text, the source file's base name and the line, so tests
// can assert on it, and is printed to stderr unless printing is switched off.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qvh {

void ReportAssertion(const char* text, const char* file, int line);
void ReportAssertionF(const char* file, int line, const char* format, ...) __attribute__((format(printf, 3, 4)));

// Printing to stderr (on by default). Recording always happens.
void SetAssertionPrinting(bool on);
// Debugging only: abort on the first report.
void SetAssertionAbort(bool on);

struct AssertionRecord {
    std::string text;
    std::string file;   // base name
    int line = 0;
    bool onMainThread = false;
};

// The recorded reports, oldest first (a ring of the last 10,000).
class AssertionLog {
public:
    static std::vector<AssertionRecord> Records();
    static std::vector<std::string> Texts();
    // Number of recorded texts that contain `part`.
    static int Count(std::string_view part);
    static size_t Size();
    static void Clear();
};

} // namespace qvh

#define QV_ASSERT(expr) \
    do { if (!(expr)) ::qvh::ReportAssertion(#expr, __FILE__, __LINE__); } while (0)
#define QV_ASSERT_MSG(expr, ...) \
    do { if (!(expr)) ::qvh::ReportAssertionF(__FILE__, __LINE__, __VA_ARGS__); } while (0)
#define QV_ASSERT_FAIL(...) ::qvh::ReportAssertionF(__FILE__, __LINE__, __VA_ARGS__)
QVHOST_PUBLIC_END
