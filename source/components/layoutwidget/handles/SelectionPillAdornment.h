#pragma once
// The selection pill: a coloured rounded label just above the top left
// corner of the text frames a host service names, with a fixed icon, a thin
// white divider, the service's picture and its one-word white label.
#include <memory>
#include <string>
#include <vector>

#include "handles/AdornmentDrawing.h"
#include "doc/adornments.h"
#include "gfx/fonts.h"
#include "gfx/icons.h"
#include "runtime/alloc.h"

class IGraphicsPort;
class IViewPort;

namespace pill {

// Pill units (device pixels on a port that places pills in device pixels,
// else the spread's units).
constexpr ZQReal kHeight = 24;
constexpr ZQReal kGap = 27;              // from the pill's top to the frame's top
constexpr ZQReal kBoxWidth = 24;         // the left and the right icon box
constexpr ZQReal kExtraWidth = 4 + 2;    // beyond the two boxes and the label
constexpr ZQReal kCornerRadius = 5;
constexpr ZQReal kCornerHandle = 2.76142375;
constexpr ZQReal kDividerWidth = 0.3;
constexpr ZQReal kDividerInset = 6;      // from the pill's top and bottom
constexpr ZQReal kFontSize = 12;
// A label is the text's first word, at most this many bytes; a longer one
// is cut (on a character boundary) and marked with "...".
constexpr size_t kLabelLimit = 26;
constexpr size_t kLabelCut = 25;
// The label's typeface (a setting of the plug-in).
constexpr const char* kLabelTypeface = "DejaVu Sans Bold";

} // namespace pill

class SelectionPillAdornment : public CAdornmentShape<>, public handles::IndexedBadge, public qvh::HostAllocated {
public:
    using CAdornmentShape::CAdornmentShape;
    ~SelectionPillAdornment() override;

    int32 GetDrawOrderFlags() const override;
    ZQRect GetPaintedAdornmentBounds(IShape* frame, int32 drawOrder, const ZQRect& bounds,
                                     const ZQMatrix& innerToView) override;
    void DrawAdornmentImmediate(IShape* frame, int32 drawOrder, GraphicsData* gd, int32 flags) override;
    // Whether the frame shows a pill under `flags`.
    bool16 WillDraw(IShape* frame, int32 drawOrder, GraphicsData* gd, int32 flags) override;

    // handles::IndexedBadge: a frame the service gives a pill, with text
    // content and not left without its pill by its text state. The pill is
    // drawn in the pasteboard's units, so it reaches nothing fixed in window
    // pixels; its area is the pill above the frame, as wide as its label,
    // unknown when its picture is a file beside the document (read again
    // at every drawing, whatever the document holds).
    bool MayDrawFor(IShape* frame) override;
    std::optional<ZQReal> WindowReach() override { return ZQReal(0); }
    std::optional<ZQRect> PasteboardAreaFor(IShape* frame) override;
    // A frame with a pill shows it by its text's state, which the flow of
    // the story (and the wrap of other items) decides.
    bool FollowsTextLayout(IShape* frame) override;

    // The label of a text: its first word in UTF-8, cut to the limit.
    static std::string MakeLabel(const ZQString& text);
    // Lays the label of `text` out as glyphs at running x positions from 0;
    // answers the label's advance (0 without a font).
    ZQReal LayoutLabel(const ZQString& text, std::vector<GlyphRecord>* glyphs);
    // The label font: the pill typeface, else the font manager's default.
    IPMFont* QueryPillFont();
    // The width of the pill last laid out.
    ZQReal GetPillWidth() const;

private:
    void DrawBackground(IGraphicsPort* port, const ZQPoint& origin, const std::vector<ZQReal>& color) const;
    void DrawDivider(IGraphicsPort* port, const ZQPoint& origin) const;
    void DrawIcons(IViewPort* viewPort, const ZQPoint& origin, bool useFile, const QVFile& file);
    void DrawLabel(IGraphicsPort* port, const ZQPoint& origin, IPMFont* font,
                   const std::vector<GlyphRecord>& glyphs) const;

    std::unique_ptr<PNGIcon> fLeftIcon;
    std::unique_ptr<PNGIcon> fRightIcon;
    ZQReal fLabelWidth = 0;
};
