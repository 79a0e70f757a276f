#include "private/imaging/TYVCreation.h"

#include "private/imaging/TYVError.h"

namespace TYV_NT_MT {

namespace {

// Binds the factory table, calls the procedure in the standard form and hands
// its output over as a reference. The output is owned before the error goes
// to the host, so it is not lost when the host's handler leaves by an exception.
template <typename Fn, typename Table, typename... Args>
TYVRef CallFactory(bool (*bind)(), const Table& table, std::size_t index, Args... args) {
    if (!bind()) return TYVRef();
    const Fn proc = table.template Proc<Fn>(index);
    if (!proc) return TYVRef();
    TYVObjectPtr result = nullptr;
    TYVErrorPtr error = proc(&result, args...);
    TYVRef owned = TYVRef::Adopt(result);
    if (error) ThrowTYVError(error);
    return owned;
}

// The result-and-error form.
template <typename Fn, typename Table, typename... Args>
TYVRef CallResultFactory(bool (*bind)(), const Table& table, std::size_t index, Args... args) {
    if (!bind()) return TYVRef();
    const Fn proc = table.template Proc<Fn>(index);
    if (!proc) return TYVRef();
    TYVErrorPtr error = nullptr;
    TYVRef owned = TYVRef::Adopt(proc(args..., &error));
    if (error) ThrowTYVError(error);
    return owned;
}

constexpr uint8_t ColorSpaceFlags(uint8_t base, bool bit2, bool bit4, bool bit8, bool bit16) {
    return static_cast<uint8_t>(base | (bit2 ? 0x2 : 0) | (bit4 ? 0x4 : 0) | (bit8 ? 0x8 : 0) | (bit16 ? 0x10 : 0));
}
static_assert(ColorSpaceFlags(1, true, true, true, true) == 0x1F);

} // namespace

TYVRef NewZEBFullLeaf(const TYVRef& a1, void* a2, const TYVRef& a3, void* a4, float a5, int8_t a6, const TYVRef& a7,
                      void* a8, int8_t a9, int8_t a10, int8_t a11, int8_t a12, int32_t a13, int32_t a14,
                      const TYVRef& a15, const TYVRef& a16, const TYVRef& a17, const TYVRef& a18, int32_t a19) {
    return CallFactory<ZEBNewGraphicNewZEBFullGraphicLeafProc>(
        &BindZEBNewGraphicProcs, ZEBNewGraphicProcTable(), ZEBNewGraphicProcs::IndexOf("NewZEBFullGraphicLeaf"),
        a1.Get(), a2, a3.Get(), a4, a5, a6, a7.Get(), a8, a9, a10, a11, a12, a13, a14, a15.Get(), a16.Get(), a17.Get(),
        a18.Get(), a19);
}

TYVRef NewZEBBaseColorSpace(int32_t family, uint8_t base, bool bit2, bool bit4, bool bit8, bool bit16) {
    return CallFactory<ZEBNewColorSpaceNewBaseColorSpaceProc>(
        &BindZEBNewColorSpaceProcs, ZEBNewColorSpaceProcTable(), ZEBNewColorSpaceProcs::IndexOf("NewBaseColorSpace"),
        family, ColorSpaceFlags(base, bit2, bit4, bit8, bit16));
}

TYVRef NewZEBCalColorSpace(const TYVRef& profile, uint8_t base, bool bit2, bool bit4, bool bit8, bool bit16) {
    return CallFactory<ZEBNewColorSpaceNewCalColorSpaceProc>(
        &BindZEBNewColorSpaceProcs, ZEBNewColorSpaceProcTable(), ZEBNewColorSpaceProcs::IndexOf("NewCalColorSpace"),
        profile.Get(), ColorSpaceFlags(base, bit2, bit4, bit8, bit16));
}

TYVRef NewZEBPath(const ZEBPathData& data, uint8_t base, void* x, bool b1, bool b2, bool b3, int32_t value,
                  const TYVRef& ref) {
    const int32_t count = data.isSet && data.begin && data.end > data.begin
                              ? static_cast<int32_t>(data.end - data.begin)
                              : 0;
    const void* extra = data.isSet ? data.extra : nullptr;
    const uint32_t* values = data.isSet ? data.begin : nullptr;
    const auto flags = static_cast<uint8_t>(base | (b3 ? 0x2 : 0) | (b1 ? 0x4 : 0) | (b2 ? 0x8 : 0));
    return CallFactory<ZEBNewPathNewPathProc>(&BindZEBNewPathProcs, ZEBNewPathProcTable(),
                                              ZEBNewPathProcs::IndexOf("NewPath"), count, extra, values, x, flags,
                                              value, ref.Get());
}

TYVRef NewZEBChangedArea(int32_t a1) {
    return CallFactory<ZEBNewChangedAreaNewChangedAreaProc>(&BindZEBNewChangedAreaProcs, ZEBNewChangedAreaProcTable(),
                                                            ZEBNewChangedAreaProcs::IndexOf("NewChangedArea"), a1);
}

TYVRef NewZEBCompositorWindow(void* a1, int32_t a2, int32_t a3, void* a4, void* a5, int32_t a6, int32_t a7) {
    return CallFactory<ZEBNewCompositorNewWindowProc>(&BindZEBNewCompositorProcs, ZEBNewCompositorProcTable(),
                                                      ZEBNewCompositorProcs::IndexOf("NewWindow"), a1, a2, a3, a4, a5,
                                                      a6, a7);
}

TYVRef NewZEBConstantServer(const TYVRef& a1, void* a2) {
    return CallFactory<ZEBNewPaintNewConstantServerProc>(&BindZEBNewPaintProcs, ZEBNewPaintProcTable(),
                                                         ZEBNewPaintProcs::IndexOf("NewConstantServer"), a1.Get(), a2);
}

TYVRef NewZEBCompositeServer(const TYVRef& a1, void* a2) {
    return CallFactory<ZEBNewPaintNewCompositeServerProc>(&BindZEBNewPaintProcs, ZEBNewPaintProcTable(),
                                                          ZEBNewPaintProcs::IndexOf("NewCompositeServer"), a1.Get(),
                                                          a2);
}

TYVRef NewZEBImageServer(const TYVRef& a1, void* a2, int32_t a3, int32_t a4) {
    return CallFactory<ZEBNewPaintNewImageServerProc>(&BindZEBNewPaintProcs, ZEBNewPaintProcTable(),
                                                      ZEBNewPaintProcs::IndexOf("NewImageServer"), a1.Get(), a2, a3,
                                                      a4);
}

TYVRef NewZEBDictionary() {
    return CallFactory<ZEBNewDictionaryNewDictionaryProc>(&BindZEBNewDictionaryProcs, ZEBNewDictionaryProcTable(),
                                                          ZEBNewDictionaryProcs::IndexOf("NewDictionary"));
}

TYVRef NewZEBICCProfile(int32_t a1, void* a2, int8_t a3, int32_t a4) {
    return CallFactory<ZEBNewColorProfileNewICCProfileV2Proc>(&BindZEBNewColorProfileProcs,
                                                              ZEBNewColorProfileProcTable(),
                                                              ZEBNewColorProfileProcs::IndexOf("NewICCProfileV2"), a1,
                                                              a2, a3, a4);
}

TYVRef NewZEBProfileSequence(const TYVRef& a1, const TYVRef& a2, int8_t a3) {
    return CallFactory<ZEBNewColorProfileNewProfileSequenceProc>(
        &BindZEBNewColorProfileProcs, ZEBNewColorProfileProcTable(),
        ZEBNewColorProfileProcs::IndexOf("NewProfileSequence"), a1.Get(), a2.Get(), a3);
}

TYVRef NewZEBImage(const TYVRef& a1, void* a2, int32_t a3, const TYVRef& a4, int32_t a5, int32_t a6, void* a7,
                   void* a8, const TYVRef& a9, void* a10) {
    return CallFactory<ZEBNewImageNewImageProc>(&BindZEBNewImageProcs, ZEBNewImageProcTable(),
                                                ZEBNewImageProcs::IndexOf("NewImage"), a1.Get(), a2, a3, a4.Get(), a5,
                                                a6, a7, a8, a9.Get(), a10);
}

TYVRef NewZEBImageAlloc(const TYVRef& a1, void* a2, int32_t a3, int32_t a4, int32_t a5, void* a6, void* a7,
                        const TYVRef& a8, void* a9) {
    return CallFactory<ZEBNewImageNewAllocProc>(&BindZEBNewImageProcs, ZEBNewImageProcTable(),
                                                ZEBNewImageProcs::IndexOf("NewAlloc"), a1.Get(), a2, a3, a4, a5, a6,
                                                a7, a8.Get(), a9);
}

TYVRef NewZEBImageList(void* a1) {
    return CallFactory<ZEBNewImageListNewImageListProc>(&BindZEBNewImageListProcs, ZEBNewImageListProcTable(),
                                                        ZEBNewImageListProcs::IndexOf("NewImageList"), a1);
}

TYVRef NewZEBGraphixRasterPort(const TYVRef& a1) {
    return CallFactory<ZEBNewGraphixRasterPortNewPortProc>(&BindZEBNewGraphixRasterPortProcs,
                                                           ZEBNewGraphixRasterPortProcTable(),
                                                           ZEBNewGraphixRasterPortProcs::IndexOf("NewPort"), a1.Get());
}

TYVRef NewZEBGraphicGroup(int32_t first, void* second, void* third, void* fourth, void* fifth, void* sixth) {
    return CallFactory<ZEBNewGraphicGroupNewGroupProc>(&BindZEBNewGraphicGroupProcs, ZEBNewGraphicGroupProcTable(),
                                                       ZEBNewGraphicGroupProcs::IndexOf("NewGroup"),
                                                       static_cast<void*>(nullptr), second, first, third, fourth,
                                                       fifth, sixth, static_cast<void*>(nullptr));
}

TYVRef NewZEBRenderOptions(int32_t a1) {
    return CallFactory<ZEBNewRenderOptionsNewRenderOptionsProc>(&BindZEBNewRenderOptionsProcs,
                                                                ZEBNewRenderOptionsProcTable(),
                                                                ZEBNewRenderOptionsProcs::IndexOf("NewRenderOptions"),
                                                                a1);
}

TYVRef NewZEBImagePort(const TYVRef& a1) {
    return CallResultFactory<ZEBNewRasterPortNewImagePortProc>(&BindZEBNewRasterPortProcs, ZEBNewRasterPortProcTable(),
                                                               ZEBNewRasterPortProcs::IndexOf("NewImagePort"), a1.Get());
}

TYVRef NewZEBCompositePort(const TYVRef& a1, const TYVRef& a2) {
    return CallResultFactory<ZEBNewRasterPortNewCompositePortProc>(
        &BindZEBNewRasterPortProcs, ZEBNewRasterPortProcTable(), ZEBNewRasterPortProcs::IndexOf("NewCompositePort"),
        a1.Get(), a2.Get());
}

TYVSharedBufferPtr NewTYVSharedBuffer(std::size_t size, void* data, TYVSharedBufferFreeProc freeProc, uint32_t flags,
                                      void* reserved) {
    TYVSharedBufferPtr buffer = nullptr;
    if (GetTYVSharedBuffProcs()) {
        auto newBuffer =
            TYVSharedBuffProcTable().Proc<TYVSharedBuffNewBufferProc>(TYVSharedBuffProcs::IndexOf("NewBuffer"));
        if (newBuffer) buffer = newBuffer(size, data, freeProc, flags, reserved);
    }
    if (!buffer && data && freeProc) freeProc(data);
    return buffer;
}

bool HasTYVSharedBuffProcs() { return GetTYVSharedBuffProcs(); }

void MakeZEBGraphicIteratorRef(ZEBGraphicIteratorRef& value, const TYVRef& graphic, void* a3, void* a4) {
    value.ref = CallFactory<ZEBNewGraphicIteratorNewZEBGraphicIteratorProc>(
        &BindZEBNewGraphicIteratorProcs, ZEBNewGraphicIteratorProcTable(),
        ZEBNewGraphicIteratorProcs::IndexOf("NewZEBGraphicIterator"), graphic.Get(), a3, a4);
    value.procs = BindZEBGraphicIteratorProcs();
    if (!value.procs) value.ref.Release();
}

void MakeZEBGraphicBaseRef(ZEBGraphicBaseRef& value, TYVObjectPtr object, bool handOver) {
    value.ref = TYVRef(object, handOver);
    value.procs = BindZEBGraphicBaseProcs();
    if (!value.procs) value.ref.Release();
}

} // namespace TYV_NT_MT
