/*
 * Reads a flex item into one ItemGaps snapshot and answers point and index queries from it. GapsOf
 * must succeed first; the queries take the snapshot as it stands and do not go back to the item,
 * so a layout change needs a new reading. Points must already be in inner coordinates.
 */
#include "tools/FlexGapGeometry.h"

#include <cmath>

#include "doc/page_item.h"
#include "gfx/hit_test.h"
#include "om/utils.h"

namespace flexgaps {

bool GapsOf(const UIDRef& item, ItemGaps* out) {
    Utils<IPageItemTypeUtils> types;
    Utils<IFlexUtils> flex;
    InterfacePtr<IFlexSettings> settings(item, IID_IFLEXSETTINGS);
    InterfacePtr<IGeometry> geometry(item, IID_IGEOMETRY);
    InterfacePtr<ITransform> transform(item, IID_ITRANSFORM);
    if (!out || !types || !flex || !settings || !geometry || !types->HasEditableFlexGaps(item)) return false;
    ItemGaps& g = *out;
    g = ItemGaps{};
    g.item = item;
    g.bounds = geometry->GetPathBoundingBox();
    g.innerToPasteboard = InnerToPasteboardMatrix(transform.get());
    // Subtracting the mapped origin cancels the translation and leaves the item's x axis as a
    // pasteboard vector. A 90 degree turn gives about (0, 1), and 1 > 0 marks the item as quarter
    // turned; an unturned item gives (1, 0) and does not.
    const ZQPoint a = g.innerToPasteboard.Transform(ZQPoint{1, 0}), b = g.innerToPasteboard.Transform(ZQPoint{0, 0});
    g.quarterTurned = std::fabs(a.y - b.y) > std::fabs(a.x - b.x);
    g.record = settings->GetFlexSettings();
    g.row = g.record.direction < 2 ? 1 : 0;
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    for (int32 c = 0; hierarchy && c < hierarchy->GetChildCount(); ++c) {
        InterfacePtr<IHierarchy> child(hierarchy->QueryChild(c));
        const ZQRect rect = child ? flex->GetChildRect(child.get()) : ZQRect{};
        if (!rect.IsEmpty()) g.children.push_back(rect);
    }
    flex->GetGaps(g.bounds, g.record, g.row, g.children, &g.gaps);
    return true;
}

namespace {

bool Hits(IFlexUtils* flex, const FlexGapRecord& gap, const ZQPoint& inner) {
    return flex->HitTestGap(inner, gap, gap.direction, kGapMinimum, kGapSlop) != 0;
}

} // namespace

int32 GapUnder(const ItemGaps& item, const ZQPoint& inner) {
    Utils<IFlexUtils> flex;
    if (!flex) return -1;
    const std::vector<FlexGapRecord>& gaps = item.gaps;
    for (size_t g = 0; g < gaps.size(); ++g) {
        if (!Hits(flex.get(), gaps[g], inner)) continue;
        bool inEdge = false;
        // A gap between children gives way when an edge among the first four records is hit too;
        // the outer loop returns that edge at its own turn.
        for (size_t e = 0; !gaps[g].edge && e < std::min<size_t>(4, gaps.size()); ++e)
            inEdge = inEdge || (gaps[e].edge && Hits(flex.get(), gaps[e], inner));
        if (!inEdge) return static_cast<int32>(g);
    }
    return -1;
}

uint32_t GapMaskAt(const ItemGaps& item, const ZQPoint& inner) {
    Utils<IFlexUtils> flex;
    uint32_t mask = 0;
    for (size_t g = 0; flex && g < item.gaps.size(); ++g) {
        const FlexGapRecord& gap = item.gaps[g];
        if (!Hits(flex.get(), gap, inner)) continue;
        // Overlapping gaps add up here, where GapUnder picks one: the left edge plus a gap without
        // the cross mark gives 0x01 | 0x10 = 0x11.
        if (g < 4 && gap.edge)
            mask |= 1u << g;
        else
            mask |= gap.cross ? 0x20u : 0x10u;
    }
    return mask;
}

int32 TargetOfGap(const ItemGaps& item, size_t index) {
    if (index >= item.gaps.size()) return -1;
    if (item.gaps[index].edge) return index < 4 ? static_cast<int32>(index) : -1;
    return item.gaps[index].direction ? 4 : 5;
}

bool RunsAcrossScreen(const ItemGaps& item, size_t index) {
    // An index past the end counts as not along x, so the result is then quarterTurned itself.
    const bool alongX = index < item.gaps.size() && item.gaps[index].direction != 0;
    return item.quarterTurned ? !alongX : alongX;
}

} // namespace flexgaps
