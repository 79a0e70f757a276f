/*
 * Replaces the whole stored record in one call and lets the mark that says so be taken once.
 */
#include "tools/MoveTrackerData.h"

#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"

QV_REGISTER_IMPLEMENTATION(MoveTrackerData, kMoveTrackerDataImpl)

MoveTrackerData::~MoveTrackerData() = default;

void MoveTrackerData::Set(std::unique_ptr<UIDList> items, const ZQPoint& start, int32 flags, bool16 flag,
                          std::unique_ptr<UIDList> secondItems) {
    fItems = std::move(items);
    fSecondItems = std::move(secondItems);
    fStart = start;
    fFlags = flags;
    fFlag = flag;
    fIsSet = 1;
}

// Reading clears the mark: after a Set the first call answers 1 and the next 0, while the lists
// and values stay.
bool16 MoveTrackerData::ExchangeIsSet() {
    const bool16 was = fIsSet;
    fIsSet = 0;
    return was;
}
