#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Calling conventions of the imaging base library's procedures: what the
// client glue casts a bound table entry to, and what the stand-in library
// implements. Every library object is an opaque pointer; errors are library
// error objects, nil on success.
#include <cstddef>
#include <cstdint>

extern "C" {

typedef struct TYVObject_* TYVObjectPtr;       // any library object
typedef struct TYVErrorObj_* TYVErrorPtr;      // a library error object
typedef struct TYVStringAtom_* TYVAtomPtr;     // an interned string atom
typedef struct TYVSharedBuffer_* TYVSharedBufferPtr;

// The five entry procedures of table "TYV".
typedef int32_t (*TYVRegisterProcAddressProc)(const char* tableName, const char* name, void* address);
typedef void (*TYVReportErrorProc)(TYVErrorPtr error);
typedef int32_t (*TYVUnregisterInterfaceProc)(const char* tableName);
typedef volatile uint32_t* (*TYVGetUnregisterCountAddrProc)();   // nil: no counter
typedef int32_t (*TYVIsMultiThreadedProc)();

// "TYVContainerInterface"
typedef uint32_t (*TYVContainerAddRefProc)(TYVObjectPtr object);        // nonzero on success; accepts nil
typedef uint32_t (*TYVContainerReleaseProc)(TYVObjectPtr object);       // accepts nil; answers the remaining count
// GetMethod(&method, object, short-name atom, long-name atom, flag): error or nil.
typedef TYVErrorPtr (*TYVContainerGetMethodProc)(void** method, TYVObjectPtr object, TYVAtomPtr shortName,
                                                TYVAtomPtr longName, int32_t flag);
typedef int32_t (*TYVContainerGetOffsetToPrimaryInstanceProc)();
typedef uint32_t* (*TYVContainerDebugGetRefCountAddrProc)(TYVObjectPtr object);

// "TYVErrorInterface"
typedef TYVErrorPtr (*TYVErrorNewErrorProc)(uint32_t component, uint32_t id, const char* message);
typedef TYVErrorPtr (*TYVErrorGetCoreErrorProc)(uint32_t code);            // a counted reference
typedef uint32_t (*TYVErrorAddRefProc)(TYVErrorPtr error);                 // accepts nil
typedef uint32_t (*TYVErrorReleaseProc)(TYVErrorPtr error);                // accepts nil
typedef TYVAtomPtr (*TYVErrorGetErrorMessageProc)(TYVErrorPtr error);      // not counted; nil when none
typedef uint32_t (*TYVErrorGetComponentProc)(TYVErrorPtr error);
typedef uint32_t (*TYVErrorGetIDProc)(TYVErrorPtr error);

// "TYVStringInterface"
typedef TYVAtomPtr (*TYVStringNewStringAtomProc)(const char* text);        // a counted atom; nil for nil text
typedef void (*TYVStringDeleteStringAtomProc)(TYVAtomPtr atom);            // gives one count back
typedef const char* (*TYVStringGetCStringProc)(TYVAtomPtr atom);           // stable while the atom lives
typedef uint32_t (*TYVStringAddRefProc)(TYVAtomPtr atom);

// "TYVMemoryInterface"
typedef void* (*TYVMemAllocProc)(size_t size);
typedef void* (*TYVMemReallocProc)(void* block, size_t size);
typedef void (*TYVMemFreeProc)(void* block);
typedef size_t (*TYVMemGetBlockSizeProc)(void* block);

// "TYVSharedBuffInterface"
typedef void (*TYVSharedBufferFreeProc)(void* data);
// NewBuffer(size, data, free procedure, flags, reserved): the new buffer owns
// the data (and frees it with the procedure when the last count goes); nil on failure.
typedef TYVSharedBufferPtr (*TYVSharedBuffNewBufferProc)(size_t size, void* data, TYVSharedBufferFreeProc freeProc,
                                                        uint32_t flags, void* reserved);
typedef void (*TYVSharedBuffDeleteUnownedProc)(TYVSharedBufferPtr buffer);
typedef uint32_t (*TYVSharedBuffAddRefProc)(TYVSharedBufferPtr buffer);
typedef uint32_t (*TYVSharedBuffReleaseProc)(TYVSharedBufferPtr buffer);
typedef void* (*TYVSharedBuffGetBufferProc)(TYVSharedBufferPtr buffer);
typedef size_t (*TYVSharedBuffGetSizeProc)(TYVSharedBufferPtr buffer);

} // extern "C"
QVHOST_PUBLIC_END
