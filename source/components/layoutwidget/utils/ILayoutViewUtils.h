#pragma once
// The layout windows of a document as a group: splitting a layout window into
// two panes and joining them again, the layout views that show a document,
// zooming several views in one step, the bounds of a document's spreads, and
// carrying a point from one spread to the same place in another. Stateless;
// it lives on the session-wide utilities boss and is reached as
// Utils<ILayoutViewUtils>() (interface ID IID_ISPLITWINDOWUTILS).
//
// The order of the operations is binding for every caller that holds the
// interface: new operations go at the end, never in between.
//
// Conventions: main thread only. A window is any interface of a document
// window's boss (its presentation, its window interface); missing widgets or
// interfaces are skipped silently. View pointers handed out are borrowed: the
// window that holds the view keeps it.
#include <vector>

#include "public/ids/LayoutUIInterfaceIDs.h"
#include "om/unknown.h"
#include "runtime/geometry.h"

class IControlView;
class IDocument;

class ILayoutViewUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ISPLITWINDOWUTILS;

    // Turns the window into two panes: the second pane is shown and the
    // first pane's widgets that only one pane may show are hidden.
    virtual void SplitWindow(IZQUnknown* window) = 0;
    // Back to one pane; the remaining layout view becomes the view of the
    // active context.
    virtual void UnsplitWindow(IZQUnknown* window) = 0;
    // UnsplitWindow when IsWindowSplit answers true, else SplitWindow.
    virtual void ToggleSplitWindow(IZQUnknown* window) = 0;
    // Whether the window's split panel shows two panes.
    virtual bool16 IsWindowSplit(IZQUnknown* window) = 0;

    // Appends (without clearing `views` first) the layout views of the
    // document's layout windows that are not minimized: each window's first
    // pane's view, then its second pane's view when that pane is shown.
    // `leaveOut` (may be nil) is never appended.
    virtual void GetLayoutViewsOfDocument(std::vector<IControlView*>& views, IControlView* leaveOut,
                                          IDocument* document) = 0;

    // Zooms each view in order, one zoom command each, stopping after the
    // first command that fails. `scale` -1.0 (within 1e-8) steps each view
    // to its next zoom factor in `direction`; centres are taken from
    // `centres` in order, then each view's own content centre.
    virtual void ZoomViews(const std::vector<IControlView*>& views, const std::vector<ZQPoint>& centres,
                           int16 direction, ZQReal scale, int32 zoomKind) = 0;

    // Appends the pasteboard bounds of each of the document's spreads, in
    // spread-list order.
    virtual void GetSpreadBounds(std::vector<ZQRect>& bounds, IDocument* document) = 0;

    // Carries `source` from the rectangle of `spreadBounds` nearest it to the
    // same relative place in the rectangle nearest `destination`; writes the
    // result into `out` and answers it.
    virtual ZQPoint& MapPointBetweenSpreads(ZQPoint& out, const ZQPoint& source, const ZQPoint& destination,
                                            const std::vector<ZQRect>& spreadBounds) = 0;
};
