/*
 * Keeps one item and one point selector as a pair: Set replaces both together, and Reset puts both
 * back to their default values.
 */
#include "selection/path/PathSelectionData.h"

#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"

QV_REGISTER_IMPLEMENTATION(PathSelectionData, kPathSelectionDataImpl)

PathSelectionData::PathSelectionData(IZQUnknown* boss) : CZQUnknown(boss) {}

void PathSelectionData::Set(const UIDRef& item, const PointSelector& selector) {
    fItem = item;
    fSelector = selector;
}

void PathSelectionData::Reset() {
    fItem = UIDRef();
    fSelector = PointSelector{};
}
