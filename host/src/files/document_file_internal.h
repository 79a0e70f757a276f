#pragma once
// Private: reading document files into a database, and the token-list stream
// of the "extensions" part of a file.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "doc/documents.h"
#include "doc/stream.h"
#include "files/document_file.h"

namespace qvh::detail {

class Database;

// A document database read from `path` (not yet open), or nil and `error`.
Database* ReadDocumentDatabase(const std::string& path, DocumentOptions options, DocumentFileError* error);

// The stream an implementation's readWrite writes into a file's
// "extensions": one JSON token per value (numbers, booleans, strings; a
// reference is its UID number).
class TokenStream : public IZQStream {
public:
    TokenStream() = default;  // writing
    explicit TokenStream(nlohmann::json tokens) : fTokens(std::move(tokens)), fReading(true) {}

    bool16 IsReading() const override { return fReading; }
    bool16 IsWriting() const override { return !fReading; }
    void XferByte(uchar& value) override { XferInteger(value, 0, 255); }
    void XferInt16(int16_t& value) override { XferInteger(value, INT16_MIN, INT16_MAX); }
    void XferInt32(int32_t& value) override { XferInteger(value, INT32_MIN, INT32_MAX); }
    void XferInt64(int64_t& value) override { XferInteger(value, INT64_MIN, INT64_MAX); }
    void XferReal(ZQReal& value) override;
    void XferBool(bool16& value) override;
    void XferReference(UID& value) override;
    void XferString(std::string& value) override;
    bool16 Failed() const override { return fFailed; }

    const nlohmann::json& Tokens() const { return fTokens; }
    bool AtEnd() const { return fPos >= fTokens.size(); }
    size_t Remaining() const { return fPos < fTokens.size() ? fTokens.size() - fPos : 0; }
    // The index of the token that failed to read.
    size_t FailedAt() const { return fFailedAt; }

private:
    template <typename T>
    void XferInteger(T& value, int64_t min, int64_t max);
    const nlohmann::json* Next();
    void Fail();

    nlohmann::json fTokens = nlohmann::json::array();
    size_t fPos = 0;
    bool fReading = false;
    bool fFailed = false;
    size_t fFailedAt = 0;
};

} // namespace qvh::detail
