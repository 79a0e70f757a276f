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

} // namespace qvh
QVHOST_PUBLIC_END
