#include "render/bands/LayoutDrawTask.h"

#include <algorithm>

#include "public/interfaces/IQLOffscreenViewPortCache.h"
#include "private/imaging/TYVCreation.h"
#include "gfx/graphics_data.h"
#include "gfx/image_raster_port.h"
#include "gfx/view_port.h"
#include "om/object_model.h"
#include "runtime/assert.h"
#include "runtime/threading.h"
#include "widgets/control_view.h"

using namespace TYV_NT_MT;

namespace {

// What the library's image takes after the row bytes.
constexpr int32_t kImageFlags = 256;
// The colour-space family of the offscreen's pixels.
constexpr int32_t kImageColorSpaceFamily = 1;

// The buffer lends the offscreen's rows to the image: the offscreen owns
// them, so its release must never free them.
void QLDontDeleteThisBufferProc(void* buffer) { QV_ASSERT_MSG(buffer, "QLDontDeleteThisBufferProc buffer is gone?!"); }

} // namespace

LayoutDrawTask::LayoutDrawTask(const LayoutBand& band, GraphicsData* data,
                               const std::list<SpreadGraphicEntry>& spreads, const LayoutDrawTaskSetup& setup)
    : CLayoutDrawTask(band, data, spreads, setup) {
    IControlView* view = data ? data->controlView : nullptr;
    InterfacePtr<IQLOffscreenViewPortCache> cache(view, IID_IQLOFFSCREENVIEWPORTCACHE);
    if (!cache) return;
    InterfacePtr<IOffscreen> offscreen(cache->GetOffscreen(view));
    if (!offscreen) return;
    QLPlatformBitmap* bitmap = offscreen->QueryPlatformBitmap();
    if (!bitmap) return;
    const PlatformBitmapInfo info = bitmap->GetPlatformBitmapInfo();
    const RECT windowBounds = bitmap->GetBounds();
    bitmap->Release();
    if (!info.baseAddress || info.rowBytes <= 0 || info.bounds.bottom <= info.bounds.top ||
        info.bounds.right <= info.bounds.left)
        return;

    // The offscreen's port puts the window point (x, y) at its pixel
    // ((x - left) * s, (y - top) * s), its first pixel being the bitmap's
    // device (left, top) rounded. The band draws the same pixels the port
    // would, also when the origin falls between device pixels.
    const float s = static_cast<float>(fScale);
    fDeviceOffsetX = info.bounds.left - static_cast<double>(windowBounds.left) * static_cast<double>(s);
    fDeviceOffsetY = info.bounds.top - static_cast<double>(windowBounds.top) * static_cast<double>(s);

    // The band's device rows on the bitmap over its whole width; a band off
    // the bitmap gets the one pixel at its top-left corner, which the image
    // needs and the drawing area never reaches.
    const LayoutDeviceBand device = GetDeviceBand();
    fRows.bottom = std::min(device.bottom, info.bounds.bottom);
    fRows.top = std::max(std::min(device.top, fRows.bottom), info.bounds.top);
    if (fRows.bottom - fRows.top <= 0) {
        fRows.top = info.bounds.top;
        fRows.bottom = info.bounds.top + 1;
        fRows.empty = true;
    }
    fImageBounds = {info.bounds.left, fRows.top, info.bounds.right, fRows.bottom};
    if (fRows.empty) fImageBounds.right = info.bounds.left + 1;

    auto* rows = static_cast<uint8_t*>(info.baseAddress) +
                 static_cast<std::ptrdiff_t>(fRows.top - info.bounds.top) * info.rowBytes;
    const std::size_t size = static_cast<std::size_t>(fRows.bottom - fRows.top) * static_cast<std::size_t>(info.rowBytes);
    TYVSharedBufferPtr buffer = NewTYVSharedBuffer(size, rows, &QLDontDeleteThisBufferProc, 0, nullptr);
    if (!buffer) return;
    // The image takes its own count of the buffer; this one goes with the reference.
    TYVRef bufferRef = TYVRef::Adopt(reinterpret_cast<TYVObjectPtr>(buffer));
    TYVRef colorSpace = NewZEBBaseColorSpace(kImageColorSpaceFamily, 0, false, false, false, false);
    int32_t bounds[4] = {fImageBounds.left, fImageBounds.top, fImageBounds.right, fImageBounds.bottom};
    fImage = NewZEBImage(bufferRef, bounds, info.pixelFormat, colorSpace, info.rowBytes, kImageFlags, nullptr,
                         nullptr, TYVRef(), nullptr);
    if (!fImage) return;

    InterfacePtr<IImageRasterPortData> portData(CreateObject2<IImageRasterPortData>(kImageRasterPortBoss));
    if (!portData) return;
    portData->SetImage(fImage.Get());
    fRasterPort = InterfacePtr<IRasterPort>(portData.get(), IID_IRASTERPORT);
    if (!fRasterPort) return;
    PrepareDrawingPort(fRasterPort.get(), nullptr, false);
}

LayoutDrawTask::~LayoutDrawTask() = default;

void LayoutDrawTask::Run() {
    if (fRows.empty) return;
    CLayoutDrawTask::Run();
}

void LayoutDrawTask::FinishOnMainThread() { QV_ASSERT(QVThreading::IsMainThreadDomain()); }
