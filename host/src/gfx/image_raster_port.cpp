// Raster ports on images of the graphics manager (class kImageRasterPortBoss) and the
// library's view of every raster port's pixels (IImageListRasterPortData and
// the image port behind IRasterPort::GetImagePort).
//
// A port on an image is a raster port boss like any other (raster_port.cpp
// draws): its graphics port draws through cairo on an image surface over the
// image's own pixels, and the image port the library draws through is made on
// the very same image, so both kinds of drawing land in the same bytes. The
// surface carries a count of the image, so the pixels live as long as anything
// can still draw into them.
//
// A plain raster port (on a cairo image surface) gets an image over its
// surface's pixels on first use: the image's shared buffer frees nothing, and
// the boss keeps a reference of the surface for as long as it keeps the image.
#include <cairo.h>

#include <cstdint>
#include <new>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "gfx/draw_manager.h"
#include "gfx/graphics_port.h"
#include "gfx/image_raster_port.h"
#include "gfx/view_port.h"
#include "imaging_calls.h"
#include "raster_port_internal.h"
#include "runtime/alloc.h"
#include "runtime/assert.h"

namespace {

namespace calls = qvh::gfx::imagingcalls;
using calls::Ref;

// Host-chosen implementation IDs (the graphics ports' range, 0xF09400-0xF094FF).
constexpr ImplementationID kImageRasterPortDataImpl{0xF09420};
constexpr ImplementationID kImageRasterPortPixelsImpl{0xF09421};
constexpr ImplementationID kSurfaceRasterPortPixelsImpl{0xF09422};

constexpr int32_t kHostPixelFormat = 1;

// The pixels behind a raster port boss as the library sees them: its
// IImageListRasterPortData, and the image port GetImagePort answers.
class PortPixels : public CZQUnknown<IImageListRasterPortData>, public qvh::HostAllocated {
public:
    explicit PortPixels(IZQUnknown* boss) : CZQUnknown(boss) {}
    // Not counted; nil without pixels or library.
    virtual TYVObjectPtr ImagePort() = 0;
};

PortPixels* PixelsOf(IZQUnknown* boss) {
    InterfacePtr<IImageListRasterPortData> data(boss, IID_IIMAGELISTRASTERPORTDATA);
    return dynamic_cast<PortPixels*>(data.get());   // the boss keeps it
}

// A list holding `image` alone; nil when it cannot be made.
Ref ListOf(TYVObjectPtr image) {
    Ref list = calls::NewImageList();
    if (!list || !calls::AddImage(list.Get(), image)) return {};
    return list;
}

// --- Ports on images ---

// The image count a surface over an image's pixels carries.
struct SurfaceImageCount {
    TYVObjectPtr image;
    TYVContainerReleaseProc release;
};
const cairo_user_data_key_t kSurfaceImageKey{};

void ReleaseSurfaceImage(void* data) {
    auto* count = static_cast<SurfaceImageCount*>(data);
    count->release(count->image);
    delete count;
}

// A cairo surface over the pixels of `image` whose device space is the
// image's device pixels (its bounds' left-top at the first pixel), holding a
// count of the image; nil (reported) when the image cannot be drawn on.
cairo_surface_t* SurfaceOver(TYVObjectPtr image) {
    calls::ImageInfo info;
    if (!calls::GetImageInfo(image, &info)) {
        QV_ASSERT_FAIL("IImageRasterPortData: %p is not an image", static_cast<void*>(image));
        return nullptr;
    }
    if (info.encoding != kHostPixelFormat || !info.base || info.Width() <= 0 || info.Height() <= 0 ||
        info.rowBytes % 4 != 0 || info.rowBytes / 4 < info.Width()) {
        QV_ASSERT_FAIL("IImageRasterPortData: the image (format %d, %d x %d, %d row bytes) cannot be drawn on",
                       info.encoding, info.Width(), info.Height(), info.rowBytes);
        return nullptr;
    }
    auto release = calls::Bind<TYVContainerReleaseProc>("TYVContainerInterface", "Release", "TYVReleaseContainerProc");
    if (!release) return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create_for_data(static_cast<unsigned char*>(info.base),
                                                                   CAIRO_FORMAT_ARGB32, info.Width(), info.Height(),
                                                                   info.rowBytes);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        QV_ASSERT_FAIL("IImageRasterPortData: %s", cairo_status_to_string(cairo_surface_status(surface)));
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_surface_set_device_offset(surface, -info.bounds[0], -info.bounds[1]);
    auto* count = new (std::nothrow) SurfaceImageCount{image, release};
    calls::Retain(image);
    if (!count || cairo_surface_set_user_data(surface, &kSurfaceImageKey, count, &ReleaseSurfaceImage) !=
                      CAIRO_STATUS_SUCCESS) {
        QV_ASSERT_FAIL("IImageRasterPortData: out of memory");
        release(image);
        delete count;
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return surface;
}

// IImageListRasterPortData of a port on an image, and the state of the port:
// the image drawn into, the list it came from (or one made on request) and
// the image port on it.
class ImagePortPixels final : public PortPixels {
public:
    explicit ImagePortPixels(IZQUnknown* boss) : PortPixels(boss) {}

    // The port draws into `image` from now on (nil or unusable: nowhere).
    // View units are the image's device pixels again.
    void UseImage(TYVObjectPtr image, Ref list, const char* where) {
        Ref kept = Ref::Share(image);   // `image` may be the one the port has now
        fImagePort.Reset();
        fList.Reset();
        fImage.Reset();
        qvh::gfx::detail::AttachRasterPort(fBoss, nullptr, ZQMatrix{});
        if (!image) {
            QV_ASSERT_FAIL("%s: no image; the port has no pixels", where);
            return;
        }
        cairo_surface_t* surface = SurfaceOver(image);
        if (!surface) return;
        cairo_t* cr = cairo_create(surface);
        cairo_surface_destroy(surface);   // the port's context keeps it
        qvh::gfx::detail::AttachRasterPort(fBoss, cr, ZQMatrix{});
        cairo_destroy(cr);
        fImage = std::move(kept);
        fList = std::move(list);
    }

    TYVObjectPtr Image() const { return fImage.Get(); }

    void SetImageList(TYVObjectPtr imageList) override {
        if (!imageList) {
            UseImage(nullptr, {}, "IImageListRasterPortData::SetImageList");
            return;
        }
        if (calls::NumImages(imageList) <= 0) {
            QV_ASSERT_FAIL("IImageListRasterPortData::SetImageList: not a list holding images");
            UseImage(nullptr, {}, "IImageListRasterPortData::SetImageList");
            return;
        }
        Ref first = calls::NthImage(imageList, 0);
        UseImage(first.Get(), Ref::Share(imageList), "IImageListRasterPortData::SetImageList");
    }

    TYVObjectPtr GetImageList() override {
        if (!fImage) return nullptr;
        if (!fList) fList = ListOf(fImage.Get());
        calls::Retain(fList.Get());
        return fList.Get();
    }

    TYVObjectPtr ImagePort() override {
        if (!fImage) return nullptr;
        if (!fImagePort) fImagePort = calls::NewImagePort(fImage.Get());
        return fImagePort.Get();
    }

private:
    Ref fImage;
    Ref fList;
    Ref fImagePort;
};

class ImageRasterPortData final : public CZQUnknown<IImageRasterPortData>, public qvh::HostAllocated {
public:
    explicit ImageRasterPortData(IZQUnknown* boss) : CZQUnknown(boss) {}
    void SetImage(TYVObjectPtr image) override {
        if (ImagePortPixels* pixels = Pixels()) pixels->UseImage(image, {}, "IImageRasterPortData::SetImage");
    }
    TYVObjectPtr GetImage() const override {
        ImagePortPixels* pixels = Pixels();
        return pixels ? pixels->Image() : nullptr;
    }

private:
    ImagePortPixels* Pixels() const { return dynamic_cast<ImagePortPixels*>(PixelsOf(fBoss)); }
};

// --- Plain raster ports ---

// IImageListRasterPortData of a raster port on a cairo surface: an image over
// the surface's pixels, made on first use and kept with the port.
class SurfacePortPixels final : public PortPixels {
public:
    explicit SurfacePortPixels(IZQUnknown* boss) : PortPixels(boss) {}
    ~SurfacePortPixels() override {
        Drop();
    }

    void SetImageList(TYVObjectPtr) override {
        QV_ASSERT_FAIL("IImageListRasterPortData::SetImageList: this port draws on its own surface; refused");
    }

    TYVObjectPtr GetImageList() override {
        if (!MakeImage()) return nullptr;
        if (!fList) fList = ListOf(fImage.Get());
        calls::Retain(fList.Get());
        return fList.Get();
    }

    TYVObjectPtr ImagePort() override {
        if (!MakeImage()) return nullptr;
        if (!fImagePort) fImagePort = calls::NewImagePort(fImage.Get());
        return fImagePort.Get();
    }

private:
    // The image over the pixels of the surface the port draws on now.
    bool MakeImage() {
        cairo_surface_t* target = qvh::gfx::detail::RasterPortTarget(fBoss);
        if (target != fSurface) Drop();
        if (fImage) return true;
        if (!target || !calls::Available() || cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
            cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32)
            return false;
        cairo_surface_flush(target);
        unsigned char* data = cairo_image_surface_get_data(target);
        const int width = cairo_image_surface_get_width(target);
        const int height = cairo_image_surface_get_height(target);
        double scaleX = 1, scaleY = 1, offsetX = 0, offsetY = 0;
        cairo_surface_get_device_scale(target, &scaleX, &scaleY);
        cairo_surface_get_device_offset(target, &offsetX, &offsetY);
        if (!data || width <= 0 || height <= 0 || scaleX != 1 || scaleY != 1) return false;
        // The device pixel a port draws at (x, y) is the surface's pixel
        // (x + offset x, y + offset y).
        const int32_t left = static_cast<int32_t>(-offsetX), top = static_cast<int32_t>(-offsetY);
        const int32_t bounds[4] = {left, top, left + width, top + height};
        Ref space = calls::NewBaseColorSpace(1);
        fImage = calls::NewImageOverPixels(data, bounds, cairo_image_surface_get_stride(target), space.Get());
        if (!fImage) return false;
        fSurface = cairo_surface_reference(target);
        return true;
    }

    void Drop() {
        fImagePort.Reset();
        fList.Reset();
        fImage.Reset();
        if (fSurface) cairo_surface_destroy(fSurface);
        fSurface = nullptr;
    }

    cairo_surface_t* fSurface = nullptr;   // one reference while the image lives
    Ref fImage;
    Ref fList;
    Ref fImagePort;
};

void Contribute(qvh::detail::HostBossContribution& contribution) {
    qvh::detail::RegisterHostImplementation<ImageRasterPortData>(kImageRasterPortDataImpl);
    qvh::detail::RegisterHostImplementation<ImagePortPixels>(kImageRasterPortPixelsImpl);
    qvh::detail::RegisterHostImplementation<SurfacePortPixels>(kSurfaceRasterPortPixelsImpl);
    // The port itself and the drawing manager are every raster port's own
    // (raster_port.cpp, draw_manager.cpp).
    contribution.bosses.push_back({kImageRasterPortBoss,
                                   std::nullopt,
                                   {{IID_IVIEWPORT, kRasterViewPortImpl},
                                    {IID_IGRAPHICSPORT, kRasterGraphicsPortImpl},
                                    {IID_IRASTERPORT, kRasterPortMatrixImpl},
                                    {IID_IDRAWMANAGER, kDrawManagerImpl},
                                    {IID_IIMAGERASTERPORTDATA, kImageRasterPortDataImpl},
                                    {IID_IIMAGELISTRASTERPORTDATA, kImageRasterPortPixelsImpl}}});
    contribution.addIns.push_back({kRasterPortBoss, {{IID_IIMAGELISTRASTERPORTDATA, kSurfaceRasterPortPixelsImpl}}});
}
qvh::detail::HostBossContributorRegistrar gImageRasterPortContributor(&Contribute);

} // namespace

TYVObjectPtr qvh::gfx::detail::ImagePortOfRasterPort(IZQUnknown* boss) {
    PortPixels* pixels = boss ? PixelsOf(boss) : nullptr;
    return pixels ? pixels->ImagePort() : nullptr;
}
