#include "tools/MoveTrackerData.h"

#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"

QV_REGISTER_IMPLEMENTATION(MoveTrackerData, kMoveTrackerDataImpl)

MoveTrackerData::~MoveTrackerData() {
    delete fItems;
    delete fSecondItems;
}

void MoveTrackerData::Set(UIDList* items, const ZQPoint& start, int32 flags, bool16 flag, UIDList* secondItems) {
    // A list handed back in (a caller passing on what it read) is kept, not
    // freed under it.
    if (fItems != items && fItems != secondItems) delete fItems;
    if (fSecondItems != items && fSecondItems != secondItems) delete fSecondItems;
    fItems = items;
    fSecondItems = secondItems;
    fStart = start;
    fFlags = flags;
    fFlag = flag;
    fIsSet = 1;
}

bool16 MoveTrackerData::ExchangeIsSet() {
    const bool16 was = fIsSet;
    fIsSet = 0;
    return was;
}
