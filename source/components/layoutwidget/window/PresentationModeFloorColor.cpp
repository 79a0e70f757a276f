/*
 * Stores a new floor colour code; setting the current one again changes nothing, and nobody is
 * notified.
 */
#include "window/PresentationModeFloorColor.h"

#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "public/ids/LayoutUIImplementationIDs.h"

QV_REGISTER_IMPLEMENTATION(PresentationModeFloorColor, kPresentationModeFloorColorImpl)

void PresentationModeFloorColor::SetFloorColor(uint32 color) {
    if (color != fColor) fColor = color;
}
