/*
 * Ties RotateTrackerSpriteData to the implementation ID kRotateTrackerSpriteDataImpl for the
 * plug-in's registry.
 */
#include "transform/RotateTrackerSpriteData.h"

#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"

QV_REGISTER_IMPLEMENTATION(RotateTrackerSpriteData, kRotateTrackerSpriteDataImpl)
