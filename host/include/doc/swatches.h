#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Swatches: named colours of a document, kept by its workspace.
#include <string>
#include "doc/database.h"
#include "ids/host_iids.h"

// IID_ISWATCHLIST on a workspace: its swatches in the order the user made them.
class ISwatchList : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ISWATCHLIST;
    virtual int32_t GetCount() const = 0;
    virtual UID GetNthSwatchUID(int32_t index) const = 0;
    // The swatch named `name`, kInvalidUID when there is none.
    virtual UID FindSwatch(const std::string& name) const = 0;
    virtual void AddSwatch(UID swatch) = 0;
};

// 332 on a swatch.
class ISwatch : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ISWATCH;
    virtual std::string GetName() const = 0;
    // 0xRRGGBB.
    virtual uint32_t GetRGB() const = 0;
    virtual void Set(const std::string& name, uint32_t rgb) = 0;
};
QVHOST_PUBLIC_END
