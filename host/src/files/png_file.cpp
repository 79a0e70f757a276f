#include "png_file.h"

#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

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

} // namespace qvh::detail
