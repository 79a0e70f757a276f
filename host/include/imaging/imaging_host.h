#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The host's side of the imaging libraries: the error handler every imaging
// error reaches, its log, and the test hooks of the stand-in library.
// The address-lookup procedure itself is handed out by GRUser (gfx/gruser.h).
#include <cstddef>
#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "imaging/imaging_procs.h"

#define QVH_IMAGING_PUBLIC __attribute__((visibility("default")))

// The host's imaging error handler. Clients hand every error object the
// library reports to it, wrapped in an exception whose what() is the error's
// message (nil allowed). It records the text in the ImagingErrorLog (a nil
// error as "(nil error)", a nil text as "(no message)") and returns, unless a
// test made it throw (qvh::test::SetImagingErrorsThrow). Thread-safe: draw
// workers report errors too.
QVH_IMAGING_PUBLIC void TYVHandleErrorPublic(const std::exception* error);

namespace qvh {

// What TYVHandleErrorPublic throws when a test asks it to; what() is the
// logged text. Default visibility, so it can be caught across modules.
class QVH_IMAGING_PUBLIC ImagingErrorException : public std::runtime_error {
public:
    explicit ImagingErrorException(const std::string& text);
    ~ImagingErrorException() override;
};

// The texts of the imaging errors the handler received, oldest first.
class QVH_IMAGING_PUBLIC ImagingErrorLog {
public:
    static std::vector<std::string> Texts();
    // Number of logged texts that contain `part`.
    static int Count(std::string_view part);
    static size_t Size();
    static void Clear();
};

namespace test {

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

} // namespace test
} // namespace qvh
QVHOST_PUBLIC_END
