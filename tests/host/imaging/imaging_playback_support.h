/*
 * Turns one list of Op values into pixels by two routes whose results can be compared. Direct
 * walks the list and paints at once on a Canvas through a cairo surface. Recorder walks the same
 * list into a graphic tree, which PlayInto draws onto the raster port of a Target laid over a
 * Canvas. Scale and greeking come from a Drawing, so both routes need the same one. The Canvas
 * owns the pixels and must outlive the Direct or Target above it, and a Direct is destroyed before
 * its pixels are read.
 */
#pragma once
// Shared by the playback tests: scenes of drawing operations that can be
// drawn directly through a host raster port or recorded into a graphic tree
// (imaging_record.h) and played back through the library's drawing port into
// an image over the same kind of pixels, so that the two can be compared
// byte for byte.
#include <cairo.h>
#include <gtest/gtest.h>

#include "gfx/past_sides.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "gfx/graphics_port.h"
#include "gfx/gruser.h"
#include "gfx/view_port.h"
#include "imaging/imaging_procs.h"
#include "imaging/imaging_record.h"
#include "imaging/zeb_procs.h"
#include "om/object_model.h"

namespace playback_test {

// The long name selects one version of a procedure, and the cast to Proc is unchecked, so Proc has
// to be the signature of that very version. Without a lookup the result is null, and a null answer
// from the lookup passes through as a null Proc.
template <class Proc>
Proc Bind(const char* table, const char* shortName, const char* longName) {
    TYVGetAddrProc lookup = GRUser::Instance()->GetAddrProc();
    return lookup ? reinterpret_cast<Proc>(lookup(table, shortName, longName)) : nullptr;
}

using NewImageProc = TYVErrorPtr (*)(TYVObjectPtr*, TYVObjectPtr, void*, int32_t, TYVObjectPtr, int32_t, int32_t, void*,
                                     void*, TYVObjectPtr, void*);
using NewAllocProc = TYVErrorPtr (*)(TYVObjectPtr*, TYVObjectPtr, void*, int32_t, int32_t, int32_t, void*, void*,
                                     TYVObjectPtr, void*);
using NewImageListProc = TYVErrorPtr (*)(TYVObjectPtr*, void*);
using NewImagePortProc = TYVObjectPtr (*)(TYVObjectPtr, TYVErrorPtr*);
using NewPortProc = TYVErrorPtr (*)(TYVObjectPtr*, TYVObjectPtr);
using NewRenderOptionsProc = TYVErrorPtr (*)(TYVObjectPtr*, int32_t);
using NewBaseColorSpaceProc = TYVErrorPtr (*)(TYVObjectPtr*, int32_t, uint8_t);
using NewCalColorSpaceProc = TYVErrorPtr (*)(TYVObjectPtr*, TYVObjectPtr, uint8_t);

// The procedures the tests call, bound by name as clients bind them.
struct Procs {
    // Every pointer below is filled by its initializer while the Procs object is constructed. A
    // name that gets no answer leaves a null pointer, so a new member needs its table and names
    // spelled exactly as the library spells them.
    TYVContainerAddRefProc addRef = Bind<TYVContainerAddRefProc>("TYVContainerInterface", "AddRef", "TYVAddRefContainerV2Proc");
    TYVContainerReleaseProc release = Bind<TYVContainerReleaseProc>("TYVContainerInterface", "Release", "TYVReleaseContainerProc");
    TYVContainerDebugGetRefCountAddrProc refCount = Bind<TYVContainerDebugGetRefCountAddrProc>(
        "TYVContainerInterface", "DebugGetRefCountAddr", "TYVGetRefCountAddrProc");
    TYVContainerGetMethodProc getMethod = Bind<TYVContainerGetMethodProc>("TYVContainerInterface", "GetMethod", "TYVGetMethodV3Proc");
    TYVErrorReleaseProc errorRelease = Bind<TYVErrorReleaseProc>("TYVErrorInterface", "Release", "TYVErrorReleaseProc");
    TYVErrorNewErrorProc newError = Bind<TYVErrorNewErrorProc>("TYVErrorInterface", "NewError", "TYVNewErrorProc");
    TYVErrorGetErrorMessageProc errorMessage = Bind<TYVErrorGetErrorMessageProc>("TYVErrorInterface", "GetErrorMessage", "TYVErrorGetMessageProc");
    TYVStringGetCStringProc cString = Bind<TYVStringGetCStringProc>("TYVStringInterface", "GetCString", "TYVGetCStringProc");
    TYVStringNewStringAtomProc newAtom = Bind<TYVStringNewStringAtomProc>("TYVStringInterface", "NewStringAtom", "TYVNewStringAtomProc");
    TYVStringDeleteStringAtomProc deleteAtom = Bind<TYVStringDeleteStringAtomProc>("TYVStringInterface", "DeleteStringAtom", "TYVDeleteStringAtomProc");
    TYVSharedBuffNewBufferProc newBuffer = Bind<TYVSharedBuffNewBufferProc>("TYVSharedBuffInterface", "NewBuffer", "TYVSharedBuffNewBufferV3Proc");
    TYVSharedBuffReleaseProc bufferRelease = Bind<TYVSharedBuffReleaseProc>("TYVSharedBuffInterface", "Release", "TYVSharedBuffReleaseProc");

    // NewImageProc and the other hand-written types above spell out the parameters of the versions
    // named here, V6 for NewImage and V5 for NewAlloc. A changed long name needs its type changed
    // along with it, since the compiler cannot notice a mismatch behind the cast.
    NewImageProc newImage = Bind<NewImageProc>("ZEBNewImageInterface", "NewImage", "ZEBNewImageProcV6");
    NewAllocProc newAlloc = Bind<NewAllocProc>("ZEBNewImageInterface", "NewAlloc", "ZEBNewImageAllocProcV5");
    ZEBImageGetBoundsProc getBounds = Bind<ZEBImageGetBoundsProc>("ZEBImageInterface", "GetBounds", "ZEBImageGetBounds");
    ZEBImageGetColorSpaceProc getColorSpace = Bind<ZEBImageGetColorSpaceProc>("ZEBImageInterface", "GetColorSpace", "ZEBImageGetColorSpaceV3");
    ZEBImageGetBitsPerPixelProc getBitsPerPixel = Bind<ZEBImageGetBitsPerPixelProc>("ZEBImageInterface", "GetBitsPerPixel", "ZEBImageGetBitsPerPixelV2");
    ZEBImageGetEncodingProc getEncoding = Bind<ZEBImageGetEncodingProc>("ZEBImageInterface", "GetEncoding", "ZEBImageGetEncoding");
    ZEBImageGetByteWidthProc getByteWidth = Bind<ZEBImageGetByteWidthProc>("ZEBImageInterface", "GetByteWidth", "ZEBImageGetByteWidth");
    ZEBImagePeekBaseAddrProc peekBaseAddr = Bind<ZEBImagePeekBaseAddrProc>("ZEBImageInterface", "PeekBaseAddr", "ZEBImagePeekBaseAddr");
    ZEBImageGetDecodeProc getDecode = Bind<ZEBImageGetDecodeProc>("ZEBImageInterface", "GetDecode", "ZEBImageGetDecode");
    ZEBImageGetChromaKeyProc getChromaKey = Bind<ZEBImageGetChromaKeyProc>("ZEBImageInterface", "GetChromaKey", "ZEBImageGetChromaKey");
    ZEBImageGetMatteColorProc getMatteColor = Bind<ZEBImageGetMatteColorProc>("ZEBImageInterface", "GetMatteColor", "ZEBImageGetMatteColor");
    // Bound to GetSharedBuffer, so a call through this member reaches that procedure, whatever the
    // member's own name suggests.
    ZEBImageGetSharedBufferProc getDataDescription = Bind<ZEBImageGetSharedBufferProc>("ZEBImageInterface", "GetSharedBuffer", "ZEBImageGetSharedBuffer");
    NewImageListProc newImageList = Bind<NewImageListProc>("ZEBNewImageListInterface", "NewImageList", "ZEBNewImageListProcV3");
    ZEBImageListAddImageProc addImage = Bind<ZEBImageListAddImageProc>("ZEBImageListInterface", "AddImage", "ZEBImageListAddImageProcV2");
    ZEBImageListGetNumImagesProc getNumImages = Bind<ZEBImageListGetNumImagesProc>("ZEBImageListInterface", "GetNumImages", "ZEBImageListGetNumImagesProc");
    ZEBImageListGetNthImageProc getNthImage = Bind<ZEBImageListGetNthImageProc>("ZEBImageListInterface", "GetNthImage", "ZEBImageListGetNthImageProcV2");
    NewBaseColorSpaceProc newBaseColorSpace = Bind<NewBaseColorSpaceProc>("ZEBNewColorSpaceInterface", "NewBaseColorSpace", "ZEBNewColorSpaceBaseProcV5");
    NewCalColorSpaceProc newCalColorSpace = Bind<NewCalColorSpaceProc>("ZEBNewColorSpaceInterface", "NewCalColorSpace", "ZEBNewColorSpaceCalProcV5");

    // Two layers of port are made with these: newImagePort puts a raster port on an image, as
    // Target does, and newPort puts a drawing port on a raster port, as PlayInto does.
    NewImagePortProc newImagePort = Bind<NewImagePortProc>("ZEBNewRasterPortInterface", "NewImagePort", "ZEBRasterPortNewImagePortV3Proc");
    ZEBRasterPortGetImageProc getImage = Bind<ZEBRasterPortGetImageProc>("ZEBRasterPortInterface", "GetImage", "ZEBRasterPortGetImageProcV4");
    NewPortProc newPort = Bind<NewPortProc>("ZEBNewGraphixRasterPortInterface", "NewPort", "ZEBNewGraphixRasterPortProc");
    NewRenderOptionsProc newRenderOptions = Bind<NewRenderOptionsProc>("ZEBNewRenderOptionsInterface", "NewRenderOptions", "ZEBNewRenderOptionsProc");
    // NewOptions calls the setters for the mask, the greeking size and colour and the visibility
    // to hand a Drawing over to playback.
    ZEBRenderOptionsSetGroupPortOptionsMaskProc setMask = Bind<ZEBRenderOptionsSetGroupPortOptionsMaskProc>(
        "ZEBRenderOptionsInterface", "SetGroupPortOptionsMask", "ZEBRenderOptionsSetGroupPortOptionsMaskProc");
    ZEBRenderOptionsGetGroupPortOptionsMaskProc getMask = Bind<ZEBRenderOptionsGetGroupPortOptionsMaskProc>(
        "ZEBRenderOptionsInterface", "GetGroupPortOptionsMask", "ZEBRenderOptionsGetGroupPortOptionsMaskProc");
    ZEBRenderOptionsSetGreekInfoProc setGreekInfo = Bind<ZEBRenderOptionsSetGreekInfoProc>(
        "ZEBRenderOptionsInterface", "SetGreekInfo", "ZEBRenderOptionsSetGreekInfoProc");
    ZEBRenderOptionsGetGreekSizeProc getGreekSize = Bind<ZEBRenderOptionsGetGreekSizeProc>(
        "ZEBRenderOptionsInterface", "GetGreekSize", "ZEBRenderOptionsGetGreekSizeProc");
    ZEBRenderOptionsSetGreekColorProc setGreekColor = Bind<ZEBRenderOptionsSetGreekColorProc>(
        "ZEBRenderOptionsInterface", "SetGreekColor", "ZEBRenderOptionsSetGreekColorProc");
    ZEBRenderOptionsGetGreekColorProc getGreekColor = Bind<ZEBRenderOptionsGetGreekColorProc>(
        "ZEBRenderOptionsInterface", "GetGreekColor", "ZEBRenderOptionsGetGreekColorProc");
    ZEBRenderOptionsSetColorConvertOptionsProc setConvert = Bind<ZEBRenderOptionsSetColorConvertOptionsProc>(
        "ZEBRenderOptionsInterface", "SetColorConvertOptions", "ZEBRenderOptionsSetColorConvertOptionsProc");
    ZEBRenderOptionsGetColorConvertOptionsProc getConvert = Bind<ZEBRenderOptionsGetColorConvertOptionsProc>(
        "ZEBRenderOptionsInterface", "GetColorConvertOptions", "ZEBRenderOptionsGetColorConvertOptionsProc");
    ZEBRenderOptionsSetLinearizationGammaProc setGamma = Bind<ZEBRenderOptionsSetLinearizationGammaProc>(
        "ZEBRenderOptionsInterface", "SetLinearizationGamma", "ZEBRenderOptionsSetLinearizationGammaProc");
    ZEBRenderOptionsGetLinearizationGammaProc getGamma = Bind<ZEBRenderOptionsGetLinearizationGammaProc>(
        "ZEBRenderOptionsInterface", "GetLinearizationGamma", "ZEBRenderOptionsGetLinearizationGammaProc");
    ZEBRenderOptionsSetVisibilityProc setOptionsVisibility = Bind<ZEBRenderOptionsSetVisibilityProc>(
        "ZEBRenderOptionsInterface", "SetVisibility", "ZEBRenderOptionsSetVisibilityProc");
    ZEBPortOptionsProc renderPortOptions = Bind<ZEBPortOptionsProc>("ZEBRenderOptionsInterface", "PortOptions",
                                                                    "ZEBRenderOptionsPortOptionsProc");

    // These two act on the graphic tree: Recorder uses them to hide an operation's group and to
    // hang that group on its parent.
    ZEBGraphicGroupAppendGraphicProc appendGraphic = Bind<ZEBGraphicGroupAppendGraphicProc>(
        "ZEBGraphicGroupInterface", "AppendGraphic", "ZEBGraphicGroupAppendGraphic");
    ZEBGraphicSetVisibilityProc setVisibility = Bind<ZEBGraphicSetVisibilityProc>(
        "ZEBGraphicInterface", "SetVisibility", "ZEBGraphicSetVisibility");

    static const Procs& Get() {
        // A function-local static is built on the first call, and only once even with several
        // threads, so all the lookups happen then. The library's address lookup has to be ready by
        // that time, because a pointer found null stays null for the rest of the process.
        static const Procs procs;
        return procs;
    }
};

// A method of a drawing port, resolved through GetMethod as clients do.
template <class Proc>
Proc PortMethod(TYVObjectPtr port, const char* shortName, const char* longName) {
    const Procs& p = Procs::Get();
    // GetMethod takes its names as atoms, so both are made for this one lookup and deleted
    // straight after it, whether or not it succeeded. The error is released and not reported.
    // Since method starts as null, a lookup that writes nothing gives the caller a null pointer.
    TYVAtomPtr s = p.newAtom(shortName), l = p.newAtom(longName);
    void* method = nullptr;
    TYVErrorPtr error = p.getMethod(&method, port, s, l, 0);
    p.deleteAtom(s);
    p.deleteAtom(l);
    p.errorRelease(error);
    return reinterpret_cast<Proc>(method);
}

// The pointers are resolved from one port and are called with that port as their first argument.
// PlayInto makes a fresh set for the port it creates.
struct PortMethods {
    ZEBGraphixPortStartDrawingProc start = nullptr;
    ZEBGraphixPortDrawGraphicProc draw = nullptr;
    ZEBGraphixPortEndDrawingProc end = nullptr;
    ZEBGraphixPortSetDrawingMatrixProc setMatrix = nullptr;
    ZEBGraphixPortGetTYVErrorProc getError = nullptr;
    ZEBGraphixPortSetTYVErrorProc setError = nullptr;
    ZEBGraphixPortSetColorConvertOptionsProc setConvert = nullptr;
    ZEBGraphixPortGetColorConvertOptionsProc getConvert = nullptr;
    ZEBPortOptionsProc portOptions = nullptr;
    explicit PortMethods(TYVObjectPtr port) {
        start = PortMethod<ZEBGraphixPortStartDrawingProc>(port, "StartDrawing", "ZEBGraphixPortStartDrawingProcV3");
        draw = PortMethod<ZEBGraphixPortDrawGraphicProc>(port, "DrawGraphic", "ZEBGraphixPortDrawGraphicProc");
        end = PortMethod<ZEBGraphixPortEndDrawingProc>(port, "EndDrawing", "ZEBGraphixPortEndDrawingProc");
        setMatrix = PortMethod<ZEBGraphixPortSetDrawingMatrixProc>(port, "SetDrawingMatrix", "ZEBGraphixPortSetDrawingMatrixProc");
        getError = PortMethod<ZEBGraphixPortGetTYVErrorProc>(port, "GetTYVError", "ZEBGraphixPortGetTYVErrorProc");
        setError = PortMethod<ZEBGraphixPortSetTYVErrorProc>(port, "SetTYVError", "ZEBGraphixPortSetTYVErrorProc");
        setConvert = PortMethod<ZEBGraphixPortSetColorConvertOptionsProc>(port, "SetColorConvertOptions",
                                                                          "ZEBGraphixPortSetColorConvertOptionsProc");
        getConvert = PortMethod<ZEBGraphixPortGetColorConvertOptionsProc>(port, "GetColorConvertOptions",
                                                                          "ZEBGraphixPortGetColorConvertOptionsProc");
        portOptions = PortMethod<ZEBPortOptionsProc>(port, "PortOptions", "ZEBGraphixPortPortOptionsProc");
    }
};

// ARGB32 pixels, zero (transparent) at first.
struct Canvas {
    // The width is widened to size_t before the multiplication, so the pixel count of a large
    // canvas does not overflow int. Direct and Target keep the vector's raw data pointer, so the
    // vector must not be resized while one of them exists.
    Canvas(int w, int h) : width(w), height(h), pixels(size_t(w) * h, 0u) {}
    int width, height;
    std::vector<uint32_t> pixels;
    // Rows are packed without padding: 110 pixels give 440 bytes. ARGB32 pixels are four bytes
    // wide, so this also meets cairo's stride alignment at any width.
    int32_t RowBytes() const { return width * 4; }
    uint32_t At(int x, int y) const { return pixels[size_t(y) * width + x]; }
    // A pixel counts when its whole word is not zero, so opaque black (0xFF000000) is painted and
    // only a fully transparent zero pixel is not.
    size_t Painted() const {
        size_t n = 0;
        for (uint32_t p : pixels) n += p != 0;
        return n;
    }
};

// Codes and coordinates are two streams read side by side: move (0) and line (1) consume two
// coordinates, curve (2) six and close (3) none. A Rect is the codes 0, 1, 1, 1, 3 with eight
// coordinates. The building methods append through Add, which keeps the two streams in step.
struct Path {
    std::vector<uint8_t> ops;
    std::vector<double> coords;
    Path& Move(double x, double y) { return Add(0, {x, y}); }
    Path& Line(double x, double y) { return Add(1, {x, y}); }
    Path& Curve(double x1, double y1, double x2, double y2, double x3, double y3) {
        return Add(2, {x1, y1, x2, y2, x3, y3});
    }
    Path& Close() { return Add(3, {}); }
    Path& Rect(double l, double t, double r, double b) { return Move(l, t).Line(r, t).Line(r, b).Line(l, b).Close(); }
    // The result borrows the storage of both vectors. It is valid only while this Path lives and
    // gets no further segment, since a growing vector may move its data.
    QVImagingPath Record() const {
        return {ops.data(), int32_t(ops.size()), coords.data(), int32_t(coords.size())};
    }

private:
    Path& Add(uint8_t op, std::initializer_list<double> values) {
        ops.push_back(op);
        coords.insert(coords.end(), values);
        return *this;
    }
};

struct Color {
    double red = 0, green = 0, blue = 0, alpha = 1;
};

// Premultiplied ARGB test pixels: a colour ramp with an alpha ramp.
struct TestImage {
    TestImage(int w, int h) : width(w), height(h), pixels(size_t(w) * h) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // With 12 rows, alpha falls from 255 in row 0 to 145 in row 11 (255 - 1320 / 12).
                // The subtracted part stays below 120 for any height, so no pixel is fully
                // transparent.
                const uint32_t a = 255 - (y * 120) / h;
                // Each channel is scaled by the alpha, so none can exceed it, as premultiplied
                // pixels require. At (8, 6) of a 16 by 12 image, alpha is 195, red 127 * 195 / 255
                // = 97, green 100 * 195 / 255 = 76 and blue 97.
                const uint32_t r = (x * 255 / w) * a / 255, g = ((w - x) * 200 / w) * a / 255, b = (y * 255 / h) * a / 255;
                pixels[size_t(y) * w + x] = (a << 24) | (r << 16) | (g << 8) | b;
            }
    }
    int width, height;
    std::vector<uint32_t> pixels;
};

// One flat record serves all the kinds, and kind decides which fields are read: path for fills,
// strokes, hairlines and clips, rect for frames, line for guides, image and imageToUser for
// images. Copying an Op copies its whole subtree of children, but the image's pixels stay shared.
struct Op {
    enum Kind { kFill, kStroke, kImage, kHairline, kFrame, kGuide, kClip, kGreek } kind = kFill;
    ZQMatrix matrix;   // user space to the parent's space
    Path path;
    Color color;
    bool evenOdd = false;
    double width = 1;
    std::vector<double> dashes;
    double phase = 0;
    std::shared_ptr<TestImage> image;
    ZQMatrix imageToUser;
    // Read for images only; the other painted kinds take their opacity from color.alpha.
    double alpha = 1;
    // Left, top, right, bottom of a frame. The next field holds a guide's two end points as x0,
    // y0, x1, y1.
    double rect[4] = {0, 0, 0, 0};
    double line[4] = {0, 0, 0, 0};
    // Given in the operation's own user space, so both its matrix and the drawing's scale count
    // before it is compared with the greeking size.
    double textSize = 0;
    // The operations in both lists are placed in the parent's space. This operation's matrix
    // shapes its clip path or text size but is not passed on to them, so each child brings its own
    // full matrix.
    std::vector<Op> children;   // clips: inside; greek: the text
    std::vector<Op> greek;      // greek: the boxes
    bool hidden = false;        // recorded with the visibility 0x4020: not drawn
};

// What a drawing is made with: the scale from view units to device pixels,
// and the greeking size (0: never) and colour.
struct Drawing {
    double scale = 1;
    int32_t greekSize = 0;
    // Only red, green and blue take part: Direct keeps the opacity of the operation's own colour,
    // and NewOptions passes three components.
    Color greekColor{0.4, 0.4, 0.4, 1};
};

inline ZQMatrix Scaling(double s) { return ZQMatrix::Scaling(s, s); }

// Gives the user-space width that comes out one device pixel wide. The root of the determinant is
// the mean scale of the matrix, so a scale of 2 gives 0.5. A singular matrix would mean dividing
// by zero, and gets 1 instead.
inline double HairlineWidth(const ZQMatrix& toDevice) {
    const double scale = std::sqrt(std::abs(toDevice.Determinant()));
    return scale > 0 ? 1 / scale : 1;
}

// --- Directly, through a host raster port on the canvas ---
// How far past the canvas's sides the even-odd fills below are followed
// (further than any scene reaches).
constexpr int kPastSidesMargin = 512;
class Direct {
public:
    // The surface is laid over the canvas's own vector, so cairo paints there with no copy in
    // between. The Drawing, by contrast, is copied.
    Direct(Canvas& canvas, const Drawing& drawing) : fCanvas(canvas), fDrawing(drawing) {
        fSurface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(canvas.pixels.data()),
                                                       CAIRO_FORMAT_ARGB32, canvas.width, canvas.height,
                                                       canvas.RowBytes());
        fViewPort = InterfacePtr<IViewPort>(qvh::gfx::CreateRasterPort(fSurface));
        // Both pointers lead to the port just created, each through another interface. When this
        // one is not answered, fPort is null and Ok says so, which is why Ok is asked before the
        // first Draw.
        fPort = InterfacePtr<IGraphicsPort>(fViewPort.get(), IID_IGRAPHICSPORT);
        InterfacePtr<IRasterPort> raster(fViewPort.get(), IID_IRASTERPORT);
        // The scale is given to the raster port and not concatenated to the current matrix, so
        // ToDevice has to multiply it in itself.
        if (raster) raster->SetScale(drawing.scale);
    }
    ~Direct() {
        // The ports draw on the surface, so they go first. The flush then brings any pending
        // drawing into the canvas's pixels before the surface is destroyed.
        fPort.reset();
        fViewPort.reset();
        cairo_surface_flush(fSurface);
        cairo_surface_destroy(fSurface);
    }
    bool Ok() const { return fPort != nullptr; }

    void Draw(const std::vector<Op>& ops, bool greekBoxes = false) {
        for (const Op& op : ops) Draw(op, greekBoxes);
    }

private:
    // The parameter's type is qualified because inside this class the plain name Path means this
    // method.
    void Path(const playback_test::Path& path) {
        fPort->NewPath();
        size_t k = 0;
        const auto& c = path.coords;
        for (uint8_t op : path.ops) {
            if (op == 0) fPort->MoveTo(c[k], c[k + 1]), k += 2;
            else if (op == 1) fPort->LineTo(c[k], c[k + 1]), k += 2;
            else if (op == 2) fPort->CurveTo(c[k], c[k + 1], c[k + 2], c[k + 3], c[k + 4], c[k + 5]), k += 6;
            else fPort->ClosePath();
        }
    }
    // Greeking replaces red, green and blue only. The opacity still comes from the operation's
    // colour, so a half-transparent box stays half transparent.
    void SetColor(const Color& color, bool greekBoxes) {
        const Color& c = greekBoxes ? fDrawing.greekColor : color;
        fPort->SetRGBColor(c.red, c.green, c.blue);
        fPort->SetOpacity(color.alpha, 0);
    }
    // Valid for the matrix in force at the moment of the call: inside Draw it includes op.matrix
    // until the outer matrix is put back.
    ZQMatrix ToDevice() const { return fPort->GetCurrentMatrix() * Scaling(fDrawing.scale); }

    void Draw(const Op& op, bool greekBoxes) {
        // Leaving here skips the children as well, which matches a recorded group hidden as a
        // whole.
        if (op.hidden) return;
        fPort->Save();
        // Kept so that clips and greekable text can return to the parent's space for their
        // children while the state saved above stays open.
        const ZQMatrix outer = fPort->GetCurrentMatrix();
        fPort->Concat(op.matrix);
        switch (op.kind) {
        case Op::kFill:
            if (op.evenOdd) {
                // The port fills non-zero only: the same cairo calls with the
                // even-odd rule, the path followed past the canvas's sides as
                // the port follows its paths (gfx/past_sides.h): into a copy
                // of the canvas's rows that reaches beyond them.
                const bool past = qvh::gfx::PaintsPastSurfaceSides();
                // With a margin, a canvas 100 pixels wide is drawn in a copy 1124 wide, where its
                // first column is column 512. Only the sides are widened; the height stays the
                // same.
                const int margin = past ? kPastSidesMargin : 0;
                cairo_surface_flush(fSurface);
                cairo_surface_t* wide =
                    cairo_image_surface_create(CAIRO_FORMAT_ARGB32, fCanvas.width + 2 * margin, fCanvas.height);
                unsigned char* wideData = cairo_image_surface_get_data(wide);
                const int wideStride = cairo_image_surface_get_stride(wide);
                auto* canvasData = reinterpret_cast<unsigned char*>(fCanvas.pixels.data());
                // A new image surface starts out zeroed, so the margins are transparent and only
                // the canvas's own columns need copying. The rows go one by one because the two
                // strides differ.
                for (int y = 0; y < fCanvas.height; ++y)
                    std::memcpy(wideData + size_t(y) * wideStride + size_t(margin) * 4,
                                canvasData + size_t(y) * fCanvas.RowBytes(), size_t(fCanvas.width) * 4);
                // The rows were written behind cairo's back, and it has to be told before it draws
                // on them.
                cairo_surface_mark_dirty(wide);
                // Moves the drawing right by the margin, so that x = 0 still falls on the canvas's
                // first column. The matrix set below can then be the plain one to device pixels.
                cairo_surface_set_device_offset(wide, margin, 0);
                cairo_t* cr = cairo_create(wide);
                const ZQMatrix m = ToDevice();
                cairo_matrix_t cm;
                cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
                cairo_set_matrix(cr, &cm);
                size_t k = 0;
                const auto& c = op.path.coords;
                for (uint8_t o : op.path.ops) {
                    if (o == 0) cairo_move_to(cr, c[k], c[k + 1]), k += 2;
                    else if (o == 1) cairo_line_to(cr, c[k], c[k + 1]), k += 2;
                    else if (o == 2) cairo_curve_to(cr, c[k], c[k + 1], c[k + 2], c[k + 3], c[k + 4], c[k + 5]), k += 6;
                    else cairo_close_path(cr);
                }
                const Color& col = greekBoxes ? fDrawing.greekColor : op.color;
                cairo_set_source_rgba(cr, col.red, col.green, col.blue, op.color.alpha);
                cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
                cairo_fill(cr);
                cairo_destroy(cr);
                cairo_surface_flush(wide);
                // Only the middle columns return to the canvas; whatever was painted in the
                // margins is dropped. The canvas's surface is marked dirty afterwards, because its
                // pixels too were changed without cairo.
                for (int y = 0; y < fCanvas.height; ++y)
                    std::memcpy(canvasData + size_t(y) * fCanvas.RowBytes(),
                                wideData + size_t(y) * wideStride + size_t(margin) * 4, size_t(fCanvas.width) * 4);
                cairo_surface_destroy(wide);
                cairo_surface_mark_dirty(fSurface);
                // Leaves the switch, not just the if, so the Restore at the end still balances the
                // Save.
                break;
            }
            Path(op.path);
            SetColor(op.color, greekBoxes);
            fPort->Fill();
            break;
        case Op::kStroke:
            Path(op.path);
            SetColor(op.color, greekBoxes);
            fPort->SetLineWidth(op.width);
            fPort->SetDash(int32(op.dashes.size()), op.dashes.data(), op.phase);
            fPort->Stroke();
            break;
        case Op::kImage:
            fPort->SetOpacity(op.alpha, 0);
            fPort->DrawImage({op.image->pixels.data(), op.image->width, op.image->height, op.image->width * 4},
                             op.imageToUser);
            break;
        case Op::kHairline:
            Path(op.path);
            SetColor(op.color, greekBoxes);
            // Computed after op.matrix was concatenated, because the width has to cancel that
            // matrix as well as the drawing's scale.
            fPort->SetLineWidth(HairlineWidth(ToDevice()));
            fPort->Stroke();
            break;
        case Op::kFrame: {
            const double w = HairlineWidth(ToDevice());
            fPort->NewPath();
            // A stroke lies half on each side of its path, so insetting by half the width keeps it
            // inside the rectangle. At scale 2 the width is 0.5 and the inset 0.25.
            fPort->AddRectToPath(ZQRect{op.rect[0], op.rect[1], op.rect[2], op.rect[3]}.Inset(w / 2, w / 2));
            SetColor(op.color, greekBoxes);
            fPort->SetLineWidth(w);
            fPort->Stroke();
            break;
        }
        case Op::kGuide: {
            double x0 = op.line[0], y0 = op.line[1], x1 = op.line[2], y1 = op.line[3];
            const ZQMatrix m = ToDevice();
            // Snapping to pixels makes sense only while lines stay parallel to the axes, so a
            // rotated or skewed matrix leaves the guide where it is. The tests for a and d also
            // keep the divisions below from dividing by zero.
            if (m.b == 0 && m.c == 0 && m.a != 0 && m.d != 0) {
                if (y0 == y1) {
                    // Moves the guide to the centre of the pixel row it falls in, so a line one
                    // pixel wide covers that row exactly. With scale 2 and no offset, 33.3 becomes
                    // 66.6 in device space, snaps to 66.5 and returns as 33.25.
                    const double y = std::floor(y0 * m.d + m.ty) + 0.5;
                    y0 = y1 = (y - m.ty) / m.d;
                } else if (x0 == x1) {
                    const double x = std::floor(x0 * m.a + m.tx) + 0.5;
                    x0 = x1 = (x - m.tx) / m.a;
                }
            }
            fPort->NewPath();
            fPort->MoveTo(x0, y0);
            fPort->LineTo(x1, y1);
            SetColor(op.color, greekBoxes);
            fPort->SetLineWidth(HairlineWidth(m));
            fPort->Stroke();
            break;
        }
        case Op::kClip:
            Path(op.path);
            fPort->Clip();
            // The clip path was built under op.matrix, but the children are placed in the parent's
            // space. Only the matrix is put back here; the clip stays in force until Restore.
            fPort->SetCurrentMatrix(outer);
            Draw(op.children, greekBoxes);
            break;
        case Op::kGreek: {
            // The size in device pixels has to be measured before the outer matrix returns. Text
            // of size 9 measures 9 at scale 1 and 18 at scale 2, so a greeking size of 12 gives
            // boxes in the first case and glyphs in the second.
            const double size = op.textSize * std::sqrt(std::abs(ToDevice().Determinant()));
            fPort->SetCurrentMatrix(outer);
            // Text exactly at the greeking size is still drawn as text. Passing true below
            // recolours everything in the greek list, however deeply nested, while the text keeps
            // the setting it came with.
            if (fDrawing.greekSize == 0 || size >= fDrawing.greekSize) Draw(op.children, greekBoxes);
            else Draw(op.greek, true);
            break;
        }
        }
        fPort->Restore();
    }

    Canvas& fCanvas;
    Drawing fDrawing;
    cairo_surface_t* fSurface = nullptr;
    InterfacePtr<IViewPort> fViewPort;
    InterfacePtr<IGraphicsPort> fPort;
};

// The fields are passed by position, so the order here has to follow the order in which the
// imaging structures declare theirs.
inline QVImagingMatrix ToImaging(const ZQMatrix& m) { return {m.a, m.b, m.c, m.d, m.tx, m.ty}; }
inline QVImagingColor ToImaging(const Color& c) { return {c.red, c.green, c.blue, c.alpha}; }

// A shared buffer holding the visibility value.
inline TYVSharedBufferPtr VisibilityBuffer(int16_t value) {
    // The value needs storage that outlives this call, so it goes on the heap, and std::free is
    // handed over with it as the buffer's way to dispose of it. The caller releases the returned
    // buffer.
    auto* data = static_cast<int16_t*>(std::malloc(sizeof(int16_t)));
    *data = value;
    return Procs::Get().newBuffer(sizeof(int16_t), data, &std::free, 0, nullptr);
}

// --- Recorded into a graphic tree ---
class Recorder {
public:
    // The table of procedures is borrowed and never released here. Ok must be true before Record
    // is called, since recording goes straight through this pointer.
    Recorder() : fRec(qvh::imaging::Recording()) {}
    bool Ok() const { return fRec != nullptr; }

    // A finished tree of the operations (one count for the caller).
    TYVObjectPtr Record(const std::vector<Op>& ops) {
        TYVObjectPtr root = fRec->newGroup(nullptr);
        Record(root, ops);
        // Called once, on the root, after the last operation has been recorded.
        fRec->finish(root);
        return root;
    }

private:
    void Record(TYVObjectPtr group, const std::vector<Op>& ops) {
        for (const Op& op : ops) Record(group, op);
    }

    void Record(TYVObjectPtr group, const Op& op) {
        const Procs& p = Procs::Get();
        // Images, and what is hidden, go into a group of their own with the
        // operation's matrix; the rest is recorded with it.
        TYVObjectPtr own = nullptr;
        QVImagingMatrix m = ToImaging(op.matrix);
        // The image procedure takes no matrix for the operation, so a group has to carry it. A
        // hidden operation needs a group because visibility is set on a graphic as a whole.
        if (op.hidden || op.kind == Op::kImage) {
            own = fRec->newGroup(&m);
            // The group already applies op.matrix, so what goes inside it is recorded with the
            // identity; otherwise the matrix would count twice.
            m = ToImaging(ZQMatrix{});
        }
        TYVObjectPtr into = own ? own : group;
        const QVImagingPath path = op.path.Record();
        const QVImagingColor color = ToImaging(op.color);
        switch (op.kind) {
        case Op::kFill:
            EXPECT_EQ(fRec->fill(into, &path, &m, &color, op.evenOdd), 1);
            break;
        case Op::kStroke: {
            const QVImagingStroke stroke{op.width, op.dashes.data(), int32_t(op.dashes.size()), op.phase};
            EXPECT_EQ(fRec->stroke(into, &path, &m, &color, &stroke), 1);
            break;
        }
        case Op::kImage: {
            const QVImagingMatrix imageToUser = ToImaging(op.imageToUser);
            EXPECT_EQ(fRec->image(into, op.image->pixels.data(), op.image->width, op.image->height,
                                  op.image->width * 4, &imageToUser, op.alpha),
                      1);
            break;
        }
        case Op::kHairline:
            EXPECT_EQ(fRec->hairline(into, &path, &m, &color), 1);
            break;
        case Op::kFrame:
            EXPECT_EQ(fRec->hairlineFrame(into, op.rect, &m, &color), 1);
            break;
        case Op::kGuide:
            EXPECT_EQ(fRec->guide(into, op.line[0], op.line[1], op.line[2], op.line[3], &m, &color), 1);
            break;
        case Op::kClip: {
            // The clip group is created directly under its parent, so unlike own it is neither
            // appended nor released here.
            TYVObjectPtr clip = fRec->clipGroup(into, &path, &m, op.evenOdd);
            EXPECT_NE(clip, nullptr);
            if (clip) Record(clip, op.children);
            break;
        }
        case Op::kGreek: {
            TYVObjectPtr text = nullptr, greek = nullptr;
            // Both versions are recorded, because the choice between them falls at playback, when
            // the greeking size is known. Direct, which knows its Drawing, walks only one of the
            // two lists.
            EXPECT_EQ(fRec->greekable(into, op.textSize, &m, &text, &greek), 1);
            if (text) Record(text, op.children);
            if (greek) Record(greek, op.greek);
            break;
        }
        }
        if (own) {
            if (op.hidden) {
                TYVSharedBufferPtr buffer = VisibilityBuffer(0x4020);
                EXPECT_EQ(p.setVisibility(own, buffer), nullptr);
                p.bufferRelease(buffer);
            }
            // Appended only once its contents and visibility are complete. The release then gives
            // up the count that newGroup gave this function, leaving the tree to hold the group.
            EXPECT_EQ(p.appendGraphic(group, own), nullptr);
            p.release(own);
        }
    }

    const qvh::imaging::RecordingProcs* fRec;
};

// --- Played back through the library's drawing port ---
// An image over the canvas's pixels (a shared buffer that never frees them)
// with a raster port and a drawing port on it.
class Target {
public:
    // With top above zero, a canvas stands for a lower band of a taller drawing: its first row of
    // pixels is device row top.
    explicit Target(Canvas& canvas, int32_t top = 0)
        : Target(canvas.pixels.data(), canvas.width, canvas.RowBytes(), top, top + canvas.height) {}
    // Over rows of pixels that are device rows top..bottom.
    Target(void* pixels, int32_t width, int32_t rowBytes, int32_t top, int32_t bottom) {
        const Procs& p = Procs::Get();
        // Rows top to bottom, with bottom excluded: 440 bytes a row for rows 20 to 50 make 13200
        // bytes.
        const size_t bytes = size_t(rowBytes) * size_t(bottom - top);
        fBuffer = p.newBuffer(bytes, pixels, nullptr, 0, nullptr);
        p.newBaseColorSpace(&fColorSpace, 1, 0);
        // The bounds are in device rows, while the buffer starts at the first of those rows, so
        // pixels must point to row top and not to row 0.
        const int32_t bounds[4] = {0, top, width, bottom};
        TYVErrorPtr error = p.newImage(&fImage, reinterpret_cast<TYVObjectPtr>(fBuffer), const_cast<int32_t*>(bounds),
                                       1, fColorSpace, rowBytes, 256, nullptr, nullptr, nullptr, nullptr);
        // Expectations do not stop a constructor, so after a failure the object still exists. Ok
        // tells whether there is a raster port to draw on.
        EXPECT_EQ(error, nullptr);
        p.errorRelease(error);
        fRaster = p.newImagePort(fImage, &error);
        EXPECT_EQ(error, nullptr);
        p.errorRelease(error);
    }
    ~Target() {
        const Procs& p = Procs::Get();
        // Released in the reverse order of their making, the raster port first and the buffer
        // under it last.
        p.release(fRaster);
        p.release(fImage);
        p.release(fColorSpace);
        p.bufferRelease(fBuffer);
    }
    bool Ok() const { return fRaster != nullptr; }
    TYVObjectPtr Raster() const { return fRaster; }
    TYVObjectPtr Image() const { return fImage; }

private:
    TYVSharedBufferPtr fBuffer = nullptr;
    TYVObjectPtr fColorSpace = nullptr;
    TYVObjectPtr fImage = nullptr;
    TYVObjectPtr fRaster = nullptr;
};

// Expresses a Drawing's greeking settings as render options; the scale is not among them, as
// PlayInto passes it in the matrix. The caller owns the result and releases it. Errors are
// released without being reported.
inline TYVObjectPtr NewOptions(const Drawing& drawing) {
    const Procs& p = Procs::Get();
    TYVObjectPtr options = nullptr;
    p.errorRelease(p.newRenderOptions(&options, 0));
    p.errorRelease(p.setMask(options, 0xFFFFFFFFu));
    p.errorRelease(p.setGreekInfo(options, drawing.greekSize));
    const float rgb[3] = {float(drawing.greekColor.red), float(drawing.greekColor.green), float(drawing.greekColor.blue)};
    p.errorRelease(p.setGreekColor(options, nullptr, rgb, 3));
    const int16_t visible = 1;
    p.errorRelease(p.setOptionsVisibility(options, &visible, 1));
    return options;
}

// Plays `graphic` into `area` of the target through a new drawing port;
// answers the `draw` StartDrawing gave (-1 when a call failed).
inline int PlayInto(TYVObjectPtr raster, TYVObjectPtr graphic, const Drawing& drawing, const int32_t area[4]) {
    const Procs& p = Procs::Get();
    TYVObjectPtr port = nullptr;
    TYVErrorPtr error = p.newPort(&port, raster);
    if (error || !port) {
        p.errorRelease(error);
        return -1;
    }
    // Resolved only after the port is known to exist, since the methods are looked up on the port
    // itself.
    PortMethods m(port);
    TYVObjectPtr options = NewOptions(drawing);
    const float s = float(drawing.scale);
    const float matrix[6] = {s, 0, 0, s, 0, 0};
    int8_t draw = -1;
    // Stays -1 unless StartDrawing succeeds, so a result of 0 means that it succeeded but answered
    // that there is nothing to draw.
    int result = -1;
    error = m.start(port, matrix, 8, area, 1, 20, options, &draw);
    if (!error) {
        result = draw;
        // DrawGraphic and EndDrawing are called only when StartDrawing asked for drawing.
        // EndDrawing also follows a failed DrawGraphic, so that a started drawing is closed.
        if (draw) {
            error = m.draw(port, graphic);
            if (error) result = -1;
            // Released before error is reused for EndDrawing. That second error is released after
            // the block, together with the one from a failed StartDrawing.
            p.errorRelease(error);
            error = m.end(port, 0);
            if (error) result = -1;
        }
    }
    p.errorRelease(error);
    p.release(options);
    p.release(port);
    return result;
}

// Horizontal bands of the canvas: the given heights, the last one to the bottom.
inline std::vector<std::array<int32_t, 4>> Bands(const Canvas& canvas, std::vector<int> heights) {
    // Heights 30 and 20 on a canvas 90 high give the rows 0 to 30, 30 to 50 and 50 to 90. With no
    // heights, one band covers the whole canvas.
    std::vector<std::array<int32_t, 4>> bands;
    int top = 0;
    for (int h : heights) {
        // Heights that would begin at or below the bottom are ignored, and one that reaches past
        // it is cut by the min below, so the bands neither overlap nor leave the canvas.
        if (top >= canvas.height) break;
        bands.push_back({0, top, canvas.width, std::min(top + h, canvas.height)});
        top += h;
    }
    if (top < canvas.height) bands.push_back({0, top, canvas.width, canvas.height});
    return bands;
}

// A scene of everything playback knows: fills both ways, dashed strokes,
// images under scale and rotation with alpha, nested clips, hairlines,
// frames, guides, greekable text and a hidden operation.
inline std::vector<Op> EverythingScene() {
    // The scene spans roughly 110 by 90 units. The order of the list is the order of painting, and
    // it matters because the translucent operations blend with what lies beneath them.
    std::vector<Op> ops;
    auto image = std::make_shared<TestImage>(16, 12);
    Op fill;
    fill.path.Rect(4, 4, 60, 40);
    fill.color = {0.9, 0.2, 0.1, 1};
    ops.push_back(fill);

    Op star;
    star.kind = Op::kFill;
    // The outline crosses itself, and its middle is wound twice. The even-odd rule leaves that
    // middle empty where a non-zero fill would cover it, so the two rules give visibly different
    // pixels.
    star.path.Move(70, 5).Line(90, 60).Line(50, 22).Line(100, 22).Line(60, 60).Close();
    star.color = {0.1, 0.3, 0.8, 0.75};
    star.evenOdd = true;
    ops.push_back(star);

    Op curve;
    curve.kind = Op::kStroke;
    curve.path.Move(5, 70).Curve(30, 40, 60, 100, 95, 65);
    curve.color = {0.0, 0.6, 0.2, 0.9};
    curve.width = 3.5;
    curve.dashes = {6, 2.5};
    curve.phase = 1.5;
    ops.push_back(curve);

    Op picture;
    picture.kind = Op::kImage;
    picture.image = image;
    picture.matrix = ZQMatrix{1, 0, 0, 1, 40, 30};
    // A rotation of about 19 degrees with a scale of 1.85, the root of 1.75 squared plus 0.6
    // squared. The picture's matrix then moves the result by (40, 30).
    picture.imageToUser = ZQMatrix{1.75, 0.6, -0.6, 1.75, 0, 0};
    picture.alpha = 0.8;
    ops.push_back(picture);

    Op outer;
    outer.kind = Op::kClip;
    outer.path.Move(10, 45).Curve(30, 30, 60, 30, 80, 50).Line(70, 85).Line(15, 80).Close();
    Op inner;
    inner.kind = Op::kClip;
    // The edges fall between whole pixels at scale 1, so the clip's partly covered border pixels
    // are compared too.
    inner.path.Rect(20.3, 40.6, 65.2, 75.7);
    Op wash;
    // Larger than both clips, so its visible shape comes from the clips alone.
    wash.path.Rect(0, 0, 110, 90);
    wash.color = {0.5, 0.1, 0.6, 0.5};
    // push_back copies the operation with its children, so each clip has to be filled before it is
    // added to its parent.
    inner.children.push_back(wash);
    outer.children.push_back(inner);
    Op line;
    line.kind = Op::kHairline;
    line.path.Move(12, 50).Line(85, 83);
    line.color = {0, 0, 0, 1};
    outer.children.push_back(line);
    ops.push_back(outer);

    Op frame;
    frame.kind = Op::kFrame;
    // The offset puts the frame's left and top edges at 2.3 and 2.7. Frames are not snapped to
    // pixels the way guides are, so a route that rounded them would give different pixels.
    frame.matrix = ZQMatrix{1, 0, 0, 1, 0.3, 0.7};
    frame.rect[0] = 2, frame.rect[1] = 2, frame.rect[2] = 105, frame.rect[3] = 85;
    frame.color = {0.2, 0.2, 0.2, 1};
    ops.push_back(frame);

    for (int i = 0; i < 2; ++i) {
        Op guide;
        guide.kind = Op::kGuide;
        guide.color = {0.29, 0.62, 0.98, 1};
        // At scale 1 the horizontal guide snaps from 33.3 to 33.5 and the vertical one from 77.7
        // to 77.5.
        if (i == 0) guide.line[0] = 0, guide.line[1] = 33.3, guide.line[2] = 110, guide.line[3] = 33.3;
        else guide.line[0] = 77.7, guide.line[1] = 0, guide.line[2] = 77.7, guide.line[3] = 90;
        ops.push_back(guide);
    }

    Op text;
    text.kind = Op::kGreek;
    // With the default greeking size of 0 the three glyph boxes are drawn. A size of 10 at scale 1
    // selects the single box instead, since 9 is below 10, while at scale 2 the text measures 18
    // and is drawn again.
    text.textSize = 9;
    for (int i = 0; i < 3; ++i) {
        Op glyph;
        glyph.path.Rect(8 + i * 9, 52, 14 + i * 9, 60);
        glyph.color = {0, 0, 0, 1};
        text.children.push_back(glyph);
    }
    Op box;
    box.path.Rect(8, 54, 33, 60);
    box.color = {1, 0, 0, 1};   // painted in the greeking colour
    text.greek.push_back(box);
    ops.push_back(text);

    Op hidden;
    // An opaque rectangle over the whole scene, added last: if a route painted it despite the
    // hidden flag, it would cover everything drawn before it.
    hidden.path.Rect(0, 0, 110, 90);
    hidden.color = {0, 1, 0, 1};
    hidden.hidden = true;
    ops.push_back(hidden);
    return ops;
}

} // namespace playback_test
