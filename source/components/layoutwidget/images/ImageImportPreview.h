#pragma once
#include "images/IImportPreview.h"
#include "runtime/alloc.h"

class ImageImportPreview : public CZQUnknown<IImportPreview>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    int32_t Create24bitRGBPreview(uint8_t* buffer, int32_t width, int32_t height, const std::string& file) override;

    // The preview's size and where it starts in the buffer (bytes), for a
    // buffer of `width` x `height` and an image of `imageWidth` x
    // `imageHeight`: scaled to fit, at most 1.0, centred.
    struct Placement {
        int32_t width = 0, height = 0;
        int64_t offset = 0;
    };
    static Placement Place(int32_t width, int32_t height, uint32_t imageWidth, uint32_t imageHeight);
};
