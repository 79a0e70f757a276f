#include "png_file.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "regular_file.h"
#include "runtime/message_text.h"

namespace qvh::detail {
namespace {

// What libpng's callbacks share. Kept on the heap: libpng leaves its errors
// with longjmp, and only memory reached through a pointer keeps its value
// across it.
struct PNGRead {
    int fd = -1;
    std::string error;
    png_bytep row = nullptr;
};

void ReadData(png_structp png, png_bytep out, png_size_t count) {
    auto* state = static_cast<PNGRead*>(png_get_io_ptr(png));
    size_t got = 0;
    while (got < count) {
        ssize_t n = ::read(state->fd, out + got, count - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) png_error(png, std::strerror(errno));
        if (n == 0) png_error(png, "the file ends before the image does");
        got += static_cast<size_t>(n);
    }
}

void OnError(png_structp png, png_const_charp message) {
    auto* state = static_cast<PNGRead*>(png_get_error_ptr(png));
    state->error = message ? message : "unreadable";
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

bool IsPNG(int fd) {
    png_byte signature[8];
    size_t got = 0;
    while (got < sizeof signature) {
        ssize_t n = ::read(fd, signature + got, sizeof signature - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
    }
    return png_sig_cmp(signature, 0, sizeof signature) == 0;
}

std::string TooLarge(uint64_t width, uint64_t height, uint64_t maxPixels) {
    return "it is " + std::to_string(width) + " x " + std::to_string(height) + " pixels, more than the host's limit of " +
           std::to_string(maxPixels) + " pixels";
}

// The descriptor of the PNG file, past its signature, or -1 and why.
int OpenPNG(const std::string& path, std::string* reason) {
    int fd = OpenRegularFile(path, reason);
    if (fd < 0) return -1;
    if (!IsPNG(fd)) {
        if (reason) *reason = "it is not a PNG file";
        ::close(fd);
        return -1;
    }
    return fd;
}

void LimitPNGChunks(png_structp png) {
    // No chunk is read into memory by the size it claims beyond this: a
    // file's text or colour profile is never this large, and a claim of
    // gigabytes costs nothing.
    png_set_chunk_malloc_max(png, kMaxPNGChunkBytes);
    png_set_chunk_cache_max(png, 128);
    // Text, profiles and the like are not used: skipped unread.
    static const png_byte kUnused[] = "tEXt\0zTXt\0iTXt\0iCCP\0sPLT\0eXIf\0";
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kUnused, 6);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
}

} // namespace

namespace {

// What CheckPNGFile found of one file, by the file's identity.
struct CheckedPNG {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{}, changed{};
    uint64_t maxPixels = 0;
    bool ok = false;
    int32_t width = 0, height = 0;
    std::string reason;
    bool Same(const struct stat& st, uint64_t limit) const {
        return device == st.st_dev && inode == st.st_ino && size == st.st_size &&
               modified.tv_sec == st.st_mtim.tv_sec && modified.tv_nsec == st.st_mtim.tv_nsec &&
               changed.tv_sec == st.st_ctim.tv_sec && changed.tv_nsec == st.st_ctim.tv_nsec && maxPixels == limit;
    }
};

// The files checked while a PNGCheckScope is alive on this thread (nil: none is).
thread_local std::vector<CheckedPNG>* tCheckedPNGs = nullptr;

} // namespace

PNGCheckScope::PNGCheckScope() {
    if (tCheckedPNGs) return;
    tCheckedPNGs = new std::vector<CheckedPNG>();
    fOutermost = true;
}

PNGCheckScope::~PNGCheckScope() {
    if (!fOutermost) return;
    delete tCheckedPNGs;
    tCheckedPNGs = nullptr;
}

bool CheckPNGFile(const std::string& path, uint64_t maxPixels, int32_t* width, int32_t* height, std::string* reason) {
    int fd = OpenPNG(path, reason);
    if (fd < 0) return false;
    // Within a scope, a file read whole before and unchanged since is
    // answered from what was found then (a document has few pictures, each
    // shown by many items: a plain list is searched).
    struct stat st {};
    const bool identified = tCheckedPNGs && ::fstat(fd, &st) == 0;
    if (identified)
        for (const CheckedPNG& checked : *tCheckedPNGs)
            if (checked.Same(st, maxPixels)) {
                ::close(fd);
                if (checked.ok) {
                    *width = checked.width;
                    *height = checked.height;
                } else if (reason) {
                    *reason = checked.reason;
                }
                return checked.ok;
            }
    auto* state = new PNGRead;
    state->fd = fd;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, state, OnError, OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = false;
    if (png && info) {
        if (setjmp(png_jmpbuf(png)) == 0) {
            png_set_read_fn(png, state, ReadData);
            png_set_sig_bytes(png, 8);
            LimitPNGChunks(png);
            png_read_info(png, info);
            png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
            if (static_cast<uint64_t>(w) * h > maxPixels) {
                state->error = TooLarge(w, h, maxPixels);
            } else {
                int passes = png_set_interlace_handling(png);
                png_read_update_info(png, info);
                state->row = static_cast<png_bytep>(std::malloc(png_get_rowbytes(png, info)));
                for (int pass = 0; pass < passes && state->row; ++pass)
                    for (png_uint_32 y = 0; y < h; ++y) png_read_row(png, state->row, nullptr);
                // The chunks after the image, with their checksums, to the end.
                png_read_end(png, nullptr);
                *width = static_cast<int32_t>(w);
                *height = static_cast<int32_t>(h);
                ok = state->row != nullptr;
                if (!ok) state->error = "not enough memory";
            }
        } else if (state->error.rfind("it is ", 0) != 0) {
            // libpng's words, as a sentence about the file.
            state->error = "it is not a usable PNG file (" + EscapeForMessage(state->error, 120) + ")";
        }
    } else {
        state->error = "not enough memory";
    }
    png_destroy_read_struct(png ? &png : nullptr, info ? &info : nullptr, nullptr);
    if (!ok && reason) *reason = state->error;
    // What the file holds is remembered; a want of memory is not the file's.
    if (identified && (ok || state->error != "not enough memory")) {
        CheckedPNG checked;
        checked.device = st.st_dev;
        checked.inode = st.st_ino;
        checked.size = st.st_size;
        checked.modified = st.st_mtim;
        checked.changed = st.st_ctim;
        checked.maxPixels = maxPixels;
        checked.ok = ok;
        checked.width = ok ? *width : 0;
        checked.height = ok ? *height : 0;
        checked.reason = ok ? std::string() : state->error;
        tCheckedPNGs->push_back(std::move(checked));
    }
    std::free(state->row);
    ::close(state->fd);
    delete state;
    return ok;
}

namespace {

// What the decoder keeps across libpng's longjmp: on the heap.
struct PNGDecode {
    PNGRead read;
    cairo_surface_t* surface = nullptr;
    std::vector<png_byte> rows;    // one row, or the whole image when it is interlaced
    std::vector<uint32_t> sums;    // per output pixel and channel, over the rows of one block
};

// cairo's rounding of a colour channel times alpha, so that a decoded image
// has the pixels cairo's own reader gives.
inline uint32_t MultiplyAlpha(uint32_t alpha, uint32_t color) {
    const uint32_t t = alpha * color + 0x80;
    return (t + (t >> 8)) >> 8;
}

// Adds the premultiplied channels of an RGBA row to the block sums.
void AddRow(const png_byte* row, uint32_t width, uint32_t reduction, uint32_t* sums) {
    for (uint32_t x = 0; x < width; ++x) {
        const png_byte* p = row + size_t(x) * 4;
        const uint32_t a = p[3];
        uint32_t* s = sums + size_t(x / reduction) * 4;
        s[0] += a;
        if (a == 0) continue;
        s[1] += a == 0xFF ? p[0] : MultiplyAlpha(a, p[0]);
        s[2] += a == 0xFF ? p[1] : MultiplyAlpha(a, p[1]);
        s[3] += a == 0xFF ? p[2] : MultiplyAlpha(a, p[2]);
    }
}

// Writes one output row from the block sums (`rows` rows of input in the
// block) and clears them.
void EmitRow(uint32_t* sums, uint32_t width, uint32_t outWidth, uint32_t reduction, uint32_t rows, uint32_t* out) {
    for (uint32_t x = 0; x < outWidth; ++x) {
        uint32_t* s = sums + size_t(x) * 4;
        const uint32_t columns = std::min(reduction, width - x * reduction);
        const uint32_t count = columns * rows;
        auto avg = [&](uint32_t v) { return (v + count / 2) / count; };
        out[x] = (avg(s[0]) << 24) | (avg(s[1]) << 16) | (avg(s[2]) << 8) | avg(s[3]);
        s[0] = s[1] = s[2] = s[3] = 0;
    }
}

} // namespace

cairo_surface_t* DecodePNGFile(const std::string& path, uint64_t maxPixels, std::string* reason, int reduction) {
    int fd = OpenPNG(path, reason);
    if (fd < 0) return nullptr;
    const uint32_t k = reduction < 1 ? 1u : static_cast<uint32_t>(reduction);
    auto* state = new PNGDecode;
    state->read.fd = fd;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state->read, OnError, OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = false;
    if (png && info) {
        if (setjmp(png_jmpbuf(png)) == 0) {
            png_set_read_fn(png, &state->read, ReadData);
            png_set_sig_bytes(png, 8);
            LimitPNGChunks(png);
            png_read_info(png, info);
            png_uint_32 w = 0, h = 0;
            int depth = 0, colorType = 0, interlace = 0;
            png_get_IHDR(png, info, &w, &h, &depth, &colorType, &interlace, nullptr, nullptr);
            // The size from the header first: an image over the limit is
            // refused before a pixel is decoded.
            if (static_cast<uint64_t>(w) * h > maxPixels) {
                state->read.error = TooLarge(w, h, maxPixels);
            } else {
                // Every kind of PNG as 8-bit RGBA, as cairo's reader takes it.
                if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
                if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
                if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
                if (depth == 16) png_set_strip_16(png);
                if (depth < 8) png_set_packing(png);
                if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
                const int passes = png_set_interlace_handling(png);
                png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
                png_read_update_info(png, info);
                const uint32_t outW = (w + k - 1) / k, outH = (h + k - 1) / k;
                state->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(outW), static_cast<int>(outH));
                if (cairo_surface_status(state->surface) != CAIRO_STATUS_SUCCESS) png_error(png, "not enough memory");
                unsigned char* data = cairo_image_surface_get_data(state->surface);
                const int stride = cairo_image_surface_get_stride(state->surface);
                const size_t rowBytes = size_t(w) * 4;
                state->sums.assign(size_t(outW) * 4, 0);
                auto addRow = [&](uint32_t y, const png_byte* row) {
                    AddRow(row, w, k, state->sums.data());
                    if (y % k == k - 1 || y + 1 == h)
                        EmitRow(state->sums.data(), w, outW, k, y % k + 1,
                                reinterpret_cast<uint32_t*>(data + size_t(y / k) * stride));
                };
                if (passes > 1) {
                    // Interlaced: the passes fill the whole image before a row is final.
                    state->rows.assign(rowBytes * h, 0);
                    for (int pass = 0; pass < passes; ++pass)
                        for (png_uint_32 y = 0; y < h; ++y) png_read_row(png, state->rows.data() + rowBytes * y, nullptr);
                    for (png_uint_32 y = 0; y < h; ++y) addRow(y, state->rows.data() + rowBytes * y);
                } else {
                    state->rows.assign(rowBytes, 0);
                    for (png_uint_32 y = 0; y < h; ++y) {
                        png_read_row(png, state->rows.data(), nullptr);
                        addRow(y, state->rows.data());
                    }
                }
                cairo_surface_mark_dirty(state->surface);
                ok = true;
            }
        } else if (state->read.error.rfind("it is ", 0) != 0) {
            state->read.error = "it is not a usable PNG file (" + EscapeForMessage(state->read.error, 120) + ")";
        }
    } else {
        state->read.error = "not enough memory";
    }
    png_destroy_read_struct(png ? &png : nullptr, info ? &info : nullptr, nullptr);
    cairo_surface_t* surface = state->surface;
    if (!ok) {
        if (reason) *reason = state->read.error;
        if (surface) cairo_surface_destroy(surface);
        surface = nullptr;
    }
    ::close(fd);
    delete state;
    return surface;
}

namespace {

// What the writer's callbacks share (on the heap, as for reading).
struct PNGWrite {
    FILE* file = nullptr;
    std::string error;
    std::vector<png_byte> row;
};

void WriteData(png_structp png, png_bytep data, png_size_t count) {
    auto* state = static_cast<PNGWrite*>(png_get_io_ptr(png));
    if (std::fwrite(data, 1, count, state->file) != count) png_error(png, std::strerror(errno ? errno : EIO));
}

void FlushData(png_structp png) {
    auto* state = static_cast<PNGWrite*>(png_get_io_ptr(png));
    if (std::fflush(state->file) != 0) png_error(png, std::strerror(errno ? errno : EIO));
}

void OnWriteError(png_structp png, png_const_charp message) {
    auto* state = static_cast<PNGWrite*>(png_get_error_ptr(png));
    state->error = message ? message : "the PNG could not be written";
    png_longjmp(png, 1);
}

bool Opaque(const unsigned char* data, int width, int height, int stride) {
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < width; ++x)
            if ((row[x] >> 24) != 0xFF) return false;
    }
    return true;
}

// One premultiplied ARGB32 row as straight RGBA bytes (rounded as cairo's
// writer rounds).
void Unpremultiply(const unsigned char* from, int width, png_bytep to) {
    const auto* pixels = reinterpret_cast<const uint32_t*>(from);
    for (int x = 0; x < width; ++x) {
        const uint32_t p = pixels[x];
        const uint32_t a = p >> 24;
        png_bytep out = to + size_t(x) * 4;
        if (a == 0) {
            out[0] = out[1] = out[2] = out[3] = 0;
            continue;
        }
        out[0] = static_cast<png_byte>((((p >> 16) & 0xFF) * 255 + a / 2) / a);
        out[1] = static_cast<png_byte>((((p >> 8) & 0xFF) * 255 + a / 2) / a);
        out[2] = static_cast<png_byte>(((p & 0xFF) * 255 + a / 2) / a);
        out[3] = static_cast<png_byte>(a);
    }
}

} // namespace

bool WritePNGFile(cairo_surface_t* surface, FILE* file, std::string* reason) {
    auto fail = [&](const std::string& why) {
        if (reason) *reason = why;
        return false;
    };
    if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return fail("not an image");
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) return fail("not a 32-bit image");
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    if (!data || width <= 0 || height <= 0) return fail("an empty image");
    const bool opaque = format == CAIRO_FORMAT_RGB24 || Opaque(data, width, height, stride);

    auto state = std::make_unique<PNGWrite>();
    state->file = file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, state.get(), OnWriteError, OnWarning);
    if (!png) return fail("out of memory");
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return fail("out of memory");
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return fail(state->error);
    }
    png_set_write_fn(png, state.get(), WriteData, FlushData);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_write_info(png, info);
    if (opaque) {
        // The pixels' own bytes, blue first with the alpha byte after, are
        // turned into RGB by libpng as it writes.
        png_set_bgr(png);
        png_set_filler(png, 0, PNG_FILLER_AFTER);
        for (int y = 0; y < height; ++y)
            png_write_row(png, const_cast<png_bytep>(data + size_t(y) * size_t(stride)));
    } else {
        state->row.resize(size_t(width) * 4);
        for (int y = 0; y < height; ++y) {
            Unpremultiply(data + size_t(y) * size_t(stride), width, state->row.data());
            png_write_row(png, state->row.data());
        }
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace qvh::detail
