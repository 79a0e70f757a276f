// The drawing manager's painter over a recording port: everything goes
// through the port as with PortPainter (the port records it), except what
// depends on the device the recording will be played back on — hairline
// widths, the page frame's inset, guide snapping and greeking — which is
// recorded as such (recording_port.h), and the region clip, which a
// recording does not have (the region is the view's, the recording is not).
#include "draw_manager_painter.h"
#include "recording_port.h"

namespace qvh::gfx::detail {

namespace {

class RecordingPainter final : public Painter {
public:
    RecordingPainter(IGraphicsPort* port, RecordingSink* sink, ZQReal deviceScale)
        : fDirect(port, deviceScale), fSink(sink) {}

    void Save() override { fDirect.Save(); }
    void Restore() override { fDirect.Restore(); }
    void Concat(const ZQMatrix& m) override { fDirect.Concat(m); }
    ZQMatrix GetMatrix() const override { return fDirect.GetMatrix(); }
    void NewPath() override { fDirect.NewPath(); }
    void MoveTo(ZQPoint p) override { fDirect.MoveTo(p); }
    void LineTo(ZQPoint p) override { fDirect.LineTo(p); }
    void CurveTo(ZQPoint c1, ZQPoint c2, ZQPoint end) override { fDirect.CurveTo(c1, c2, end); }
    void ClosePath() override { fDirect.ClosePath(); }
    void AddRect(const ZQRect& r) override { fDirect.AddRect(r); }
    void SetColor(const RGB& c) override { fDirect.SetColor(c); }
    void SetOpacity(ZQReal opacity) override { fDirect.SetOpacity(opacity); }
    void SetLineWidth(ZQReal width) override { fDirect.SetLineWidth(width); }
    void Fill() override { fDirect.Fill(); }
    void Stroke() override { fDirect.Stroke(); }
    void Clip() override { fDirect.Clip(); }
    void ClipToViewRects(const std::vector<ZQRect>&) override {}
    bool DrawPNG(const std::string& path) override { return fDirect.DrawPNG(path); }
    // Glyphs, played back with cairo's glyph drawing as the raster ports show
    // them; the outlines where the recording cannot take glyphs.
    void ShowText(ZQPoint at, const std::string& utf8, ZQReal size) override {
        std::vector<cairo_glyph_t> glyphs;
        ZQRect ink;
        if (TextGlyphs(at, utf8, size, &glyphs, &ink) &&
            fSink->RecordGlyphs(TextFontFace(), size, glyphs.data(), static_cast<int>(glyphs.size()), ink))
            return;
        fDirect.ShowTextOutlines(at, utf8, size);
    }

    void StrokeHairline() override { fSink->RecordHairline(); }
    void HairlineFrame(const ZQRect& rect) override { fSink->RecordHairlineFrame(rect); }
    void Guide(const ZQRect& line) override { fSink->RecordGuide(line.left, line.top, line.right, line.bottom); }
    GreekablePart BeginGreekable(ZQReal textSize, ZQReal) override {
        fSink->BeginGreekable(textSize);
        return GreekablePart::kBoth;
    }
    void GreekBoxes() override { fSink->SwitchToGreek(); }
    void EndGreekable() override { fSink->EndGreekable(); }

    bool KeepsItemGraphics(uint64_t* drawOptions) const override { return fSink->ItemGraphicsWord(drawOptions); }
    bool DrawKeptGraphic(TYVObjectPtr graphic) override { return fSink->AppendGraphic(graphic); }
    void BeginItemGraphic() override { fSink->BeginItemGraphic(); }
    TYVObjectPtr EndItemGraphic() override { return fSink->EndItemGraphic(); }
    void NoteLayerItem(UID item, LayerItemDrawn drawn, const std::vector<UID>& reads) override {
        fSink->NoteLayerItem(item, drawn, reads);
    }

private:
    PortPainter fDirect;
    RecordingSink* fSink;
};

} // namespace

std::unique_ptr<Painter> MakeRecordingPainter(IGraphicsPort* port, ZQReal deviceScale) {
    RecordingSink* sink = RecordingSink::Of(port);
    if (!sink) return nullptr;
    return std::make_unique<RecordingPainter>(port, sink, deviceScale);
}

} // namespace qvh::gfx::detail
