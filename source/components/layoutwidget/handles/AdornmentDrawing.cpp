#include "handles/AdornmentDrawing.h"

#include <utility>
#include <vector>

#include "handles/HandleDrawing.h"
#include "public/interfaces/ILayoutControlData.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "doc/adornments.h"
#include "doc/database.h"
#include "doc/document.h"
#include "doc/item_shape.h"
#include "doc/page_item.h"
#include "doc/spread.h"
#include "gfx/graphics_context.h"
#include "gfx/graphics_data.h"
#include "gfx/graphics_port.h"
#include "om/utils.h"
#include "session/view_mode.h"
#include "session/workspace.h"
#include "widgets/control_view.h"

namespace handles {
namespace {

constexpr int32 kOrders[] = {kAdornmentOrderOverItem, kAdornmentOrderOverSelection};

template <typename T>
InterfacePtr<T> At(IDataBase* db, UID uid, ZQIID iid = T::kDefaultIID) {
    return InterfacePtr<T>(static_cast<T*>(db->Instantiate(uid, iid)));
}

// Calls `visit` (uid) for the visible items under `parent`, each followed by
// its members, in drawing order, until it answers false; answers whether the
// walk went to the end.
template <typename Visit>
bool VisitItems(IDataBase* db, UID parent, Visit& visit) {
    auto hierarchy = At<IHierarchy>(db, parent);
    for (int32 i = 0; hierarchy && i < hierarchy->GetChildCount(); ++i) {
        const UID child = hierarchy->GetChildUID(i);
        auto data = At<IPageItemData>(db, child);
        if (!data || !data->IsVisible()) continue;
        if (!visit(child) || !VisitItems(db, child, visit)) return false;
    }
    return true;
}

// The same for the visible items of the spread's visible layers.
template <typename Visit>
bool VisitItemsOfSpread(IDataBase* db, UID spread, Visit&& visit) {
    auto hierarchy = At<IHierarchy>(db, spread);
    for (int32 l = 0; hierarchy && l < hierarchy->GetChildCount(); ++l) {
        const UID layerUID = hierarchy->GetChildUID(l);
        auto layer = At<ISpreadLayer>(db, layerUID);
        if (!layer || layer->IsGuideLayer()) continue;
        auto documentLayer = At<IDocumentLayer>(db, layer->GetDocLayerUID());
        if (documentLayer && !documentLayer->IsVisible()) continue;
        if (!VisitItems(db, layerUID, visit)) return false;
    }
    return true;
}

} // namespace

int32 ViewAdornmentFlags(IControlView* view) {
    InterfacePtr<ILayoutControlData> controlData(view, IID_ILAYOUTCONTROLDATA);
    IDocument* document = controlData ? controlData->GetDocument() : nullptr;
    InterfacePtr<IHitTestPrefs> prefs(document ? QueryPreferences<IHitTestPrefs>(document) : nullptr);
    int32 flags = !prefs || prefs->GetAdornmentHitTesting() ? kAdornmentShowFlag : 0;
    InterfacePtr<IPreviewPrefs> preview(view, IID_IPREVIEWPREFS);
    if (preview && preview->GetViewMode() != IPreviewPrefs::kNormal) flags |= kAdornmentPreviewFlag;
    return flags;
}

namespace {

// An adornment shape draws for whichever item it is handed, so one of each
// class serves a whole walk: made for each item, they would be thousands a
// frame.
class AdornmentShapes {
public:
    IAdornmentShape* Of(IPageItemAdornmentList* list, ClassID cls) {
        for (auto& [known, shape] : fShapes)
            if (known == cls) return shape.get();
        fShapes.emplace_back(cls, InterfacePtr<IAdornmentShape>(list->QueryAdornment(cls)));
        return fShapes.back().second.get();
    }

private:
    std::vector<std::pair<ClassID, InterfacePtr<IAdornmentShape>>> fShapes;
};

} // namespace

bool ViewShowsAdornments(IControlView* view) {
    if (!view) return false;
    InterfacePtr<ILayoutControlData> controlData(view, IID_ILAYOUTCONTROLDATA);
    IDocument* document = controlData ? controlData->GetDocument() : nullptr;
    IDataBase* db = document ? document->GetDataBase() : nullptr;
    Utils<ILayoutUIUtils> layoutUtils;
    if (!db || !layoutUtils) return false;
    // Asked on every paint: the walk stops at the first adornment that
    // draws, in whichever order, rather than listing every item first.
    const int32 flags = ViewAdornmentFlags(view);
    bool any = false;
    AdornmentShapes shapes;
    const UIDList spreads = layoutUtils->GetSpreadsInView(view);
    for (int32 s = 0; s < spreads.Length() && !any; ++s) {
        VisitItemsOfSpread(db, spreads.At(s), [&](UID uid) {
            auto list = At<IPageItemAdornmentList>(db, uid);
            if (!list) return true;
            for (int32 order : kOrders) {
                const std::vector<ClassID> classes = list->GetAdornments(order);
                if (classes.empty()) continue;
                auto shape = At<IShape>(db, uid);
                if (!shape) return true;
                for (ClassID cls : classes) {
                    IAdornmentShape* adornment = shapes.Of(list.get(), cls);
                    if (adornment && adornment->WillDraw(shape.get(), order, nullptr, flags)) {
                        any = true;
                        return false;
                    }
                }
            }
            return true;
        });
    }
    return any;
}

namespace {

// One item's part of a drawing: what it needs, looked up once for both
// draw orders.
struct AdornedItem {
    UID uid;
    InterfacePtr<IPageItemAdornmentList> list;
    InterfacePtr<IShape> shape;
    std::vector<ClassID> overSelection;
    bool placed = false;
    ZQMatrix innerToPasteboard;
    ZQRect painted;  // the item's painted bounds in window pixels
};

} // namespace

void DrawViewAdornments(IGraphicsContext* context, const ZQRect& windowArea) {
    IControlView* view = context ? context->GetView() : nullptr;
    InterfacePtr<IGraphicsPort> port(context ? context->GetViewPort() : nullptr, IID_IGRAPHICSPORT);
    if (!view || !port || windowArea.IsEmpty()) return;
    InterfacePtr<ILayoutControlData> controlData(view, IID_ILAYOUTCONTROLDATA);
    IDocument* document = controlData ? controlData->GetDocument() : nullptr;
    IDataBase* db = document ? document->GetDataBase() : nullptr;
    Utils<ILayoutUIUtils> layoutUtils;
    if (!db || !layoutUtils) return;
    const int32 flags = ViewAdornmentFlags(view);
    ScopedGraphicsData gd(context);
    const ZQMatrix contentToView = context->GetContentToViewTransform();
    const ZQMatrix contentToWindow = view->GetContentToWindowMatrix();
    AdornmentShapes shapes;

    auto draw = [&](AdornedItem& item, ClassID cls, int32 order) {
        IAdornmentShape* adornment = shapes.Of(item.list.get(), cls);
        if (!adornment || !adornment->WillDraw(item.shape.get(), order, gd.get(), flags)) return;
        if (!item.placed) {
            auto transform = At<ITransform>(db, item.uid);
            item.innerToPasteboard = InnerToPasteboardMatrix(transform.get());
            item.painted = item.shape->GetPaintedBounds(contentToWindow);
            item.placed = true;
        }
        // An adornment off the area is not drawn: a strip a scroll uncovers
        // costs the adornments in it, not every adornment of the spread. What
        // it paints (in window pixels, as the area is) is what an item's
        // invalidation covers, so nothing that shows in the area is left
        // out; one that tells no area is drawn whatever the area.
        const ZQRect painted = adornment->GetPaintedAdornmentBounds(item.shape.get(), order, item.painted,
                                                                    item.innerToPasteboard * contentToWindow);
        if (!painted.IsEmpty() &&
            !painted.Inset(-IShape::kAntialiasingOutset, -IShape::kAntialiasingOutset).Intersects(windowArea))
            return;
        // Each adornment starts from the item's inner space and leaves the
        // port as it found it.
        port->Save();
        port->SetCurrentMatrix(item.innerToPasteboard * contentToView);
        adornment->DrawAdornmentImmediate(item.shape.get(), order, gd.get(), flags);
        port->Restore();
    };

    const UIDList spreads = layoutUtils->GetSpreadsInView(view);
    for (int32 s = 0; s < spreads.Length(); ++s) {
        // A spread's adornments over their items first, then those over the
        // selection, each in drawing order; the second ones wait in `later`.
        std::vector<AdornedItem> later;
        VisitItemsOfSpread(db, spreads.At(s), [&](UID uid) {
            auto list = At<IPageItemAdornmentList>(db, uid);
            if (!list) return true;
            const std::vector<ClassID> overItem = list->GetAdornments(kAdornmentOrderOverItem);
            std::vector<ClassID> overSelection = list->GetAdornments(kAdornmentOrderOverSelection);
            if (overItem.empty() && overSelection.empty()) return true;
            AdornedItem item;
            item.uid = uid;
            item.list = std::move(list);
            item.shape = At<IShape>(db, uid);
            if (!item.shape) return true;
            for (ClassID cls : overItem) draw(item, cls, kAdornmentOrderOverItem);
            if (!overSelection.empty()) {
                item.overSelection = std::move(overSelection);
                later.push_back(std::move(item));
            }
            return true;
        });
        for (AdornedItem& item : later)
            for (ClassID cls : item.overSelection) draw(item, cls, kAdornmentOrderOverSelection);
    }
}

} // namespace handles
