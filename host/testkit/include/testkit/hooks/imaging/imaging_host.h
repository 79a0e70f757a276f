#pragma once
// The test kit's hooks into the host behind "imaging/imaging_host.h": what a test sets and
// reads of its state. The host defines them; only the test build of the
// library exports them.
#include "host/export.h"
#include "imaging/imaging_host.h"
QVHOST_PUBLIC_BEGIN

namespace qvh::test {

// On: TYVHandleErrorPublic throws ImagingErrorException after logging, so an
// error a caller swallows makes a test fail. Off by default.
QVH_IMAGING_PUBLIC void SetImagingErrorsThrow(bool on);

// Hooks of the stand-in imaging library (each reports an assertion and does
// nothing when the library is not loaded).
// Changes the unregister count, so clients bind their tables again.
QVH_IMAGING_PUBLIC void BumpImagingUnregisterCount();
// On: TYVGetUnregisterCountAddr answers nil.
QVH_IMAGING_PUBLIC void SetImagingUnregisterCountAddrNil(bool nil);
// Lookups of entry `longName` of `tableName` (a table, a client class or
// "TYV") answer nil by either name, until RestoreImagingHooks. False when
// there is no such entry.
QVH_IMAGING_PUBLIC bool OmitImagingName(const char* tableName, const char* longName);
// Undoes the two hooks above (the unregister count keeps its value).
QVH_IMAGING_PUBLIC void RestoreImagingHooks();
// A new library object with one count, of client class `className`
// ("ZEBPort", "ZEBGStatePort", "ZEBGraphixPort", "QXODictionary",
// "ConstQXODictionary"); nil for another name. Release it through the
// container table.
QVH_IMAGING_PUBLIC TYVObjectPtr NewImagingTestObject(const char* className);
// A new library object with one count whose class-name text is nil.
QVH_IMAGING_PUBLIC TYVObjectPtr NewImagingNamelessObject();
// Library objects and string atoms alive now (for leak checks).
QVH_IMAGING_PUBLIC int64_t ImagingLiveObjectCount();
QVH_IMAGING_PUBLIC int64_t ImagingLiveAtomCount();
// The value the colour engine's option `option` was last set to (its
// SetOption procedure); false when it was never set.
QVH_IMAGING_PUBLIC bool GetImagingColorEngineOption(uint32_t option, int32_t* value);

// Faults the compositors of the imaging library inject (into every
// compositor, until set back to kNone):
enum class CompositorFault : int32_t {
    kNone = 0,
    kDecline = 1,           // StartCompositing declines every pass
    kFullWindow = 2,        // every pass must draw the whole window
    kPortError = 3,         // layer ports report an error after drawing
    kCompositorError = 4,   // the compositor reports an error after each pass
    kNoContext = 5,         // no compositor can be made (no OpenGL context)
    kLayerPortRefused = 6,  // GetLayerPort answers an error object
};
QVH_IMAGING_PUBLIC void SetCompositorFault(CompositorFault fault);
// The recording compositor: while on, every compositor logs its calls with
// their arguments ("StartCompositing mode=12 area=[0,0,10,10] offset=nil ->
// accepted", ...). Switching clears the log.
QVH_IMAGING_PUBLIC void SetCompositorRecording(bool on);
QVH_IMAGING_PUBLIC std::vector<std::string> CompositorCalls();
// Over every compositor since the last reset.
struct CompositorStats {
    int64_t passes = 0;
    int64_t presents = 0;
    int64_t readBackNanos = 0;
    int64_t readBackBytes = 0;
    int64_t uploadNanos = 0;
};
QVH_IMAGING_PUBLIC CompositorStats GetCompositorStats(bool reset);

} // namespace qvh::test

QVHOST_PUBLIC_END
