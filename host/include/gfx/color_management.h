#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Colour management as the drawing ports of the graphics manager use it.
// The host draws in device RGB and converts nothing; the objects below are
// real and carried through, so that every caller's steps happen.
#include "ids/id_type.h"
#include "imaging/imaging_procs.h"
#include "om/unknown.h"
#include "runtime/geometry.h"

// The colour-management utility (on the utilities boss).
constexpr ZQIID IID_ICOLORMANAGEMENTUTILS{31767};
// The rendering settings of a raster port (two uses of 31774 exist: on an
// offscreen boss it is IOffscreenKeep, gfx/offscreen.h).
constexpr ZQIID IID_IRENDERINGSETTINGS{31774};

// The host's rendering settings (intent 0), on raster port bosses and
// document windows.
constexpr ImplementationID kRasterRenderingSettingsImpl{0xF09423};

class IRenderingSettings : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IRENDERINGSETTINGS;
    // The rendering intent (0 perceptual, 1 relative colorimetric, ...).
    virtual int32 GetRenderingIntent() const = 0;
};

class IColorManagementUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ICOLORMANAGEMENTUTILS;
    // The colour transformation for drawing `spread` of `document` with the
    // settings (nil: the defaults): a library object usable as the
    // colour-convert options of a drawing port, with a count for the caller;
    // nil when the library is missing. Any interface of the objects will do.
    virtual TYVObjectPtr CreateColorTransformation(IZQUnknown* document, IZQUnknown* spread,
                                                   IRenderingSettings* settings) = 0;
};
QVHOST_PUBLIC_END
