// Icons of modules: the registry of their PNG files, the host's own drawn
// icons, and the two icon classes.
#include "gfx/icons.h"

#include <cairo.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <utility>

#include "../files/png_file.h"
#include "gfx/graphics_port.h"
#include "gfx/view_port.h"
#include <algorithm>

// Turns icon requests, a module and resource ID or a file path, into premultiplied ARGB32 pixels
// and draws them through a view port's graphics port. Lookup goes from the registered path to the
// PNG decoder, or, for the host's own module, to a small table of Cairo painters. Both routes end
// in one process-wide registry that owns the finished images, while the icon classes hold only
// borrowed pointers. Modules must therefore register their files before an icon asks for them,
// since an icon looks up its image only when constructed or loaded.
struct IconImage {
    int32 width = 0;
    int32 height = 0;
    int32 rowBytes = 0;
    std::vector<uint32_t> pixels;  // premultiplied ARGB32, rowBytes / 4 a row
};

namespace {

// An icon larger than this is no icon.
constexpr uint64_t kMaxIconPixels = 512 * 512;

struct Registry {
    // Keyed by module ID, then resource ID, so two modules may use the same resource number.
    std::map<std::pair<uint32_t, int32>, std::string> files;
    // Decoded images by file (and the host's drawn ones by ID), kept for
    // the life of the process so that icons may hold plain pointers.
    std::map<std::string, std::unique_ptr<IconImage>> decoded;
    std::map<int32, std::unique_ptr<IconImage>> drawn;
};

Registry& TheRegistry() {
    // Allocated once and not deleted, so no destructor runs at process exit and image pointers
    // held by other static objects stay valid.
    static Registry* registry = new Registry();
    return *registry;
}

// Copies a Cairo image surface into memory of its own, so the caller may destroy the surface
// afterwards. A null surface or one in an error state gives null.
std::unique_ptr<IconImage> FromSurface(cairo_surface_t* surface) {
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return nullptr;
    // Cairo may still have pending drawing; the flush must come before the pixel data is read
    // directly.
    cairo_surface_flush(surface);
    auto image = std::make_unique<IconImage>();
    image->width = cairo_image_surface_get_width(surface);
    image->height = cairo_image_surface_get_height(surface);
    image->rowBytes = image->width * 4;
    // Rows are addressed by the surface's stride, which may include padding, while the copy is
    // packed at four bytes a pixel.
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // In RGB24 the top byte of each pixel is unused, so it is set to 255 below; otherwise the
    // picture could be taken for transparent.
    const bool opaque = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24;
    image->pixels.resize(static_cast<size_t>(image->width) * image->height);
    for (int32 y = 0; y < image->height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int32 x = 0; x < image->width; ++x)
            image->pixels[static_cast<size_t>(y) * image->width + x] = opaque ? (row[x] | 0xFF000000u) : row[x];
    }
    return image;
}

// The host's own icons, drawn once: (width, height, painter in image pixels).
struct DrawnIcon {
    int32 width;
    int32 height;
    std::function<void(cairo_t*)> paint;
};

// The half circle is centred on the body's top edge, so its ends meet the body. With x 1, y 1, w
// 12, h 12 the centre is (7, 6.04), the radius 3.6, and the body runs from y 6.04 to 13.
void LockShape(cairo_t* cr, double x, double y, double w, double h) {
    // The shackle, then the body.
    cairo_set_line_width(cr, 1.6);
    // Cairo's y axis points down, so the angles from pi to two pi trace the upper half.
    cairo_arc(cr, x + w / 2, y + h * 0.42, w * 0.3, M_PI, 2 * M_PI);
    cairo_stroke(cr);
    cairo_rectangle(cr, x, y + h * 0.42, w, h * 0.58);
    cairo_fill(cr);
}

const std::map<int32, DrawnIcon>& HostIcons() {
    static const std::map<int32, DrawnIcon> icons = {
        // Locks: the item's own, and one of another kind (a group's).
        {509, {14, 14, [](cairo_t* cr) { LockShape(cr, 1, 1, 12, 12); }}},
        {510, {12, 14, [](cairo_t* cr) { LockShape(cr, 1, 2, 10, 11); }}},
        {511, {14, 14, [](cairo_t* cr) {
             cairo_arc(cr, 7, 7, 6, 0, 2 * M_PI);
             cairo_fill(cr);
         }}},
        {512, {14, 14, [](cairo_t* cr) {
             cairo_rectangle(cr, 1, 1, 12, 12);
             cairo_fill(cr);
         }}},
        // A warning: a triangle with a mark.
        {417, {16, 16, [](cairo_t* cr) {
             cairo_set_source_rgb(cr, 0.95, 0.6, 0.0);
             cairo_move_to(cr, 8, 1);
             cairo_line_to(cr, 15, 15);
             cairo_line_to(cr, 1, 15);
             cairo_close_path(cr);
             cairo_fill(cr);
             cairo_set_source_rgb(cr, 0, 0, 0);
             // Both rectangles go into one path and are filled together: a bar from y 5 to 11 and
             // a dot from 12 to 14.
             cairo_rectangle(cr, 7, 5, 2, 6);
             cairo_rectangle(cr, 7, 12, 2, 2);
             cairo_fill(cr);
         }}},
        // The pill's fixed icon (a white spark) and its fallback picture.
        {7500, {11, 11, [](cairo_t* cr) {
             cairo_set_source_rgb(cr, 1, 1, 1);
             cairo_move_to(cr, 5.5, 0);
             cairo_line_to(cr, 7, 4);
             cairo_line_to(cr, 11, 5.5);
             cairo_line_to(cr, 7, 7);
             cairo_line_to(cr, 5.5, 11);
             cairo_line_to(cr, 4, 7);
             cairo_line_to(cr, 0, 5.5);
             cairo_line_to(cr, 4, 4);
             cairo_close_path(cr);
             cairo_fill(cr);
         }}},
        {3522, {15, 15, [](cairo_t* cr) {
             cairo_set_source_rgb(cr, 1, 1, 1);
             cairo_set_line_width(cr, 1.5);
             cairo_rectangle(cr, 1.5, 1.5, 12, 12);
             cairo_stroke(cr);
             cairo_rectangle(cr, 4.5, 4.5, 6, 6);
             cairo_fill(cr);
         }}},
    };
    return icons;
}

// Paints a host icon on first request and returns the kept image later. An ID that is neither in
// the table nor in the disc range gives null.
const IconImage* DrawnHostIcon(int32 id) {
    Registry& registry = TheRegistry();
    if (auto it = registry.drawn.find(id); it != registry.drawn.end()) return it->second.get();
    const auto& icons = HostIcons();
    auto found = icons.find(id);
    // The adornment icons 513 to 517: plain discs.
    DrawnIcon disc{14, 14, [](cairo_t* cr) {
                       cairo_arc(cr, 7, 7, 6, 0, 2 * M_PI);
                       cairo_fill(cr);
                   }};
    const DrawnIcon* icon = found != icons.end() ? &found->second : (id >= 513 && id <= 517 ? &disc : nullptr);
    if (!icon) return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, icon->width, icon->height);
    cairo_t* cr = cairo_create(surface);
    // Black is the default ink: painters that set no source, such as the locks and discs, rely on
    // it.
    cairo_set_source_rgb(cr, 0, 0, 0);
    icon->paint(cr);
    cairo_destroy(cr);
    auto image = FromSurface(surface);
    cairo_surface_destroy(surface);
    const IconImage* out = image.get();
    registry.drawn[id] = std::move(image);
    return out;
}

const IconImage* DecodedFile(const std::string& path) {
    if (path.empty()) return nullptr;
    Registry& registry = TheRegistry();
    if (auto it = registry.decoded.find(path); it != registry.decoded.end()) return it->second.get();
    std::string reason;
    cairo_surface_t* surface = qvh::detail::DecodePNGFile(path, kMaxIconPixels, &reason);
    auto image = FromSurface(surface);
    if (surface) cairo_surface_destroy(surface);
    // An unreadable file is not remembered: it may be there next time.
    if (!image) return nullptr;
    // Taken before the move empties the local pointer. The image itself does not move when the map
    // grows, so the address stays good.
    const IconImage* out = image.get();
    registry.decoded[path] = std::move(image);
    return out;
}

// A registered path decides alone: if its file cannot be decoded the result is null, even for the
// host's module, with no fall back to a drawn icon.
const IconImage* FindIcon(PluginID plugin, int32 rsrcID) {
    const std::string path = qvh::IconResourcePath(plugin, rsrcID);
    if (!path.empty()) return DecodedFile(path);
    if (plugin == kHostUIPluginID) return DrawnHostIcon(rsrcID);
    return nullptr;
}

ZQRect BoundsOf(const IconImage* image) {
    return image ? ZQRect{0, 0, static_cast<ZQReal>(image->width), static_cast<ZQReal>(image->height)} : ZQRect{};
}

// The pixels are passed apart from the image so that a recoloured copy can be drawn; they must
// have the image's size and row layout.
void DrawPixels(IViewPort* viewPort, const IconImage& image, const uint32_t* pixels, const ZQPoint& topLeft) {
    InterfacePtr<IGraphicsPort> port(viewPort, IID_IGRAPHICSPORT);
    if (!port) return;
    PortImage picture{pixels, image.width, image.height, image.rowBytes};
    port->DrawImage(picture, ZQMatrix::Translation(topLeft.x, topLeft.y));
}

} // namespace

namespace qvh {

// Replaces the module's whole set: its old entries go first, so an empty list unregisters
// everything, and for a repeated ID the last path wins. Decoded images are kept, since icons may
// still point to them.
void RegisterIconResources(PluginID plugin, const std::vector<IconResource>& icons) {
    Registry& registry = TheRegistry();
    for (auto it = registry.files.begin(); it != registry.files.end();)
        it = it->first.first == plugin.Get() ? registry.files.erase(it) : std::next(it);
    for (const IconResource& icon : icons) registry.files[{plugin.Get(), icon.id}] = icon.pngPath;
}

std::string IconResourcePath(PluginID plugin, int32 rsrcID) {
    const Registry& registry = TheRegistry();
    auto it = registry.files.find({plugin.Get(), rsrcID});
    return it == registry.files.end() ? std::string() : it->second;
}

} // namespace qvh

// --- PNGIcon -------------------------------------------------------------------------

PNGIcon::~PNGIcon() = default;

// A failed load also drops the image held before and resets the ID to 0.
bool16 PNGIcon::LoadIconW(PluginID plugin, int32 rsrcID, bool16, bool16) {
    fImage = FindIcon(plugin, rsrcID);
    fRsrcID = fImage ? rsrcID : 0;
    return HasImage();
}

bool16 PNGIcon::LoadIconW(const QVFile& file) {
    fImage = DecodedFile(file.GetPathUTF8());
    fRsrcID = 0;
    return HasImage();
}

ZQRect PNGIcon::GetBounds() const { return BoundsOf(fImage); }

// Only the rectangle's top left corner counts; the image is drawn unscaled, and the two flags
// change nothing.
void PNGIcon::Draw(IViewPort* port, const ZQRect& rect, bool16, bool16) const {
    if (!fImage || !port) return;
    DrawPixels(port, *fImage, fImage->pixels.data(), ZQPoint{rect.left, rect.top});
}

// --- ColorizedIcon -------------------------------------------------------------------

ColorizedIcon::ColorizedIcon(PluginID plugin, int32 rsrcID, bool16)
    : fImage(FindIcon(plugin, rsrcID)), fRsrcID(rsrcID) {}

ZQRect ColorizedIcon::GetBounds() const { return BoundsOf(fImage); }

ZQRect ColorizedIcon::GetNonTransparentBounds(const std::vector<ZQReal>&) const {
    if (!fImage) return {};
    // The box starts inside out, so an image with no visible pixel leaves right at 0 and is caught
    // by the test after the loops.
    int32 left = fImage->width, top = fImage->height, right = 0, bottom = 0;
    for (int32 y = 0; y < fImage->height; ++y)
        for (int32 x = 0; x < fImage->width; ++x)
            if (fImage->pixels[static_cast<size_t>(y) * fImage->width + x] >> 24) {
                left = std::min(left, x);
                top = std::min(top, y);
                // Right and bottom are exclusive: a single visible pixel at (3, 5) gives 3, 5, 4,
                // 6.
                right = std::max(right, x + 1);
                bottom = std::max(bottom, y + 1);
            }
    if (right <= left || bottom <= top) return {};
    return {static_cast<ZQReal>(left), static_cast<ZQReal>(top), static_cast<ZQReal>(right),
            static_cast<ZQReal>(bottom)};
}

void ColorizedIcon::Draw(IViewPort* port, const ZQPoint& topLeft, const std::vector<ZQReal>& color) const {
    if (!fImage || !port) return;
    // Missing components count as 0 and the rest are clamped to 0 to 1, which keeps each
    // premultiplied channel at or below alpha and within its own byte.
    auto channel = [&](size_t i) {
        const ZQReal c = i < color.size() ? color[i] : 0.0;
        return std::clamp(c, 0.0, 1.0);
    };
    const ZQReal r = channel(0), g = channel(1), b = channel(2);
    std::vector<uint32_t> tinted(fImage->pixels.size());
    for (size_t i = 0; i < tinted.size(); ++i) {
        // Only the source's alpha is used, not its colours. Without fOriginalAlpha, partly
        // transparent pixels become fully opaque, which hardens soft edges.
        const uint32_t a = fOriginalAlpha ? fImage->pixels[i] >> 24 : (fImage->pixels[i] >> 24 ? 255u : 0u);
        auto premultiplied = [a](ZQReal c) { return static_cast<uint32_t>(std::lround(c * a)); };
        // With alpha 128 and colour 1, 0.5, 0 the channels are 128, 64 and 0, giving 0x80804000.
        tinted[i] = (a << 24) | (premultiplied(r) << 16) | (premultiplied(g) << 8) | premultiplied(b);
    }
    DrawPixels(port, *fImage, tinted.data(), topLeft);
}
