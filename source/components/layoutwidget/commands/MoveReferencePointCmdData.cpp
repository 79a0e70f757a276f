/*
 * Stores the input of the reference-point commands in one call.
 */
#include "commands/MoveReferencePointCmdData.h"

#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"

QV_REGISTER_IMPLEMENTATION(MoveReferencePointCmdData, kMoveReferencePointCmdDataImpl)

MoveReferencePointCmdData::MoveReferencePointCmdData(IZQUnknown* boss) : CZQUnknown(boss) {}

// Leaves fPrevious alone; the move command fills that later through SetPreviousPoint, once it has
// read the old point.
void MoveReferencePointCmdData::Set(ILayoutCmdTarget* target, uint32 position, const ZQPoint& point,
                                    const ZQRect& bounds) {
    fTarget = target;
    fPosition = position;
    fPoint = point;
    fBounds = bounds;
}
