#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Icons of modules: small PNG pictures that a module ships with its
// resources, looked up by (plug-in ID, resource ID) and drawn into a view
// port.
//
// A module's resource file lists its icons ("icons": [{"id": n, "png":
// file}], the file relative to the resource file); the host registers them
// when it loads the module. The host's own module (kHostUIPluginID) ships its icons
// too, with simple drawn content.
//
// Sizes: an icon's picture is as large as its PNG image, one image pixel a
// window unit; a window of scale factor 2 shows it over twice the device
// pixels (the port's raster matrix scales it). An icon is always drawn at
// the size of its own image; the rectangle a caller gives places its top
// left corner.
//
// Main thread only. Decoded images are kept for the life of the process,
// per file.
#include <string>
#include <vector>

#include "ids/id_type.h"
#include "runtime/geometry.h"
#include "runtime/qvfile.h"

class IViewPort;
class IGraphicsPort;

constexpr PluginID kHostUIPluginID{91137};

namespace qvh {

struct IconResource {
    int32 id = 0;
    std::string pngPath;  // absolute
};
// The icons of a module (replacing any it registered before).
void RegisterIconResources(PluginID plugin, const std::vector<IconResource>& icons);
// The PNG file of an icon; "" when the module has none of that ID.
std::string IconResourcePath(PluginID plugin, int32 rsrcID);

} // namespace qvh

// One decoded icon picture (host pixel format, premultiplied).
struct IconImage;

// A PNG icon drawn as it is.
class PNGIcon {
public:
    PNGIcon() = default;
    ~PNGIcon();
    PNGIcon(const PNGIcon&) = delete;
    PNGIcon& operator=(const PNGIcon&) = delete;

    // Loads icon `rsrcID` of `plugin` (the two flags are accepted as callers
    // pass them and change nothing); true when it holds an image afterwards.
    // A failed load leaves the icon empty.
    bool16 LoadIconW(PluginID plugin, int32 rsrcID, bool16 flag1, bool16 flag2);
    // Loads a PNG file; false (and empty) when it cannot be read as one.
    bool16 LoadIconW(const QVFile& file);
    // Whether an image is loaded.
    bool16 HasImage() const { return fImage != nullptr; }
    int32 GetRsrcID() const { return fRsrcID; }
    // (0, 0, width, height) of the image in window units; empty without one.
    ZQRect GetBounds() const;
    // Draws the image with its top left at `rect`'s top left, at the image's
    // own size, in `port`'s current user space. Nothing without an image.
    void Draw(IViewPort* port, const ZQRect& rect, bool16 flag1, bool16 flag2) const;

private:
    const IconImage* fImage = nullptr;
    int32 fRsrcID = 0;
};

// An icon drawn in one colour through its alpha (a lock in the colour of
// its layer).
class ColorizedIcon {
public:
    // Icon `rsrcID` of `plugin`; the flag is accepted and changes nothing.
    ColorizedIcon(PluginID plugin, int32 rsrcID, bool16 flag = 1);
    ColorizedIcon(const ColorizedIcon&) = delete;
    ColorizedIcon& operator=(const ColorizedIcon&) = delete;

    // Keep each pixel's own alpha (rather than a solid shape): the default.
    void UseOriginalAlpha(bool16 use) { fOriginalAlpha = use != 0; }
    int32 GetRsrcID() const { return fRsrcID; }
    bool16 HasImage() const { return fImage != nullptr; }
    // (0, 0, width, height) of the image; empty without one.
    ZQRect GetBounds() const;
    // The smallest rectangle that holds every pixel that is not fully
    // transparent (the background colour is accepted for callers that pass
    // one and changes nothing: transparency is the image's alpha).
    ZQRect GetNonTransparentBounds(const std::vector<ZQReal>& background) const;
    // Draws the icon with its top left at `topLeft` in `color` (red, green,
    // blue, 0..1) in the port's current user space.
    void Draw(IViewPort* port, const ZQPoint& topLeft, const std::vector<ZQReal>& color) const;

private:
    const IconImage* fImage = nullptr;
    int32 fRsrcID = 0;
    bool fOriginalAlpha = true;
};
QVHOST_PUBLIC_END
