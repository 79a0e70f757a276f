#pragma once
// The live-corner state of the selection tool (and of the live-corner
// trackers), and the click that switches live-corner editing on.
#include "public/interfaces/ILiveShapeData.h"
#include "tracking/tracking.h"

class CLiveShapeData final : public CZQUnknown<ILiveShapeData>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    ~CLiveShapeData() override;
    void SetLiveCornerData(UIDList* items, int32 cornerValue) override;
    int32 GetCornerValue() const override { return fCornerValue; }
    const UIDList* GetItemList() const override { return fItems; }
    void SetMode(uint32 mode, bool16 record) override;
    uint32 GetRawMode() const override { return fMode; }
    bool16 GetMode() override;
    void SetCornerValue(int32 value) override { fCornerValue = value; }
    void SetFlags(uint32 flags) override { fFlags = flags; }
    uint32 GetFlags() const override { return fFlags; }
    UIDRef GetRecordedItem() const override { return fRecordedItem; }

private:
    uint32 fMode = 0;
    int32 fCornerValue = -1;
    UIDList* fItems = nullptr;
    uint32 fFlags = 0;
    UIDRef fRecordedItem = UIDRef::gNull;
};

// On release it turns live-corner editing on in the selection tool; under
// the direct selection tool it hands the first item to the corner utility.
class LiveModeEnableTracker final : public CTracker {
public:
    explicit LiveModeEnableTracker(IZQUnknown* boss);
    bool16 EndTracking(IEvent* event) override;
};
