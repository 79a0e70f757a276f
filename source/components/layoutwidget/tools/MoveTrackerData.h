/*
 * Owns up to two item lists and keeps a few plain values beside them, all replaced together by Set
 * and read back through getters.
 */
#pragma once
// What the view's move tracker carries from the press that started it.
#include "runtime/alloc.h"
#include "tracking/move_tracker_data.h"

class MoveTrackerData final : public CZQUnknown<IMoveTrackerData>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    ~MoveTrackerData() override;
    void Set(std::unique_ptr<UIDList> items, const ZQPoint& start, int32 flags, bool16 flag,
             std::unique_ptr<UIDList> secondItems) override;
    // Lends the list without giving it up: null until Set stores one, and not to be kept past the
    // next Set, which frees it.
    const UIDList* GetItemList() const override { return fItems.get(); }
    const UIDList* GetSecondItemList() const override { return fSecondItems.get(); }
    ZQPoint GetStartPoint() const override { return fStart; }
    int32 GetValue() const override { return fFlags; }
    bool16 GetFlag() const override { return fFlag; }
    bool16 ExchangeIsSet() override;

private:
    std::unique_ptr<UIDList> fItems;
    std::unique_ptr<UIDList> fSecondItems;
    ZQPoint fStart{0, 0};
    int32 fFlags = 0;
    bool16 fFlag = 0;
    bool16 fIsSet = 0;
};
