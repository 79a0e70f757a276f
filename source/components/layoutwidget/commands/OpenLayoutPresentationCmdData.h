/*
 * Carries values both ways: the caller sets options and initial view state before processing, and
 * the command stores the window it made, or null after a failed creation, for the caller to read.
 */
#pragma once
// The open-layout-window command's data, kept on the command boss for one
// processing.
#include "public/interfaces/IOpenLayoutPresentationCmdData.h"
#include "runtime/alloc.h"
#include "win/presentation.h"

class OpenLayoutPresentationCmdData : public CZQUnknown<IOpenLayoutPresentationCmdData>, public qvh::HostAllocated {
public:
    explicit OpenLayoutPresentationCmdData(IZQUnknown* boss) : CZQUnknown(boss) {}

    void SetAuxiliaryValue(const AuxiliaryValue& value) override { fAuxiliary = value; }
    // Points at the member itself, so it is never null and a later SetAuxiliaryValue shows through
    // it.
    const AuxiliaryValue* GetAuxiliaryValue() const override { return &fAuxiliary; }
    void SetInitialViewState(ZQReal xScale, ZQReal yScale, const ZQPoint& scrollPoint, uint32 fitMode) override;
    void GetInitialViewState(ZQReal& xScale, ZQReal& yScale, ZQPoint& scrollPoint, uint32& fitMode) const override;
    void SetOpenOptions(uint16 options, IDocumentPresentation* basePresentation, const PaletteRef* palette) override;
    uint16 GetOpenOptions(IDocumentPresentation** basePresentation, const PaletteRef** palette) const override;
    void SetPresentation(IDocumentPresentation* presentation) override { fPresentation = presentation; }
    IDocumentPresentation* GetPresentation() const override { return fPresentation; }

private:
    AuxiliaryValue fAuxiliary{0, 0};
    IDocumentPresentation* fPresentation = nullptr;  // uncounted: the host owns the window
    ZQReal fXScale = 1.0;
    ZQReal fYScale = 1.0;
    // Both coordinates hold the unset mark until SetInitialViewState replaces them.
    ZQPoint fScrollPoint{kUnsetScrollCoordinate, kUnsetScrollCoordinate};
    uint32 fFitMode = 1;
    uint16 fOptions = 0;
    IDocumentPresentation* fBasePresentation = nullptr;  // uncounted
    // The palette handed in, copied: the caller's may not outlive the command.
    PaletteRef fPaletteCopy{};
    // Either null, for no palette given, or the address of fPaletteCopy. A memberwise copy of this
    // object would keep pointing into the source object.
    const PaletteRef* fPalette = nullptr;
};
