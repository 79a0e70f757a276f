// The drawing manager of a port (its port drawing state) and the host's
// DrawSpreads.
#include "gfx/draw_manager.h"

#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "doc/item_shape.h"
#include "doc/page_item.h"
#include "doc/spread.h"
#include "draw_manager_internal.h"
#include "gfx/draw_events.h"
#include "gfx/graphics_port.h"
#include "gfx/view_port.h"
#include "om/session.h"
#include "runtime/alloc.h"
#include "runtime/assert.h"
#include "runtime/threading.h"
#include "testkit/hooks/gfx/draw_manager.h"
#include "testkit/hooks/runtime/alloc.h"

namespace {

// Shared by every manager and handed to the walk by DrawSpreadWithInterruption alone. It starts at
// -1, the value DrawSpread passes, so until SetInterruptAfterItems changes it both calls give the
// walk the same settings.
int32 gInterruptAfterItems = -1;

// The region, the excluded items and the greeking threshold stay from one drawing to the next,
// while Draw starts the item count and the interrupted flag afresh. Both public draw calls end in
// Draw; DrawLayerItem goes its own way and leaves the count and the flag as they were.
class DrawManager final : public CZQUnknown<IDrawManager>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;

    void BeginDrawing() override {
        // Only IsDrawing reads this flag; Draw works the same with or without BeginDrawing.
        fDrawing = true;
        fInterrupted = false;
    }
    void EndDrawing() override { fDrawing = false; }
    bool16 IsDrawing() const override { return fDrawing ? 1 : 0; }

    // The pointer is kept and the handle behind it read at each Draw, so the caller's HRGN
    // variable must live until EndRegion or another SetRegion.
    void SetRegion(HRGN* region) override { fRegion = region; }
    void EndRegion() override { fRegion = nullptr; }

    void DrawSpread(IGraphicsContext* context, const UIDRef& spread, uint32 flags) override {
        Draw(context, spread, flags, -1);
    }
    // The unnamed arguments are ignored: only the item count can end the walk early.
    void DrawSpreadWithInterruption(IGraphicsContext* context, const UIDRef& spread, uint32 flags, void*,
                                    inkloom::Inkloom*, const RECT*, int32) override {
        Draw(context, spread, flags, gInterruptAfterItems);
    }
    bool16 WasInterrupted() const override { return fInterrupted ? 1 : 0; }

    // Exclusions form a set and are not counted: an item excluded twice is back after one call
    // with false.
    void SetExcluded(UID item, bool16 excluded) override {
        if (excluded) fExcluded.insert(item);
        else fExcluded.erase(item);
    }
    void ClearExcluded() override { fExcluded.clear(); }

    void SetGreekingThreshold(ZQReal threshold) override {
        // Written as a negated >= so that NaN, which fails every comparison, is refused along with
        // negative values; isfinite catches infinity. Zero is accepted, and a refused value leaves
        // the former threshold in force.
        if (!(threshold >= 0) || !std::isfinite(threshold)) {
            qvh::ReportAssertionF(__FILE__, __LINE__, "IDrawManager::SetGreekingThreshold - refused threshold %g",
                             threshold);
            return;
        }
        fGreekingThreshold = threshold;
    }
    ZQReal GetGreekingThreshold() const override { return fGreekingThreshold; }
    int32 GetItemsDrawn() const override { return fItemsDrawn; }

    // One item of a spread's layers drawn again into a recording port, as
    // the walk of its spread draws it; false when it cannot be (items are
    // excluded, so none keeps its graphic, or the port records nothing).
    bool DrawLayerItem(IGraphicsContext* context, IDataBase* database, UID item, uint32 flags) {
        if (!fExcluded.empty() || !context || !database || !QVThreading::IsMainThreadDomain()) return false;
        InterfacePtr<IGraphicsPort> port(context->GetViewPort(), IID_IGRAPHICSPORT);
        if (!port) return false;
        InterfacePtr<IRasterPort> raster(context->GetViewPort(), IID_IRASTERPORT);
        InterfacePtr<IDrwEvtDispatcher> dispatcher(GetExecutionContextSession(), IID_IDRWEVTDISPATCHER);
        GraphicsData gd = MakeGraphicsData(context, port.get(), raster.get(), dispatcher.get());
        // Unlike Draw, this has no PortPainter to fall back on. The painter is asked for before
        // anything is saved, so returning false leaves the port's state as it was.
        std::unique_ptr<qvh::gfx::detail::Painter> painter =
            qvh::gfx::detail::MakeRecordingPainter(port.get(), gd.deviceScale);
        if (!painter) return false;
        qvh::gfx::detail::WalkSettings settings;
        settings.viewDrawFlags = flags;
        settings.greekingThreshold = fGreekingThreshold;
        settings.graphicsData = &gd;
        settings.dispatcher = dispatcher.get();
        // Read before the Save, so that the loop after the walk takes back that Save too.
        const int32 depth = port->GetStateDepth();
        painter->Save();
        qvh::gfx::detail::WalkLayerItem(*painter, database, item, settings);
        while (port->GetStateDepth() > depth) port->Restore();
        return true;
    }

private:
    void Draw(IGraphicsContext* context, const UIDRef& spread, uint32 flags, int32 interruptAfter) {
        // Cleared before the checks, so a refused call reports no items and no interruption, not
        // the results of the drawing before it.
        fItemsDrawn = 0;
        fInterrupted = false;
        if (!QVThreading::IsMainThreadDomain()) {
            qvh::ReportAssertionF(__FILE__, __LINE__, "IDrawManager::DrawSpread off the main thread");
            return;
        }
        if (!context || !spread.GetDataBase() || spread.GetUID() == kInvalidUID) return;
        // The port drawn into is this manager's own (the context's port is
        // the same boss when the manager was asked for through it).
        InterfacePtr<IGraphicsPort> port(context->GetViewPort(), IID_IGRAPHICSPORT);
        if (!port) return;
        InterfacePtr<IRasterPort> raster(context->GetViewPort(), IID_IRASTERPORT);
        InterfacePtr<IDrwEvtDispatcher> dispatcher(GetExecutionContextSession(), IID_IDRWEVTDISPATCHER);
        GraphicsData gd = MakeGraphicsData(context, port.get(), raster.get(), dispatcher.get());

        qvh::gfx::detail::WalkSettings settings;
        settings.viewDrawFlags = flags;
        settings.excluded = fExcluded;
        settings.greekingThreshold = fGreekingThreshold;
        settings.graphicsData = &gd;
        settings.dispatcher = dispatcher.get();
        settings.interruptAfter = interruptAfter;

        // A recording port records the device-dependent parts as such.
        std::unique_ptr<qvh::gfx::detail::Painter> painterOwner =
            qvh::gfx::detail::MakeRecordingPainter(port.get(), gd.deviceScale);
        if (!painterOwner) painterOwner = std::make_unique<qvh::gfx::detail::PortPainter>(port.get(), gd.deviceScale);
        qvh::gfx::detail::Painter& painter = *painterOwner;
        // The depth to return to, taken before the painter's Save. If it is 2 here and the walk
        // ends at 5, the loop below restores three times, which also removes the region's clip.
        // States saved by the caller lie at or below this depth and are left alone.
        const int32 depth = port->GetStateDepth();
        painter.Save();
        // Both the pointer and the handle must be set; a nil handle draws without a region clip.
        if (fRegion && *fRegion) {
            std::vector<RECT> rects;
            std::vector<ZQRect> clip;
            if (GetRegionRectData(*fRegion, rects))
                for (const RECT& r : rects) clip.push_back({ZQReal(r.left), ZQReal(r.top), ZQReal(r.right), ZQReal(r.bottom)});
            painter.ClipToViewRects(clip);
        }
        auto result = qvh::gfx::detail::WalkSpread(painter, spread.GetDataBase(), spread.GetUID(), settings);
        // Whatever a handler left saved goes with the drawing's own state.
        while (port->GetStateDepth() > depth) port->Restore();
        fItemsDrawn = result.itemsDrawn;
        fInterrupted = result.interrupted;
    }

    bool fDrawing = false;
    bool fInterrupted = false;
    HRGN* fRegion = nullptr;
    std::set<UID> fExcluded;
    ZQReal fGreekingThreshold = kDefaultGreekingThreshold;
    int32 fItemsDrawn = 0;
};

void Contribute(qvh::detail::HostBossContribution& contribution) {
    qvh::detail::RegisterHostImplementation<DrawManager>(kDrawManagerImpl);
    // Puts the manager on the raster port's boss, which is why QueryDrawManager can ask the view
    // port for it.
    contribution.addIns.push_back({kRasterPortBoss, {{IID_IDRAWMANAGER, kDrawManagerImpl}}});
}
qvh::detail::HostBossContributorRegistrar gDrawManagerContributor(&Contribute);

} // namespace

namespace qvh::gfx {

// The caller owns the reference returned; the callers here hand it straight to an InterfacePtr.
// Nil without a context or view port.
IDrawManager* QueryDrawManager(IGraphicsContext* context) {
    if (!context || !context->GetViewPort()) return nullptr;
    return static_cast<IDrawManager*>(context->GetViewPort()->QueryInterface(IID_IDRAWMANAGER));
}

namespace detail {
bool DrawLayerItem(IGraphicsContext* context, IDataBase* database, UID item, uint32 viewDrawFlags) {
    InterfacePtr<IDrawManager> manager(QueryDrawManager(context));
    // DrawLayerItem is not part of IDrawManager, so the concrete class is needed. The cast gives
    // nil for a nil manager or another implementation, and the answer is then false.
    auto* own = dynamic_cast<DrawManager*>(manager.get());
    return own && own->DrawLayerItem(context, database, item, viewDrawFlags);
}
} // namespace detail

// Sends the begin event with the first spread, draws the spreads in list order, then sends the end
// event with the last; for a list of one, both carry the same spread. The events go out even when
// there is no manager or port to draw with.
void DrawSpreads(IGraphicsContext* context, const UIDList& spreads, uint32 viewDrawFlags) {
    if (!context || spreads.IsEmpty()) return;
    IDataBase* db = spreads.GetDataBase();
    InterfacePtr<IDrawManager> manager(QueryDrawManager(context));
    InterfacePtr<IGraphicsPort> port(context->GetViewPort(), IID_IGRAPHICSPORT);
    InterfacePtr<IRasterPort> raster(context->GetViewPort(), IID_IRASTERPORT);
    InterfacePtr<IDrwEvtDispatcher> dispatcher(GetExecutionContextSession(), IID_IDRWEVTDISPATCHER);
    GraphicsData gd = MakeGraphicsData(context, port.get(), raster.get(), dispatcher.get());
    // The handlers' answer is dropped, so one that claims the event ends its dispatch but not the
    // drawing. Without a database the event is sent with a nil shape.
    auto send = [&](uint32 eventID, UID spread) {
        if (!dispatcher) return;
        InterfacePtr<IShape> shape(db ? static_cast<IShape*>(db->Instantiate(spread, IID_ISHAPE)) : nullptr);
        dispatcher->SendEvent(eventID, shape.get(), &gd, viewDrawFlags);
    };
    send(kLayoutBeginDrawEvent, spreads.At(0));
    if (manager && port) {
        manager->BeginDrawing();
        for (int32 i = 0; i < spreads.Length(); ++i) {
            UID uid = spreads.At(i);
            InterfacePtr<ISpread> spread(db ? static_cast<ISpread*>(db->Instantiate(uid, IID_ISPREAD)) : nullptr);
            InterfacePtr<ITransform> transform(db ? static_cast<ITransform*>(db->Instantiate(uid, IID_ITRANSFORM))
                                                  : nullptr);
            // Skipped before the Save, so Save and Restore stay paired.
            if (!spread || !transform) continue;  // names no spread
            // Keeps one spread's matrix from adding to the next one's. Draw measures its depth
            // after this Save and so never undoes it.
            port->Save();
            port->Concat(transform->GetInnerToPasteboardMatrix());
            // Each call starts the count anew: after spreads of 5, 2 and 4 items GetItemsDrawn
            // gives 4, not 11.
            manager->DrawSpread(context, spreads.GetRef(i), viewDrawFlags);
            port->Restore();
        }
        manager->EndDrawing();
    }
    send(kLayoutEndDrawEvent, spreads.At(spreads.Length() - 1));
}

} // namespace qvh::gfx

namespace qvh::test {
// Stays in force for later interruptible drawings until set again; -1 brings back the initial
// state.
void SetInterruptAfterItems(int32 items) { gInterruptAfterItems = items; }
} // namespace qvh::test
