#pragma once
// The layout concrete selection's highlighter (ISelectionHighlighter): draws
// the feedback of the selected page items (handles, the key object's
// outline, the selection box) and turns a highlight message into the
// overlay areas of everything whose feedback changed.
#include "sel/selection_messages.h"
#include "doc/uid.h"
#include "runtime/alloc.h"

struct GraphicsData;
namespace handles {
class GatheredInvalidation;
}

class LayoutSelectionHighlighter : public CZQUnknown<ISelectionHighlighter>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;

    void Draw(IGraphicsContext* context, const ZQRect& area) override;
    void Highlight(IControlView* view, const SelectionHighlightMessage* message) override;

private:
    bool PathMode() const;
    void DrawFeedback(GraphicsData* gd, const UIDList& items, bool pathMode);
    void DrawKeyObjectOutline(GraphicsData* gd, const UIDRef& item);
    void Invalidate(GraphicsData* gd, const UIDList& deselected, const UIDList& selected, bool pathMode,
                    handles::GatheredInvalidation& gathered);
    void Scroll(IControlView* view, int32 scrollChoice);
};

// Whether the feedback of `item`, when it is the whole selection, is the
// business of the object that holds it (the item lies in a flow whose run
// shows it, or stands for content whose holder draws it or is gone): then
// the highlighter draws none.
bool FeedbackDrawnByHolder(const UIDRef& item);

// The items ordered by the document's layers, bottom to top (items on no
// layer first), as the invalidation walks them.
UIDList OrderByLayer(const UIDList& items);
