#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Tips: the short text a window shows beside the pointer while it rests on
// something that explains itself (an adornment of a page item, a widget).
// Whatever shows a tip carries ITip on its boss; the window asks it for the
// text when the pointer has rested, and shows the text in its overlay until
// the pointer moves off.
#include <string>
#include <vector>

#include "doc/uid.h"
#include "ids/id_type.h"
#include "om/unknown.h"
#include "runtime/geometry.h"
#include "runtime/zq_string.h"
#include "win/windows.h"

class IControlView;
class IEvent;
namespace qelui::ui {
class UI_Window;
}

constexpr ZQIID IID_ITIP{25601};

class ITip : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ITIP;
    // The text to show now; empty for none.
    virtual ZQString GetTipText() = 0;
    // Whether the tip follows the pointer while it moves over the same
    // thing (its text asked again at each move).
    virtual bool16 UpdateToolTipOnMouseMove() = 0;
    // Sets the text a tip of fixed text shows.
    virtual void SetTipText(const ZQString& text) = 0;
    virtual ~ITip() = default;
};

// The base of tips: a fixed text, set with SetTipText.
class AbstractTip : public CZQUnknown<ITip> {
public:
    using CZQUnknown::CZQUnknown;
    ZQString GetTipText() override { return fText; }
    bool16 UpdateToolTipOnMouseMove() override { return 0; }
    void SetTipText(const ZQString& text) override { fText = text; }

private:
    ZQString fText;
};

// The host's tip service. A window shows a tip when the pointer has rested
// kTipRestMs over a view that asked for tips (the layout views do, through
// ql_utils::UpdateToolTipOnMouseMoveUtility) and something under it answers
// one: a badge drawn with a selected item's handles (through the badge's
// QueryTip), an adornment of an item (its boss's ITip; a boss that carries
// IUIDData is told the item first), or the widget itself (its boss's ITip).
// The tip is a box near the pointer, inside the window, drawn in the
// window's overlay: its text in the host's default font, a line for each
// line of the text, a line too long for the window cut after a whole
// character. A tip that follows the pointer (UpdateToolTipOnMouseMove) is
// asked again at each move over its thing and shown at the new place; any
// other stays where it came up. The next move off what the tip belongs to, a press, a wheel
// turn or a key takes it away, leaving the pixels that were there. Rests are
// timed by the event loop's clock: a played script's waits let them happen.
// Main thread only.
namespace qvh {

constexpr int32 kTipRestMs = 500;

// What the pointer rests over that has a tip.
struct FoundTip {
    ZQString text;        // translated; empty: no tip
    UIDRef item;          // the item it belongs to (nil for a widget's own)
    ClassID source{0};    // the class of the boss that answered
    bool follows = false; // the tip moves with the pointer over its thing
    bool SameAs(const FoundTip& other) const {
        return item == other.item && source == other.source && text == other.text;
    }
    bool SameThingAs(const FoundTip& other) const { return item == other.item && source == other.source; }
};
// The tip under `windowPoint` (window units) of `view`.
FoundTip FindTipAt(IControlView* view, const ZQPoint& windowPoint);

// A tip's text set in lines: each line's glyphs and where they go in the
// box, and the box's size (window units).
struct TipLayout {
    struct Line {
        std::vector<uint32> glyphs;
        std::vector<ZQPoint> origins;  // of each glyph, in the box
    };
    std::vector<Line> lines;
    ZQReal width = 0;
    ZQReal height = 0;
};
// Lays `text` out for a box at most `maxWidth` wide: a line feed starts a
// line; a line too wide ends with an ellipsis after its last whole
// character that fits.
TipLayout LayoutTip(const ZQString& text, ZQReal maxWidth);
// Where a box of `width` x `height` goes for a pointer at `pointer` in a
// window of `windowWidth` x `windowHeight` (window units): below and right
// of the pointer, moved left to stay inside, above the pointer when it
// would run off the bottom, never beyond the left or the top.
RECT PlaceTip(const ZQPoint& pointer, ZQReal width, ZQReal height, int32 windowWidth, int32 windowHeight);

// The tip a window shows now: its text (empty when none) and its box.
struct ShownTip {
    std::string text;
    RECT bounds{};
};
ShownTip GetShownTip(const qelui::ui::UI_Window& window);

} // namespace qvh
QVHOST_PUBLIC_END
