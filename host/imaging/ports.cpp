// Raster ports on images and the drawing ports on them: the drawing port is
// the object the plug-in attaches its "ZEBPort", "ZEBGStatePort" and
// "ZEBGraphixPort" method tables to, and plays graphics back into the
// image's pixels (playback.cpp).
#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "errors.h"
#include "imaging/zeb_procs.h"
#include "ports.h"
#include "runtime/assert.h"

namespace qvi {
namespace {

// The lookup functions further down tell port kinds apart by the address of these class records,
// not by their names, so each kind needs exactly one record. The raster port's table list is
// empty: its functions are free procedures in the list below rather than methods looked up on the
// object.
const ClassInfo kRasterPortClass{"ZEBRasterPort", {}};

// A drawing port answers the methods of all three port tables. Its own
// table comes first: that decides a lookup by a short name alone that the
// tables share.
constexpr const TableNames* kDrawingPortTables[] = {&TableNamed("ZEBGraphixPort"), &TableNamed("ZEBGStatePort"),
                                                    &TableNamed("ZEBPort")};
const ClassInfo kDrawingPortClass{"ZEBGraphixRasterPort", kDrawingPortTables};

using NewImagePortProc = TYVObjectPtr (*)(TYVObjectPtr imageOrList, TYVErrorPtr* error);
using NewPortProc = TYVErrorPtr (*)(TYVObjectPtr* result, TYVObjectPtr rasterPort);

// Creates a new error object on each call, so whoever receives it owns a count and has to pass it
// on or release it.
TYVErrorPtr Bad(const std::string& text) { return NewCoreError(kBadArgument, text); }

// --- Raster ports ---
// The result-and-error form: the new port, or nil with the error in `*error`
// (when the caller gave somewhere to put it).
TYVObjectPtr NewImagePort(TYVObjectPtr target, TYVErrorPtr* error) {
    if (error) *error = nullptr;
    // Ends every failure path. The error's count goes to the caller through `*error`; when there
    // is no such place it is released here, since nobody else could do so.
    auto fail = [&](TYVErrorPtr e) -> TYVObjectPtr {
        if (error) *error = e;
        else Release(ObjectFromHandle(e));
        return nullptr;
    };
    // Asked quietly because an image list is a legal argument too: failing this first lookup is
    // not yet a fault, and the list is tried next.
    Image* image = ImageOf(target, true);
    if (!image) {
        ImageList* list = ImageListOf(target, true);
        if (!list) return fail(Bad("NewImagePort: not an image or an image list"));
        // Held over both the empty test and front(), so that the list cannot change between them
        // for others that take the same lock.
        std::lock_guard guard(list->lock);
        if (list->images.empty()) return fail(Bad("NewImagePort: the image list is empty"));
        // A list stands for its first image; any others get no port from this call.
        image = list->images.front();
    }
    // The nothrow form turns a failed allocation into an error object, so that no exception leaves
    // a function the plug-in calls through a table.
    auto* port = new (std::nothrow) RasterPort();
    if (!port) return fail(CoreError(kOutOfMemory));
    // The port owns a count of its image, given back in ~RasterPort, so the image outlives the
    // caller's own handle.
    AddRef(image);
    port->image = image;
    return HandleOf(port);
}

// Answers the image itself with a count for the caller. For a port made from an image list this is
// the list's first image, not the list.
TYVErrorPtr GetImage(TYVObjectPtr handle, TYVObjectPtr* image) {
    if (!image) return Bad("GetImage: nil output");
    *image = nullptr;
    RasterPort* port = RasterPortOf(handle);
    if (!port) return Bad("GetImage: not a raster port");
    AddRef(port->image);
    *image = HandleOf(port->image);
    return nullptr;
}

// --- Drawing ports ---
TYVErrorPtr NewPort(TYVObjectPtr* result, TYVObjectPtr rasterPort) {
    // The output is tested before anything is written to it and then set to nil, so each later
    // failure leaves nil there and not a stale handle.
    if (!result) return Bad("NewPort: nil result");
    *result = nullptr;
    RasterPort* raster = RasterPortOf(rasterPort);
    if (!raster) return Bad("NewPort: not a raster port");
    auto* port = new (std::nothrow) DrawingPort();
    if (!port) return CoreError(kOutOfMemory);
    // The drawing port keeps the raster port alive, and through it the image, until ~DrawingPort.
    AddRef(raster);
    port->rasterPort = raster;
    *result = HandleOf(port);
    return nullptr;
}

// Keeps a count of `error` as the port's error and answers it (its count
// passes to the caller).
TYVErrorPtr Remember(DrawingPort& port, TYVErrorPtr error) {
    // Success changes nothing: an error kept from an earlier call stays on the port.
    if (!error) return nullptr;
    // Counted before the old error is released, because both may be the same object and releasing
    // first could destroy it.
    AddRef(ObjectFromHandle(error));
    Release(ObjectFromHandle(port.error));
    port.error = error;
    return error;
}

// Checks every argument and the port's state before it writes to the port, so a refused call
// leaves a drawing in progress with its matrix and settings. These refusals go to the caller
// alone; only what PlaybackStart answers is also kept as the port's error.
TYVErrorPtr StartDrawing(TYVObjectPtr handle, const float matrix[6], int32_t mode, const int32_t area[4], int32_t flags,
                         int32_t quality, TYVObjectPtr renderOptions, int8_t* draw) {
    // Cleared ahead of the checks, so that a caller who looks only at `draw` after a failure does
    // not go on to draw.
    if (draw) *draw = 0;
    DrawingPort* port = DrawingPortOf(handle);
    if (!port) return Bad("StartDrawing: not a drawing port");
    if (!draw || !area || !matrix) return Bad("StartDrawing: nil matrix, area or output");
    // Used for validation only; the port keeps the six floats as given.
    Matrix m;
    if (!MatrixFromFloats(matrix, &m)) return Bad("StartDrawing: a matrix that cannot be inverted");
    const RenderOptions* options = nullptr;
    // Nil options are allowed and reach playback as null. Only a handle that is not nil and does
    // not name render options is refused.
    if (renderOptions && !(options = RenderOptionsOf(renderOptions))) return Bad("StartDrawing: not render options");
    if (port->state != DrawingPort::State::kIdle) return Bad("StartDrawing: the port is drawing already");
    // PlaybackStart takes the port, the area and the options, so the matrix, mode, flags and
    // quality have to be on the port before it is called.
    for (int i = 0; i < 6; ++i) port->drawingMatrix[i] = matrix[i];
    port->mode = mode;
    port->flags = flags;
    port->quality = quality;
    return Remember(*port, PlaybackStart(*port, area, options, draw));
}

// Unlike the start calls, it keeps its errors on the port too once the port is known, so they can
// still be read with GetTYVError after drawing.
TYVErrorPtr DrawGraphic(TYVObjectPtr handle, TYVObjectPtr graphicHandle) {
    DrawingPort* port = DrawingPortOf(handle);
    if (!port) return Bad("DrawGraphic: not a drawing port");
    if (port->state == DrawingPort::State::kIdle)
        return Remember(*port, Bad("DrawGraphic: outside StartDrawing and EndDrawing"));
    if (!graphicHandle) return Remember(*port, Bad("DrawGraphic: nil graphic"));
    const Graphic* graphic = GraphicOf(graphicHandle);
    if (!graphic) return Remember(*port, Bad("DrawGraphic: not a graphic"));
    // Tested after the graphic, so a bad graphic is reported even when nothing would be drawn.
    if (port->state == DrawingPort::State::kStartedEmpty) return nullptr;   // nothing of the area is on the image
    return Remember(*port, PlaybackDraw(*port, *graphic));
}

// The variant that takes a set of changed rectangles instead of one area. It validates, stores
// flags and quality, and leaves the matrix and the rectangles to StartDrawingOnArea.
TYVErrorPtr StartDrawingArea(TYVObjectPtr handle, const float matrix[6], uint32_t options, TYVObjectPtr changedArea,
                             int32_t quality, TYVObjectPtr renderOptions, int8_t* draw) {
    if (draw) *draw = 0;
    DrawingPort* port = DrawingPortOf(handle);
    if (!port) return Bad("StartDrawingArea: not a drawing port");
    if (!draw || !matrix) return Bad("StartDrawingArea: nil matrix or output");
    Matrix m;
    if (!MatrixFromFloats(matrix, &m)) return Bad("StartDrawingArea: a matrix that cannot be inverted");
    const RenderOptions* render = nullptr;
    if (renderOptions && !(render = RenderOptionsOf(renderOptions))) return Bad("StartDrawingArea: not render options");
    // Refused here because StartDrawingOnArea does not report a handle without rectangles: it
    // would go on with an empty box.
    if (changedArea && !ChangedAreaRects(changedArea)) return Bad("StartDrawingArea: not a changed area");
    if (port->state != DrawingPort::State::kIdle) return Bad("StartDrawingArea: the port is drawing already");
    port->flags = static_cast<int32_t>(options);
    port->quality = quality;
    return Remember(*port, StartDrawingOnArea(*port, matrix, changedArea, render, draw));
}

// The flags are accepted and not used.
TYVErrorPtr EndDrawing(TYVObjectPtr handle, int32_t) {
    DrawingPort* port = DrawingPortOf(handle);
    if (!port) return Bad("EndDrawing: not a drawing port");
    if (port->state == DrawingPort::State::kIdle) return Remember(*port, Bad("EndDrawing: without StartDrawing"));
    PlaybackEnd(*port);
    // The call itself still returns nil; the plug-in sees this error only by asking the port with
    // GetTYVError.
    if (port->errorAfterDrawing) {
        // The injected fault: the port reports it afterwards, as a driver
        // error found while drawing would be.
        Release(ObjectFromHandle(port->error));
        port->error = NewCoreError(kGeneralError, "the layer port lost its GPU resources");
    }
    return nullptr;
}

// Replaces the matrix whatever the drawing state. A matrix that fails the check leaves the former
// one in place.
TYVErrorPtr SetDrawingMatrix(TYVObjectPtr handle, const float matrix[6]) {
    DrawingPort* port = DrawingPortOf(handle);
    if (!port) return Bad("SetDrawingMatrix: not a drawing port");
    Matrix m;
    if (!matrix || !MatrixFromFloats(matrix, &m)) return Bad("SetDrawingMatrix: a matrix that cannot be inverted");
    for (int i = 0; i < 6; ++i) port->drawingMatrix[i] = matrix[i];
    return nullptr;
}

// Nil is accepted and leaves the port without options. The port takes a count of its own, and the
// caller keeps the one it had.
TYVErrorPtr SetColorConvertOptions(TYVObjectPtr handle, TYVObjectPtr options) {
    DrawingPort* port = DrawingPortOf(handle);
    if (!port) return Bad("SetColorConvertOptions: not a drawing port");
    Object* object = ObjectFromHandle(options);
    if (options && !object) return Bad("SetColorConvertOptions: not a library object");
    // The new object is counted before the old one is released, so setting the same options again
    // cannot destroy them in between.
    AddRef(object);
    Release(ObjectFromHandle(port->colorConvertOptions));
    port->colorConvertOptions = options;
    return nullptr;
}

TYVErrorPtr GetColorConvertOptions(TYVObjectPtr handle, TYVObjectPtr* options) {
    DrawingPort* port = DrawingPortOf(handle);
    if (!port) return Bad("GetColorConvertOptions: not a drawing port");
    if (!options) return Bad("GetColorConvertOptions: nil output");
    AddRef(ObjectFromHandle(port->colorConvertOptions));
    *options = port->colorConvertOptions;
    return nullptr;
}

// The port's error with a count for the caller; nil when none (or for what
// is not a drawing port, reported).
TYVErrorPtr GetTYVError(TYVObjectPtr handle) {
    DrawingPort* port = DrawingPortOf(handle);
    if (!port) return nullptr;
    // Reading does not clear the error: the port keeps its count, and a second call answers the
    // same object.
    AddRef(ObjectFromHandle(port->error));
    return port->error;
}

// Nil clears the kept error. Otherwise the port adds its own count and the caller still has to
// release the one it holds, in the same order of counting as SetColorConvertOptions.
TYVErrorPtr SetTYVError(TYVObjectPtr handle, TYVErrorPtr error) {
    DrawingPort* port = DrawingPortOf(handle);
    if (!port) return Bad("SetTYVError: not a drawing port");
    Object* object = ObjectFromHandle(error);
    if (error && !object) return Bad("SetTYVError: not an error object");
    AddRef(object);
    Release(ObjectFromHandle(port->error));
    port->error = error;
    return nullptr;
}

TYVErrorPtr PortOptions(TYVObjectPtr handle, int32_t op, uint32_t value, uint32_t* previous) {
    DrawingPort* port = DrawingPortOf(handle);
    if (!port) return Bad("PortOptions: not a drawing port");
    return ApplyPortOptions("PortOptions", port->portOptions, op, value, previous);
}

constexpr const char* kGraphix = "ZEBGraphixPort";
constexpr const char* kPort = "ZEBPort";
// Ties slots, found by interface name and procedure name, to the functions above. The type
// argument has to describe the function's real signature, since the plug-in calls through the slot
// with that type.
const ProcAddress kRasterPortProcs[] = {
    Implements<NewImagePortProc>(ProcIndex("ZEBNewRasterPortInterface", "ZEBRasterPortNewImagePortV3Proc"),
                                 &NewImagePort),
    Implements<ZEBRasterPortGetImageProc>(ProcIndex("ZEBRasterPortInterface", "ZEBRasterPortGetImageProcV4"), &GetImage),
    Implements<NewPortProc>(ProcIndex("ZEBNewGraphixRasterPortInterface", "ZEBNewGraphixRasterPortProc"), &NewPort),
    Implements<ZEBGraphixPortStartDrawingProc>(ProcIndex(kGraphix, "ZEBGraphixPortStartDrawingProcV3"), &StartDrawing),
    Implements<ZEBGraphixPortDrawGraphicProc>(ProcIndex(kGraphix, "ZEBGraphixPortDrawGraphicProc"), &DrawGraphic),
    Implements<ZEBGraphixPortStartDrawingAreaProc>(ProcIndex(kGraphix, "ZEBGraphixPortStartDrawingAreaProcV4"),
                                                   &StartDrawingArea),
    Implements<ZEBGraphixPortEndDrawingProc>(ProcIndex(kGraphix, "ZEBGraphixPortEndDrawingProc"), &EndDrawing),
    Implements<ZEBGraphixPortSetDrawingMatrixProc>(ProcIndex(kGraphix, "ZEBGraphixPortSetDrawingMatrixProc"),
                                                   &SetDrawingMatrix),
    Implements<ZEBGraphixPortSetColorConvertOptionsProc>(
        ProcIndex(kGraphix, "ZEBGraphixPortSetColorConvertOptionsProc"), &SetColorConvertOptions),
    Implements<ZEBGraphixPortGetColorConvertOptionsProc>(
        ProcIndex(kGraphix, "ZEBGraphixPortGetColorConvertOptionsProc"), &GetColorConvertOptions),
    Implements<ZEBGraphixPortGetTYVErrorProc>(ProcIndex(kGraphix, "ZEBGraphixPortGetTYVErrorProc"), &GetTYVError),
    Implements<ZEBGraphixPortSetTYVErrorProc>(ProcIndex(kGraphix, "ZEBGraphixPortSetTYVErrorProc"), &SetTYVError),
    Implements<ZEBPortOptionsProc>(ProcIndex(kGraphix, "ZEBGraphixPortPortOptionsProc"), &PortOptions),
    // The same through the port table.
    Implements<ZEBGraphixPortSetColorConvertOptionsProc>(ProcIndex(kPort, "ZEBPortSetColorConvertOptionsProc"),
                                                         &SetColorConvertOptions),
    Implements<ZEBGraphixPortGetColorConvertOptionsProc>(ProcIndex(kPort, "ZEBPortGetColorConvertOptionsProc"),
                                                         &GetColorConvertOptions),
    Implements<ZEBGraphixPortGetTYVErrorProc>(ProcIndex(kPort, "ZEBPortGetTYVErrorProc"), &GetTYVError),
    Implements<ZEBGraphixPortSetTYVErrorProc>(ProcIndex(kPort, "ZEBPortSetTYVErrorProc"), &SetTYVError),
    Implements<ZEBPortOptionsProc>(ProcIndex(kPort, "ZEBPortOptionsProcV3"), &PortOptions),
};

} // namespace

RasterPort::RasterPort() noexcept : Object(kRasterPortClass, &DestroyAs<RasterPort>) {}
RasterPort::~RasterPort() { Release(image); }

DrawingPort::DrawingPort() noexcept : Object(kDrawingPortClass, &DestroyAs<DrawingPort>) {}
DrawingPort::~DrawingPort() {
    // A port dropped in the middle of a drawing is ended first, while the raster port and its
    // image are still held.
    if (state != State::kIdle) PlaybackEnd(*this);
    Release(rasterPort);
    Release(ObjectFromHandle(colorConvertOptions));
    Release(ObjectFromHandle(error));
    Release(ObjectFromHandle(dictionary));
}

// Answers null for nil and for handles that name no object, without a report. An object of another
// class also gives null, but raises the assertion unless `quiet` is set.
RasterPort* RasterPortOf(TYVObjectPtr handle, bool quiet) {
    Object* object = ObjectFromHandle(handle);
    if (object && object->primary.classInfo == &kRasterPortClass) return static_cast<RasterPort*>(object);
    if (!quiet && object) QV_ASSERT_FAIL("imaging: %p is not a raster port", static_cast<void*>(handle));
    return nullptr;
}

DrawingPort* DrawingPortOf(TYVObjectPtr handle, bool quiet) {
    Object* object = ObjectFromHandle(handle);
    if (object && object->primary.classInfo == &kDrawingPortClass) return static_cast<DrawingPort*>(object);
    if (!quiet && object) QV_ASSERT_FAIL("imaging: %p is not a drawing port", static_cast<void*>(handle));
    return nullptr;
}

// Accepts six finite values whose 2x2 part can be inverted, and writes `*matrix` only then. For
// example {2, 0, 0, 3, 10, 20} has determinant 2*3 - 0*0 = 6 and passes, while {1, 2, 2, 4, 0, 0}
// gives 1*4 - 2*2 = 0 and is refused. The last two values do not enter the determinant.
bool MatrixFromFloats(const float values[6], Matrix* matrix) {
    for (int i = 0; i < 6; ++i)
        if (!std::isfinite(values[i])) return false;
    Matrix m{values[0], values[1], values[2], values[3], values[4], values[5]};
    const double det = m.a * m.d - m.b * m.c;
    // Finite floats can still overflow when multiplied, so the determinant is tested as well as
    // the inputs.
    if (!std::isfinite(det) || det == 0) return false;
    *matrix = m;
    return true;
}

std::span<const ProcAddress> RasterPortProcs() { return kRasterPortProcs; }

// Starts playback on the box around the changed rectangles, then clips to the rectangles. It tests
// neither the matrix, `draw` nor the port's state: the caller must pass an invertible matrix, a
// place for `draw` and an idle port, as StartDrawingArea does.
TYVErrorPtr StartDrawingOnArea(DrawingPort& port, const float matrix[6], TYVObjectPtr changedArea,
                               const RenderOptions* options, int8_t* draw) {
    *draw = 0;
    const Image* image = port.rasterPort ? port.rasterPort->image : nullptr;
    if (!image) return NewCoreError(kBadArgument, "StartDrawingArea: the port has no image");
    for (int i = 0; i < 6; ++i) port.drawingMatrix[i] = matrix[i];
    std::vector<std::array<int32_t, 4>> rects;
    if (changedArea) {
        if (const auto* area = ChangedAreaRects(changedArea)) rects = *area;
    } else {
        // Without a changed area the whole image counts as changed.
        rects.push_back({image->bounds[0], image->bounds[1], image->bounds[2], image->bounds[3]});
    }
    int32_t box[4] = {0, 0, 0, 0};
    bool any = false;
    for (const auto& r : rects) {
        // Empty or reversed rectangles are left out, because their corners would stretch the box:
        // {500, 500, 500, 600} covers nothing yet would pull the right edge to 500.
        if (r[2] <= r[0] || r[3] <= r[1]) continue;
        // The first usable rectangle sets the box. Merging it into the zero box instead would
        // always draw in the corner at 0, 0. If no rectangle is usable, the box stays {0, 0, 0,
        // 0}.
        if (!any) {
            box[0] = r[0], box[1] = r[1], box[2] = r[2], box[3] = r[3];
            any = true;
            continue;
        }
        // The smallest low edges and the largest high edges win: {10, 10, 20, 20} and {40, 5, 50,
        // 15} give {10, 5, 50, 20}.
        box[0] = std::min(box[0], r[0]), box[1] = std::min(box[1], r[1]);
        box[2] = std::max(box[2], r[2]), box[3] = std::max(box[3], r[3]);
    }
    TYVErrorPtr error = PlaybackStart(port, box, options, draw);
    if (error || !*draw) return error;
    // The box also covers the gaps between rectangles, such as x from 20 to 40 in that example, so
    // drawing is narrowed to the rectangles themselves. This comes after the start and is skipped
    // when the start failed or there is nothing to draw.
    PlaybackClipToRects(port, rects);
    return nullptr;
}

std::span<const ProcAddress> PortProcs() {
    // Joined once, on the first call, and never changed afterwards, so the returned span stays
    // valid for later callers. Initialization of a function-local static is thread-safe in C++.
    static const std::vector<ProcAddress> procs = [] {
        std::vector<ProcAddress> all;
        for (auto part : {RasterPortProcs(), RenderOptionsProcs(), CompositorProcs()}) all.insert(all.end(), part.begin(), part.end());
        return all;
    }();
    return procs;
}

} // namespace qvi
