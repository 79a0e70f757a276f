/*
 * Calls the imaging library's C procs, which are found at run time by table and name, and turns
 * their results into Refs, bools and plain numbers. The wrappers share one pattern: bind the
 * procs, give an empty result if one is missing, call, and pass any error to Report. Objects the
 * factories create are adopted, so the returned Ref holds the count that came with them.
 */
#include "imaging_calls.h"

#include <stdexcept>
#include <string>

#include "gfx/gruser.h"
#include "imaging/imaging_host.h"
#include "imaging/zeb_procs.h"

namespace qvh::gfx::imagingcalls {
namespace {

// The factories' calling conventions (the standard form: an error, the new
// object through the first argument; NewImagePort answers the object and
// reports an error through its last argument).
using NewBaseColorSpaceProc = TYVErrorPtr (*)(TYVObjectPtr* result, int32_t family, uint8_t flags);
using NewImageProc = TYVErrorPtr (*)(TYVObjectPtr* result, TYVObjectPtr buffer, void* bounds, int32_t format,
                                     TYVObjectPtr colorSpace, int32_t rowBytes, int32_t, void* decode,
                                     void* chromaKey, TYVObjectPtr dataDescription, void* matteColor);
using NewImagePortProc = TYVObjectPtr (*)(TYVObjectPtr imageOrList, TYVErrorPtr* error);
using NewImageListProc = TYVErrorPtr (*)(TYVObjectPtr* result, void*);
using NewDictionaryProc = TYVErrorPtr (*)(TYVObjectPtr* result);

constexpr const char* kImageTable = "ZEBImageInterface";
constexpr const char* kListTable = "ZEBImageListInterface";
// The pixel format given to each image made here. SurfaceOver in image_raster_port.cpp accepts
// only its own constant of the same name, so the two have to agree.
constexpr int32_t kHostPixelFormat = 1;

// The image's memory belongs to whoever made the image over it.
extern "C" void LeavePixelsAlone(void*) {}

// Needs a live error, so it has to run before the error is released. The text is copied into the
// string, and a missing proc or nil text gives the placeholder.
std::string MessageOf(TYVErrorPtr error) {
    auto message = Bind<TYVErrorGetErrorMessageProc>("TYVErrorInterface", "GetErrorMessage", "TYVErrorGetMessageProc");
    auto text = Bind<TYVStringGetCStringProc>("TYVStringInterface", "GetCString", "TYVGetCStringProc");
    const char* chars = message && text ? text(message(error)) : nullptr;
    return chars ? chars : "(no message)";
}

} // namespace

void* Lookup(const char* table, const char* shortName, const char* longName) {
    TYVGetAddrProc lookup = GRUser::Instance()->GetAddrProc();
    return lookup ? lookup(table, shortName, longName) : nullptr;
}

// Tells only that lookups can be made. A single proc can still be missing, which is why each
// wrapper checks what it binds.
bool Available() { return GRUser::Instance()->GetAddrProc() != nullptr; }

// True means there was an error, so callers leave on true. The error is used up here: it is
// released and must not be touched afterwards.
bool Report(TYVErrorPtr error, const char* where) {
    if (!error) return false;
    // Takes its own copy of the message before the release below. The exception is not thrown; the
    // handler just gets its address.
    const std::runtime_error wrapped(std::string(where) + ": " + MessageOf(error));
    if (auto release = Bind<TYVErrorReleaseProc>("TYVErrorInterface", "Release", "TYVErrorReleaseProc")) release(error);
    TYVHandleErrorPublic(&wrapped);
    return true;
}

// Nil is ignored, so GetImageList can pass on a list that could not be made.
void Retain(TYVObjectPtr object) {
    if (!object) return;
    if (auto addRef = Bind<TYVContainerAddRefProc>("TYVContainerInterface", "AddRef", "TYVAddRefContainerV2Proc"))
        addRef(object);
}

void Release(TYVObjectPtr object) {
    if (!object) return;
    if (auto release = Bind<TYVContainerReleaseProc>("TYVContainerInterface", "Release", "TYVReleaseContainerProc"))
        release(object);
}

// All four procs are bound before the first call, so a missing one fails without touching `info`.
// True does not mean the image can be drawn on: format, size and a nil base are left to the
// caller, as SurfaceOver checks them. The base address comes without a count, so the caller has to
// keep the image alive while using it.
bool GetImageInfo(TYVObjectPtr image, ImageInfo* info) {
    auto bounds = Bind<ZEBImageGetBoundsProc>(kImageTable, "GetBounds", "ZEBImageGetBounds");
    auto encoding = Bind<ZEBImageGetEncodingProc>(kImageTable, "GetEncoding", "ZEBImageGetEncoding");
    auto rowBytes = Bind<ZEBImageGetByteWidthProc>(kImageTable, "GetByteWidth", "ZEBImageGetByteWidth");
    auto base = Bind<ZEBImagePeekBaseAddrProc>(kImageTable, "PeekBaseAddr", "ZEBImagePeekBaseAddr");
    if (!image || !info || !bounds || !encoding || !rowBytes || !base) return false;
    if (Report(bounds(image, info->bounds), "ZEBImageGetBounds")) return false;
    info->encoding = encoding(image);
    info->rowBytes = rowBytes(image);
    info->base = base(image);
    return true;
}

Ref NewBaseColorSpace(int32_t family) {
    auto proc = Bind<NewBaseColorSpaceProc>("ZEBNewColorSpaceInterface", "NewBaseColorSpace", "ZEBNewColorSpaceBaseProcV5");
    if (!proc) return {};
    TYVObjectPtr space = nullptr;
    if (Report(proc(&space, family, 0), "NewBaseColorSpace")) return {};
    return Ref::Adopt(space);
}

// The pixels are not copied, and the buffer's release callback frees nothing, so the caller must
// keep `base` valid for as long as anything holds the image. The bounds are left, top, right,
// bottom.
Ref NewImageOverPixels(void* base, const int32_t bounds[4], int32_t rowBytes, TYVObjectPtr colorSpace) {
    auto newBuffer = Bind<TYVSharedBuffNewBufferProc>("TYVSharedBuffInterface", "NewBuffer", "TYVSharedBuffNewBufferV3Proc");
    auto releaseBuffer = Bind<TYVSharedBuffReleaseProc>("TYVSharedBuffInterface", "Release", "TYVSharedBuffReleaseProc");
    auto newImage = Bind<NewImageProc>("ZEBNewImageInterface", "NewImage", "ZEBNewImageProcV6");
    if (!base || !bounds || !newBuffer || !releaseBuffer || !newImage) return {};
    // Subtracted in 64 bits so that extreme bounds cannot overflow. A top of -10 and a bottom of
    // 40 give 50 rows, and with 400 row bytes a buffer of 20000 bytes.
    const int64_t height = int64_t(bounds[3]) - bounds[1];
    if (height <= 0 || rowBytes <= 0) return {};
    TYVSharedBufferPtr buffer =
        newBuffer(static_cast<size_t>(height) * static_cast<size_t>(rowBytes), base, &LeavePixelsAlone, 0, nullptr);
    if (!buffer) return {};
    TYVObjectPtr image = nullptr;
    // The error is looked at only after the buffer is released, so this function's count is
    // dropped whether or not the image was made.
    TYVErrorPtr error = newImage(&image, reinterpret_cast<TYVObjectPtr>(buffer), const_cast<int32_t*>(bounds),
                                 kHostPixelFormat, colorSpace, rowBytes, 256, nullptr, nullptr, nullptr, nullptr);
    releaseBuffer(buffer);   // the image keeps its own count
    if (Report(error, "NewImage")) return {};
    return Ref::Adopt(image);
}

Ref NewImagePort(TYVObjectPtr imageOrList) {
    auto proc = Bind<NewImagePortProc>("ZEBNewRasterPortInterface", "NewImagePort", "ZEBRasterPortNewImagePortV3Proc");
    if (!proc || !imageOrList) return {};
    TYVErrorPtr error = nullptr;
    // Adopted before the error is checked, so a port that comes back together with an error is
    // released when the Ref goes.
    Ref port = Ref::Adopt(proc(imageOrList, &error));
    if (Report(error, "NewImagePort")) return {};
    return port;
}

Ref NewImageList() {
    auto proc = Bind<NewImageListProc>("ZEBNewImageListInterface", "NewImageList", "ZEBNewImageListProcV3");
    if (!proc) return {};
    TYVObjectPtr list = nullptr;
    if (Report(proc(&list, nullptr), "NewImageList")) return {};
    return Ref::Adopt(list);
}

// The nil checks come first and stop the call. False covers a missing proc, a nil argument and an
// error already reported.
bool AddImage(TYVObjectPtr list, TYVObjectPtr image) {
    auto proc = Bind<ZEBImageListAddImageProc>(kListTable, "AddImage", "ZEBImageListAddImageProcV2");
    return proc && list && image && !Report(proc(list, image), "ZEBImageListAddImage");
}

// A nil list or a missing proc counts as empty, so callers need only the one test for 0 or less.
int32_t NumImages(TYVObjectPtr list) {
    auto proc = Bind<ZEBImageListGetNumImagesProc>(kListTable, "GetNumImages", "ZEBImageListGetNumImagesProc");
    return proc && list ? proc(list) : 0;
}

// The index is passed on unchecked; an error from the library is reported and gives an empty Ref.
Ref NthImage(TYVObjectPtr list, int32_t index) {
    auto proc = Bind<ZEBImageListGetNthImageProc>(kListTable, "GetNthImage", "ZEBImageListGetNthImageProcV2");
    if (!proc || !list) return {};
    TYVObjectPtr image = nullptr;
    if (Report(proc(list, index, &image), "ZEBImageListGetNthImage")) return {};
    return Ref::Adopt(image);
}

Ref NewDictionary() {
    auto proc = Bind<NewDictionaryProc>("ZEBNewDictionaryInterface", "NewDictionary", "ZEBNewDictionaryProc");
    if (!proc) return {};
    TYVObjectPtr dictionary = nullptr;
    if (Report(proc(&dictionary), "NewDictionary")) return {};
    return Ref::Adopt(dictionary);
}

// The dictionary has no table of procs here: its Set method is asked of the object itself, by
// name, on every call. `value` is handed over as a bare pointer, so it must already have the form
// the key calls for.
bool SetDictionaryValue(TYVObjectPtr dictionary, const char* key, void* value) {
    auto newAtom = Bind<TYVStringNewStringAtomProc>("TYVStringInterface", "NewStringAtom", "TYVNewStringAtomProc");
    auto deleteAtom = Bind<TYVStringDeleteStringAtomProc>("TYVStringInterface", "DeleteStringAtom", "TYVDeleteStringAtomProc");
    auto getMethod = Bind<TYVContainerGetMethodProc>("TYVContainerInterface", "GetMethod", "TYVGetMethodV3Proc");
    if (!dictionary || !key || !newAtom || !deleteAtom || !getMethod) return false;

    TYVAtomPtr shortName = newAtom("Set");
    TYVAtomPtr longName = newAtom("QXODictionarySetProc");
    void* method = nullptr;
    TYVErrorPtr error = getMethod(&method, dictionary, shortName, longName, 0);
    // Both atoms are given back before the error is examined, so no path out leaks them.
    deleteAtom(shortName);
    deleteAtom(longName);
    // Report goes first so that an error is released in any case; a nil method without an error
    // also fails.
    if (Report(error, "QXODictionary Set") || !method) return false;

    TYVAtomPtr keyAtom = newAtom(key);
    error = reinterpret_cast<QXODictionarySetProc>(method)(dictionary, keyAtom, value);
    deleteAtom(keyAtom);   // the dictionary keeps its own count of the key
    return !Report(error, "QXODictionary Set");
}

} // namespace qvh::gfx::imagingcalls
