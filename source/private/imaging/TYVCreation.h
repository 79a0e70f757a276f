#pragma once
// Creation of imaging objects: one wrapper per factory procedure of the
// graphics manager that the plug-in uses. Each binds its factory table, calls
// the one procedure, routes a reported error to ThrowTYVError and hands the
// new object back as a reference carrying the count the factory gave. A
// factory table that cannot be bound yields nil at once: nothing is called
// and no error is reported.
//
// Arguments follow the factory's own order after its output. Where the
// factory takes a library object the wrapper takes a reference and passes the
// object it holds; `void*` arguments are pointer-sized values passed unchanged.
#include <cstddef>
#include <cstdint>

#include "private/imaging/TYVProcTables.h"
#include "private/imaging/TYVRef.h"
#include "imaging/imaging_procs.h"

namespace TYV_NT_MT {

// Calling conventions of the factory procedures. The standard form answers an
// error object and delivers the new object through its first argument.
// "ZEBNewGraphicInterface"
using ZEBNewGraphicNewZEBFullGraphicLeafProc = TYVErrorPtr (*)(
    TYVObjectPtr* result, TYVObjectPtr, void*, TYVObjectPtr, void*, float, int8_t, TYVObjectPtr, void*, int8_t, int8_t,
    int8_t, int8_t, int32_t, int32_t, TYVObjectPtr, TYVObjectPtr, TYVObjectPtr, TYVObjectPtr, int32_t);
// "ZEBNewColorSpaceInterface"
using ZEBNewColorSpaceNewBaseColorSpaceProc = TYVErrorPtr (*)(TYVObjectPtr* result, int32_t, uint8_t flags);
using ZEBNewColorSpaceNewCalColorSpaceProc = TYVErrorPtr (*)(TYVObjectPtr* result, TYVObjectPtr, uint8_t flags);
// "ZEBNewPathInterface": (count of 32-bit values, further pointer, the values, x, flags, int32, object)
using ZEBNewPathNewPathProc = TYVErrorPtr (*)(TYVObjectPtr* result, int32_t count, const void* extra,
                                              const uint32_t* values, void*, uint8_t flags, int32_t, TYVObjectPtr);
// "ZEBNewChangedAreaInterface"
using ZEBNewChangedAreaNewChangedAreaProc = TYVErrorPtr (*)(TYVObjectPtr* result, int32_t);
// "ZEBNewCompositorInterface"
using ZEBNewCompositorNewWindowProc = TYVErrorPtr (*)(TYVObjectPtr* result, void*, int32_t, int32_t, void*, void*,
                                                      int32_t, int32_t);
// "ZEBNewPaintInterface"
using ZEBNewPaintNewConstantServerProc = TYVErrorPtr (*)(TYVObjectPtr* result, TYVObjectPtr, void*);
using ZEBNewPaintNewCompositeServerProc = TYVErrorPtr (*)(TYVObjectPtr* result, TYVObjectPtr, void*);
using ZEBNewPaintNewImageServerProc = TYVErrorPtr (*)(TYVObjectPtr* result, TYVObjectPtr, void*, int32_t, int32_t);
// "ZEBNewDictionaryInterface"
using ZEBNewDictionaryNewDictionaryProc = TYVErrorPtr (*)(TYVObjectPtr* result);
// "ZEBNewColorProfileInterface"
using ZEBNewColorProfileNewICCProfileV2Proc = TYVErrorPtr (*)(TYVObjectPtr* result, int32_t, void*, int8_t, int32_t);
using ZEBNewColorProfileNewProfileSequenceProc = TYVErrorPtr (*)(TYVObjectPtr* result, TYVObjectPtr, TYVObjectPtr,
                                                                 int8_t);
// "ZEBNewImageInterface"
using ZEBNewImageNewImageProc = TYVErrorPtr (*)(TYVObjectPtr* result, TYVObjectPtr, void*, int32_t, TYVObjectPtr,
                                                int32_t, int32_t, void*, void*, TYVObjectPtr, void*);
using ZEBNewImageNewAllocProc = TYVErrorPtr (*)(TYVObjectPtr* result, TYVObjectPtr, void*, int32_t, int32_t, int32_t,
                                                void*, void*, TYVObjectPtr, void*);
// "ZEBNewImageListInterface"
using ZEBNewImageListNewImageListProc = TYVErrorPtr (*)(TYVObjectPtr* result, void*);
// "ZEBNewGraphixRasterPortInterface"
using ZEBNewGraphixRasterPortNewPortProc = TYVErrorPtr (*)(TYVObjectPtr* result, TYVObjectPtr);
// "ZEBNewGraphicGroupInterface": (0, x, int32, x, x, x, x, 0)
using ZEBNewGraphicGroupNewGroupProc = TYVErrorPtr (*)(TYVObjectPtr* result, void*, void*, int32_t, void*, void*,
                                                       void*, void*, void*);
// "ZEBNewRenderOptionsInterface"
using ZEBNewRenderOptionsNewRenderOptionsProc = TYVErrorPtr (*)(TYVObjectPtr* result, int32_t);
// "ZEBNewGraphicIteratorInterface"
using ZEBNewGraphicIteratorNewZEBGraphicIteratorProc = TYVErrorPtr (*)(TYVObjectPtr* result, TYVObjectPtr, void*,
                                                                       void*);
// "ZEBNewRasterPortInterface": the result-and-error form, which answers the
// new object and reports an error through its last argument.
using ZEBNewRasterPortNewImagePortProc = TYVObjectPtr (*)(TYVObjectPtr, TYVErrorPtr* error);
using ZEBNewRasterPortNewCompositePortProc = TYVObjectPtr (*)(TYVObjectPtr, TYVObjectPtr, TYVErrorPtr* error);

// Standard form.
TYVRef NewZEBFullLeaf(const TYVRef& a1, void* a2, const TYVRef& a3, void* a4, float a5, int8_t a6, const TYVRef& a7,
                      void* a8, int8_t a9, int8_t a10, int8_t a11, int8_t a12, int32_t a13, int32_t a14,
                      const TYVRef& a15, const TYVRef& a16, const TYVRef& a17, const TYVRef& a18, int32_t a19);
// The colour-space wrappers compose their flags from an 8-bit base value and
// four bools that add the bits 2, 4, 8 and 16 in that order.
TYVRef NewZEBBaseColorSpace(int32_t family, uint8_t base, bool bit2, bool bit4, bool bit8, bool bit16);
TYVRef NewZEBCalColorSpace(const TYVRef& profile, uint8_t base, bool bit2, bool bit4, bool bit8, bool bit16);

// The path data the renderer builds for NewZEBPath: when `isSet`, an array of
// 32-bit values [begin, end) and one further pointer.
struct ZEBPathData {
    bool isSet = false;
    const uint32_t* begin = nullptr;
    const uint32_t* end = nullptr;
    const void* extra = nullptr;
};
// Passes the number of values, the further pointer and the values (0, nil and
// nil when the data is not set), then `x`, the flags (the base value with bit
// 2 for b3, bit 4 for b1, bit 8 for b2), `value` and the object of `ref`.
TYVRef NewZEBPath(const ZEBPathData& data, uint8_t base, void* x, bool b1, bool b2, bool b3, int32_t value,
                  const TYVRef& ref);

TYVRef NewZEBChangedArea(int32_t a1);
TYVRef NewZEBCompositorWindow(void* a1, int32_t a2, int32_t a3, void* a4, void* a5, int32_t a6, int32_t a7);
TYVRef NewZEBConstantServer(const TYVRef& a1, void* a2);
TYVRef NewZEBCompositeServer(const TYVRef& a1, void* a2);
TYVRef NewZEBImageServer(const TYVRef& a1, void* a2, int32_t a3, int32_t a4);
TYVRef NewZEBDictionary();
TYVRef NewZEBICCProfile(int32_t a1, void* a2, int8_t a3, int32_t a4);
TYVRef NewZEBProfileSequence(const TYVRef& a1, const TYVRef& a2, int8_t a3);
TYVRef NewZEBImage(const TYVRef& a1, void* a2, int32_t a3, const TYVRef& a4, int32_t a5, int32_t a6, void* a7,
                   void* a8, const TYVRef& a9, void* a10);
TYVRef NewZEBImageAlloc(const TYVRef& a1, void* a2, int32_t a3, int32_t a4, int32_t a5, void* a6, void* a7,
                        const TYVRef& a8, void* a9);
TYVRef NewZEBImageList(void* a1);
TYVRef NewZEBGraphixRasterPort(const TYVRef& a1);
// Passes 0, `second`, `first`, `third` to `sixth`, 0.
TYVRef NewZEBGraphicGroup(int32_t first, void* second, void* third, void* fourth, void* fifth, void* sixth);
TYVRef NewZEBRenderOptions(int32_t a1);

// Result-and-error form: what the procedure answered (nil when the table
// cannot be bound); a reported error goes to ThrowTYVError.
TYVRef NewZEBImagePort(const TYVRef& a1);
TYVRef NewZEBCompositePort(const TYVRef& a1, const TYVRef& a2);

// A shared buffer over `data` (NewBuffer with the five arguments unchanged),
// which then owns the data. When the buffer cannot be made (the table cannot
// be bound or NewBuffer answers nil) and both `data` and `freeProc` are
// given, `data` is freed here, so the caller's data never lacks an owner;
// without a free procedure the data is left to the caller. Nil on failure.
TYVSharedBufferPtr NewTYVSharedBuffer(std::size_t size, void* data, TYVSharedBufferFreeProc freeProc, uint32_t flags,
                                      void* reserved);
// True when the shared-buffer table is bound (binding it if needed).
bool HasTYVSharedBuffProcs();

// Client values of graphic bases and graphic iterators.
struct ZEBGraphicBaseRef {
    TYVRef ref;
    const ZEBGraphicBaseProcs* procs = nullptr;
};
struct ZEBGraphicIteratorRef {
    TYVRef ref;
    const ZEBGraphicIteratorProcs* procs = nullptr;
};

// A new iterator over the graphic of `graphic` (nil when the factory table
// cannot be bound or it reports an error) with the iterator table; when that
// table cannot be bound, the reference is released and left nil.
void MakeZEBGraphicIteratorRef(ZEBGraphicIteratorRef& value, const TYVRef& graphic, void* a3, void* a4);
// `object` (counted unless `handOver`; a failed AddRef leaves nil) with the
// graphic-base table; when that table cannot be bound, the reference is
// released and left nil.
void MakeZEBGraphicBaseRef(ZEBGraphicBaseRef& value, TYVObjectPtr object, bool handOver);

} // namespace TYV_NT_MT
