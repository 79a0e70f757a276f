#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The host's strings and file references. Wide text is UTF-16 in char16_t
// (wchar_t is 32-bit on Linux).
#include <string>

using WCHAR = char16_t;
using WideString = std::u16string;

namespace qvh {
std::string ToUTF8(const std::u16string& text);
std::u16string FromUTF8(const std::string& text);
} // namespace qvh

// A file named by its UTF-16 path.
class QVFile {
public:
    QVFile() = default;
    explicit QVFile(const WCHAR* path) : fPath(path ? path : u"") {}
    explicit QVFile(std::u16string path) : fPath(std::move(path)) {}
    QVFile(const QVFile&) = default;
    QVFile& operator=(const QVFile&) = default;

    const std::u16string& GetPath() const { return fPath; }
    std::string GetPathUTF8() const { return qvh::ToUTF8(fPath); }
    bool IsEmpty() const { return fPath.empty(); }
    friend bool operator==(const QVFile&, const QVFile&) = default;

private:
    std::u16string fPath;
};
QVHOST_PUBLIC_END
