/*
 * Hands out the QVFile stored in a caller's record; nothing here opens the file or changes the
 * record's count.
 */
#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// A module's resource file record and the access object built over it.
#include <cstdint>
#include "runtime/qvfile.h"

class WBaseResourceAccess {
public:
    struct ResourceFileInfo {
        uint16_t fFlags = 0;
        int16_t fOpenCount = 0;
        uint64_t fReserved = 0;
        QVFile fFile;
    };
    // Binds to the caller's record without copying it, so `info` must outlive this object, and
    // later changes to it show through GetResourceFile.
    explicit WBaseResourceAccess(ResourceFileInfo& info) : fInfo(info) {}
    virtual ~WBaseResourceAccess() = default;
    const QVFile& GetResourceFile() const { return fInfo.fFile; }

protected:
    ResourceFileInfo& fInfo;
};

class WResourceAccess : public WBaseResourceAccess {
public:
    using WBaseResourceAccess::WBaseResourceAccess;
};
QVHOST_PUBLIC_END
