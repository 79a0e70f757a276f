#pragma once
// The data of the open-layout-window command: the view state the new window
// starts with, the options, base window and palette handed to the host, and
// the window the command opened (its result, read after processing).
#include <array>
#include <cstdint>

#include "public/ids/LayoutUIInterfaceIDs.h"
#include "om/unknown.h"
#include "runtime/geometry.h"

class IDocumentPresentation;
struct PaletteRef;

class IOpenLayoutPresentationCmdData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IOPENLAYOUTPRESENTATIONCMDDATA;
    // Sixteen bytes the caller may attach; nothing of the plug-in reads them.
    using AuxiliaryValue = std::array<uint64_t, 2>;
    // The scroll point that means "not set": the panorama picks its start.
    static constexpr ZQReal kUnsetScrollCoordinate = -1000000.0;

    virtual void SetAuxiliaryValue(const AuxiliaryValue& value) = 0;
    virtual const AuxiliaryValue* GetAuxiliaryValue() const = 0;
    // Zoom factors, scroll point and fit mode (the layout view's view flags).
    virtual void SetInitialViewState(ZQReal xScale, ZQReal yScale, const ZQPoint& scrollPoint, uint32 fitMode) = 0;
    virtual void GetInitialViewState(ZQReal& xScale, ZQReal& yScale, ZQPoint& scrollPoint, uint32& fitMode) const = 0;
    // Window options (see PresentationOptions), base window and palette.
    virtual void SetOpenOptions(uint16 options, IDocumentPresentation* basePresentation, const PaletteRef* palette) = 0;
    // The options; the base window and palette go to the out-parameters that are not nil.
    virtual uint16 GetOpenOptions(IDocumentPresentation** basePresentation, const PaletteRef** palette) const = 0;
    // The opened window (uncounted), nil until one opened.
    virtual void SetPresentation(IDocumentPresentation* presentation) = 0;
    virtual IDocumentPresentation* GetPresentation() const = 0;
};
