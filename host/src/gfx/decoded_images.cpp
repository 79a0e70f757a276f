// The shared, budgeted store of decoded placed images (see decoded_images.h).
#include "decoded_images.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <list>
#include <mutex>
#include <utility>

#include "../files/png_file.h"
#include "files/document_file.h"

namespace qvh::detail {
namespace {

// What tells one version of a file from another.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    int64_t modified = 0;  // nanoseconds
    bool operator==(const FileStamp&) const = default;
};

bool StampOf(const std::string& path, FileStamp& stamp) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return false;
    stamp = {st.st_dev, st.st_ino, st.st_size, int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
    return true;
}

struct Entry {
    std::string path;
    FileStamp stamp;
    int reduction;
    std::shared_ptr<const DecodedImage> image;
};

struct Store {
    std::mutex mutex;
    std::list<Entry> entries;  // the most recently drawn first
    size_t bytes = 0;
    size_t peak = 0;
    size_t budget = 0;  // 0: the default
};

Store& TheStore() {
    static Store* store = new Store;  // lives to the end, past static destructors
    return *store;
}

size_t BudgetOf(const Store& store) {
    if (store.budget) return store.budget;
    return static_cast<size_t>(std::min<uint64_t>(GetReadLimits().maxImagePixels * 4, SIZE_MAX / 2));
}

// Lets the least recently drawn pictures go until `incoming` more bytes fit.
void MakeRoom(Store& store, size_t incoming) {
    const size_t budget = BudgetOf(store);
    while (!store.entries.empty() && store.bytes + incoming > budget) {
        store.bytes -= store.entries.back().image->bytes;
        store.entries.pop_back();
    }
}

} // namespace

DecodedImage::~DecodedImage() {
    if (surface) cairo_surface_destroy(surface);
}

int ReductionFor(double scaleX, double scaleY) {
    if (!(scaleX > 0) || !(scaleY > 0) || !std::isfinite(scaleX) || !std::isfinite(scaleY)) return 1;
    const double scale = std::max(scaleX, scaleY);
    int reduction = 1;
    // Halved while a picture pixel still covers at most one device pixel.
    while (reduction < 1 << 12 && scale * reduction * 2 <= 1.0) reduction *= 2;
    return reduction;
}

std::shared_ptr<const DecodedImage> GetDecodedImage(const std::string& path, int reduction) {
    Store& store = TheStore();
    // One decode at a time: a picture two bands want is decoded once, and
    // two large decodes never add up in memory.
    std::lock_guard<std::mutex> lock(store.mutex);
    FileStamp stamp;
    if (!StampOf(path, stamp)) return nullptr;
    for (auto it = store.entries.begin(); it != store.entries.end(); ++it) {
        if (it->path != path || it->reduction != reduction) continue;
        if (!(it->stamp == stamp)) {
            store.bytes -= it->image->bytes;
            store.entries.erase(it);
            break;
        }
        store.entries.splice(store.entries.begin(), store.entries, it);
        return it->image;
    }
    std::string reason;
    cairo_surface_t* surface = DecodePNGFile(path, GetReadLimits().maxImagePixels, &reason, reduction);
    if (!surface) return nullptr;
    cairo_surface_flush(surface);
    auto image = std::make_shared<DecodedImage>();
    image->surface = surface;
    image->reduction = reduction;
    image->bytes = static_cast<size_t>(cairo_image_surface_get_stride(surface)) * cairo_image_surface_get_height(surface);
    MakeRoom(store, image->bytes);
    // A picture larger than the whole budget is drawn and not kept.
    if (image->bytes <= BudgetOf(store)) {
        store.entries.push_front({path, stamp, reduction, image});
        store.bytes += image->bytes;
        store.peak = std::max(store.peak, store.bytes);
    }
    return image;
}

size_t DecodedImageBudget() {
    Store& store = TheStore();
    std::lock_guard<std::mutex> lock(store.mutex);
    return BudgetOf(store);
}

void SetDecodedImageBudget(size_t bytes) {
    Store& store = TheStore();
    std::lock_guard<std::mutex> lock(store.mutex);
    store.budget = bytes;
    MakeRoom(store, 0);
}

size_t DecodedImageBytes() {
    Store& store = TheStore();
    std::lock_guard<std::mutex> lock(store.mutex);
    return store.bytes;
}

size_t DecodedImagePeakBytes() {
    Store& store = TheStore();
    std::lock_guard<std::mutex> lock(store.mutex);
    return store.peak;
}

void ForgetDecodedImages() {
    Store& store = TheStore();
    std::lock_guard<std::mutex> lock(store.mutex);
    store.entries.clear();
    store.bytes = 0;
    store.peak = 0;
}

} // namespace qvh::detail
