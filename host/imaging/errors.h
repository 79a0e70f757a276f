#pragma once
// Library error objects. A procedure that fails answers a counted error
// object; the caller owns that count.
#include <cstdint>
#include <string>

#include "imaging/imaging_procs.h"

namespace qvi {

// The errors of the library itself (component 0). GetCoreError answers one
// for each of these codes; the same code is the ID of the specific errors
// below.
enum CoreErrorCode : uint32_t {
    kGeneralError = 0,
    kOutOfMemory = 1,
    kBadArgument = 2,
    kNoSuchMethod = 3,
    kNotImplemented = 4,
};
inline constexpr uint32_t kCoreComponent = 0;

// A new error with one count. Never nil: when the error itself cannot be
// made, the out-of-memory core error answers instead.
TYVErrorPtr NewError(uint32_t component, uint32_t id, const char* message);
TYVErrorPtr NewCoreError(CoreErrorCode code, const std::string& message);
// A counted reference to the core error `code`; nil for an unknown code.
TYVErrorPtr CoreError(uint32_t code);
// The text of the error's message; nil for nil or an error without one.
const char* ErrorMessageText(TYVErrorPtr error);

} // namespace qvi
