#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Calling conventions of the graphics manager's procedures and client-class
// methods that the plug-in calls and the stand-in library implements: what a
// bound table entry (or a method GetMethod answered) is cast to.
//
// Conventions of the host's graphics manager (host choices):
// - Procedures answer an error object (nil on success; the caller releases
//   it) and deliver results through output arguments, except the plain
//   queries marked "answers", which answer their value.
// - An output object is counted for the caller unless it says "not counted".
// - Matrices are six single-precision values {a, b, c, d, tx, ty}:
//   x' = a x + c y + tx, y' = b x + d y + ty (row vectors times the matrix,
//   as ZQMatrix).
// - Integer rectangles are four int32 {left, top, right, bottom} in device
//   pixels (left and top inside).
// - Graphic kinds (GetType, and the iteration callback): 0 a leaf, 1 a
//   group, 2 a metadata graphic.
// - The visibility of a graphic is a shared buffer holding one 16-bit value;
//   a graphic whose buffer holds 0x4020 is not drawn (nor its children); a
//   graphic without a buffer is drawn.
// - The pixel format of images: 1, the host's one format (ARGB32,
//   premultiplied, 32-bit words in native byte order).
// - Graphics are immutable once their group is finalised, except for their
//   visibility; several threads may draw one graphic at once, each through
//   its own port, while no thread changes a visibility.
#include <cstdint>

#include "imaging/imaging_procs.h"

extern "C" {

// --- "ZEBGraphicInterface" (any graphic) ---
// GetType answers the kind (0, 1, 2), -1 for what is not a graphic.
typedef int32_t (*ZEBGraphicGetTypeProc)(TYVObjectPtr graphic);
// SetVisibility: the graphic keeps its own count of `buffer` (nil: visible),
// dropping the one it had. GetVisibility: the buffer or nil.
typedef TYVErrorPtr (*ZEBGraphicSetVisibilityProc)(TYVObjectPtr graphic, TYVSharedBufferPtr buffer);
typedef TYVErrorPtr (*ZEBGraphicGetVisibilityProc)(TYVObjectPtr graphic, TYVSharedBufferPtr* buffer);
// The box of what the graphic can paint, in its parent's space (the group's
// own matrix applied), strokes and antialiasing included; {0,0,0,0} when it
// paints nothing. Four floats {left, top, right, bottom}.
typedef TYVErrorPtr (*ZEBGraphicGetBoundingBoxProc)(TYVObjectPtr graphic, float box[4]);

// --- "ZEBGraphicGroupInterface" ---
// SetVisibility and GetVisibility as above (the group table has its own
// entries of the same form).
typedef TYVErrorPtr (*ZEBGraphicGroupSetGroupMatrixProc)(TYVObjectPtr group, const float matrix[6]);
typedef TYVErrorPtr (*ZEBGraphicGroupGetGroupMatrixProc)(TYVObjectPtr group, float matrix[6]);
// The group's named dictionary (a QXODictionary object) or nil.
typedef TYVErrorPtr (*ZEBGraphicGroupSetGroupNamedDictProc)(TYVObjectPtr group, TYVObjectPtr dictionary);
typedef TYVErrorPtr (*ZEBGraphicGroupGetGroupNamedDictProc)(TYVObjectPtr group, TYVObjectPtr* dictionary);
// Appends `graphic` as the last child (the group takes its own count). A
// finalised group refuses (an error), as does a group appended to itself or
// to one of its descendants.
typedef TYVErrorPtr (*ZEBGraphicGroupAppendGraphicProc)(TYVObjectPtr group, TYVObjectPtr graphic);
// Finalises the group and every group under it: no more children.
typedef TYVErrorPtr (*ZEBGraphicGroupFinalizeGroupProc)(TYVObjectPtr group);
// Answers 1 when finalised.
typedef int32_t (*ZEBGraphicGroupIsFinalizedProc)(TYVObjectPtr group);
// Calls `callback` for every graphic under `group` (not the group itself),
// depth first in drawing order: a group before its children. The callback
// answers 0 to go on, 2 to leave the children of the group just visited out,
// 1 to stop the walk. Graphics are not counted for the callback.
typedef int32_t (*ZEBIterateGraphicsCallback)(int32_t kind, TYVObjectPtr graphic, void* context);
typedef TYVErrorPtr (*ZEBGraphicGroupIterateGraphicsProc)(TYVObjectPtr group, ZEBIterateGraphicsCallback callback,
                                                          void* context);

// --- "ZEBGraphicMetadataInterface" ---
// The metadata's type (1: a range marker, begun and ended by two metadata
// graphics of one identity).
typedef TYVErrorPtr (*ZEBGraphicGetMetadataTypeProc)(TYVObjectPtr metadata, int32_t* type);
// GetMetadataGState answers the metadata's identity, a string
// atom (not counted; nil when it has none).
typedef TYVErrorPtr (*ZEBGraphicGetMetadataGStateProc)(TYVObjectPtr metadata, TYVAtomPtr* identity);
// The metadata's dictionary (a QXODictionary object) or nil.
typedef TYVErrorPtr (*ZEBGraphicGetMetadataDictProc)(TYVObjectPtr metadata, TYVObjectPtr* dictionary);

// --- "ZEBNewGraphicGroupInterface": NewGroup (see TYVCreation.h for its
// argument list): (result, nil, x, int32, x, x, x, x, nil). The arguments
// after the result are accepted and not used (host choice): the new group is
// empty and open, with the identity matrix and no named dictionary.
// --- "ZEBNewDictionaryInterface": NewDictionary (result): a new empty
// QXODictionary object.

// --- "ZEBNewGraphicInterface": NewZEBGraphicMetadata ---
// A new metadata graphic of `type` with `identity` (nil allowed; the graphic
// keeps its own count) and `dictionary` (nil allowed; counted by the graphic).
typedef TYVErrorPtr (*ZEBNewGraphicNewZEBGraphicMetadataProc)(TYVObjectPtr* result, int32_t type, TYVAtomPtr identity,
                                                              TYVObjectPtr dictionary);

// --- Client classes "QXODictionary" / "ConstQXODictionary" ---
// Values are pointer-sized values kept as given (host choice): whoever puts
// one keeps what it points to alive as long as the dictionary may be read.
// Keys are string atoms compared by text. Get answers nil for a missing key.
typedef TYVErrorPtr (*QXODictionarySetProc)(TYVObjectPtr dictionary, TYVAtomPtr key, void* value);
typedef TYVErrorPtr (*QXODictionaryGetProc)(TYVObjectPtr dictionary, TYVAtomPtr key, void** value);
typedef TYVErrorPtr (*QXODictionaryCloneProc)(TYVObjectPtr dictionary, TYVObjectPtr* clone);
// Copies every entry of `source` into `dictionary` (entries of the same key replaced).
typedef TYVErrorPtr (*QXODictionaryCopyEntriesProc)(TYVObjectPtr dictionary, TYVObjectPtr source);

// --- Images: "ZEBNewImageInterface" NewImage (see TYVCreation.h for its
// argument list): (result, shared buffer of the pixels, const int32 bounds[4]
// in device pixels, pixel format, colour space, row bytes, 256, 0, 0, nil, 0).
// The image shows the buffer's bytes from its first row; the buffer must hold
// (bottom - top) * row bytes bytes.
// NewAlloc: (result, colour space, const int32 bounds[4], bits per pixel,
// encoding, row bytes or 0 (the least), decode, chroma key, data description,
// matte colour): an image with pixels of its own, transparent.
// --- "ZEBImageInterface" ---
typedef TYVErrorPtr (*ZEBImageGetBoundsProc)(TYVObjectPtr image, int32_t bounds[4]);
typedef TYVErrorPtr (*ZEBImageGetColorSpaceProc)(TYVObjectPtr image, TYVObjectPtr* colorSpace);
typedef int32_t (*ZEBImageGetBitsPerPixelProc)(TYVObjectPtr image);   // answers
typedef int32_t (*ZEBImageGetEncodingProc)(TYVObjectPtr image);       // answers (the pixel format)
typedef int32_t (*ZEBImageGetByteWidthProc)(TYVObjectPtr image);      // answers the row bytes
// The address of the first row's first pixel (not counted: valid while the image lives).
typedef void* (*ZEBImagePeekBaseAddrProc)(TYVObjectPtr image);
// Opaque values an image carries and a copy takes over (nil when none).
typedef void* (*ZEBImageGetDecodeProc)(TYVObjectPtr image);
typedef void* (*ZEBImageGetChromaKeyProc)(TYVObjectPtr image);
typedef void* (*ZEBImageGetMatteColorProc)(TYVObjectPtr image);
// GetSharedBuffer answers the image's data description (an
// object, not counted; nil when none).
typedef TYVObjectPtr (*ZEBImageGetSharedBufferProc)(TYVObjectPtr image);

// --- "ZEBImageListInterface" ---
typedef TYVErrorPtr (*ZEBImageListAddImageProc)(TYVObjectPtr list, TYVObjectPtr image);
typedef int32_t (*ZEBImageListGetNumImagesProc)(TYVObjectPtr list);   // answers
typedef TYVErrorPtr (*ZEBImageListGetNthImageProc)(TYVObjectPtr list, int32_t index, TYVObjectPtr* image);

// --- Ports ---
// "ZEBNewRasterPortInterface" NewImagePort (see TYVCreation.h): a raster
// port drawing into the image (or the first image of an image list).
// "ZEBNewGraphixRasterPortInterface" NewPort: a drawing port on a raster
// port; it answers the methods of "ZEBPort", "ZEBGStatePort" and
// "ZEBGraphixPort" through GetMethod.
// "ZEBRasterPortInterface" GetImage: the raster port's image.
typedef TYVErrorPtr (*ZEBRasterPortGetImageProc)(TYVObjectPtr rasterPort, TYVObjectPtr* image);

// --- Client class "ZEBGraphixPort" ---
// StartDrawing(port, matrix (graphic space to device pixels), 8, const int32
// area[4] (device pixels), 1, 20, render options, out draw): from here to
// EndDrawing the port draws inside `area` (and its image's bounds) only;
// `*draw` is 1 when anything of the area lies on the image. The other values
// are passed as stated and kept.
typedef TYVErrorPtr (*ZEBGraphixPortStartDrawingProc)(TYVObjectPtr port, const float matrix[6], int32_t mode,
                                                      const int32_t area[4], int32_t flags, int32_t quality,
                                                      TYVObjectPtr renderOptions, int8_t* draw);
// Draws the graphic (and what lies under it) between StartDrawing and
// EndDrawing, under the drawing matrix and the render options: visibility,
// greeking (text whose size in device pixels is below the greeking size is
// drawn as boxes in the greeking colour).
typedef TYVErrorPtr (*ZEBGraphixPortDrawGraphicProc)(TYVObjectPtr port, TYVObjectPtr graphic);
typedef TYVErrorPtr (*ZEBGraphixPortEndDrawingProc)(TYVObjectPtr port, int32_t flags);
typedef TYVErrorPtr (*ZEBGraphixPortSetDrawingMatrixProc)(TYVObjectPtr port, const float matrix[6]);
// The colour-convert options (an opaque object) the port converts with.
typedef TYVErrorPtr (*ZEBGraphixPortSetColorConvertOptionsProc)(TYVObjectPtr port, TYVObjectPtr options);
typedef TYVErrorPtr (*ZEBGraphixPortGetColorConvertOptionsProc)(TYVObjectPtr port, TYVObjectPtr* options);
// The error the port met while drawing (counted), nil when none.
typedef TYVErrorPtr (*ZEBGraphixPortGetTYVErrorProc)(TYVObjectPtr port);
// SetTYVError: the port keeps its own count of `error` (nil:
// none), dropping the one it had ("ZEBPort" has entries of both forms too).
typedef TYVErrorPtr (*ZEBGraphixPortSetTYVErrorProc)(TYVObjectPtr port, TYVErrorPtr error);
// PortOptions of a drawing port ("ZEBGraphixPort" and "ZEBPort") and of
// render options: op 0 replaces the options with `options`, 1 adds its bits,
// 2 removes them; `*previous` (nil allowed) receives them as they were.
typedef TYVErrorPtr (*ZEBPortOptionsProc)(TYVObjectPtr object, int32_t op, uint32_t options, uint32_t* previous);

// --- "ZEBRenderOptionsInterface" (values kept and honoured by DrawGraphic) ---
typedef TYVErrorPtr (*ZEBRenderOptionsSetGroupPortOptionsMaskProc)(TYVObjectPtr options, uint32_t mask);
// Greeking size in device pixels (0: never greek).
typedef TYVErrorPtr (*ZEBRenderOptionsSetGreekInfoProc)(TYVObjectPtr options, int32_t greekSize);
typedef int32_t (*ZEBRenderOptionsGetGreekSizeProc)(TYVObjectPtr options);   // answers
// The greeking colour: `count` components in `colorSpace` (1: grey, 3: RGB).
typedef TYVErrorPtr (*ZEBRenderOptionsSetGreekColorProc)(TYVObjectPtr options, TYVObjectPtr colorSpace,
                                                         const float* components, int32_t count);
typedef TYVErrorPtr (*ZEBRenderOptionsSetColorConvertOptionsProc)(TYVObjectPtr options, TYVObjectPtr convertOptions);
typedef TYVErrorPtr (*ZEBRenderOptionsSetLinearizationGammaProc)(TYVObjectPtr options, float gamma);
// `count` 16-bit visibility values; a graphic is drawn when its visibility
// value (when it has one) is not 0x4020.
typedef TYVErrorPtr (*ZEBRenderOptionsSetVisibilityProc)(TYVObjectPtr options, const int16_t* values, int32_t count);
// The getters: what the setters kept (the greeking colour
// as RGB).
typedef uint32_t (*ZEBRenderOptionsGetGroupPortOptionsMaskProc)(TYVObjectPtr options);   // answers
typedef TYVErrorPtr (*ZEBRenderOptionsGetGreekColorProc)(TYVObjectPtr options, float rgb[3]);
typedef TYVErrorPtr (*ZEBRenderOptionsGetColorConvertOptionsProc)(TYVObjectPtr options, TYVObjectPtr* convertOptions);
typedef float (*ZEBRenderOptionsGetLinearizationGammaProc)(TYVObjectPtr options);   // answers

// StartDrawingArea: as StartDrawing, for the pixels of a changed area (nil:
// the whole image): the drawing is clipped to its rectangles. `options` is
// the port-options word, `quality` a value kept.
typedef TYVErrorPtr (*ZEBGraphixPortStartDrawingAreaProc)(TYVObjectPtr port, const float matrix[6], uint32_t options,
                                                           TYVObjectPtr changedArea, int32_t quality,
                                                           TYVObjectPtr renderOptions, int8_t* draw);

// --- "ZEBNewChangedAreaInterface" / "ZEBChangedAreaInterface" ---
// A changed area: device-pixel rectangles {left, top, right, bottom} in the
// order added (empty ones are not kept).
typedef TYVErrorPtr (*ZEBNewChangedAreaProc)(TYVObjectPtr* result, int32_t kind);
typedef TYVErrorPtr (*ZEBChangedAreaAddDeviceRectProc)(TYVObjectPtr area, const int32_t rect[4]);
typedef TYVErrorPtr (*ZEBChangedAreaEraseAllProc)(TYVObjectPtr area);
typedef int32_t (*ZEBChangedAreaNumDeviceRectsProc)(TYVObjectPtr area);   // answers; 0 for what is not an area
typedef TYVErrorPtr (*ZEBChangedAreaGetNthDeviceRectProc)(TYVObjectPtr area, int32_t index, int32_t rect[4]);

// --- "ZEBNewCompositorInterface" / "ZEBCompositorInterface" ---
// The compositor of a platform window (qelui::ui::OS_Window's handle): a
// window-sized composition kept by OpenGL (EGL on Mesa, headless), the
// layer image the layer ports draw into, and the window's pixels read back
// and presented into the platform window at the end of each pass.
typedef TYVErrorPtr (*ZEBNewCompositorWindowProc)(TYVObjectPtr* result, void* platformWindow, int32_t kind,
                                                  int32_t contextID, void* reserved, TYVObjectPtr colorSpace,
                                                  int32_t flags, int32_t version);
// The compositor's error (counted), nil when none; SetTYVError keeps a count.
typedef TYVErrorPtr (*ZEBCompositorGetTYVErrorProc)(TYVObjectPtr compositor);
typedef TYVErrorPtr (*ZEBCompositorSetTYVErrorProc)(TYVObjectPtr compositor, TYVErrorPtr error);
// {left, top, right, bottom} of the window in device pixels.
typedef TYVErrorPtr (*ZEBCompositorGetBoundsProc)(TYVObjectPtr compositor, int32_t bounds[4]);
// Opens a pass on `changedArea` with `mode` (12 view paints, 4 feedback).
// `scrollOffset` (nil: none) moves what the window shows: the pixel at
// p + offset comes to p. `*flags`: 1 accepted, 2 the whole window must be
// drawn. A pass that is declined is still ended with EndCompositing.
typedef TYVErrorPtr (*ZEBCompositorStartCompositingProc)(TYVObjectPtr compositor, int32_t mode, TYVObjectPtr changedArea,
                                                         const int32_t* scrollOffset, uint32_t* flags);
// Ends the pass: what it composited (and `changedArea`, nil allowed) is read
// back and presented.
typedef TYVErrorPtr (*ZEBCompositorEndCompositingProc)(TYVObjectPtr compositor, TYVObjectPtr changedArea);
// What the open pass must draw (counted; nil outside a pass): its changed
// area, the whole window for a full-window pass, the uncovered strips (and
// the given area) for a scroll.
typedef TYVErrorPtr (*ZEBCompositorGetChangedAreaProc)(TYVObjectPtr compositor, TYVObjectPtr* area);
// The OpenGL context (a qvh::gl::Context*, not counted), nil before the
// first composite or when there is none.
typedef void* (*ZEBCompositorGetContextProc)(TYVObjectPtr compositor);   // answers
typedef TYVErrorPtr (*ZEBCompositorResizeWindowProc)(TYVObjectPtr compositor, int32_t flags);
// The layer port of a ZEB composition, drawing already (clipped to the
// pass's changed area, identity matrix); counted. Ended by EndZEBCompositing,
// which composites what it drew.
typedef TYVErrorPtr (*ZEBCompositorStartZEBCompositingProc)(TYVObjectPtr compositor, TYVObjectPtr* port,
                                                            int32_t options);
typedef TYVErrorPtr (*ZEBCompositorEndZEBCompositingProc)(TYVObjectPtr compositor, int32_t flags);
// A layer port for StartDrawingArea (counted).
typedef TYVErrorPtr (*ZEBCompositorGetLayerPortProc)(TYVObjectPtr compositor, int32_t kind, void* reserved,
                                                     TYVObjectPtr colorSpace, void* reserved2, int32_t reserved3,
                                                     TYVObjectPtr* port);
// Composites what the layer port drew in its last drawing.
typedef TYVErrorPtr (*ZEBCompositorCompositeLayerPortProc)(TYVObjectPtr compositor, TYVObjectPtr port, int32_t flags);
typedef TYVErrorPtr (*ZEBCompositorCacheCompositorImageProc)(TYVObjectPtr compositor);
// Draws the outline of `path` (device pixels of the window) in XOR over
// what the pass composited, last. The library draws the outlines of a
// changed area's rectangles; other paths are taken and draw nothing.
typedef TYVErrorPtr (*ZEBCompositorXORBlendModeProc)(TYVObjectPtr compositor, TYVObjectPtr path, int32_t mode);

// --- "NIVInterface2" ---
typedef TYVErrorPtr (*NIVSetOptionProc)(uint32_t option, int32_t value);

} // extern "C"
QVHOST_PUBLIC_END
