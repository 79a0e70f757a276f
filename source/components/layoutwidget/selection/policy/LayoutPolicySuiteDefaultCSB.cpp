/*
 * Registers the suite and constructs it on its boss; its answers are fixed values in the class
 * definition.
 */
#include "selection/policy/LayoutPolicySuiteDefaultCSB.h"

#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"

QV_REGISTER_IMPLEMENTATION(LayoutPolicySuiteDefaultCSB, kLayoutPolicySuiteDefaultCSBImpl)

LayoutPolicySuiteDefaultCSB::LayoutPolicySuiteDefaultCSB(IZQUnknown* boss) : CZQUnknown(boss) {}
