#pragma once
// The draw-options set of one layout view (IDrawOptionsSetID on the layout
// widget's boss). A new view takes the set that the session's draw-options
// preferences name (1 when the session has none); a change of set can make
// the whole view draw again.
#include "gfx/draw_options_set_id.h"
#include "runtime/alloc.h"

class LayoutDrawOptionsSetID : public CZQUnknown<IDrawOptionsSetID>, public qvh::HostAllocated {
public:
    // The set a view starts with when the session names none.
    static constexpr int32 kDefaultSetID = 1;

    explicit LayoutDrawOptionsSetID(IZQUnknown* boss);
    ~LayoutDrawOptionsSetID() override;

    void SetDrawOptionsSetID(int32 id, uint8_t invalidate) override;
    int32 GetDrawOptionsSetID() const override { return fSetID; }

private:
    int32 fSetID = -1;
};
