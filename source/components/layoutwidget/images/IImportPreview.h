#pragma once
// A small 24-bit RGB picture of an image file, for import dialogs.
#include <cstdint>
#include <string>

#include "public/ids/LayoutUIInterfaceIDs.h"
#include "om/unknown.h"

class IImportPreview : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IIMPORTPREVIEW;
    // Fills `buffer` (width x height pixels of 3 bytes, row bytes width * 3)
    // with the image scaled to fit (never enlarged), centred. Answers 0 on
    // success, 1 on failure.
    virtual int32_t Create24bitRGBPreview(uint8_t* buffer, int32_t width, int32_t height, const std::string& file) = 0;
};
