#pragma once
// The layout selection's text focuses for the text suites, one after the other.
#include "runtime/alloc.h"
#include "sel/text_focus.h"

class LayoutTextFocusList : public CZQUnknown<ITextFocusList>, public qvh::HostAllocated {
public:
    explicit LayoutTextFocusList(IZQUnknown* boss);
    bool16 GetFirstFocus(UIDRef* model, int32_t* start, int32_t* end, bool16* lean) override;
    bool16 GetNextFocus(UIDRef* model, int32_t* start, int32_t* end, bool16* lean) override;

private:
    bool16 Report(uint32_t index, UIDRef* model, int32_t* start, int32_t* end, bool16* lean);
    uint32_t fNext = 0;
};
