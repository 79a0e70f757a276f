#pragma once
// A scroll bar of a layout pane. It keeps its thickness at least that of a
// scroll bar, and the horizontal bar stops short of the pane's right edge,
// leaving room for the vertical bar (and, where the window shows it, for the
// split button).
#include "widgets/scroll_bar.h"

class IZQStream;

// Resource IDs of the two bars of a pane.
constexpr int32 kLayoutVerticalScrollBarRsrcID = 109;    // its width is kept
constexpr int32 kLayoutHorizontalScrollBarRsrcID = 110;  // its height is kept

class LayoutScrollBarView : public QLScrollBarView {
public:
    explicit LayoutScrollBarView(IZQUnknown* boss);
    ~LayoutScrollBarView() override;

    void SetFrame(const ZQRect& frame, bool16 invalidate) override;

    // The bar's persistent widget state (frame, widget and resource IDs,
    // shown, enabled), as the host's hosted widgets keep theirs.
    void ReadWrite(IZQStream* stream, ImplementationID id);
};

// The registration's read-write entry.
void ReadWriteLayoutScrollBarView(IZQUnknown* object, IZQStream* stream, ImplementationID id);
