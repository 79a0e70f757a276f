/*
 * Moves typed values into and out of one byte vector, each with a one-byte tag in front. The same
 * Xfer calls serve both directions, and fReading picks which, so values must be read in the order
 * they were written. A short read or an unexpected tag sets fFailed, and from then on reads give
 * zeros or empty strings.
 */
#include "doc/stream.h"

#include <cstring>

namespace qvh {

bool BinaryStream::ReadRaw(void* out, size_t n) {
    // A failure is lasting: later reads fail here as well, and fPos stays put.
    if (fFailed || fPos + n > fBytes.size()) {
        fFailed = true;
        std::memset(out, 0, n);
        return false;
    }
    std::memcpy(out, fBytes.data() + fPos, n);
    fPos += n;
    return true;
}

void BinaryStream::WriteRaw(const void* in, size_t n) {
    auto* p = static_cast<const uint8_t*>(in);
    fBytes.insert(fBytes.end(), p, p + n);
}

template <typename T>
void BinaryStream::Xfer(Tag tag, T& value) {
    if (!fReading) {
        uint8_t t = tag;
        WriteRaw(&t, 1);
        WriteRaw(&value, sizeof value);
        return;
    }
    uint8_t t = 0;
    if (!ReadRaw(&t, 1) || t != tag) {
        fFailed = true;
        value = T{};
        return;
    }
    if (!ReadRaw(&value, sizeof value)) value = T{};
}

void BinaryStream::XferByte(uchar& value) { Xfer(kTagByte, value); }
void BinaryStream::XferInt16(int16_t& value) { Xfer(kTagInt16, value); }
void BinaryStream::XferInt32(int32_t& value) { Xfer(kTagInt32, value); }
void BinaryStream::XferInt64(int64_t& value) { Xfer(kTagInt64, value); }
void BinaryStream::XferReal(ZQReal& value) { Xfer(kTagReal, value); }
void BinaryStream::XferBool(bool16& value) { Xfer(kTagBool, value); }

void BinaryStream::XferReference(UID& value) {
    uint32_t raw = value.Get();
    Xfer(kTagReference, raw);
    value = UID{raw};
}

void BinaryStream::XferString(std::string& value) {
    if (!fReading) {
        uint8_t t = kTagString;
        WriteRaw(&t, 1);
        uint64_t n = value.size();
        WriteRaw(&n, sizeof n);
        WriteRaw(value.data(), value.size());
        return;
    }
    uint8_t t = 0;
    uint64_t n = 0;
    // The length is compared with the bytes left, not added to fPos, so a huge one cannot wrap
    // round. With 20 bytes and fPos at 9, a length of 12 fails.
    if (!ReadRaw(&t, 1) || t != kTagString || !ReadRaw(&n, sizeof n) || n > fBytes.size() - fPos) {
        fFailed = true;
        value.clear();
        return;
    }
    value.assign(reinterpret_cast<const char*>(fBytes.data() + fPos), static_cast<size_t>(n));
    fPos += static_cast<size_t>(n);
}

} // namespace qvh
