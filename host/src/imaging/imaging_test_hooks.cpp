// Forwarders to the stand-in imaging library's test hooks.
#include "../../imaging/qvimaging_api.h"
#include "imaging/imaging_host.h"
#include "imaging_library.h"
#include "runtime/assert.h"
#include "testkit/hooks/imaging/imaging_host.h"

namespace qvh::test {
namespace {

// The library's hook `name`, typed like its declaration; nil (reported) when missing.
template <class Proc>
Proc Hook(const char* name) {
    // Looked up again on each call; the library itself is loaded just once, inside LibrarySymbol.
    auto proc = reinterpret_cast<Proc>(imaging::LibrarySymbol(name));
    if (!proc) QV_ASSERT_FAIL("imaging test hook %s is not available", name);
    return proc;
}

// The name gives both the symbol string and, through decltype, the procedure type, so the two
// cannot drift apart. The operand of decltype is not evaluated, so this needs no link to the
// library.
#define QVH_IMAGING_HOOK(name) Hook<decltype(&name)>(#name)

} // namespace

void SetCompositorFault(CompositorFault fault) {
    if (auto hook = QVH_IMAGING_HOOK(QVImaging_TestSetCompositorFault)) hook(static_cast<int32_t>(fault));
}

void SetCompositorRecording(bool on) {
    if (auto hook = QVH_IMAGING_HOOK(QVImaging_TestSetCompositorRecording)) hook(on ? 1 : 0);
}

std::vector<std::string> CompositorCalls() {
    std::vector<std::string> calls;
    auto hook = QVH_IMAGING_HOOK(QVImaging_TestCompositorLog);
    if (!hook) return calls;
    // Asks twice: a null buffer of size 0 yields the length, then the second call fills a string
    // of that length.
    std::string text(static_cast<size_t>(hook(nullptr, 0)), '\0');
    hook(text.data(), static_cast<int32_t>(text.size()));
    size_t start = 0;
    // Each entry ends at a newline. For "a", newline, "b", newline the searches start at 0, 2 and
    // 4 and give two entries; text after the last newline is not added.
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        calls.push_back(text.substr(start, end - start));
    return calls;
}

CompositorStats GetCompositorStats(bool reset) {
    CompositorStats stats;
    // Zeroed so that the figures read as 0 when the hook is missing.
    int64_t values[5] = {0, 0, 0, 0, 0};
    if (auto hook = QVH_IMAGING_HOOK(QVImaging_TestCompositorStats)) hook(values, reset ? 1 : 0);
    // Figures travel by position, so these indexes must match the order in which the hook fills
    // the array.
    stats.passes = values[0];
    stats.presents = values[1];
    stats.readBackNanos = values[2];
    stats.readBackBytes = values[3];
    stats.uploadNanos = values[4];
    return stats;
}

void BumpImagingUnregisterCount() {
    if (auto hook = QVH_IMAGING_HOOK(QVImaging_TestBumpUnregisterCount)) hook();
}

void SetImagingUnregisterCountAddrNil(bool nil) {
    if (auto hook = QVH_IMAGING_HOOK(QVImaging_TestSetUnregisterCountAddrNil)) hook(nil ? 1 : 0);
}

// False means either that the hook is missing, which is reported, or that it answered 0.
bool OmitImagingName(const char* tableName, const char* longName) {
    auto hook = QVH_IMAGING_HOOK(QVImaging_TestOmitName);
    return hook && hook(tableName, longName) != 0;
}

void RestoreImagingHooks() {
    if (auto hook = QVH_IMAGING_HOOK(QVImaging_TestRestoreHooks)) hook();
}

TYVObjectPtr NewImagingTestObject(const char* className) {
    auto hook = QVH_IMAGING_HOOK(QVImaging_TestNewObject);
    return hook ? hook(className) : nullptr;
}

TYVObjectPtr NewImagingNamelessObject() {
    auto hook = QVH_IMAGING_HOOK(QVImaging_TestNewNamelessObject);
    return hook ? hook() : nullptr;
}

int64_t ImagingLiveObjectCount() {
    auto hook = QVH_IMAGING_HOOK(QVImaging_TestLiveObjectCount);
    return hook ? hook() : 0;
}

int64_t ImagingLiveAtomCount() {
    auto hook = QVH_IMAGING_HOOK(QVImaging_TestLiveAtomCount);
    return hook ? hook() : 0;
}

// When the hook is missing, value is left as the caller set it.
bool GetImagingColorEngineOption(uint32_t option, int32_t* value) {
    auto hook = QVH_IMAGING_HOOK(QVImaging_TestGetColorEngineOption);
    return hook && hook(option, value) != 0;
}

} // namespace qvh::test
