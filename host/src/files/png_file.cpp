#include "png_file.h"

#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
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

} // namespace

bool CheckPNGFile(const std::string& path, uint64_t maxPixels, int32_t* width, int32_t* height, std::string* reason) {
    int fd = OpenPNG(path, reason);
    if (fd < 0) return false;
    auto* state = new PNGRead;
    state->fd = fd;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, state, OnError, OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = false;
    if (png && info) {
        if (setjmp(png_jmpbuf(png)) == 0) {
            png_set_read_fn(png, state, ReadData);
            png_set_sig_bytes(png, 8);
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
    std::free(state->row);
    ::close(state->fd);
    delete state;
    return ok;
}

namespace {
struct StreamState {
    int fd;
};
cairo_status_t ReadStream(void* closure, unsigned char* out, unsigned int count) {
    auto* state = static_cast<StreamState*>(closure);
    size_t got = 0;
    while (got < count) {
        ssize_t n = ::read(state->fd, out + got, count - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return CAIRO_STATUS_READ_ERROR;
        got += static_cast<size_t>(n);
    }
    return CAIRO_STATUS_SUCCESS;
}
} // namespace

cairo_surface_t* DecodePNGFile(const std::string& path, uint64_t maxPixels, std::string* reason) {
    // The size from the header first: an image over the limit is refused
    // before a pixel is decoded.
    int fd = OpenPNG(path, reason);
    if (fd < 0) return nullptr;
    unsigned char header[16];
    size_t got = 0;
    while (got < sizeof header) {
        ssize_t n = ::read(fd, header + got, sizeof header - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    auto be = [&](int at) {
        return (uint64_t(header[at]) << 24) | (uint64_t(header[at + 1]) << 16) | (uint64_t(header[at + 2]) << 8) |
               uint64_t(header[at + 3]);
    };
    if (got < sizeof header || std::memcmp(header + 4, "IHDR", 4) != 0) {
        if (reason) *reason = "it is not a usable PNG file (no header)";
        ::close(fd);
        return nullptr;
    }
    if (be(8) * be(12) > maxPixels) {
        if (reason) *reason = TooLarge(be(8), be(12), maxPixels);
        ::close(fd);
        return nullptr;
    }
    if (::lseek(fd, 0, SEEK_SET) != 0) {
        if (reason) *reason = std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    StreamState state{fd};
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(ReadStream, &state);
    ::close(fd);
    cairo_status_t status = cairo_surface_status(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        if (reason) *reason = std::string("it is not a usable PNG file (") + cairo_status_to_string(status) + ")";
        cairo_surface_destroy(surface);
        return nullptr;
    }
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
