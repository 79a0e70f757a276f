#pragma once
// Private: the decoded pictures of placed images, shared by every painter on
// every draw thread. A picture is decoded at about the size it is drawn (a
// power-of-two fraction of its pixels, never more than it has), once for all
// who draw it, and all decoded pictures together stay within one memory
// budget: the one drawn longest ago is let go first. A picture being drawn
// stays alive until its drawing ends, whatever the budget.
#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "host/export.h"

namespace qvh::detail {

QVHOST_PUBLIC_BEGIN

// A decoded picture: ARGB32, premultiplied; `reduction` file pixels per
// picture pixel along each side.
struct DecodedImage {
    cairo_surface_t* surface = nullptr;
    int reduction = 1;
    size_t bytes = 0;
    ~DecodedImage();
};

// The power-of-two reduction at which an image drawn `scaleX` and `scaleY`
// device pixels per file pixel keeps at least one picture pixel per device
// pixel.
int ReductionFor(double scaleX, double scaleY);

// The PNG file `path` decoded at `reduction` (see DecodePNGFile), from the
// shared store or decoded now; nil when the file cannot be used. A file
// changed since it was decoded is decoded again.
std::shared_ptr<const DecodedImage> GetDecodedImage(const std::string& path, int reduction);

// The bytes the store may keep; by default four bytes for each pixel of the
// host's per-image limit, so that one image at the limit is drawn whole.
size_t DecodedImageBudget();
void SetDecodedImageBudget(size_t bytes);  // 0: the default
// The bytes the store keeps now, and the most it has kept (tests).
size_t DecodedImageBytes();
size_t DecodedImagePeakBytes();
// Lets every picture go (tests).
void ForgetDecodedImages();
QVHOST_PUBLIC_END

} // namespace qvh::detail
