#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Raster ports on images of the graphics manager (class kImageRasterPortBoss): a port boss
// whose pixels are those of an image (IImageRasterPortData, IID_IIMAGERASTERPORTDATA) or of the
// images of an image list (IImageListRasterPortData, IID_IIMAGELISTRASTERPORTDATA). It carries
// IViewPort, IGraphicsPort, IRasterPort and the drawing
// manager, as every raster port; its IRasterPort's GetImagePort answers the
// library's image port over the same pixels (for drawing ports of the
// library, zeb_procs.h).
//
// Every raster port of the host also answers IImageListRasterPortData: the
// images of its surface (one image over the surface's pixels), so that a
// private port of band-sized copies can be made like it.
//
// Made with CreateObject (kImageRasterPortBoss, the IID), then given its
// image. Main thread only; the pixels may be drawn by another thread through
// the library's port while the main thread waits.
#include "ids/id_type.h"
#include "imaging/imaging_procs.h"
#include "om/unknown.h"

constexpr ClassID kImageRasterPortBoss{5645};
constexpr ZQIID IID_IIMAGERASTERPORTDATA{5665};
constexpr ZQIID IID_IIMAGELISTRASTERPORTDATA{5672};

class IImageRasterPortData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IIMAGERASTERPORTDATA;
    // The port draws into `image` (its own count); view units are the
    // image's device pixels until the raster matrix changes. A nil or
    // unusable image is reported and leaves the port without pixels.
    virtual void SetImage(TYVObjectPtr image) = 0;
    // Not counted; nil when none.
    virtual TYVObjectPtr GetImage() const = 0;
};

class IImageListRasterPortData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IIMAGELISTRASTERPORTDATA;
    // The port draws into the list's first image (its own count of the list).
    virtual void SetImageList(TYVObjectPtr imageList) = 0;
    // A count for the caller; nil when none.
    virtual TYVObjectPtr GetImageList() = 0;
};
QVHOST_PUBLIC_END
