/*
 * Draws one band's spreads through a drawing port that belongs to the task.
 * LayoutDrawTaskSetup::From first copies the scale, matrix and greeking threshold from the drawing
 * data, and the constructor stores them. PrepareDrawingPort then makes the port, binds the
 * procedure tables and sets up the colour transformation, all on the main thread and before Run,
 * which returns at once without a port. Run works out its matrix and area from fScale and the
 * device offsets at the moment it is called, so the offsets have to be final by then. Both use the
 * same scale and offsets, which keeps the content aligned with its rectangle.
 */
#include "render/bands/CLayoutDrawTask.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "private/imaging/TYVCreation.h"
#include "private/imaging/TYVError.h"
#include "private/imaging/TYVProcTables.h"
#include "public/includes/ZQRealHelpers.h"
#include "doc/database.h"
#include "doc/document.h"
#include "gfx/color_management.h"
#include "gfx/draw_manager.h"
#include "gfx/graphics_data.h"
#include "gfx/graphics_port.h"
#include "gfx/view_port.h"
#include "ids/host_iids.h"
#include "imaging/zeb_procs.h"
#include "om/unknown.h"
#include "om/utils.h"
#include "win/proofing.h"
#include "runtime/assert.h"
#include "runtime/threading.h"

using namespace TYV_NT_MT;

namespace {

// Render options of a band draw.
constexpr uint32_t kGroupPortOptionsMask = 0xFFFFFFFFu;
constexpr float kGreekingGrey = 0.4f;
constexpr float kLinearizationGamma = 1.8f;
constexpr int16_t kVisibility = 1;
// What StartDrawing is given besides the matrix, the area and the options.
constexpr int32_t kStartDrawingMode = 8;
constexpr int32_t kStartDrawingFlags = 1;
constexpr int32_t kStartDrawingQuality = 20;

// A nil error means success. The throw leaves the calling function at once, which is why the
// drawing loop in Run sits in a try block that still ends the drawing.
void Check(TYVErrorPtr error) {
    if (error) ThrowTYVError(error);
}

// The name alone picks the table entry and Type is simply applied to it, so the two have to be
// kept in step by hand. The port's graphixPortMethods must be attached first.
#define QV_GRAPHIX_METHOD(port, Type, name) \
    TYVMethod<Type>((port).graphixPortMethods, ZEBGraphixPortTraits::IndexOf(name))

} // namespace

LayoutDrawTaskSetup LayoutDrawTaskSetup::From(const GraphicsData* data) {
    LayoutDrawTaskSetup setup;
    if (!data) return setup;
    // A scale of zero or below keeps the default 1.0, so the division by setup.scale further down
    // never divides by zero.
    if (data->deviceScale > 0) setup.scale = data->deviceScale;
    setup.matrix = data->contentToWindow;
    // The drawing manager's threshold is in device pixels, and it is the one
    // the direct drawing greeks with. The task keeps it per window pixel, so
    // that its greeking size (threshold times scale, in device pixels) greeks
    // exactly the text the direct drawing greeks.
    InterfacePtr<IDrawManager> drawManager(data->graphicsPort, IID_IDRAWMANAGER);
    // The graphics port is asked first and the raster port only when it gives no drawing manager;
    // with neither, the default threshold applies.
    if (!drawManager) drawManager = InterfacePtr<IDrawManager>(data->rasterPort, IID_IDRAWMANAGER);
    const ZQReal threshold = drawManager ? drawManager->GetGreekingThreshold() : kDefaultGreekingThreshold;
    // Run multiplies by the scale again: a threshold of 8 device pixels at scale 2 is kept as 4
    // and handed to the render options as 8.
    setup.greekingThreshold = threshold / setup.scale;
    return setup;
}

namespace {

// The nearest device pixel edge (halves upwards), kept within int32.
int32_t DeviceEdge(int32_t windowEdge, float scale, double offset) {
    // Adding 0.5 before floor sends halves upwards for negative edges too: at scale 1.5 and offset
    // 0, edge 3 (4.5) becomes 5 and edge -3 (-4.5) becomes -4.
    const double device =
        std::floor(static_cast<double>(windowEdge) * static_cast<double>(scale) + offset + 0.5);
    // The limits are tested while the value is still a double, because converting an out-of-range
    // double to int32 is undefined. The negated comparison is what catches NaN.
    if (!(device >= -2147483648.0)) return INT32_MIN;  // also a scale that is not a number
    if (device > 2147483647.0) return INT32_MAX;
    return static_cast<int32_t>(device);
}

} // namespace

LayoutDeviceBand LayoutDeviceBandOf(const RECT& band, float scale, double offsetX, double offsetY) {
    LayoutDeviceBand device;
    device.bottom = DeviceEdge(band.bottom, scale, offsetY);
    // The bottom is worked out first so that it can cap the top. An inverted rectangle therefore
    // collapses at its bottom edge: top 10 and bottom 4 at scale 1 give the empty rows 4 to 4.
    device.top = std::min(DeviceEdge(band.top, scale, offsetY), device.bottom);
    device.right = DeviceEdge(band.right, scale, offsetX);
    device.left = std::min(DeviceEdge(band.left, scale, offsetX), device.right);
    return device;
}

// The spread list is copied, but the drawing data is kept as a bare pointer that the task does not
// own. No port is made here, and the device offsets stay 0 unless a derived class sets them.
CLayoutDrawTask::CLayoutDrawTask(const LayoutBand& band, GraphicsData* data,
                                 const std::list<SpreadGraphicEntry>& spreads, const LayoutDrawTaskSetup& setup)
    : fBand(band),
      fGraphicsData(data),
      fSpreadList(spreads),
      fScale(setup.scale),
      fGreekingThreshold(setup.greekingThreshold),
      fMatrix(setup.matrix),
      fHasClip(setup.hasClip),
      fClip(setup.clip) {
    QV_ASSERT(QVThreading::IsMainThreadDomain());
}

CLayoutDrawTask::~CLayoutDrawTask() = default;

void CLayoutDrawTask::GetDrawingMatrix(float matrix[6]) const {
    const float s = static_cast<float>(fScale);
    // The offset comes after the scaling because it is in device pixels: window x 10 at scale 2
    // with offset 0.5 lands at 20.5, not 21.
    const ZQMatrix m = fMatrix * ZQMatrix::Scaling(s, s) * ZQMatrix::Translation(fDeviceOffsetX, fDeviceOffsetY);
    matrix[0] = static_cast<float>(m.a);
    matrix[1] = static_cast<float>(m.b);
    matrix[2] = static_cast<float>(m.c);
    matrix[3] = static_cast<float>(m.d);
    matrix[4] = static_cast<float>(m.tx);
    matrix[5] = static_cast<float>(m.ty);
}

LayoutDeviceBand CLayoutDrawTask::GetDeviceBand() const {
    return LayoutDeviceBandOf(fBand.rect, static_cast<float>(fScale), fDeviceOffsetX, fDeviceOffsetY);
}

LayoutDeviceBand CLayoutDrawTask::GetDrawingArea() const {
    LayoutDeviceBand area = GetDeviceBand();
    if (!fHasClip) return area;
    const LayoutDeviceBand clip =
        LayoutDeviceBandOf(fClip, static_cast<float>(fScale), fDeviceOffsetX, fDeviceOffsetY);
    area.left = std::max(area.left, clip.left);
    area.top = std::max(area.top, clip.top);
    // Right and bottom are raised to the new left and top when the clip misses the band. Columns 0
    // to 100 with a clip of 150 to 200 give 150 to 150, which Run takes as empty.
    area.right = std::max(std::min(area.right, clip.right), area.left);
    area.bottom = std::max(std::min(area.bottom, clip.bottom), area.top);
    return area;
}

void CLayoutDrawTask::PrepareDrawingPort(IRasterPort* rasterPort, IProofing* proofing, bool proofingOn) {
    QV_ASSERT(QVThreading::IsMainThreadDomain());
    // Proofing is told before the raster port is tested, so it gets this call even when no port
    // can be made.
    if (proofing) proofing->PreparingPort(rasterPort);
    if (!rasterPort) return;
    TYVObjectPtr imagePort = rasterPort->GetImagePort();  // not counted: the raster port keeps it
    if (!imagePort) return;

    TYVRef port = NewZEBGraphixRasterPort(TYVRef(imagePort));
    if (!port) return;
    fDrawingPort.ref = port;
    AttachZEBPortMethods(fDrawingPort);
    AttachZEBGStatePortMethods(fDrawingPort);
    // Both members now refer to the same port and differ only in the method tables attached to
    // them.
    fGraphixPort.ref = std::move(port);
    AttachZEBGraphixPortMethods(fGraphixPort);
    // The refs are tested again after the attach calls. If either is empty both are reset, so that
    // HasDrawingPort turns false and Run draws nothing.
    if (!fDrawingPort.ref || !fGraphixPort.ref) {
        fDrawingPort = {};
        fGraphixPort = {};
        return;
    }

    // Run makes its render options on whichever thread runs it: the tables
    // it needs are bound here, on the main thread, so that the workers only
    // read them.
    BindZEBNewRenderOptionsProcs();
    BindZEBRenderOptionsProcs();
    BindZEBNewColorSpaceProcs();

    // The colour transformation for the band's spread of its document, with
    // the rendering settings of the proofing setup when proofing applies,
    // else of the raster port.
    Utils<IColorManagementUtils> colorManagement;
    // Without the colour utilities the port stays usable; it just gets no colour transformation
    // from here.
    if (!colorManagement) return;
    InterfacePtr<IRenderingSettings> settings(proofingOn && proofing ? proofing->QueryRenderingSettings()
                                                                   : nullptr);
    // The raster port's settings are used only when proofing does not apply. If proofing applies
    // but returns no settings, nil is passed on.
    if (!(proofingOn && proofing)) settings = InterfacePtr<IRenderingSettings>(rasterPort, IID_IRENDERINGSETTINGS);
    IDataBase* database = fBand.spread.GetDataBase();
    InterfacePtr<IZQUnknown> document(database ? UIDRef(database, database->GetRootUID()) : UIDRef(), IID_IDOCUMENT);
    InterfacePtr<IZQUnknown> spread(fBand.spread, IID_ISPREAD);
    fColorConvertOptions =
        TYVRef::Adopt(colorManagement->CreateColorTransformation(document.get(), spread.get(), settings.get()));
    if (fColorConvertOptions)
        Check(QV_GRAPHIX_METHOD(fGraphixPort, ZEBGraphixPortSetColorConvertOptionsProc, "SetColorConvertOptions")(
            fGraphixPort.ref.Get(), fColorConvertOptions.Get()));
}

void CLayoutDrawTask::Run() {
    if (!HasDrawingPort()) return;
    TYVObjectPtr port = fGraphixPort.ref.Get();
    const LayoutDeviceBand band = GetDrawingArea();
    // Leaving here, before StartDrawing, means there is no drawing to end for an empty area.
    if (band.right <= band.left || band.bottom <= band.top) return;

    // Render options.
    TYVRef options = NewZEBRenderOptions(0);
    const ZEBRenderOptionsProcs* optionProcs = BindZEBRenderOptionsProcs();
    if (!options || !optionProcs) return;
    auto proc = [&](std::size_t index) { return optionProcs->Entry(index); };
    auto setMask = reinterpret_cast<ZEBRenderOptionsSetGroupPortOptionsMaskProc>(
        proc(ZEBRenderOptionsProcs::IndexOf("SetGroupPortOptionsMask")));
    auto setGreekInfo =
        reinterpret_cast<ZEBRenderOptionsSetGreekInfoProc>(proc(ZEBRenderOptionsProcs::IndexOf("SetGreekInfo")));
    auto setGreekColor =
        reinterpret_cast<ZEBRenderOptionsSetGreekColorProc>(proc(ZEBRenderOptionsProcs::IndexOf("SetGreekColor")));
    auto setConvert = reinterpret_cast<ZEBRenderOptionsSetColorConvertOptionsProc>(
        proc(ZEBRenderOptionsProcs::IndexOf("SetColorConvertOptions")));
    auto setGamma = reinterpret_cast<ZEBRenderOptionsSetLinearizationGammaProc>(
        proc(ZEBRenderOptionsProcs::IndexOf("SetLinearizationGamma")));
    auto setVisibility =
        reinterpret_cast<ZEBRenderOptionsSetVisibilityProc>(proc(ZEBRenderOptionsProcs::IndexOf("SetVisibility")));

    Check(setMask(options.Get(), kGroupPortOptionsMask));
    Check(setGreekInfo(options.Get(), ZQRealToInt32(fGreekingThreshold * fScale)));
    {
        // One grey component.
        TYVRef grey = NewZEBBaseColorSpace(0, 0, true, false, false, false);
        const float components[1] = {kGreekingGrey};
        Check(setGreekColor(options.Get(), grey.Get(), components, 1));
    }
    {
        // Reads back the options from the port, where PrepareDrawingPort set them. The returned
        // reference is adopted, so it is released at the end of this block.
        TYVObjectPtr convert = nullptr;
        Check(QV_GRAPHIX_METHOD(fGraphixPort, ZEBGraphixPortGetColorConvertOptionsProc, "GetColorConvertOptions")(
            port, &convert));
        TYVRef held = TYVRef::Adopt(convert);
        Check(setConvert(options.Get(), held.Get()));
    }
    Check(setGamma(options.Get(), kLinearizationGamma));
    const int16_t visibility[1] = {kVisibility};
    Check(setVisibility(options.Get(), visibility, 1));

    float matrix[6];
    GetDrawingMatrix(matrix);
    const int32_t area[4] = {band.left, band.top, band.right, band.bottom};
    int8_t draw = 0;
    Check(QV_GRAPHIX_METHOD(fGraphixPort, ZEBGraphixPortStartDrawingProc, "StartDrawing")(
        port, matrix, kStartDrawingMode, area, kStartDrawingFlags, kStartDrawingQuality, options.Get(), &draw));
    // Run goes on only when StartDrawing has set this flag; at 0 neither DrawGraphic nor
    // EndDrawing is called.
    if (!draw) return;
    auto drawGraphic = QV_GRAPHIX_METHOD(fGraphixPort, ZEBGraphixPortDrawGraphicProc, "DrawGraphic");
    // Looked up before the try block, so that the handler has it ready whichever graphic fails.
    auto endDrawing = QV_GRAPHIX_METHOD(fGraphixPort, ZEBGraphixPortEndDrawingProc, "EndDrawing");
    try {
        for (const SpreadGraphicEntry& entry : fSpreadList)
            if (entry.graphic) Check(drawGraphic(port, entry.graphic.Get()));
    } catch (...) {
        // The port is left between drawings no more than it has to be.
        if (TYVErrorPtr error = endDrawing(port, 0)) ThrowTYVError(error);
        // The first error goes on only when EndDrawing succeeds; otherwise the error of EndDrawing
        // has already replaced it.
        throw;
    }
    Check(endDrawing(port, 0));
}
