/*
 * Stands in for a raster port and draws nothing: it checks the arguments of each drawing call and
 * appends the call to a list that tests read back. The recording goes through Log, which marks a
 * refused call with "!" and hands the verdict back, so the calls that change the matrices, the
 * saved states or the clip marks do so only when accepted. Save and Restore keep two stacks, one
 * of matrices and one of clip mark counts, that grow and shrink together.
 */
#include "testkit/recording_port.h"

#include "gfx/fonts.h"

#include <cmath>
#include <cstdio>
#include <utility>
#include "testkit/host_hooks.h"

namespace qvh::test {

namespace {

bool Finite(const std::vector<double>& values) {
    for (double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

// As a raster port checks: finite both ways.
bool Invertible(const ZQMatrix& m) {
    // The determinant can overflow although the entries are finite: scaling by 1e200 both ways
    // would give 1e400, which is infinite in a double.
    const double det = m.Determinant();
    if (!Finite({m.a, m.b, m.c, m.d, m.tx, m.ty}) || !std::isfinite(det) || det == 0.0) return false;
    // A tiny determinant is not zero but can still spoil the inverse: scaling by 1e-160 both ways
    // gives 1e-320, whose reciprocal is too large for a double. Hence the check of the inverse's
    // own entries.
    const ZQMatrix inverse = m.Inverse();
    return Finite({inverse.a, inverse.b, inverse.c, inverse.d, inverse.tx, inverse.ty});
}

std::vector<double> Args(const ZQMatrix& m) { return {m.a, m.b, m.c, m.d, m.tx, m.ty}; }
std::vector<double> Args(const ZQRect& r) { return {r.left, r.top, r.right, r.bottom}; }

} // namespace

std::string PortCall::ToString() const {
    std::string text = name + "(";
    char number[32];
    for (size_t i = 0; i < args.size(); ++i) {
        // "%g" keeps six significant digits, so 1234567 prints as 1.23457e+06. Compare `args`
        // where the exact value matters.
        std::snprintf(number, sizeof number, "%g", args[i]);
        if (i) text += ", ";
        text += number;
    }
    return text + ")";
}

std::vector<std::string> RecordingPort::Names() const {
    std::vector<std::string> names;
    for (const PortCall& call : fCalls) names.push_back(call.name);
    return names;
}

// The match is on the whole recorded name, so "Restore" does not find a refused "!Restore".
std::vector<PortCall> RecordingPort::CallsNamed(const std::string& name) const {
    std::vector<PortCall> calls;
    for (const PortCall& call : fCalls)
        if (call.name == name) calls.push_back(call);
    return calls;
}

std::string RecordingPort::Text() const {
    std::string text;
    for (const PortCall& call : fCalls) text += call.ToString() + "\n";
    return text;
}

// Records the call whether or not it was accepted, and returns `ok` so that a caller can make its
// state change depend on it.
bool RecordingPort::Log(bool ok, const char* name, std::vector<double> args) {
    fCalls.push_back({ok ? std::string(name) : "!" + std::string(name), std::move(args)});
    return ok;
}

// Each cast picks the base that belongs to the asked interface, since the bases may lie at
// different addresses. An answer carries a new reference; an unknown id gives null and takes none.
IZQUnknown* RecordingPort::QueryInterface(ZQIID id) {
    IZQUnknown* answer = nullptr;
    if (id == IID_IVIEWPORT || id == IID_IZQUNKNOWN)
        answer = static_cast<IViewPort*>(this);
    else if (id == IID_IGRAPHICSPORT)
        answer = static_cast<IGraphicsPort*>(this);
    else if (id == IID_IRASTERPORT)
        answer = static_cast<IRasterPort*>(this);
    if (answer) ++fRefs;
    return answer;
}

// The length of the first row of the raster matrix, so a rotation does not change it: a = 0.6, b =
// 0.8 gives 1. The current matrix, moved by Translate and Concat, plays no part.
ZQReal RecordingPort::GetDeviceScale() const { return std::hypot(fRaster.a, fRaster.b); }

// Sets the raster matrix, which is separate from the current matrix that SetCurrentMatrix sets and
// Save keeps.
void RecordingPort::SetMatrix(const ZQMatrix& m) {
    if (Log(Invertible(m), "SetMatrix", Args(m))) fRaster = m;
}

void RecordingPort::SetScale(ZQReal scale) {
    // Replaces the whole raster matrix, so an offset given earlier to SetMatrix is lost.
    if (Log(std::isfinite(scale) && scale > 0.0, "SetScale", {scale})) fRaster = ZQMatrix::Scaling(scale, scale);
}

void RecordingPort::NewPath() { Log(true, "NewPath", {}); }
void RecordingPort::MoveTo(ZQReal x, ZQReal y) { Log(Finite({x, y}), "MoveTo", {x, y}); }
void RecordingPort::LineTo(ZQReal x, ZQReal y) { Log(Finite({x, y}), "LineTo", {x, y}); }
void RecordingPort::CurveTo(ZQReal x1, ZQReal y1, ZQReal x2, ZQReal y2, ZQReal x3, ZQReal y3) {
    Log(Finite({x1, y1, x2, y2, x3, y3}), "CurveTo", {x1, y1, x2, y2, x3, y3});
}
void RecordingPort::ClosePath() { Log(true, "ClosePath", {}); }
void RecordingPort::RectanglePath(const ZQRect& r) { Log(Finite(Args(r)), "RectanglePath", Args(r)); }
void RecordingPort::RectanglePath(ZQReal x, ZQReal y, ZQReal w, ZQReal h) {
    // Recorded as edges, like the overload that takes a ZQRect: x 10, y 20, w 30, h 40 is logged
    // as 10, 20, 40, 60.
    Log(Finite({x, y, w, h}), "RectanglePath", {x, y, x + w, y + h});
}
void RecordingPort::PolygonPath(const ZQPoint* points, int32 count) {
    std::vector<double> args;
    // A null `points` skips the loop, so with a positive count the call is logged as refused, with
    // no arguments. Null with a count of 0 is an accepted empty polygon.
    for (int32 i = 0; points && i < count; ++i) {
        args.push_back(points[i].x);
        args.push_back(points[i].y);
    }
    Log(count >= 0 && (points || count == 0) && Finite(args), "PolygonPath", std::move(args));
}
void RecordingPort::AddRectToPath(const ZQRect& r) { Log(Finite(Args(r)), "AddRectToPath", Args(r)); }

// Both stacks get an entry here; Restore tests only the matrix stack and relies on the other being
// equally deep. The raster matrix is not saved.
void RecordingPort::Save() {
    Log(true, "Save", {});
    fSaved.push_back(fMatrix);
    fSavedClipMarks.push_back(fClipMarks);
}
void RecordingPort::Restore() {
    if (!Log(!fSaved.empty(), "Restore", {})) return;
    fMatrix = fSaved.back();
    fSaved.pop_back();
    fClipMarks = fSavedClipMarks.back();
    fSavedClipMarks.pop_back();
}
void RecordingPort::Translate(ZQReal x, ZQReal y) {
    // The new matrix goes on the left, as in Concat. Matrix products depend on order, so swapping
    // the operands would change the result once the current matrix scales or rotates.
    if (Log(Finite({x, y}), "Translate", {x, y})) fMatrix = ZQMatrix::Translation(x, y) * fMatrix;
}
void RecordingPort::Concat(const ZQMatrix& m) {
    if (Log(Invertible(m), "Concat", Args(m))) fMatrix = m * fMatrix;
}
void RecordingPort::SetCurrentMatrix(const ZQMatrix& m) {
    if (Log(Invertible(m), "SetCurrentMatrix", Args(m))) fMatrix = m;
}
void RecordingPort::SetLineWidth(ZQReal width) {
    Log(std::isfinite(width) && width >= 0.0, "SetLineWidth", {width});
}
// A count of 0 is accepted without entries. Otherwise the entries must be finite, not negative and
// not all zero: {3, 0} passes and {0, 0} is refused.
void RecordingPort::SetDash(int32 count, const ZQReal* entries, ZQReal phase) {
    std::vector<double> args{static_cast<double>(count), phase};
    bool ok = count >= 0 && (entries || count == 0) && std::isfinite(phase);
    bool anyOn = false;
    // Stops after the first bad entry, which is still recorded as the last argument and so shows
    // up in the log.
    for (int32 i = 0; ok && i < count; ++i) {
        args.push_back(entries[i]);
        ok = std::isfinite(entries[i]) && entries[i] >= 0.0;
        anyOn = anyOn || entries[i] > 0.0;
    }
    Log(ok && (count == 0 || anyOn), "SetDash", std::move(args));
}
void RecordingPort::SetOpacity(ZQReal opacity, bool16 flag) {
    // Only NaN is refused. Values outside 0 to 1 are accepted and recorded unclamped, as for the
    // colour and grey calls.
    Log(!std::isnan(opacity), "SetOpacity", {opacity, static_cast<double>(flag)});
}
void RecordingPort::SetRGBColor(ZQReal red, ZQReal green, ZQReal blue) {
    Log(!std::isnan(red) && !std::isnan(green) && !std::isnan(blue), "SetRGBColor", {red, green, blue});
}
void RecordingPort::SetGray(ZQReal gray) { Log(!std::isnan(gray), "SetGray", {gray}); }
void RecordingPort::Fill() { Log(true, "Fill", {}); }
void RecordingPort::Stroke() { Log(true, "Stroke", {}); }
void RecordingPort::FillRect(const ZQRect& r) { Log(Finite(Args(r)), "FillRect", Args(r)); }
void RecordingPort::FrameRect(const ZQRect& r) { Log(Finite(Args(r)), "FrameRect", Args(r)); }
void RecordingPort::DrawImage(const PortImage& image, const ZQMatrix& m) {
    std::vector<double> args{static_cast<double>(image.width), static_cast<double>(image.height)};
    for (double v : Args(m)) args.push_back(v);
    // The row must be whole 32-bit pixels and hold the full width: for a width of 10, 40 bytes
    // pass, while 42 and 36 are refused. The log keeps the size and matrix, not the pixels.
    Log(image.pixels && image.width > 0 && image.height > 0 && image.rowBytes % 4 == 0 &&
            image.rowBytes / 4 >= image.width && Invertible(m),
        "DrawImage", std::move(args));
}
void RecordingPort::Clip() { Log(true, "Clip", {}); }
void RecordingPort::ClipToRect(const ZQRect& r) { Log(Finite(Args(r)), "ClipToRect", Args(r)); }
void RecordingPort::PushClip() {
    Log(true, "PushClip", {});
    ++fClipMarks;
}
void RecordingPort::PopClip() {
    // A pop without a mark is logged as "!PopClip" and the count stays at zero. Restore also
    // resets the count, to its value at the matching Save.
    if (Log(fClipMarks > 0, "PopClip", {})) --fClipMarks;
}
// The same huge rectangle whatever was clipped before, so code that skips drawing outside the clip
// still makes its calls here.
ZQRect RecordingPort::GetClipBounds() const { return {-1e300, -1e300, 1e300, 1e300}; }
// Logs the count and mode, then glyph id, x and y for each record; the last flag is not recorded.
// Unlike PolygonPath, null records are refused even with a count of 0.
void RecordingPort::ShowGlyphs(IPMFont* font, const GlyphRecord* records, int32 count, int32 mode, bool16) {
    std::vector<double> args{static_cast<double>(count), static_cast<double>(mode)};
    for (int32 i = 0; records && i < count; ++i) {
        args.push_back(records[i].glyphID);
        args.push_back(records[i].x);
        args.push_back(records[i].y);
    }
    // Done before the check, so a refused call with a font adds a name too, while a call without a
    // font adds none.
    if (font) fGlyphFonts.push_back(font->GetFontName());
    Log(font && records && count >= 0, "ShowGlyphs", std::move(args));
}

} // namespace qvh::test
