#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The floating-point control word, computed from MXCSR. Read inline: value
// helpers check it before every arithmetic operation.
#include <cstdint>
#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#endif

constexpr uint32_t _EM_INEXACT = 0x00000001;
constexpr uint32_t _EM_UNDERFLOW = 0x00000002;
constexpr uint32_t _EM_OVERFLOW = 0x00000004;
constexpr uint32_t _EM_ZERODIVIDE = 0x00000008;
constexpr uint32_t _EM_INVALID = 0x00000010;
constexpr uint32_t _EM_DENORMAL = 0x00080000;
constexpr uint32_t _RC_DOWN = 0x00000100;
constexpr uint32_t _RC_UP = 0x00000200;
constexpr uint32_t _RC_CHOP = 0x00000300;
constexpr uint32_t _DN_FLUSH = 0x01000000;

// The control word of the default floating-point state.
constexpr uint32_t kDefaultFPControlWord = 0x8001F;

namespace qvh {
#if defined(__x86_64__) || defined(__i386__)
inline uint32_t ReadMXCSR() { return _mm_getcsr(); }
inline void WriteMXCSR(uint32_t value) { _mm_setcsr(value); }
// MXCSR of the default state: every exception masked, round to nearest.
constexpr uint32_t kDefaultMXCSRControlBits = 0x1F80;
constexpr uint32_t kMXCSRControlMask = 0xFFC0;  // masks, rounding, flush-to-zero (not the status flags)
#else
inline uint32_t ReadMXCSR() { return 0x1F80; }
inline void WriteMXCSR(uint32_t) {}
constexpr uint32_t kDefaultMXCSRControlBits = 0x1F80;
constexpr uint32_t kMXCSRControlMask = 0xFFC0;
#endif

constexpr uint32_t ControlWordFromMXCSR(uint32_t mxcsr) {
    uint32_t word = 0;
    if (mxcsr & (1u << 7)) word |= _EM_INVALID;
    if (mxcsr & (1u << 8)) word |= _EM_DENORMAL;
    if (mxcsr & (1u << 9)) word |= _EM_ZERODIVIDE;
    if (mxcsr & (1u << 10)) word |= _EM_OVERFLOW;
    if (mxcsr & (1u << 11)) word |= _EM_UNDERFLOW;
    if (mxcsr & (1u << 12)) word |= _EM_INEXACT;
    switch ((mxcsr >> 13) & 3u) {
        case 1: word |= _RC_DOWN; break;
        case 2: word |= _RC_UP; break;
        case 3: word |= _RC_CHOP; break;
        default: break;
    }
    if (mxcsr & ((1u << 15) | (1u << 6))) word |= _DN_FLUSH;
    return word;
}

// Cheap test of the default state, without building the control word.
inline bool FPControlWordIsDefault() {
    return (ReadMXCSR() & kMXCSRControlMask) == kDefaultMXCSRControlBits;
}
} // namespace qvh

// Read-only: _controlfp(0, 0) answers the current control word; any other
// mask is not supported by the stand-in and changes nothing.
inline uint32_t _controlfp(uint32_t newValue, uint32_t mask) {
    (void)newValue;
    (void)mask;
    return qvh::ControlWordFromMXCSR(qvh::ReadMXCSR());
}
QVHOST_PUBLIC_END
