#pragma once
// RecordingPort: a port without pixels that logs every call it receives, for
// tests that compare drawing operations instead of pixels.
//
//   qvh::test::RecordingPort port;
//   {
//       ViewPortGraphicsContext context(&port, matrix, view, nullptr);
//       DrawSomething(&context);
//   }
//   EXPECT_EQ(port.Names(), (std::vector<std::string>{"Save", "SetCurrentMatrix", ...}));
//
// It answers IViewPort, IGraphicsPort and IRasterPort (one object). It keeps
// the state the drawing reads back (the current matrix through saves and
// restores, the state depth, the raster matrix) and checks input like a
// raster port does: a refused call is logged with "!" before its name
// ("!Restore") and changes nothing. It keeps no clip: GetClipBounds answers
// an unbounded rectangle. Rectangles are logged as (left, top, right,
// bottom) whichever form the call took; matrices as (a, b, c, d, tx, ty).
//
// The object lives where the test puts it (usually on the stack); reference
// counting only counts, so a test can check that every reference taken was
// given back (GetRefCount() == 0).
#include <string>
#include <vector>

#include "gfx/graphics_port.h"
#include "gfx/view_port.h"
#include "testkit/host_hooks.h"

namespace qvh::test {

struct PortCall {
    std::string name;
    std::vector<double> args;
    // "name(a, b, ...)" with the numbers in %g form.
    std::string ToString() const;
    bool operator==(const PortCall&) const = default;
};

class RecordingPort final : public IViewPort, public IGraphicsPort, public IRasterPort {
public:
    RecordingPort() = default;
    ~RecordingPort() = default;
    RecordingPort(const RecordingPort&) = delete;
    RecordingPort& operator=(const RecordingPort&) = delete;

    // The log.
    const std::vector<PortCall>& Calls() const { return fCalls; }
    std::vector<std::string> Names() const;
    // The calls named `name`, in order.
    std::vector<PortCall> CallsNamed(const std::string& name) const;
    // One call a line.
    std::string Text() const;
    void Clear() { fCalls.clear(); }
    int32 GetRefCount() const { return fRefs; }

    // IZQUnknown (shared by the three interfaces).
    IZQUnknown* QueryInterface(ZQIID id) override;
    uint32_t AddRef() override { return static_cast<uint32_t>(++fRefs); }
    uint32_t Release() override { return static_cast<uint32_t>(--fRefs); }

    // IViewPort
    ZQReal GetDeviceScale() const override;
    // IRasterPort
    void SetMatrix(const ZQMatrix& viewToDevice) override;
    ZQMatrix GetMatrix() const override { return fRaster; }
    void SetScale(ZQReal scale) override;
    TYVObjectPtr GetImagePort() override { return nullptr; }

    // IGraphicsPort
    void NewPath() override;
    void MoveTo(ZQReal x, ZQReal y) override;
    void LineTo(ZQReal x, ZQReal y) override;
    void CurveTo(ZQReal x1, ZQReal y1, ZQReal x2, ZQReal y2, ZQReal x3, ZQReal y3) override;
    void ClosePath() override;
    void RectanglePath(const ZQRect& rect) override;
    void RectanglePath(ZQReal x, ZQReal y, ZQReal width, ZQReal height) override;
    void PolygonPath(const ZQPoint* points, int32 count) override;
    void AddRectToPath(const ZQRect& rect) override;
    void Save() override;
    void Restore() override;
    int32 GetStateDepth() const override { return static_cast<int32>(fSaved.size()); }
    void Translate(ZQReal x, ZQReal y) override;
    void Concat(const ZQMatrix& m) override;
    ZQMatrix GetCurrentMatrix() const override { return fMatrix; }
    void SetCurrentMatrix(const ZQMatrix& m) override;
    void SetLineWidth(ZQReal width) override;
    void SetDash(int32 count, const ZQReal* entries, ZQReal phase) override;
    void SetOpacity(ZQReal opacity, bool16 flag) override;
    void SetRGBColor(ZQReal red, ZQReal green, ZQReal blue) override;
    void SetGray(ZQReal gray) override;
    void Fill() override;
    void Stroke() override;
    void FillRect(const ZQRect& rect) override;
    void FrameRect(const ZQRect& rect) override;
    void DrawImage(const PortImage& image, const ZQMatrix& imageToUser) override;
    void Clip() override;
    void ClipToRect(const ZQRect& rect) override;
    void PushClip() override;
    void PopClip() override;
    ZQRect GetClipBounds() const override;
    // Logged as (count, mode, then glyph ID, x, y of each record); the
    // fonts' names in GlyphFonts().
    void ShowGlyphs(IPMFont* font, const GlyphRecord* records, int32 count, int32 mode, bool16 flag) override;
    const std::vector<std::string>& GlyphFonts() const { return fGlyphFonts; }

private:
    // Logs the call (refused: with "!"); answers `ok`.
    bool Log(bool ok, const char* name, std::vector<double> args);

    std::vector<PortCall> fCalls;
    int32 fRefs = 0;
    ZQMatrix fMatrix;
    ZQMatrix fRaster;
    std::vector<ZQMatrix> fSaved;
    int32 fClipMarks = 0;
    std::vector<int32> fSavedClipMarks;
    std::vector<std::string> fGlyphFonts;
};

} // namespace qvh::test
