// Forwarders to the stand-in imaging library's test hooks.
#include "../../imaging/qvimaging_api.h"
#include "imaging/imaging_host.h"
#include "imaging_library.h"
#include "runtime/assert.h"

namespace qvh::test {
namespace {

// The library's hook `name`, typed like its declaration; nil (reported) when missing.
template <class Proc>
Proc Hook(const char* name) {
    auto proc = reinterpret_cast<Proc>(imaging::LibrarySymbol(name));
    if (!proc) QV_ASSERT_FAIL("imaging test hook %s is not available", name);
    return proc;
}

#define QVH_IMAGING_HOOK(name) Hook<decltype(&name)>(#name)

} // namespace

void BumpImagingUnregisterCount() {
    if (auto hook = QVH_IMAGING_HOOK(QVImaging_TestBumpUnregisterCount)) hook();
}

void SetImagingUnregisterCountAddrNil(bool nil) {
    if (auto hook = QVH_IMAGING_HOOK(QVImaging_TestSetUnregisterCountAddrNil)) hook(nil ? 1 : 0);
}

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

bool GetImagingColorEngineOption(uint32_t option, int32_t* value) {
    auto hook = QVH_IMAGING_HOOK(QVImaging_TestGetColorEngineOption);
    return hook && hook(option, value) != 0;
}

} // namespace qvh::test
