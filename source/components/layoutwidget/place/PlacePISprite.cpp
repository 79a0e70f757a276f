/*
 * Paints the rubber band and the contact-sheet cells inside it in window pixels. Both overrides
 * read the band from the tracker on the same boss and give up without a view or a band, so no drag
 * state is kept here. GridCells turns the band and the sprite data into rectangles in pasteboard
 * space, and DrawGridCells maps these to pixels and strokes them. The place tracker calls the same
 * two functions when it draws its own feedback.
 */
#include "place/PlacePISprite.h"

#include <algorithm>
#include <cmath>

#include "gfx/graphics_context.h"
#include "gfx/graphics_port.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "tracking/path_creation_tracking.h"
#include "widgets/control_view.h"

QV_REGISTER_IMPLEMENTATION(PlacePISprite, kPlacePISpriteImpl)

namespace {
constexpr ZQReal kTolerance = 1e-8;
// A hair under one, so that a cell of exactly one point or pixel still passes after rounding.
constexpr ZQReal kSmallestCell = 0.99999999;
constexpr ZQReal kCellGray = 0.4;
constexpr ZQReal kDashOn = 1.0, kDashOff = 3.0;
// The band's grey and dash (window pixels), and the pixels kept around it.
constexpr ZQReal kBandGray = 0.15, kBandDash = 3.0;
// A snapped line centre lies up to half a pixel past the band's edge and the stroke adds another
// half, so two pixels cover it with one to spare.
constexpr ZQReal kBoundsReach = 2.0;

// The rubber band of the tracker on the sprite's boss (pasteboard); empty
// without one.
ZQRect BandOf(IZQUnknown* sprite) {
    InterfacePtr<ITracker> tracker(sprite, IID_ITRACKER);
    auto* creation = dynamic_cast<CPathCreationTracker*>(tracker.get());
    return creation && creation->HasRubberBand() ? creation->GetRubberBand() : ZQRect{0, 0, 0, 0};
}

// Both sides must be without extent: a band 50 wide and 0 high still counts and is drawn as a
// line, though GridCells gives it no cells.
bool Empty(const ZQRect& r) { return r.right - r.left <= 0 && r.bottom - r.top <= 0; }
} // namespace

void PlacePISprite::GetTrackerBounds(ZQRect& bounds, IGraphicsContext* context, uint32) {
    bounds = ZQRect{};
    const ZQRect band = BandOf(this);
    IControlView* view = context ? context->GetView() : nullptr;
    if (!view || Empty(band)) return;
    bounds = view->GetContentToWindowMatrix().Transform(band).Inset(-kBoundsReach, -kBoundsReach);
}

void PlacePISprite::DrawTrackerExtra(IGraphicsContext* context, uint32) {
    InterfacePtr<IGraphicsPort> port(context ? context->GetViewPort() : nullptr, IID_IGRAPHICSPORT);
    IControlView* view = context ? context->GetView() : nullptr;
    const ZQRect band = BandOf(this);
    if (!port || !view || Empty(band)) return;
    // Read before the port's matrix is replaced; it maps the band here and the cells further down.
    const ZQMatrix toDevice = port->GetCurrentMatrix();
    port->Save();
    port->SetCurrentMatrix(ZQMatrix{});
    const ZQRect w = toDevice.Transform(band);
    const auto pixel = [](ZQReal v) { return std::floor(v + 1e-6) + 0.5; };
    port->NewPath();
    port->SetGray(kBandGray);
    port->SetLineWidth(1.0);
    const ZQReal dash[2] = {kBandDash, kBandDash};
    port->SetDash(2, dash, 0);
    port->RectanglePath(ZQRect{pixel(w.left), pixel(w.top), pixel(w.right), pixel(w.bottom)});
    port->Stroke();
    port->Restore();
    InterfacePtr<IPlacePISpriteData> data(this, IID_IPLACEPISPRITEDATA);
    const ZQReal scale = std::sqrt(std::abs(toDevice.a * toDevice.d - toDevice.b * toDevice.c));
    DrawGridCells(port.get(), toDevice, GridCells(band, data.get(), scale));
}

std::vector<ZQRect> PlacePISprite::GridCells(const ZQRect& band, const IPlacePISpriteData* data, ZQReal pixelsPerPoint) {
    std::vector<ZQRect> cells;
    if (!data || !data->GetGridFlag() || band.right - band.left <= 0 || band.bottom - band.top <= 0) return cells;
    const int32 rows = std::max<int32>(data->GetRows(), 1), columns = std::max<int32>(data->GetColumns(), 1);
    const ZQRect& insets = data->GetInsets();
    const ZQReal gx = data->GetColumnGap(), gy = data->GetRowGap();
    // A band 318 wide with three columns, gaps of 9 and no insets gives (318 - 18) / 3 = 100. Gaps
    // too big for the band make this negative, which the size test below turns away.
    const ZQReal w = (band.right - band.left - insets.left - insets.right - gx * (columns - 1)) / columns;
    const ZQReal h = (band.bottom - band.top - insets.top - insets.bottom - gy * (rows - 1)) / rows;
    if (w < kSmallestCell || h < kSmallestCell) return cells;
    if (w * pixelsPerPoint < kSmallestCell || h * pixelsPerPoint < kSmallestCell) return cells;
    ZQReal top = band.top + insets.top;
    for (int32 r = 0; r < rows; ++r) {
        // Without insets the last row ends right on the band's bottom, so summed rounding alone
        // could drop it but for the tolerance.
        if (top + h > band.bottom + kTolerance) break;
        ZQReal left = band.left + insets.left;
        for (int32 c = 0; c < columns; ++c) {
            if (left + w > band.right + kTolerance) break;
            cells.push_back(ZQRect{left, top, left + w, top + h});
            left += w + gx;
        }
        top += h + gy;
    }
    return cells;
}

void PlacePISprite::DrawGridCells(IGraphicsPort* port, const ZQMatrix& contentToWindow, const std::vector<ZQRect>& cells) {
    if (!port || cells.empty()) return;
    port->Save();
    port->SetCurrentMatrix(ZQMatrix{});
    port->NewPath();
    port->SetLineWidth(1.0);
    port->SetGray(kCellGray);
    const ZQReal dash[2] = {kDashOn, kDashOff};
    port->SetDash(2, dash, 0);
    // On pixel centres, so that the hairline covers one pixel.
    const auto pixel = [](ZQReal v) { return std::floor(v + 1e-6) + 0.5; };
    // The cells share one path, stroked once after the loop.
    for (const ZQRect& cell : cells) {
        const ZQRect w = contentToWindow.Transform(cell);
        port->AddRectToPath(ZQRect{pixel(w.left), pixel(w.top), pixel(w.right), pixel(w.bottom)});
    }
    port->Stroke();
    port->Restore();
}
