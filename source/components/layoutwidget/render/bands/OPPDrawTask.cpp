/*
 * Draws a band into transparent images of its own and paints the first of them onto the caller's
 * port. The constructor models those images on the ones in the target port's image list and
 * prepares a drawing port over them; Run plays the spread back, on a worker or the main thread;
 * FinishOnMainThread then does the painting. The device offsets link the two ends: they place the
 * band's images in device pixels and are taken off again when the result is painted.
 */
#include "render/bands/OPPDrawTask.h"

#include "private/imaging/TYVCreation.h"
#include "private/imaging/TYVError.h"
#include "private/imaging/TYVProcTables.h"
#include "gfx/graphics_data.h"
#include "gfx/graphics_port.h"
#include "gfx/image_raster_port.h"
#include "gfx/view_port.h"
#include "imaging/zeb_procs.h"
#include "om/object_model.h"
#include "runtime/assert.h"
#include "runtime/threading.h"

using namespace TYV_NT_MT;

namespace {

// Turns an error the library returns into an exception. From the constructor it leaves through
// DrawBands, which first drains the bands already submitted; from FinishOnMainThread the manager
// catches and reports it.
void Check(TYVErrorPtr error) {
    if (error) ThrowTYVError(error);
}

// A transparent image like `model` (colour space, bits per pixel, encoding,
// decode, chroma key, data description, matte colour) over `bounds`.
TYVRef BandImageLike(const ZEBImageProcs& images, TYVObjectPtr model, int32_t bounds[4]) {
    TYVObjectPtr colorSpace = nullptr;
    Check(images.Proc<ZEBImageGetColorSpaceProc>(ZEBImageProcs::IndexOf("GetColorSpace"))(model, &colorSpace));
    // The colour space arrives with a count that is ours to release, so it is adopted; the shared
    // buffer below is wrapped without Adopt and gets a count of its own.
    const TYVRef space = TYVRef::Adopt(colorSpace);
    const int32_t bitsPerPixel = images.Proc<ZEBImageGetBitsPerPixelProc>(ZEBImageProcs::IndexOf("GetBitsPerPixel"))(model);
    const int32_t encoding = images.Proc<ZEBImageGetEncodingProc>(ZEBImageProcs::IndexOf("GetEncoding"))(model);
    void* decode = images.Proc<ZEBImageGetDecodeProc>(ZEBImageProcs::IndexOf("GetDecode"))(model);
    void* chromaKey = images.Proc<ZEBImageGetChromaKeyProc>(ZEBImageProcs::IndexOf("GetChromaKey"))(model);
    void* matte = images.Proc<ZEBImageGetMatteColorProc>(ZEBImageProcs::IndexOf("GetMatteColor"))(model);
    const TYVRef description(images.Proc<ZEBImageGetSharedBufferProc>(ZEBImageProcs::IndexOf("GetSharedBuffer"))(model));
    return NewZEBImageAlloc(space, bounds, bitsPerPixel, encoding, 0, decode, chromaKey, description, matte);
}

} // namespace

OPPDrawTask::OPPDrawTask(const LayoutBand& band, GraphicsData* data, const std::list<SpreadGraphicEntry>& spreads,
                         const LayoutDrawTaskSetup& setup, IProofing* proofing)
    : CLayoutDrawTask(band, data, spreads, setup) {
    fImageList = TYVRef();
    fBandImage = TYVRef();
    InterfacePtr<IImageListRasterPortData> target(data ? data->rasterPort : nullptr, IID_IIMAGELISTRASTERPORTDATA);
    QV_ASSERT_MSG(target, "rasterport.IsValid()");
    if (!target) return;
    // The target's device pixels: window pixels scaled and, when its raster
    // matrix moves them, moved as it does.
    if (IRasterPort* targetRaster = data->rasterPort) {
        const ZQMatrix m = targetRaster->GetMatrix();
        // Only a matrix without rotation or shear can be followed by an offset. With any other the
        // offsets stay as the base class set them.
        if (m.b == 0 && m.c == 0) {
            fDeviceOffsetX = m.tx;
            fDeviceOffsetY = m.ty;
        }
    }
    // Asked for after the offsets are set, because the band's device rectangle includes them: at
    // scale 2 with tx = -30, window x 100 lies at device x 100 * 2 - 30 = 170.
    const LayoutDeviceBand device = GetDeviceBand();
    int32_t bounds[4] = {device.left, device.top, device.right, device.bottom};

    const TYVRef targetList = TYVRef::Adopt(target->GetImageList());
    const ZEBImageListProcs* lists = BindZEBImageListProcs();
    const ZEBImageProcs* images = BindZEBImageProcs();
    if (targetList && lists && images && device.right > device.left && device.bottom > device.top) {
        const int32_t count =
            lists->Proc<ZEBImageListGetNumImagesProc>(ZEBImageListProcs::IndexOf("GetNumImages"))(targetList.Get());
        // One copy for each model, in the target's order, all over the same band rectangle, so a
        // target of three images normally gives a band list of three.
        for (int32_t i = 0; i < count; ++i) {
            TYVObjectPtr model = nullptr;
            Check(lists->Proc<ZEBImageListGetNthImageProc>(ZEBImageListProcs::IndexOf("GetNthImage"))(targetList.Get(),
                                                                                                   i, &model));
            const TYVRef modelRef = TYVRef::Adopt(model);
            if (!modelRef) continue;
            TYVRef copy = BandImageLike(*images, modelRef.Get(), bounds);
            if (!copy) continue;
            // Made with the first copy only, so a target that yields none leaves the list null and
            // the count below at 0.
            if (!fImageList) fImageList = NewZEBImageList(nullptr);
            if (!fImageList) break;
            Check(lists->Proc<ZEBImageListAddImageProc>(ZEBImageListProcs::IndexOf("AddImage"))(fImageList.Get(),
                                                                                             copy.Get()));
            // The first image is the one FinishOnMainThread paints; the others serve only as
            // drawing targets.
            if (!fBandImage) fBandImage = copy;
        }
    }
    const int32_t made =
        fImageList && lists
            ? lists->Proc<ZEBImageListGetNumImagesProc>(ZEBImageListProcs::IndexOf("GetNumImages"))(fImageList.Get())
            : 0;
    QV_ASSERT_MSG(made > 0, "fImageList.GetNumImages() > 0");
    if (made <= 0) return;

    InterfacePtr<IImageListRasterPortData> portData(
        CreateObject2<IImageListRasterPortData>(kImageRasterPortBoss, IID_IIMAGELISTRASTERPORTDATA));
    if (!portData) return;
    portData->SetImageList(fImageList.Get());
    // A second interface on the same boss as portData. The member keeps that boss, and the image
    // list set on it, in use after portData goes out of scope.
    fRasterPort = InterfacePtr<IRasterPort>(portData.get(), IID_IRASTERPORT);
    if (!fRasterPort) return;
    PrepareDrawingPort(fRasterPort.get(), proofing, true);
}

OPPDrawTask::~OPPDrawTask() = default;

void OPPDrawTask::Run() { CLayoutDrawTask::Run(); }

void OPPDrawTask::FinishOnMainThread() {
    QV_ASSERT(QVThreading::IsMainThreadDomain());
    // A band whose Run threw may be half drawn, so it is not painted; the manager reports its
    // error after this call.
    if (RunFailed() || !fBandImage || !fGraphicsData || !fGraphicsData->graphicsPort) return;
    const ZEBImageProcs* images = BindZEBImageProcs();
    if (!images) return;
    int32_t bounds[4] = {0, 0, 0, 0};
    Check(images->Proc<ZEBImageGetBoundsProc>(ZEBImageProcs::IndexOf("GetBounds"))(fBandImage.Get(), bounds));
    PortImage image;
    // The pixels are borrowed from the image, which fBandImage holds until the painting is done.
    image.pixels = images->Proc<ZEBImagePeekBaseAddrProc>(ZEBImageProcs::IndexOf("PeekBaseAddr"))(fBandImage.Get());
    image.width = bounds[2] - bounds[0];
    image.height = bounds[3] - bounds[1];
    // Asked of the image rather than worked out from the width, since rows may be padded.
    image.rowBytes = images->Proc<ZEBImageGetByteWidthProc>(ZEBImageProcs::IndexOf("GetByteWidth"))(fBandImage.Get());
    if (!image.pixels || image.width <= 0 || image.height <= 0) return;

    // The band's device pixels go back to the window pixels they were drawn
    // for: the port's view units, whatever user space its caller had set.
    IGraphicsPort* port = fGraphicsData->graphicsPort;
    const ZQReal inverse = 1.0 / fScale;
    // The identity matrix set next replaces the caller's, and Restore brings that back after the
    // image is drawn.
    port->Save();
    port->SetCurrentMatrix(ZQMatrix());
    // Undoes the device placement, offset first and then scale: with scale 2, offset -30 and a
    // left bound of 170, the image lands at (170 + 30) * 0.5 = 100, and 400 pixels of width cover
    // 200 window units.
    port->DrawImage(image, ZQMatrix{inverse, 0, 0, inverse, (bounds[0] - fDeviceOffsetX) * inverse,
                                    (bounds[1] - fDeviceOffsetY) * inverse});
    port->Restore();
}
