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

} // namespace test
} // namespace qvh
QVHOST_PUBLIC_END
