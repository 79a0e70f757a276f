#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Document utilities on the utilities boss (UtilsBoss::QueryUtils, Utils<T>).
#include <cstdint>
#include "doc/database.h"
#include "ids/host_iids.h"
#include "runtime/geometry.h"

class IDocument;
class ISpread;

// Coordinate spaces of the bounds utility. 0 the pasteboard,
// 1 the object's parent, 2 the object's inner coordinates, 3 its spread.
enum CoordinateSpaceKind : int32_t {
    kPasteboardSpace = 0,
    kParentSpace = 1,
    kInnerSpace = 2,
    kSpreadSpace = 3,
};

// IID_IBOUNDSUTILS: bounds of objects.
class IBoundsUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IBOUNDSUTILS;
    // The bounds of `object` in `space`, then mapped by `matrix`; `kind`
    // 0 the stroke bounds, 1 the path bounds. Empty for an unknown object.
    virtual ZQRect GetBounds(const UIDRef& object, int32_t space, const ZQMatrix& matrix, int32_t kind) const = 0;
    // The union of the bounds of each object of `objects`.
    virtual ZQRect GetBounds(const UIDList& objects, int32_t space, const ZQMatrix& matrix, int32_t kind) const = 0;
};

// IID_ISPREADUTILS: spreads of a document.
class ISpreadUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ISPREADUTILS;
    // Whether the spread takes part in layout queries (a live spread or
    // master spread of its database).
    virtual bool16 AcceptsSpread(const UIDRef& spread) const = 0;
    // The document's spreads from top to bottom on the pasteboard (by the top
    // of each spread's pasteboard bounds; spread-list order breaks ties).
    virtual void GetSpreadsTopToBottom(IDataBase* database, UIDList* spreads) const = 0;
    // The spread a new view of `document` shows: the document's current
    // spread when it names a live spread, else its first spread;
    // UIDRef::gNull for a nil document or one without spreads.
    virtual UIDRef GetDocumentSpreadRef(IDocument* document) const = 0;
    // Whether page navigation steps over `page` (the document marks it
    // skipped: doc/page_navigation.h).
    virtual bool16 IsPageSkipped(const UIDRef& page) const = 0;
    // Whether page navigation may show `spread`: a live spread with a page
    // that is not skipped.
    virtual bool16 CanNavigateToSpread(const UIDRef& spread) const = 0;
};

// 2098: values of spreads: the "is master spread" test, and two values of a
// spread's page that callers pass through without reading them.
class ISpreadValueUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ISPREADVALUEUTILS;
    virtual bool16 IsMasterSpread(IDataBase* database, UID spread) const = 0;
    // Whether the document is bound right to left (doc/page_navigation.h).
    virtual bool16 IsBoundRightToLeft(IDocument* document) const = 0;
    // The UID of the spread's page at `index` (0 when out of range).
    virtual uintptr_t GetPageUIDValue(uint32_t index, const ISpread* spread) const = 0;
    // The document page-list index of the spread's page at
    // `index` (a master spread's pages count within its own spread);
    // UINTPTR_MAX when out of range.
    virtual uintptr_t GetDocumentPageIndexValue(uint32_t index, const ISpread* spread) const = 0;
    // The page that holds `item` (the page of its spread whose bounds
    // hold the centre of the item's bounds; `flag` is kept as given); 0 for
    // nil, for an item off every page and for a page or spread itself.
    virtual void GetPageOfItem(UID* page, IZQUnknown* item, int32_t flag) const = 0;
};

class IHierarchy;

// IID_ISPREADPAGEUTILS: pages and layers of spreads.
class ISpreadPageUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ISPREADPAGEUTILS;
    // Appends, for each spread of `spreads` in order, its pages in order.
    virtual void AppendPagesOfSpreads(const UIDList& spreads, UIDList* pages) const = 0;
    // The page item that encloses `item` (a group, or the frame of
    // placed content), a reference added; nil when the item lies on a
    // spread layer itself, and for nil.
    virtual IHierarchy* QueryEnclosingItem(IHierarchy* item) const = 0;
};

// 650: text frames.
class ITextFrameUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ITEXTFRAMEUTILS;
    // Appends the multi-column items (IID_IMULTICOLUMNTEXTFRAME) of the text frames of `spread`,
    // in the order of its layers and items (groups searched too).
    virtual void AppendMultiColumnFrames(const UIDRef& spread, UIDList* frames) const = 0;
    // Whether the story that flows through `columns` (column frames of
    // one story, as a text frame's column list gives them) has text left
    // after the last of them: printed text that none of the story's columns
    // up to and including that one shows (it flows on into a later frame,
    // or is overset). False for an empty list and for columns of no story.
    // The story is laid out as the drawing lays it out.
    virtual bool16 HasTextAfterColumns(const UIDList& columns) const = 0;
};
QVHOST_PUBLIC_END
