// Images over shared buffers or pixels of their own, and image lists.
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "errors.h"
#include "imaging/zeb_procs.h"
#include "ports.h"
#include "runtime/assert.h"

namespace qvi {
namespace {

// ImageOf and ImageListOf recognise objects by the addresses of these two records, so there must
// be just one of each, and the constructors below have to pass these very ones.
const ClassInfo kImageClass{"ZEBImage", {}};
const ClassInfo kImageListClass{"ZEBImageList", {}};

// The factories' calling conventions (the standard form: an error, the new
// object through the first argument).
using NewImageProc = TYVErrorPtr (*)(TYVObjectPtr* result, TYVObjectPtr buffer, void* bounds, int32_t format,
                                     TYVObjectPtr colorSpace, int32_t rowBytes, int32_t, void* decode,
                                     void* chromaKey, TYVObjectPtr dataDescription, void* matteColor);
using NewAllocProc = TYVErrorPtr (*)(TYVObjectPtr* result, TYVObjectPtr colorSpace, void* bounds,
                                     int32_t bitsPerPixel, int32_t encoding, int32_t rowBytes, void* decode,
                                     void* chromaKey, TYVObjectPtr dataDescription, void* matteColor);
using NewImageListProc = TYVErrorPtr (*)(TYVObjectPtr* result, void*);

TYVErrorPtr Bad(const std::string& text) { return NewCoreError(kBadArgument, text); }

void* SharedBufferData(TYVSharedBufferPtr buffer) {
    // Looked up at the first call and then kept. ProcAddressAt fills its table by calling
    // ImageProcs, so this must not run while the procedure lists are being gathered, or the
    // table's initialisation would enter itself.
    static const auto proc = reinterpret_cast<TYVSharedBuffGetBufferProc>(
        ProcAddressAt(ProcIndex("TYVSharedBuffInterface", "TYVSharedBuffGetBufferProc")));
    return proc(buffer);
}
size_t SharedBufferSize(TYVSharedBufferPtr buffer) {
    static const auto proc = reinterpret_cast<TYVSharedBuffGetSizeProc>(
        ProcAddressAt(ProcIndex("TYVSharedBuffInterface", "TYVSharedBuffGetSizeProc")));
    return proc(buffer);
}

// The optional colour space and data description both factories take:
// nil, or a colour space / any library object.
TYVErrorPtr CheckCommon(const char* where, TYVObjectPtr colorSpace, TYVObjectPtr dataDescription) {
    // The handle is only tested here; the counts are taken later, in TakeCommon, once nothing can
    // fail any more.
    if (colorSpace && !ColorSpaceOf(colorSpace, true)) return Bad(std::string(where) + ": not a colour space");
    if (dataDescription && !ObjectFromHandle(dataDescription))
        return Bad(std::string(where) + ": the data description is not a library object");
    return nullptr;
}

TYVErrorPtr CheckBounds(const char* where, const void* bounds, int32_t out[4]) {
    if (!bounds) return Bad(std::string(where) + ": nil bounds");
    // Copied out because the caller's pointer is untyped; the checks and the image then work on
    // the same four values, even if the caller's change.
    std::memcpy(out, bounds, 4 * sizeof(int32_t));
    // Both sides are at least 1 after this, which the size sums of the factories rely on. {0, 0,
    // 10, 0} is refused for its zero height.
    if (!(out[2] > out[0] && out[3] > out[1])) return Bad(std::string(where) + ": empty bounds");
    return nullptr;
}

// Takes the counts the image keeps of the optional objects.
void TakeCommon(Image& image, TYVObjectPtr colorSpace, void* decode, void* chromaKey, TYVObjectPtr dataDescription,
                void* matteColor) {
    // The colour space and the data description are counted and given back in ~Image. The decode,
    // chroma key and matte colour are bare pointers, kept as they came: the image neither copies
    // nor frees what they point to, so it has to outlive the image's use of them.
    image.colorSpace = colorSpace;
    AddRef(ObjectFromHandle(colorSpace));
    image.decode = decode;
    image.chromaKey = chromaKey;
    image.dataDescription = dataDescription;
    AddRef(ObjectFromHandle(dataDescription));
    image.matteColor = matteColor;
}

// The value 256 is accepted and not used.
TYVErrorPtr NewImage(TYVObjectPtr* result, TYVObjectPtr bufferHandle, void* bounds, int32_t format,
                     TYVObjectPtr colorSpace, int32_t rowBytes, int32_t, void* decode, void* chromaKey,
                     TYVObjectPtr dataDescription, void* matteColor) {
    if (!result) return Bad("NewImage: nil result");
    *result = nullptr;
    Object* bufferObject = ObjectFromHandle(bufferHandle);
    // This check has to come before the cast below, which tests nothing itself.
    if (!IsOfClassNamed(bufferObject, "TYVSharedBuffer")) return Bad("NewImage: not a shared buffer");
    auto* buffer = reinterpret_cast<TYVSharedBufferPtr>(bufferHandle);
    int32_t box[4];
    if (TYVErrorPtr error = CheckBounds("NewImage", bounds, box)) return error;
    if (format != kHostPixelFormat) return Bad("NewImage: pixel format " + std::to_string(format) + " is not the host's");
    // Widened before subtracting, as the edges may lie further apart than an int32_t can hold:
    // from -2000000000 to 2000000000 is 4000000000.
    const int64_t width = int64_t(box[2]) - box[0], height = int64_t(box[3]) - box[1];
    // A pixel takes 4 bytes, so a row has to be a whole number of pixels and no shorter than the
    // width. For a width of 10, 40 and 48 pass, 42 is no multiple of 4, and 36 holds only 9
    // pixels.
    if (rowBytes <= 0 || rowBytes % 4 != 0 || rowBytes / 4 < width)
        return Bad("NewImage: " + std::to_string(rowBytes) + " row bytes do not hold a row");
    void* data = SharedBufferData(buffer);
    // The pixels are 32-bit units, so the first must lie on a multiple of 4; with row bytes also a
    // multiple of 4, each later row does too.
    if (!data || reinterpret_cast<uintptr_t>(data) % 4 != 0) return Bad("NewImage: the buffer's pixels are not aligned");
    // The last row counts in full, padding included: 10 rows of 48 bytes need 480. The height is
    // below 2^32 and the row bytes below 2^31, so the product fits in 64 bits.
    if (static_cast<uint64_t>(SharedBufferSize(buffer)) < static_cast<uint64_t>(height) * uint64_t(rowBytes))
        return Bad("NewImage: the buffer is smaller than the image's rows");
    if (TYVErrorPtr error = CheckCommon("NewImage", colorSpace, dataDescription)) return error;

    auto* image = new (std::nothrow) Image();
    if (!image) return CoreError(kOutOfMemory);
    std::memcpy(image->bounds, box, sizeof box);
    image->rowBytes = rowBytes;
    // The pixels are not copied: base points into the shared buffer, and the count taken just
    // below keeps that buffer for as long as the image lives.
    image->base = static_cast<uint8_t*>(data);
    image->buffer = buffer;
    AddRef(bufferObject);
    TakeCommon(*image, colorSpace, decode, chromaKey, dataDescription, matteColor);
    *result = HandleOf(image);
    return nullptr;
}

TYVErrorPtr NewAlloc(TYVObjectPtr* result, TYVObjectPtr colorSpace, void* bounds, int32_t bitsPerPixel,
                     int32_t encoding, int32_t rowBytes, void* decode, void* chromaKey, TYVObjectPtr dataDescription,
                     void* matteColor) {
    if (!result) return Bad("NewAlloc: nil result");
    *result = nullptr;
    int32_t box[4];
    if (TYVErrorPtr error = CheckBounds("NewAlloc", bounds, box)) return error;
    if (bitsPerPixel <= 0 || bitsPerPixel > 128) return Bad("NewAlloc: bits per pixel out of range");
    const int64_t width = int64_t(box[2]) - box[0], height = int64_t(box[3]) - box[1];
    // The least row is the width in bits, rounded up to whole bytes and then to a multiple of 4
    // bytes. For 10 pixels of 24 bits that is 240 bits, 30 bytes, and so 32.
    const int64_t least = ((width * bitsPerPixel + 7) / 8 + 3) / 4 * 4;
    // Zero asks for the least row; a larger value is taken as given, and a negative or shorter one
    // is refused.
    if (rowBytes < 0 || (rowBytes > 0 && rowBytes < least)) return Bad("NewAlloc: too few row bytes");
    const int64_t rows = rowBytes > 0 ? rowBytes : least;
    // The first test makes the narrowing of `rows` further down lossless and, coming first, keeps
    // the product within 64 bits. The pixels may take 2^31 bytes at most: rows of 131072 bytes
    // allow a height of 16384, but not 16385.
    if (rows > INT32_MAX || rows * height > (int64_t(1) << 31)) return Bad("NewAlloc: the image is too large");
    // Only the host's format is tied to a depth here; other encodings are stored without a check.
    if (encoding == kHostPixelFormat && bitsPerPixel != 32) return Bad("NewAlloc: the host's format has 32 bits per pixel");
    if (TYVErrorPtr error = CheckCommon("NewAlloc", colorSpace, dataDescription)) return error;

    auto* image = new (std::nothrow) Image();
    if (!image) return CoreError(kOutOfMemory);
    try {
        image->ownPixels.assign(static_cast<size_t>(rows * height), 0);   // transparent
    } catch (const std::bad_alloc&) {
        // TakeCommon has not run yet, so the abandoned image holds no counts of the caller's
        // objects.
        Release(image);
        return CoreError(kOutOfMemory);
    }
    std::memcpy(image->bounds, box, sizeof box);
    image->bitsPerPixel = bitsPerPixel;
    image->encoding = encoding;
    image->rowBytes = static_cast<int32_t>(rows);
    // Points into the vector, so ownPixels must not be resized after this: it could move the
    // pixels and leave base behind.
    image->base = image->ownPixels.data();
    TakeCommon(*image, colorSpace, decode, chromaKey, dataDescription, matteColor);
    *result = HandleOf(image);
    return nullptr;
}

// --- "ZEBImageInterface" ---
TYVErrorPtr GetBounds(TYVObjectPtr handle, int32_t bounds[4]) {
    Image* image = ImageOf(handle);
    if (!image) return Bad("GetBounds: not an image");
    if (!bounds) return Bad("GetBounds: nil output");
    std::memcpy(bounds, image->bounds, sizeof image->bounds);
    return nullptr;
}
TYVErrorPtr GetColorSpace(TYVObjectPtr handle, TYVObjectPtr* colorSpace) {
    Image* image = ImageOf(handle);
    if (!image) return Bad("GetColorSpace: not an image");
    if (!colorSpace) return Bad("GetColorSpace: nil output");
    *colorSpace = image->colorSpace;
    // The caller gets a count of its own and has to release the colour space.
    AddRef(ObjectFromHandle(image->colorSpace));
    return nullptr;
}
int32_t GetBitsPerPixel(TYVObjectPtr handle) {
    // This getter and those after it return plain values, so a handle that is no image is answered
    // with 0 or nullptr instead of an error.
    Image* image = ImageOf(handle);
    return image ? image->bitsPerPixel : 0;
}
int32_t GetEncoding(TYVObjectPtr handle) {
    Image* image = ImageOf(handle);
    return image ? image->encoding : 0;
}
int32_t GetByteWidth(TYVObjectPtr handle) {
    Image* image = ImageOf(handle);
    return image ? image->rowBytes : 0;
}
void* PeekBaseAddr(TYVObjectPtr handle) {
    Image* image = ImageOf(handle);
    // The address is lent: it leads into the shared buffer or the image's own pixels and is good
    // only while the image is held.
    return image ? image->base : nullptr;
}
void* GetDecode(TYVObjectPtr handle) {
    Image* image = ImageOf(handle);
    return image ? image->decode : nullptr;
}
void* GetChromaKey(TYVObjectPtr handle) {
    Image* image = ImageOf(handle);
    return image ? image->chromaKey : nullptr;
}
void* GetMatteColor(TYVObjectPtr handle) {
    Image* image = ImageOf(handle);
    return image ? image->matteColor : nullptr;
}
TYVObjectPtr GetDataDescription(TYVObjectPtr handle) {
    Image* image = ImageOf(handle);
    // Handed out without a further count, unlike the colour space.
    return image ? image->dataDescription : nullptr;
}

// --- Image lists ---
// The argument is accepted and not used.
TYVErrorPtr NewImageList(TYVObjectPtr* result, void*) {
    if (!result) return Bad("NewImageList: nil result");
    auto* list = new (std::nothrow) ImageList();
    *result = HandleOf(list);
    return list ? nullptr : CoreError(kOutOfMemory);
}

TYVErrorPtr AddImage(TYVObjectPtr listHandle, TYVObjectPtr imageHandle) {
    ImageList* list = ImageListOf(listHandle);
    if (!list) return Bad("AddImage: not an image list");
    Image* image = ImageOf(imageHandle);
    if (!image) return Bad("AddImage: not an image");
    std::lock_guard guard(list->lock);
    // The list keeps its own count, so the caller may release the image afterwards. An image added
    // twice is listed and counted twice, and ~ImageList releases it as often.
    AddRef(image);
    list->images.push_back(image);
    return nullptr;
}

int32_t GetNumImages(TYVObjectPtr listHandle) {
    ImageList* list = ImageListOf(listHandle);
    if (!list) return 0;
    std::lock_guard guard(list->lock);
    // The number holds only for the moment of the lock; another thread may add an image right
    // after, which makes the list longer but leaves the earlier indexes as they were.
    return static_cast<int32_t>(list->images.size());
}

TYVErrorPtr GetNthImage(TYVObjectPtr listHandle, int32_t index, TYVObjectPtr* image) {
    if (!image) return Bad("GetNthImage: nil output");
    *image = nullptr;
    ImageList* list = ImageListOf(listHandle);
    if (!list) return Bad("GetNthImage: not an image list");
    std::lock_guard guard(list->lock);
    // Indexes start at 0, so three images answer to 0, 1 and 2. The negative test comes first, as
    // the cast would turn -1 into a huge number.
    if (index < 0 || static_cast<size_t>(index) >= list->images.size())
        return Bad("GetNthImage: no image " + std::to_string(index));
    // Counted for the caller while the lock is still held; the caller has to release the image.
    AddRef(list->images[index]);
    *image = HandleOf(list->images[index]);
    return nullptr;
}

constexpr const char* kNewImage = "ZEBNewImageInterface";
constexpr const char* kImage = "ZEBImageInterface";
constexpr const char* kList = "ZEBImageListInterface";
// The names choose the places in the address table; the functions' own names here are shorter and
// play no part in the lookup.
const ProcAddress kImageProcs[] = {
    Implements<NewImageProc>(ProcIndex(kNewImage, "ZEBNewImageProcV6"), &NewImage),
    Implements<NewAllocProc>(ProcIndex(kNewImage, "ZEBNewImageAllocProcV5"), &NewAlloc),
    Implements<ZEBImageGetBoundsProc>(ProcIndex(kImage, "ZEBImageGetBounds"), &GetBounds),
    Implements<ZEBImageGetColorSpaceProc>(ProcIndex(kImage, "ZEBImageGetColorSpaceV3"), &GetColorSpace),
    Implements<ZEBImageGetBitsPerPixelProc>(ProcIndex(kImage, "ZEBImageGetBitsPerPixelV2"), &GetBitsPerPixel),
    Implements<ZEBImageGetEncodingProc>(ProcIndex(kImage, "ZEBImageGetEncoding"), &GetEncoding),
    Implements<ZEBImageGetByteWidthProc>(ProcIndex(kImage, "ZEBImageGetByteWidth"), &GetByteWidth),
    Implements<ZEBImagePeekBaseAddrProc>(ProcIndex(kImage, "ZEBImagePeekBaseAddr"), &PeekBaseAddr),
    Implements<ZEBImageGetDecodeProc>(ProcIndex(kImage, "ZEBImageGetDecode"), &GetDecode),
    Implements<ZEBImageGetChromaKeyProc>(ProcIndex(kImage, "ZEBImageGetChromaKey"), &GetChromaKey),
    Implements<ZEBImageGetMatteColorProc>(ProcIndex(kImage, "ZEBImageGetMatteColor"), &GetMatteColor),
    Implements<ZEBImageGetSharedBufferProc>(ProcIndex(kImage, "ZEBImageGetSharedBuffer"), &GetDataDescription),
    Implements<NewImageListProc>(ProcIndex("ZEBNewImageListInterface", "ZEBNewImageListProcV3"), &NewImageList),
    Implements<ZEBImageListAddImageProc>(ProcIndex(kList, "ZEBImageListAddImageProcV2"), &AddImage),
    Implements<ZEBImageListGetNumImagesProc>(ProcIndex(kList, "ZEBImageListGetNumImagesProc"), &GetNumImages),
    Implements<ZEBImageListGetNthImageProc>(ProcIndex(kList, "ZEBImageListGetNthImageProcV2"), &GetNthImage),
};

} // namespace

// Compares the name's text, so it also serves classes whose record is not at hand here, such as
// TYVSharedBuffer. Nil objects, unnamed classes and a nil name answer false.
bool IsOfClassNamed(const Object* object, const char* name) {
    return object && object->primary.className && name && std::strcmp(object->primary.className, name) == 0;
}

Image::Image() noexcept : Object(kImageClass, &DestroyAs<Image>) {}
// Gives back the counts taken by TakeCommon and NewImage. An image from NewAlloc has no shared
// buffer, and its pixels go with the ownPixels member.
Image::~Image() {
    Release(ObjectFromHandle(colorSpace));
    Release(ObjectFromHandle(dataDescription));
    Release(ObjectFromHandle(buffer));
}

ImageList::ImageList() noexcept : Object(kImageListClass, &DestroyAs<ImageList>) {}
ImageList::~ImageList() {
    for (Image* image : images) Release(image);
}

Image* ImageOf(TYVObjectPtr handle, bool quiet) {
    Object* object = ObjectFromHandle(handle);
    // The cast is valid only because the class record matched by address; a class that merely
    // bears the same name is not accepted.
    if (object && object->primary.classInfo == &kImageClass) return static_cast<Image*>(object);
    // Only an object of another class raises the assertion; a handle that resolves to no object
    // just answers nullptr. Callers that are merely probing pass quiet.
    if (!quiet && object) QV_ASSERT_FAIL("imaging: %p is not an image", static_cast<void*>(handle));
    return nullptr;
}

ImageList* ImageListOf(TYVObjectPtr handle, bool quiet) {
    Object* object = ObjectFromHandle(handle);
    if (object && object->primary.classInfo == &kImageListClass) return static_cast<ImageList*>(object);
    if (!quiet && object) QV_ASSERT_FAIL("imaging: %p is not an image list", static_cast<void*>(handle));
    return nullptr;
}

std::span<const ProcAddress> ImageObjectProcs() { return kImageProcs; }

std::span<const ProcAddress> ImageProcs() {
    static const std::vector<ProcAddress> procs = [] {
        std::vector<ProcAddress> all;
        // The lookup takes a single span for images and colour spaces together, so both lists are
        // copied into one vector. It is static because the span returned only views it.
        for (auto part : {ImageObjectProcs(), ColorSpaceProcs()}) all.insert(all.end(), part.begin(), part.end());
        return all;
    }();
    return procs;
}

} // namespace qvi
