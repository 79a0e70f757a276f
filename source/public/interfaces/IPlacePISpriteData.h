#pragma once
// The contact-sheet grid the place tracker tells its sprite: rows, columns,
// the insets of the grid inside the dragged rectangle (left, top, right,
// bottom), the gaps between cells, the content's natural size and whether
// the grid is on. The setters store, the getters return; nothing is checked.
#include "ids/id_type.h"
#include "om/unknown.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "runtime/geometry.h"

class IPlacePISpriteData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IPLACEPISPRITEDATA;
    virtual void SetRows(int32 rows) = 0;
    virtual void SetColumns(int32 columns) = 0;
    virtual void SetInsets(const ZQReal& left, const ZQReal& top, const ZQReal& right, const ZQReal& bottom) = 0;
    virtual void SetColumnGap(const ZQReal& gap) = 0;
    virtual void SetRowGap(const ZQReal& gap) = 0;
    virtual void SetPlaceRect(const ZQRect& rect) = 0;
    virtual void SetGridFlag(int32 on) = 0;
    virtual int32 GetRows() const = 0;
    virtual int32 GetColumns() const = 0;
    virtual const ZQRect& GetInsets() const = 0;
    virtual ZQReal GetColumnGap() const = 0;
    virtual ZQReal GetRowGap() const = 0;
    virtual const ZQRect& GetPlaceRect() const = 0;
    virtual int32 GetGridFlag() const = 0;
};
