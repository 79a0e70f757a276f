/*
 * Carries the grid settings from the tracker, which writes them at the press and after a grid key,
 * to the sprite's drawing and to the release, which lays out the placed cells from them.
 */
#pragma once
// The contact-sheet grid of the place tracker's sprite (3 x 3, gaps 9, no
// insets, the grid off until the tracker says otherwise).
#include "public/interfaces/IPlacePISpriteData.h"
#include "runtime/alloc.h"

class PlacePISpriteData : public CZQUnknown<IPlacePISpriteData>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    // Kept as given, zero and negative included; GridCells raises rows and columns to at least one
    // when it reads them.
    void SetRows(int32 rows) override { fRows = rows; }
    void SetColumns(int32 columns) override { fColumns = columns; }
    void SetInsets(const ZQReal& left, const ZQReal& top, const ZQReal& right, const ZQReal& bottom) override {
        fInsets = ZQRect{left, top, right, bottom};
    }
    void SetColumnGap(const ZQReal& gap) override { fColumnGap = gap; }
    void SetRowGap(const ZQReal& gap) override { fRowGap = gap; }
    // Pixel size of the loaded picture with its origin at 0, 0; empty for text or a press that
    // starts in grid mode.
    void SetPlaceRect(const ZQRect& rect) override { fPlaceRect = rect; }
    void SetGridFlag(int32 on) override { fGrid = on; }
    int32 GetRows() const override { return fRows; }
    int32 GetColumns() const override { return fColumns; }
    const ZQRect& GetInsets() const override { return fInsets; }
    ZQReal GetColumnGap() const override { return fColumnGap; }
    ZQReal GetRowGap() const override { return fRowGap; }
    const ZQRect& GetPlaceRect() const override { return fPlaceRect; }
    int32 GetGridFlag() const override { return fGrid; }

private:
    int32 fRows = 3;
    int32 fColumns = 3;
    ZQRect fInsets{0, 0, 0, 0};
    ZQReal fColumnGap = 9.0;
    ZQReal fRowGap = 9.0;
    int32 fGrid = 0;
    ZQRect fPlaceRect{0, 0, 0, 0};
};
