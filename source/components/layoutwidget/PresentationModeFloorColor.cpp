/*
 * Registers the floor colour class and stores a colour, writing the field only when the value
 * differs.
 */
#include "PresentationModeFloorColor.h"

#include "ImplementationRegistration.h"
#include "LayoutUIImplIDs.h"

QV_REGISTER_IMPLEMENTATION(PresentationModeFloorColor, kPresentationModeFloorColorImpl)

void PresentationModeFloorColor::SetFloorColor(uint32 color) {
    if (color != fColor) fColor = color;
}
