/*
 * Makes the holder of a walk's hit rectangle available under its implementation ID.
 */
#include "hittest/BaseSelectionHandlerDataImpl.h"

#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "public/ids/LayoutUIImplementationIDs.h"

QV_REGISTER_IMPLEMENTATION(BaseSelectionHandlerDataImpl, kBaseSelectionHandlerDataImpl)
