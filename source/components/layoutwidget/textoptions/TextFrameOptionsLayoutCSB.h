#pragma once
// The text frame options of the layout selection: each operation takes the
// text frames among the selected items and hands them, with the caller's
// options data, to the host's text-frame-options utility or to the data.
#include <vector>

#include "doc/text_frame_options.h"
#include "runtime/alloc.h"

class TextFrameOptionsLayoutCSB : public CZQUnknown<ITextFrameOptionsSuite>, public qvh::HostAllocated {
public:
    // What its selection extension (SelectionExt) finds and reports.
    static constexpr ZQIID kSuiteIID = IID_ITEXTFRAMEOPTIONSSUITE;
    static constexpr const char* kAttributeChangedWithoutData =
        "TextFrameOptionsLayoutCSB::SelectionAttributeChanged. broadcastData is nil";
    explicit TextFrameOptionsLayoutCSB(IZQUnknown* boss);

    bool16 CanApplyTextFrameOptions() override;
    void GetColumnInfo(std::vector<int32>* counts, std::vector<ZQReal>* gutters) override;
    bool16 ReadOptions(ITextFrameOptionsData* data) override;
    ErrorCode ApplyOptions(ITextFrameOptionsData* data) override;
    ErrorCode ApplyColumnOptions(ITextFrameOptionsData* data) override;

    // The operations that apply a changed option, each run at most once per
    // apply however many of its options are changed.
    enum class Operation { kColumns };
    // The operation of each option (the table ApplyOptions follows).
    static Operation OperationOf(int32 option);

private:
    // The selected items that are text frames, in selection order.
    UIDList TextFrames() const;
};
