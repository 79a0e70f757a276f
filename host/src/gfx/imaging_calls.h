#pragma once
// Private: the host's own calls into the imaging library. Procedures are
// bound by table and name through GRUser's lookup procedure at every call, so
// that a missing library (or a test that replaces the lookup) is seen at
// once; everything answers nil or false then, and nothing is reported.
// Errors the library answers are reported to the host's imaging error
// handler (TYVHandleErrorPublic), which may throw when a test asks it to;
// the helpers give their counts back before that.
#include <cstdint>
#include <utility>

#include "imaging/imaging_procs.h"

namespace qvh::gfx::imagingcalls {

// The procedure (short name, long name) of `table`; nil without the library
// or the name.
void* Lookup(const char* table, const char* shortName, const char* longName);
template <class Proc>
Proc Bind(const char* table, const char* shortName, const char* longName) {
    return reinterpret_cast<Proc>(Lookup(table, shortName, longName));
}

// True when the library can be reached.
bool Available();

// Hands `error` (nil: nothing) to the imaging error handler as
// "<where>: <message>" and gives its count back; answers true when there was
// an error.
bool Report(TYVErrorPtr error, const char* where);

void Retain(TYVObjectPtr object);
void Release(TYVObjectPtr object);

// One count of a library object, given back when the holder goes.
class Ref {
public:
    Ref() = default;
    // Takes over a count the caller has.
    static Ref Adopt(TYVObjectPtr object) {
        Ref ref;
        ref.fObject = object;
        return ref;
    }
    // Takes a count of its own.
    static Ref Share(TYVObjectPtr object) {
        Retain(object);
        return Adopt(object);
    }
    Ref(Ref&& other) noexcept : fObject(std::exchange(other.fObject, nullptr)) {}
    Ref& operator=(Ref&& other) noexcept {
        if (this != &other) {
            Reset();
            fObject = std::exchange(other.fObject, nullptr);
        }
        return *this;
    }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    ~Ref() { Reset(); }

    TYVObjectPtr Get() const { return fObject; }
    explicit operator bool() const { return fObject != nullptr; }
    // Hands the count to the caller.
    TYVObjectPtr Forget() { return std::exchange(fObject, nullptr); }
    void Reset() { Release(std::exchange(fObject, nullptr)); }

private:
    TYVObjectPtr fObject = nullptr;
};

// What an image is, as its getters answer it.
struct ImageInfo {
    int32_t bounds[4] = {0, 0, 0, 0};   // device pixels
    int32_t encoding = 0;               // the pixel format
    int32_t rowBytes = 0;
    void* base = nullptr;               // the first row's first pixel
    int32_t Width() const { return bounds[2] - bounds[0]; }
    int32_t Height() const { return bounds[3] - bounds[1]; }
};
// False (reported when the library answered an error) when `image` is not
// an image whose getters answer.
bool GetImageInfo(TYVObjectPtr image, ImageInfo* info);

// A base colour space of `family` (0 grey, 1 RGB).
Ref NewBaseColorSpace(int32_t family);
// An image of the host's pixel format over caller memory: `base` is the
// pixel at `bounds`' left-top, rows `rowBytes` apart. The memory stays the
// caller's (the image's shared buffer frees nothing) and must outlive the
// image.
Ref NewImageOverPixels(void* base, const int32_t bounds[4], int32_t rowBytes, TYVObjectPtr colorSpace);
// A raster port on an image or on the first image of an image list.
Ref NewImagePort(TYVObjectPtr imageOrList);
Ref NewImageList();
bool AddImage(TYVObjectPtr list, TYVObjectPtr image);
int32_t NumImages(TYVObjectPtr list);
Ref NthImage(TYVObjectPtr list, int32_t index);

// A new QXO dictionary.
Ref NewDictionary();
// Sets the pointer-sized `value` under the key `key` (a text) through the
// dictionary's own method.
bool SetDictionaryValue(TYVObjectPtr dictionary, const char* key, void* value);

} // namespace qvh::gfx::imagingcalls
