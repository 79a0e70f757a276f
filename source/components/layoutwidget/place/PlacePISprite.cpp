#include "place/PlacePISprite.h"

#include <algorithm>
#include <cmath>

#include "gfx/graphics_port.h"

namespace {
constexpr ZQReal kTolerance = 1e-8;
constexpr ZQReal kSmallestCell = 0.99999999;
constexpr ZQReal kCellGray = 0.4;
constexpr ZQReal kDashOn = 1.0, kDashOff = 3.0;
} // namespace

std::vector<ZQRect> PlacePISprite::GridCells(const ZQRect& band, const IPlacePISpriteData* data, ZQReal pixelsPerPoint) {
    std::vector<ZQRect> cells;
    if (!data || !data->GetGridFlag() || band.right - band.left <= 0 || band.bottom - band.top <= 0) return cells;
    const int32 rows = std::max<int32>(data->GetRows(), 1), columns = std::max<int32>(data->GetColumns(), 1);
    const ZQRect& insets = data->GetInsets();
    const ZQReal gx = data->GetColumnGap(), gy = data->GetRowGap();
    const ZQReal w = (band.right - band.left - insets.left - insets.right - gx * (columns - 1)) / columns;
    const ZQReal h = (band.bottom - band.top - insets.top - insets.bottom - gy * (rows - 1)) / rows;
    if (w < kSmallestCell || h < kSmallestCell) return cells;
    if (w * pixelsPerPoint < kSmallestCell || h * pixelsPerPoint < kSmallestCell) return cells;
    ZQReal top = band.top + insets.top;
    for (int32 r = 0; r < rows; ++r) {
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
    for (const ZQRect& cell : cells) {
        const ZQRect w = contentToWindow.Transform(cell);
        port->AddRectToPath(ZQRect{pixel(w.left), pixel(w.top), pixel(w.right), pixel(w.bottom)});
    }
    port->Stroke();
    port->Restore();
}
