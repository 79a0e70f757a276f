#pragma once
// The imaging error value and the single route by which an imaging error
// reaches the host.
//
// The libraries' convention: a procedure that can fail answers an error
// object (nil on success) and delivers its result through an output argument
// preset to nil. A non-nil error object always goes to ThrowTYVError, which
// takes over its count; when the host's handler returns, the caller goes on
// with its output still nil.
#include <cstdint>
#include <exception>

#include "imaging/imaging_procs.h"

namespace TYV_NT_MT {

class CTYVError : public std::exception {
public:
    // No error object ("Invalid CTYVError").
    CTYVError() noexcept = default;
    // Takes over the error object's count.
    explicit CTYVError(TYVErrorPtr error) noexcept : fError(error) {}
    // The library's core error for `code` (GetCoreError).
    static CTYVError FromCoreError(uint32_t code);
    // Adds a count to the object (AddRef is called also for nil).
    CTYVError(const CTYVError& other) noexcept;
    // Adds a count to the source's object, exchanges the objects and releases
    // the previous one, so assigning an error to itself keeps it alive.
    CTYVError& operator=(const CTYVError& other) noexcept;
    // Gives the object's count back (Release is called also for nil).
    ~CTYVError() override;

    // The text of the error's message. Never nil: "" when the error has no
    // message, "Invalid CTYVError" when there is no error object. The text
    // stays valid while the error object lives.
    const char* what() const noexcept override;

    TYVErrorPtr Error() const { return fError; }

private:
    TYVErrorPtr fError = nullptr;
};

// Passes the error to the host's imaging error handler (TYVHandleErrorPublic)
// exactly once, wrapped in a CTYVError that takes over its count and is
// destroyed when the handler returns, or leaves by an exception. A nil error
// is no error and is not reported.
void ThrowTYVError(TYVErrorPtr error);

} // namespace TYV_NT_MT
