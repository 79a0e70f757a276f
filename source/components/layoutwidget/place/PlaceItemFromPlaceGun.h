#pragma once
// What is loaded for placing, as the place tracker sees it: each operation
// forwards to the document's place gun or to the host's place-gun utility.
// Owns no state of its own.
#include "public/interfaces/IItemsToPlaceData.h"
#include "runtime/alloc.h"

class PlaceItemFromPlaceGun : public CZQUnknown<IItemsToPlaceData>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    UID GetFirstPlaceItem(IDocument* doc) override;
    bool16 IsGunLoaded(IDocument* doc) override;
    int32 CountPlaceItems(IDocument* doc) override;
    int32 AdvanceGun(IDocument* doc) override;
    int32 AdvanceGunAlt(IDocument* doc) override;
    int32 AdvanceGunText(IDocument* doc) override;
    int32 AdvanceGunTextAlt(IDocument* doc) override;
    bool16 GetPlaceModeFlag() override { return 0; }
};
