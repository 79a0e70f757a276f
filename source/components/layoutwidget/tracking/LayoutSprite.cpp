/*
 * Draws the feedback of a drag on page items by adding a dashed copy grid and a text label to what
 * the base sprite shows. GridOf reads the grid afresh from the sprite's own boss for drawing and
 * for bounds, so both follow the current grid data. DrawTrackerExtra sets up the pen and calls
 * CreateTrackerPaths for the cells, while GetTrackerBounds must cover what these two draw, label
 * included.
 */
#include "tracking/LayoutSprite.h"

#include <algorithm>

#include "gfx/graphics_context.h"
#include "gfx/graphics_port.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/interfaces/ICopyGridData.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "widgets/control_view.h"

QV_REGISTER_IMPLEMENTATION(LayoutSprite, kLayoutSpriteImpl)

namespace {

// The dash of the copy grid's cells (window units).
constexpr ZQReal kGridDash[2] = {1.0, 3.0};
// The farthest a sprite may reach, on every side.
constexpr ZQReal kFarthest = 32767.0;

struct Grid {
    ZQRect cell;
    int32 rows = 0, columns = 0;
    ZQReal sx = 0, sy = 0;
};

// The grid is usable only on a true result: a missing interface, a grid switched off, an empty
// cell or a count below 1 gives false, possibly with some fields already filled.
bool GridOf(IZQUnknown* boss, Grid& grid) {
    InterfacePtr<ICopyGridData> data(boss, IID_ICOPYGRIDDATA);
    if (!data || !data->IsGridOn()) return false;
    grid.cell = data->GetCellRect();
    grid.rows = data->GetRows();
    grid.columns = data->GetColumns();
    data->GetHorizontalStep(grid.sx);
    data->GetVerticalStep(grid.sy);
    return !grid.cell.IsEmpty() && grid.rows > 0 && grid.columns > 0;
}

} // namespace

LayoutSprite::LayoutSprite(IZQUnknown* boss) : NoHandleSprite(boss), fLabel(boss) {}

LayoutSprite::~LayoutSprite() = default;

void LayoutSprite::CreateSprite(IGraphicsContext* context, const UIDList* items, const ZQPoint& offset, bool16 flag) {
    fLabel.MakeFeedbackObject();
    NoHandleSprite::CreateSprite(context, items, offset, flag);
}

void LayoutSprite::CreateTrackerPaths(IGraphicsContext* context) {
    InterfacePtr<IGraphicsPort> port(context ? context->GetViewPort() : nullptr, IID_IGRAPHICSPORT);
    Grid g;
    if (!port || !GridOf(this, g)) return;
    // Every copy but the first (the dragged items themselves) and the last
    // (which the host base outlines). One row or one column runs diagonally.
    for (int32 i = 0; i < g.rows; ++i)
        for (int32 j = 0; j < g.columns; ++j) {
            if ((i == 0 && j == 0) || (i == g.rows - 1 && j == g.columns - 1)) continue;
            ZQPoint offset{j * g.sx, i * g.sy};
            // With 1 row and 4 columns the copies for j = 1 and 2 sit at (sx, sy) and (2sx, 2sy);
            // j = 3 is the last and is skipped.
            if (g.rows == 1) offset = {j * g.sx, j * g.sy};
            else if (g.columns == 1) offset = {i * g.sx, i * g.sy};
            port->NewPath();
            port->RectanglePath(g.cell.MoveRel(offset.x, offset.y));
            port->Stroke();
        }
}

void LayoutSprite::DrawTrackerExtra(IGraphicsContext* context, uint32 flags) {
    if (!context) return;
    InterfacePtr<IGraphicsPort> port(context->GetViewPort(), IID_IGRAPHICSPORT);
    if (port) {
        // Colour, width and dash are set between Save and Restore, so they don't carry over to the
        // label or to later drawing on this port.
        port->Save();
        ZQReal rgb[3];
        GetColor(rgb);
        port->SetRGBColor(rgb[0], rgb[1], rgb[2]);
        port->SetLineWidth(0);
        port->SetDash(2, kGridDash, 0);
        port->NewPath();
        CreateTrackerPaths(context);
        port->Stroke();
        port->Restore();
    }
    fLabel.Draw(context, true);
}

void LayoutSprite::GetTrackerBounds(ZQRect& bounds, IGraphicsContext* context, uint32 flags) {
    NoHandleSprite::GetTrackerBounds(bounds, context, flags);
    Grid g;
    IControlView* view = context ? context->GetView() : nullptr;
    if (HasItemList() && view && GridOf(this, g)) {
        // A single row or column is widened to a square count to match the diagonal layout: 1 row
        // by 4 columns becomes 4 by 4, so the far cell lies at (3sx, 3sy).
        const int32 rows = g.rows == 1 ? g.columns : g.rows;
        const int32 columns = g.columns == 1 ? rows : g.columns;
        const ZQRect all = g.cell.Union(g.cell.MoveRel((columns - 1) * g.sx, (rows - 1) * g.sy));
        bounds = bounds.Union(view->GetContentToWindowMatrix().Transform(all).Inset(-2, -2));
    }
    fLabel.UniteBounds(bounds);
}

// The view's margin (its interface 118809) is not offered by the host: the
// whole view is usable.
ZQRect LayoutSprite::ClipToView(const ZQRect& bounds) {
    // Passing the largest rectangle through the base yields the base's own limit, which is then
    // intersected with the bounds side by side.
    const ZQRect whole = NoHandleSprite::ClipToView(ZQRect{-kFarthest, -kFarthest, kFarthest, kFarthest});
    const ZQRect r{std::max({bounds.left, whole.left, -kFarthest}), std::max({bounds.top, whole.top, -kFarthest}),
                   std::min({bounds.right, whole.right, kFarthest}), std::min({bounds.bottom, whole.bottom, kFarthest})};
    // Bounds wholly outside the limit would come out inverted, so a default rectangle is returned
    // instead.
    return r.IsEmpty() ? ZQRect{} : r;
}

RECT LayoutSprite::ClipToView(const RECT& bounds) { return NoHandleSprite::ClipToView(bounds); }
