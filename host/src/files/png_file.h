#pragma once
// Private: PNG files that may not be what they claim. Only regular files are
// opened (a named pipe would block, a device read without end), and an image
// of more pixels than the host's limit is never decoded.
#include <cairo.h>

#include "host/export.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace qvh::detail {

QVHOST_PUBLIC_BEGIN
// Reads the whole of the PNG file `path` (checksums, the image data its
// header promises, the end), keeping one row at a time: true and its size
// when the image can be used, else false and why ("it is not a PNG file").
bool CheckPNGFile(const std::string& path, uint64_t maxPixels, int32_t* width, int32_t* height, std::string* reason);

// While one is alive on a thread, CheckPNGFile answers a file it has read
// whole already, unchanged since (the same device, inode, size, modification
// and change times, as the descriptor it opens tells), from what it found
// then: the items of a document that show one picture hundreds of times
// have it read once. The document reader holds one over a read; scopes nest.
class PNGCheckScope {
public:
    PNGCheckScope();
    ~PNGCheckScope();
    PNGCheckScope(const PNGCheckScope&) = delete;
    PNGCheckScope& operator=(const PNGCheckScope&) = delete;

private:
    bool fOutermost = false;
};

// The most of a PNG chunk read into memory; a larger one is refused or
// skipped, whatever size it claims.
constexpr size_t kMaxPNGChunkBytes = size_t{1} << 20;


// The PNG file decoded into cairo's ARGB32 (premultiplied, the pixels
// cairo's own reader gives), each side divided by `reduction` (rounded up;
// each pixel the average of a reduction x reduction block), one row in
// memory at a time unless the file is interlaced; or nil and why.
cairo_surface_t* DecodePNGFile(const std::string& path, uint64_t maxPixels, std::string* reason, int reduction = 1);
// Writes the image surface (ARGB32 or RGB24) to `file` as a standard 8-bit
// PNG: RGB when every pixel is opaque, else RGBA (not premultiplied), the
// pixels cairo's own writer gives. Written for speed, as a picture of a
// window is written while the user waits: zlib's fastest level and each row
// filtered against its left neighbour only, a file somewhat larger than the
// smallest. False and why ("No space left on device") when it cannot be.
bool WritePNGFile(cairo_surface_t* surface, FILE* file, std::string* reason);
QVHOST_PUBLIC_END

} // namespace qvh::detail
