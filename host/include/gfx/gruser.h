#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The host's graphics user object: hands out the address-lookup procedure
// through which plug-ins reach the imaging libraries by name.
#include <cstdint>

extern "C" {
// getAddrProc(table name, short name, long name) -> procedure address or nil.
using TYVGetAddrProc = void* (*)(const char* tableName, const char* shortName, const char* longName);
}

class GRUser {
public:
    static GRUser* Instance();
    virtual ~GRUser() = default;
    // The imaging libraries' interface version the host offers.
    virtual int32_t GetInterfaceVersion() const;
    // The address-lookup procedure, nil when the imaging
    // library could not be loaded.
    virtual TYVGetAddrProc GetAddrProc() const;
};

QVHOST_PUBLIC_END
