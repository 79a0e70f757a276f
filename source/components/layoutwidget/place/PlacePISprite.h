#pragma once
// The place tracker's sprite: over the rubber band, the cells of the
// contact-sheet grid while the grid is on, each a hairline outline of 40%
// grey dashed 1 on and 3 off in device pixels, whatever the zoom.
//
// - Cells: R rows of K columns inside the band less the insets, gaps gx and
//   gy between them: w = (width - insets - gx (K - 1)) / K, h likewise.
//   Walked row by row from the top; a row whose bottom, or a cell whose
//   right, lies beyond the band by more than 1e-8 ends its walk.
// - A grid whose cells would be narrower or lower than one point, or than
//   one device pixel at the view's zoom, is not drawn at all: it would be
//   illegible (however far a key has raised the rows and columns).
#include <vector>

#include "public/interfaces/IPlacePISpriteData.h"
#include "runtime/geometry.h"
#include "widgets/sprite.h"

class IGraphicsPort;

// On the place tracker's boss: draws the tracker's rubber band and the grid
// in the window's overlay layer, and puts back exactly the pixels it
// covered, so that a key that changes the grid repaints no content.
class PlacePISprite : public NoHandleSprite {
public:
    using NoHandleSprite::NoHandleSprite;
    // The band's window pixels and the line around it.
    void GetTrackerBounds(ZQRect& bounds, IGraphicsContext* context, uint32 flags) override;
    // The band, dashed, then the grid's cells.
    void DrawTrackerExtra(IGraphicsContext* context, uint32 flags) override;

    // The cells of the grid in `band` (pasteboard), as drawn; empty when the
    // grid is off, the band empty or the cells too small. `pixelsPerPoint`
    // is the view's scale.
    static std::vector<ZQRect> GridCells(const ZQRect& band, const IPlacePISpriteData* data, ZQReal pixelsPerPoint);
    // Draws the cells on `port` (its matrix left as the identity: window
    // pixels); nothing without cells.
    static void DrawGridCells(IGraphicsPort* port, const ZQMatrix& contentToWindow, const std::vector<ZQRect>& cells);
};
