/*
 * Registers the suite and passes its boss to the base class; its one answer is in the header.
 */
#include "selection/DocumentLayoutSuiteLayCSB.h"

#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"

QV_REGISTER_IMPLEMENTATION(DocumentLayoutSuiteLayCSB, kDocumentLayoutSuiteLayCSBImpl)

DocumentLayoutSuiteLayCSB::DocumentLayoutSuiteLayCSB(IZQUnknown* boss) : CZQUnknown(boss) {}
