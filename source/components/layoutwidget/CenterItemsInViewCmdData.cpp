/*
 * Registers the command data class under its implementation ID, nothing more.
 */
#include "CenterItemsInViewCmdData.h"

#include "ImplementationRegistration.h"
#include "LayoutUIImplIDs.h"

QV_REGISTER_IMPLEMENTATION(CenterItemsInViewCmdData, kCenterItemsInViewCmdDataImpl)
