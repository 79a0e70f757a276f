#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The stream an implementation's readWrite and streamState hooks use. One
// call per value both reads and writes ("transfer"): when the stream reads,
// the argument receives the value read; when it writes, the argument's value
// is written. A hook therefore describes its state once for both directions.
#include <cstdint>
#include <string>
#include <vector>
#include "ids/id_type.h"
#include "runtime/geometry.h"

class IZQStream {
public:
    virtual ~IZQStream() = default;
    virtual bool16 IsReading() const = 0;
    virtual bool16 IsWriting() const = 0;
    virtual void XferByte(uchar& value) = 0;
    virtual void XferInt16(int16_t& value) = 0;
    virtual void XferInt32(int32_t& value) = 0;
    virtual void XferInt64(int64_t& value) = 0;
    virtual void XferReal(ZQReal& value) = 0;
    virtual void XferBool(bool16& value) = 0;
    // A reference to an object of the same database.
    virtual void XferReference(UID& value) = 0;
    // UTF-8 text.
    virtual void XferString(std::string& value) = 0;
    // True once a read ran past the end or met a value of the wrong kind;
    // every later read answers zero values.
    virtual bool16 Failed() const = 0;

    // Conveniences over the transfers above.
    void XferUInt32(uint32_t& value) {
        int32_t v = static_cast<int32_t>(value);
        XferInt32(v);
        value = static_cast<uint32_t>(v);
    }
    void XferUInt16(uint16_t& value) {
        int16_t v = static_cast<int16_t>(value);
        XferInt16(v);
        value = static_cast<uint16_t>(v);
    }
    void XferPoint(ZQPoint& p) {
        XferReal(p.x);
        XferReal(p.y);
    }
    void XferRect(ZQRect& r) {
        XferReal(r.left);
        XferReal(r.top);
        XferReal(r.right);
        XferReal(r.bottom);
    }
    void XferMatrix(ZQMatrix& m) {
        XferReal(m.a);
        XferReal(m.b);
        XferReal(m.c);
        XferReal(m.d);
        XferReal(m.tx);
        XferReal(m.ty);
    }
    // A count followed by that many references.
    void XferReferences(std::vector<UID>& uids) {
        int32_t n = static_cast<int32_t>(uids.size());
        XferInt32(n);
        if (IsReading()) uids.assign(n > 0 && !Failed() ? static_cast<size_t>(n) : 0, UID{0});
        for (auto& uid : uids) XferReference(uid);
    }
};

namespace qvh {

// The binary stream of undo images and view-state records: values in host
// byte order, each preceded by a one-byte tag of its kind so that a hook that
// reads what it did not write fails instead of reading garbage.
class BinaryStream : public IZQStream {
public:
    // A writing stream.
    BinaryStream() = default;
    // A reading stream over `bytes`.
    explicit BinaryStream(std::vector<uint8_t> bytes) : fBytes(std::move(bytes)), fReading(true) {}

    bool16 IsReading() const override { return fReading; }
    bool16 IsWriting() const override { return !fReading; }
    // Out of line: the tagged transfer they share is defined in the stream's own source.
    void XferByte(uchar& value) override;
    void XferInt16(int16_t& value) override;
    void XferInt32(int32_t& value) override;
    void XferInt64(int64_t& value) override;
    void XferReal(ZQReal& value) override;
    void XferBool(bool16& value) override;
    void XferReference(UID& value) override;
    void XferString(std::string& value) override;
    bool16 Failed() const override { return fFailed; }

    const std::vector<uint8_t>& Bytes() const { return fBytes; }
    // A reading stream that reached the end of its bytes.
    bool AtEnd() const { return fPos >= fBytes.size(); }

private:
    enum Tag : uint8_t { kTagByte = 1, kTagInt16, kTagInt32, kTagInt64, kTagReal, kTagBool, kTagReference, kTagString };
    template <typename T>
    void Xfer(Tag tag, T& value);
    bool ReadRaw(void* out, size_t n);
    void WriteRaw(const void* in, size_t n);

    std::vector<uint8_t> fBytes;
    size_t fPos = 0;
    bool fReading = false;
    bool fFailed = false;
};

} // namespace qvh
QVHOST_PUBLIC_END
