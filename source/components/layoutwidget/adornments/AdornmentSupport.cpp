/*
 * Answers lock, container and active-tool questions for icon adornments and computes the room an
 * icon needs around an item. A missing interface or service gives false, or the caller's own
 * default in the tool question. An IconSizeCache has to be filled before WidenByIcon can allow for
 * the icon.
 */
#include "adornments/AdornmentSupport.h"

#include "doc/doc_utils.h"
#include "doc/lock_state.h"
#include "doc/page_item.h"
#include "gfx/hit_test.h"
#include "om/object_model.h"
#include "om/utils.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "widgets/tools.h"

namespace adornments {

bool IsItemLocked(IZQUnknown* item) {
    InterfacePtr<ILockState> lock(item, IID_ILOCKSTATE);
    return lock && lock->GetLocked(0);
}

bool HasLockedEnclosingItem(IZQUnknown* item) {
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    Utils<ISpreadPageUtils> utils;
    if (!hierarchy || !utils) return false;
    // The walk starts at the enclosing item, so the item's own lock does not count here.
    InterfacePtr<IHierarchy> outer(utils->QueryEnclosingItem(hierarchy.get()));
    while (outer) {
        if (IsItemLocked(outer.get())) return true;
        outer.reset(utils->QueryEnclosingItem(outer.get()));
    }
    return false;
}

bool IsContainerKind(IZQUnknown* item) {
    Utils<IPageItemTypeUtils> types;
    return types && item && (types->IsGroup(item) || types->IsOtherContainer(item));
}

bool SelectionToolActive(bool noTool) {
    Utils<IToolboxUtils> toolbox;
    InterfacePtr<ITool> tool(toolbox ? toolbox->QueryActiveTool(kPointerToolBoss) : nullptr);
    if (!tool) return noTool;
    const ClassID cls = ::GetClass(tool.get());
    return cls == kPointerToolBoss || cls == kDirectSelectToolBoss;
}

void IconSizeCache::Fill(const ZQRect& bounds) {
    // Only an empty cache takes a size, so the first real measurement stays; an empty icon leaves
    // it open for a later try.
    if (height > kTolerance || height < -kTolerance) return;
    if (bounds.Height() > height + kTolerance) height = bounds.Height();
    if (bounds.Width() > width + kTolerance) width = bounds.Width();
}

ZQRect WidenByIcon(const ZQRect& bounds, const IconSizeCache& icon) {
    ZQRect r = bounds;
    // With a 16 by 16 icon, bounds of 100..140 by 50..60 grow by 9 on each side to 91..149, and
    // the bottom moves to 66.
    const ZQReal grow = icon.width / 2 + 1;
    r.left -= grow;
    r.right += grow;
    if (icon.height > r.Height() + kTolerance) r.bottom = r.top + icon.height;
    return r;
}

} // namespace adornments
