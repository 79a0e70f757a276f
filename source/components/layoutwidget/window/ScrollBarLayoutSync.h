#pragma once
// The binding of a layout window's two scroll bars to the panorama of its
// layout view. Besides what the host's sync does, it refreshes the bars when
// the document's spreads or the view's active spread change, and keeps the
// view's scroll offset inside the pasteboard when the view changes size.
#include "widgets/scroll_bar.h"

// A protocol of the document whose broadcasts also refresh the bars.
constexpr ZQIID kScrollBarDocumentProtocol{1319};

class ScrollBarLayoutSync : public ScrollBarPanoramaSync {
public:
    explicit ScrollBarLayoutSync(IZQUnknown* boss);
    ~ScrollBarLayoutSync() override;

    // As the host's, then the boss's observer hears (lazily) the document's
    // spread list and protocol kScrollBarDocumentProtocol, and the view's active spread. The view
    // must have a current spread in a document.
    void Init(IControlView* xBar, IControlView* yBar, IPanorama* panorama, int16 flag) override;
    // As the host's, then the panorama's offset is clamped to the pasteboard
    // as it fits the new size (without the panorama reporting the move back).
    void SizeChanged() override;

    // One axis of the clamp: bounds [lo, hi], view extent, scale, offset o.
    static ZQReal ClampOffsetAxis(ZQReal o, ZQReal lo, ZQReal hi, ZQReal extent, ZQReal scale);
};
