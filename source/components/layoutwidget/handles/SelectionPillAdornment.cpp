#include "handles/SelectionPillAdornment.h"

#include <algorithm>
#include <cmath>

#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "doc/database.h"
#include "doc/item_shape.h"
#include "doc/page_item.h"
#include "doc/selection_pill.h"
#include "doc/text_frame_state.h"
#include "gfx/graphics_context.h"
#include "gfx/graphics_data.h"
#include "gfx/graphics_port.h"
#include "gfx/hit_test.h"
#include "om/session.h"
#include "om/utils.h"
#include "widgets/tools.h"

QV_REGISTER_IMPLEMENTATION(SelectionPillAdornment, kSelectionPillAdornmentImpl)

using namespace pill;

namespace {

// The tools under which a pill takes no room of its own.
constexpr ClassID kPillLessTools[] = {ClassID{80903}, ClassID{102403}, ClassID{9477}};
// Icons of the host's module: the pill's own mark and the picture shown
// when the service's file cannot be read.
constexpr int32 kLeftIconID = 7500;
constexpr int32 kFallbackIconID = 3522;
// A frame state bit that leaves a frame without its pill.
constexpr uint32 kNoPillFrameState = 0x2;

ZQString LabelText(ISelectionPillService* service, const UIDRef& frame, QVFile* icon, bool* useFile) {
    QVFile file;
    ZQString text;
    const bool use = service && service->GetPillIconAndText(frame, file, text);
    if (icon) *icon = file;
    if (useFile) *useFile = use;
    return text;
}

InterfacePtr<ISelectionPillService> PillService() {
    return InterfacePtr<ISelectionPillService>(GetExecutionContextSession(), IID_ISELECTIONPILLSERVICE);
}

// The top left of an icon of `size` centred at `centre`.
ZQRect CentredAt(const ZQPoint& centre, const ZQRect& size) {
    const ZQReal left = centre.x - size.Width() / 2, top = centre.y - size.Height() / 2;
    return {left, top, left + size.Width(), top + size.Height()};
}

} // namespace

SelectionPillAdornment::~SelectionPillAdornment() = default;

int32 SelectionPillAdornment::GetDrawOrderFlags() const { return kAdornmentOrderOverSelection; }

std::string SelectionPillAdornment::MakeLabel(const ZQString& text) {
    std::string label = text.GetUTF8String();
    if (const size_t space = label.find(' '); space != std::string::npos) label.erase(space);
    // Never cut inside a character: a character that would be split goes
    // whole.
    if (label.size() >= kLabelLimit) label = qvh::TruncateUTF8(label, kLabelCut) + "...";
    return label;
}

IPMFont* SelectionPillAdornment::QueryPillFont() {
    InterfacePtr<IFontMgr> fonts(GetExecutionContextSession(), IID_IFONTMGR);
    if (!fonts) return nullptr;
    const ZQMatrix size{kFontSize, 0, 0, kFontSize, 0, 0};
    if (IPMFont* font = fonts->QueryFont(ZQString(kLabelTypeface), size, 0x40000000, 0, 0, 0, 0.7)) return font;
    return fonts->QueryFont(fonts->GetDefaultFontName(), size, 0x40000000, 0, 0, 0, 0.7);
}

ZQReal SelectionPillAdornment::LayoutLabel(const ZQString& text, std::vector<GlyphRecord>* glyphs) {
    if (glyphs) glyphs->clear();
    const std::string label = MakeLabel(text);
    InterfacePtr<IPMFont> font(QueryPillFont());
    if (!font) return 0;
    std::vector<GlyphRecord> records;
    for (uint32 id : font->GetGlyphIDs(qvh::FromUTF8(label))) records.push_back({id, 0, 0});
    font->FillAdvances(records.data(), static_cast<int32>(records.size()));
    ZQReal x = 0;
    for (GlyphRecord& r : records) {
        const ZQReal advance = r.x;
        r.x = static_cast<float>(x);
        r.y = 0;
        x += advance;
    }
    if (glyphs) *glyphs = std::move(records);
    return x;
}

ZQReal SelectionPillAdornment::GetPillWidth() const { return fLabelWidth + 2 * kBoxWidth + kExtraWidth; }

ZQRect SelectionPillAdornment::GetPaintedAdornmentBounds(IShape* frame, int32, const ZQRect& bounds,
                                                         const ZQMatrix& innerToView) {
    Utils<IToolboxUtils> toolbox;
    InterfacePtr<ITool> tool(toolbox ? toolbox->QueryActiveTool(kMainToolType) : nullptr);
    const ClassID active = tool ? ::GetClass(tool.get()) : ClassID{0};
    for (ClassID c : kPillLessTools)
        if (active == c) return bounds;
    // The width of this frame's own label: the adornment object is shared by
    // every frame, so the last drawing may have been another frame's.
    auto service = PillService();
    const ZQString text = frame ? LabelText(service.get(), ::GetUIDRef(frame), nullptr, nullptr) : ZQString();
    // A port that draws in device pixels keeps the pill's size on screen;
    // any other draws it in the spread's units, so it grows with the zoom
    // (the spread-to-window scale: the item's own scale taken out). The
    // larger of the two is told, or a paint of an area cutting through a
    // zoomed-in pill would leave it out.
    ZQReal grow = 1.0;
    if (frame) {
        InterfacePtr<ITransform> transform(frame, IID_ITRANSFORM);
        const ZQMatrix inner = transform ? InnerToPasteboardMatrix(transform.get()) : ZQMatrix{};
        const ZQReal innerDet = std::abs(inner.a * inner.d - inner.b * inner.c);
        const ZQReal viewDet = std::abs(innerToView.a * innerToView.d - innerToView.b * innerToView.c);
        if (innerDet > 1e-12) grow = std::max<ZQReal>(1.0, std::sqrt(viewDet / innerDet));
    }
    const ZQReal pillWidth = (LayoutLabel(text, nullptr) + 2 * kBoxWidth + kExtraWidth) * grow;
    const ZQReal width = bounds.Width() - pillWidth > 1e-8 ? bounds.Width() : pillWidth;
    const ZQRect pillRect{bounds.left, bounds.top - kGap * grow, bounds.left + width,
                          bounds.top + (kHeight - kGap) * grow};
    // Turned with the frame about its corner (the pill's anchor).
    const ZQReal angle = std::atan2(innerToView.b, innerToView.a);
    if (std::abs(angle) < 1e-8) return pillRect;
    const ZQPoint at{bounds.left, bounds.top};
    const ZQMatrix turn =
        ZQMatrix::Translation(-at.x, -at.y) *
        ZQMatrix{std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle), 0, 0} *
        ZQMatrix::Translation(at.x, at.y);
    return turn.Transform(pillRect);
}

void SelectionPillAdornment::DrawBackground(IGraphicsPort* port, const ZQPoint& o,
                                            const std::vector<ZQReal>& color) const {
    const ZQReal W = GetPillWidth(), H = kHeight, r = kCornerRadius, k = kCornerHandle;
    const ZQReal x0 = o.x, y0 = o.y, x1 = o.x + W, y1 = o.y + H;
    port->NewPath();
    port->MoveTo(x0 + r, y0);
    port->LineTo(x1 - r, y0);
    port->CurveTo(x1 - r + k, y0, x1, y0 + r - k, x1, y0 + r);
    port->LineTo(x1, y1 - r);
    port->CurveTo(x1, y1 - r + k, x1 - r + k, y1, x1 - r, y1);
    port->LineTo(x0 + r, y1);
    port->CurveTo(x0 + r - k, y1, x0, y1 - r + k, x0, y1 - r);
    port->LineTo(x0, y0 + r);
    port->CurveTo(x0, y0 + r - k, x0 + r - k, y0, x0 + r, y0);
    port->ClosePath();
    port->SetLineWidth(1);
    port->SetRGBColor(color.size() > 0 ? color[0] : 0, color.size() > 1 ? color[1] : 0,
                      color.size() > 2 ? color[2] : 0);
    port->Fill();
}

void SelectionPillAdornment::DrawDivider(IGraphicsPort* port, const ZQPoint& o) const {
    port->NewPath();
    port->SetRGBColor(1, 1, 1);
    port->SetLineWidth(kDividerWidth);
    port->MoveTo(o.x + kBoxWidth, o.y + kDividerInset);
    port->LineTo(o.x + kBoxWidth, o.y + kHeight - kDividerInset);
    port->Stroke();
}

void SelectionPillAdornment::DrawIcons(IViewPort* viewPort, const ZQPoint& o, bool useFile, const QVFile& file) {
    if (!fLeftIcon) {
        fLeftIcon = std::make_unique<PNGIcon>();
        fLeftIcon->LoadIconW(kHostUIPluginID, kLeftIconID, 0, 1);
    }
    if (!fRightIcon) fRightIcon = std::make_unique<PNGIcon>();
    if (!useFile || !fRightIcon->LoadIconW(file)) fRightIcon->LoadIconW(kHostUIPluginID, kFallbackIconID, 0, 1);
    // Each at its image's own size, centred in its box.
    const ZQPoint left{o.x + kBoxWidth / 2, o.y + kHeight / 2}, right{o.x + kBoxWidth * 1.5, o.y + kHeight / 2};
    fLeftIcon->Draw(viewPort, CentredAt(left, fLeftIcon->GetBounds()), 0, 1);
    fRightIcon->Draw(viewPort, CentredAt(right, fRightIcon->GetBounds()), 0, 1);
}

void SelectionPillAdornment::DrawLabel(IGraphicsPort* port, const ZQPoint& o, IPMFont* font,
                                       const std::vector<GlyphRecord>& glyphs) const {
    if (!font || glyphs.empty()) return;
    port->Save();
    port->SetRGBColor(1, 1, 1);
    port->Translate(o.x + 2 * kBoxWidth, o.y + kHeight / 2 + font->GetCapHeight() / 2);
    port->ShowGlyphs(font, glyphs.data(), static_cast<int32>(glyphs.size()), 1, 0);
    port->Restore();
}

bool16 SelectionPillAdornment::WillDraw(IShape* frame, int32, GraphicsData*, int32 flags) {
    if (!(flags & kAdornmentShowFlag) || (flags & kAdornmentNoPillFlag) || !frame) return 0;
    return MayDrawFor(frame) ? 1 : 0;
}

bool SelectionPillAdornment::MayDrawFor(IShape* frame) {
    if (!frame) return false;
    // The frame's pill is looked up before its text state, which lays the
    // story out.
    auto service = PillService();
    if (!service || !service->HasPill(::GetUIDRef(frame))) return 0;
    InterfacePtr<IFrameData> frameData(frame, IID_IFRAMEDATA);
    if (!frameData || !frameData->HasTextContent() || frameData->GetContentUID() == kInvalidUID) return 0;
    Utils<ITextFrameStateUtils> text;
    uint32 state = 0;
    return text && text->GetTextFrameState(frame, &state) && !(state & kNoPillFrameState);
}

bool SelectionPillAdornment::FollowsTextLayout(IShape* frame) {
    if (!frame) return false;
    auto service = PillService();
    return service && service->HasPill(::GetUIDRef(frame));
}

std::optional<ZQRect> SelectionPillAdornment::PasteboardAreaFor(IShape* frame) {
    if (!frame) return std::nullopt;
    auto service = PillService();
    bool useFile = false;
    const ZQString text = LabelText(service.get(), ::GetUIDRef(frame), nullptr, &useFile);
    if (useFile) return std::nullopt;
    // Where DrawAdornmentImmediate puts it: upright above the frame's
    // bounds in its spread, as wide as the label the same font lays out.
    InterfacePtr<IGeometry> geometry(frame, IID_IGEOMETRY);
    InterfacePtr<ITransform> transform(frame, IID_ITRANSFORM);
    const ZQMatrix innerToSpread = transform ? transform->GetInnerToSpreadMatrix() : ZQMatrix{};
    const ZQMatrix innerToPasteboard = transform ? InnerToPasteboardMatrix(transform.get()) : ZQMatrix{};
    const ZQRect spreadBounds = innerToSpread.Transform(geometry ? geometry->GetPathBoundingBox() : ZQRect{});
    const ZQPoint o{spreadBounds.left, spreadBounds.top - kGap};
    const ZQReal width = LayoutLabel(text, nullptr) + 2 * kBoxWidth + kExtraWidth;
    ZQRect area{o.x, o.y, o.x + width, o.y + kHeight};
    // The icons at their images' own sizes, centred in their boxes.
    PNGIcon left, right;
    left.LoadIconW(kHostUIPluginID, kLeftIconID, 0, 1);
    right.LoadIconW(kHostUIPluginID, kFallbackIconID, 0, 1);
    area = area.Union(CentredAt({o.x + kBoxWidth / 2, o.y + kHeight / 2}, left.GetBounds()));
    area = area.Union(CentredAt({o.x + kBoxWidth * 1.5, o.y + kHeight / 2}, right.GetBounds()));
    // Room for the label's glyphs to overhang their advances and the
    // pill's height, and for their edges' smoothing.
    area = area.Inset(-kHeight, -kHeight);
    return (innerToSpread.Inverse() * innerToPasteboard).Transform(area);
}

void SelectionPillAdornment::DrawAdornmentImmediate(IShape* frame, int32 order, GraphicsData* gd, int32 flags) {
    if (!frame || !gd || !gd->context || !gd->graphicsPort) return;
    if (!WillDraw(frame, order, gd, flags)) return;
    IGraphicsPort* port = gd->graphicsPort;
    auto service = PillService();
    const UIDRef ref = ::GetUIDRef(frame);
    port->Save();
    std::vector<ZQReal> color;
    service->GetPillColor(color, ref);
    InterfacePtr<IGeometry> geometry(frame, IID_IGEOMETRY);
    InterfacePtr<ITransform> transform(frame, IID_ITRANSFORM);
    const ZQMatrix innerToSpread = transform ? transform->GetInnerToSpreadMatrix() : ZQMatrix{};
    const ZQRect spreadBounds = innerToSpread.Transform(geometry ? geometry->GetPathBoundingBox() : ZQRect{});
    const int32 mode = gd->context->ExchangeMode(0);
    // The host's ports place no pill in device pixels: the pill is drawn in
    // the spread's units under the context's transform, which maps the
    // frame's inner space; taken back to the spread, the pill stands upright
    // above the frame's bounds there.
    port->SetCurrentMatrix(innerToSpread.Inverse() * port->GetCurrentMatrix());
    QVFile file;
    bool useFile = false;
    const ZQString label = LabelText(service.get(), ref, &file, &useFile);
    std::vector<GlyphRecord> glyphs;
    fLabelWidth = LayoutLabel(label, &glyphs);
    InterfacePtr<IPMFont> font(QueryPillFont());
    const ZQPoint origin{spreadBounds.left, spreadBounds.top - kGap};
    DrawBackground(port, origin, color);
    DrawDivider(port, origin);
    DrawIcons(gd->context->GetViewPort(), origin, useFile, file);
    DrawLabel(port, origin, font.get(), glyphs);
    gd->context->ExchangeMode(mode);
    port->Restore();
}
