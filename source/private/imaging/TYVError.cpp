#include "private/imaging/TYVError.h"

#include <utility>

#include "private/imaging/TYVBaseCalls.h"
#include "private/imaging/TYVRef.h"
#include "imaging/imaging_host.h"

namespace TYV_NT_MT {

CTYVError CTYVError::FromCoreError(uint32_t code) { return CTYVError(base::ErrorGetCoreError(code)); }

CTYVError::CTYVError(const CTYVError& other) noexcept : std::exception(other), fError(other.fError) {
    base::ErrorAddRef(fError);
}

CTYVError& CTYVError::operator=(const CTYVError& other) noexcept {
    base::ErrorAddRef(other.fError);
    TYVErrorPtr previous = std::exchange(fError, other.fError);
    base::ErrorRelease(previous);
    std::exception::operator=(other);
    return *this;
}

CTYVError::~CTYVError() { base::ErrorRelease(fError); }

const char* CTYVError::what() const noexcept {
    if (!fError) return "Invalid CTYVError";
    TYVAtomPtr message = base::ErrorGetMessage(fError);
    // std::exception::what must never answer nil: a message-less error reads as "".
    if (!message) return "";
    // Held while its text is read; the error object keeps the message alive
    // beyond this temporary count.
    const TYVStringAtomRef held(message, false);
    return held.Text() ? held.Text() : "";
}

void ThrowTYVError(TYVErrorPtr error) {
    if (!error) return;
    const CTYVError wrapped(error);
    TYVHandleErrorPublic(&wrapped);
}

} // namespace TYV_NT_MT
