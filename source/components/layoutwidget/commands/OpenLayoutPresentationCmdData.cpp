/*
 * Moves the view state and the opening options in and out of the command's data as groups, so that
 * each group is replaced as a whole.
 */
#include "commands/OpenLayoutPresentationCmdData.h"

#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "public/ids/LayoutUIImplementationIDs.h"

QV_REGISTER_IMPLEMENTATION(OpenLayoutPresentationCmdData, kOpenLayoutPresentationCmdDataImpl)

void OpenLayoutPresentationCmdData::SetInitialViewState(ZQReal xScale, ZQReal yScale, const ZQPoint& scrollPoint,
                                                        uint32 fitMode) {
    fXScale = xScale;
    fYScale = yScale;
    fScrollPoint = scrollPoint;
    fFitMode = fitMode;
}

void OpenLayoutPresentationCmdData::GetInitialViewState(ZQReal& xScale, ZQReal& yScale, ZQPoint& scrollPoint,
                                                        uint32& fitMode) const {
    xScale = fXScale;
    yScale = fYScale;
    scrollPoint = fScrollPoint;
    fitMode = fFitMode;
}

void OpenLayoutPresentationCmdData::SetOpenOptions(uint16 options, IDocumentPresentation* basePresentation,
                                                   const PaletteRef* palette) {
    fOptions = options;
    fBasePresentation = basePresentation;
    // The copy is made first, then fPalette is aimed at it. A null palette leaves the old copy in
    // place but clears fPalette, which is what readers see.
    if (palette) fPaletteCopy = *palette;
    fPalette = palette ? &fPaletteCopy : nullptr;
}

// Either out pointer may be null when the caller does not want that value. The palette handed out
// points into this object and must not be used after it is gone.
uint16 OpenLayoutPresentationCmdData::GetOpenOptions(IDocumentPresentation** basePresentation,
                                                     const PaletteRef** palette) const {
    if (basePresentation) *basePresentation = fBasePresentation;
    if (palette) *palette = fPalette;
    return fOptions;
}
