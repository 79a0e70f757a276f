#pragma once
// The feedback of the selected pages in a layout view: a thin frame around
// each page, the frame and name of its master page while the master
// overlay is on, dashed frames for the page's size entries, the pages'
// handle shapes and the key object's outline. Each highlight message of the
// page selection becomes invalidation of what it touched, and a scroll to
// the selection when the message asks for one.
#include <array>
#include <string>

#include "doc/uid.h"
#include "runtime/alloc.h"
#include "runtime/geometry.h"
#include "sel/selection_messages.h"

struct GraphicsData;
class IGraphicsPort;
class IPMFont;

class SpreadSelectionHighlighter : public CZQUnknown<ISelectionHighlighter>, public qvh::HostAllocated {
public:
    explicit SpreadSelectionHighlighter(IZQUnknown* boss);
    void Draw(IGraphicsContext* context, const ZQRect& area) override;
    void Highlight(IControlView* view, const SelectionHighlightMessage* message) override;

    // The scale a page's feedback is drawn at: the square root of the
    // matrix's area scale, never below 1/3 (lines and the master's name
    // stay readable at the smallest zooms).
    static ZQReal FeedbackScale(const ZQMatrix& pageToWindow);
    // The master's name shown over a page: its prefix when the page is
    // small on screen, else its full name.
    static std::string MasterLabel(const std::string& prefix, ZQReal scale);
    // The writing system a label needs a font for: Kana decides Japanese,
    // Hangul Korean, Thai Thai, each ending the scan; a CJK ideograph alone
    // asks for Chinese; anything else the default (0x40000000).
    static int32 ScriptOfText(const std::u16string& text);
    static constexpr int32 kDefaultScript = 0x40000000;
    // The typeface the host's fonts name for a writing system.
    static const char* TypefaceForScript(int32 script);

private:
    void DrawPage(GraphicsData* gd, const UIDRef& page, const ZQMatrix& view, bool overlay,
                  const std::array<ZQReal, 3>& masterColor);
    void DrawMasterOverlay(IGraphicsPort* port, const UIDRef& page, const ZQMatrix& pageToWindow,
                           const std::array<ZQReal, 3>& color);
    void DrawKeyObjectOutline(GraphicsData* gd, const UIDRef& key, const ZQMatrix& view);
    void DrawPageHandleShapes(GraphicsData* gd, const UIDList& pages);
    // The pages' feedback area in window pixels: the page, its master page
    // frame while shown, its size entries.
    ZQRect FeedbackBounds(const UIDRef& page, const ZQMatrix& view) const;
    void ScrollToSpreadSelection(IControlView* view, int32 scrollChoice);
};

namespace pagehighlight {
// The font for a label: the default typeface when it has every glyph,
// else the typeface of the label's writing system (a reference for the
// caller; nil without fonts).
IPMFont* QueryFontForText(const std::u16string& text, ZQReal size);
// The master page's matrix onto the page it is applied to: its inner
// coordinates moved so that its top-left corner meets the page's.
ZQMatrix MasterToPage(const ZQRect& masterBounds, const ZQRect& pageBounds);
} // namespace pagehighlight
