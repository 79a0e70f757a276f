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

// The visible items of the spread's visible layers, each followed by its
// members, in drawing order.
void CollectItems(IDataBase* db, UID parent, std::vector<UID>* out) {
    auto hierarchy = At<IHierarchy>(db, parent);
    for (int32 i = 0; hierarchy && i < hierarchy->GetChildCount(); ++i) {
        const UID child = hierarchy->GetChildUID(i);
        auto data = At<IPageItemData>(db, child);
        if (!data || !data->IsVisible()) continue;
        out->push_back(child);
        CollectItems(db, child, out);
    }
}

std::vector<UID> ItemsOfSpread(IDataBase* db, UID spread) {
    std::vector<UID> items;
    auto hierarchy = At<IHierarchy>(db, spread);
    for (int32 l = 0; hierarchy && l < hierarchy->GetChildCount(); ++l) {
        const UID layerUID = hierarchy->GetChildUID(l);
        auto layer = At<ISpreadLayer>(db, layerUID);
        if (!layer || layer->IsGuideLayer()) continue;
        auto documentLayer = At<IDocumentLayer>(db, layer->GetDocLayerUID());
        if (documentLayer && !documentLayer->IsVisible()) continue;
        CollectItems(db, layerUID, &items);
    }
    return items;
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

// Calls `visit` (item, shape, its adornment list, class, order) for each
// adornment of the visible items of the view's spreads, until it answers
// false.
template <typename Visit>
void ForEachAdornment(IControlView* view, Visit&& visit) {
    InterfacePtr<ILayoutControlData> controlData(view, IID_ILAYOUTCONTROLDATA);
    IDocument* document = controlData ? controlData->GetDocument() : nullptr;
    IDataBase* db = document ? document->GetDataBase() : nullptr;
    Utils<ILayoutUIUtils> layoutUtils;
    if (!db || !layoutUtils) return;
    const UIDList spreads = layoutUtils->GetSpreadsInView(view);
    for (int32 s = 0; s < spreads.Length(); ++s) {
        const std::vector<UID> items = ItemsOfSpread(db, spreads.At(s));
        for (int32 order : kOrders) {
            for (UID uid : items) {
                auto list = At<IPageItemAdornmentList>(db, uid);
                if (!list) continue;
                const std::vector<ClassID> classes = list->GetAdornments(order);
                if (classes.empty()) continue;
                auto shape = At<IShape>(db, uid);
                if (!shape) continue;
                for (ClassID cls : classes)
                    if (!visit(db, uid, shape.get(), list.get(), cls, order)) return;
            }
        }
    }
}

} // namespace

bool ViewShowsAdornments(IControlView* view) {
    if (!view) return false;
    const int32 flags = ViewAdornmentFlags(view);
    bool any = false;
    AdornmentShapes shapes;
    ForEachAdornment(view, [&](IDataBase*, UID, IShape* shape, IPageItemAdornmentList* list, ClassID cls, int32 order) {
        IAdornmentShape* adornment = shapes.Of(list, cls);
        any = adornment && adornment->WillDraw(shape, order, nullptr, flags);
        return !any;
    });
    return any;
}

void DrawViewAdornments(IGraphicsContext* context, const ZQRect& windowArea) {
    IControlView* view = context ? context->GetView() : nullptr;
    InterfacePtr<IGraphicsPort> port(context ? context->GetViewPort() : nullptr, IID_IGRAPHICSPORT);
    if (!view || !port || windowArea.IsEmpty()) return;
    const int32 flags = ViewAdornmentFlags(view);
    ScopedGraphicsData gd(context);
    const ZQMatrix contentToView = context->GetContentToViewTransform();
    AdornmentShapes shapes;
    ForEachAdornment(view, [&](IDataBase* db, UID uid, IShape* shape, IPageItemAdornmentList* list, ClassID cls,
                               int32 order) {
        IAdornmentShape* adornment = shapes.Of(list, cls);
        if (!adornment || !adornment->WillDraw(shape, order, gd.get(), flags)) return true;
        auto transform = At<ITransform>(db, uid);
        // Each adornment starts from the item's inner space and leaves the
        // port as it found it.
        port->Save();
        port->SetCurrentMatrix(InnerToPasteboardMatrix(transform.get()) * contentToView);
        adornment->DrawAdornmentImmediate(shape, order, gd.get(), flags);
        port->Restore();
        return true;
    });
}

} // namespace handles
