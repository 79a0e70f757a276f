/*
 * Plays one spread's recorded graphic back through the draw threads into the images of the
 * caller's raster port. The spread becomes a list of one entry, the dirty region is cut into bands
 * over it, and the manager makes, runs and finishes an OPPDrawTask for each band. The colour
 * engine's option is 0 only around that draw and goes back to 1 whether it returns or throws.
 */
#include "render/bands/LayoutDrawThreadUtils.h"

#include <list>

#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "render/bands/LayoutDrawBands.h"
#include "render/bands/LayoutDrawThreadsMgr.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "render/bands/OPPDrawTask.h"
#include "private/imaging/TYVError.h"
#include "private/imaging/TYVProcTables.h"
#include "private/imaging/TYVRef.h"
#include "gfx/graphics_data.h"
#include "imaging/zeb_procs.h"
#include "runtime/assert.h"
#include "runtime/threading.h"
#include "widgets/control_view.h"
#include "widgets/widget_parent.h"
#include "win/proofing.h"

QV_REGISTER_IMPLEMENTATION(LayoutDrawThreadUtils, kLayoutDrawThreadUtilsImpl)

using namespace TYV_NT_MT;

namespace {

// The colour engine's option that the banded drawing switches off while the
// bands draw.
constexpr uint32_t kMPSOption = (uint32_t{'M'} << 24) | (uint32_t{'P'} << 16) | (uint32_t{'S'} << 8) | uint32_t{' '};
constexpr int32_t kGraphicGroupKind = 1;

void SetMPSOption(int32_t value) {
    if (!BindNIVProcs()) return;
    auto setOption = NIVProcTable().Proc<NIVSetOptionProc>(NIVProcs::IndexOf("SetOption"));
    if (!setOption) return;
    if (TYVErrorPtr error = setOption(kMPSOption, value)) ThrowTYVError(error);
}

// The spread's entry: its graphic only when it is a graphic group.
SpreadGraphicEntry EntryOf(const UIDRef& spread, TYVObjectPtr graphic) {
    // An entry left without a graphic still names its spread, so the bands are cut over the
    // spread's area all the same.
    SpreadGraphicEntry entry{spread, {}};
    if (!graphic) return entry;
    const ZEBGraphicProcs* graphics = BindZEBGraphicProcs();
    if (graphics &&
        graphics->Proc<ZEBGraphicGetTypeProc>(ZEBGraphicProcs::IndexOf("GetType"))(graphic) == kGraphicGroupKind)
        entry.graphic = TYVRef(graphic);
    return entry;
}

} // namespace

void DrawSpreadInBands(GraphicsData* data, const UIDRef& spread, TYVObjectPtr graphic, const HRGN& dirtyRegion,
                       LayoutDrawThreadsMgr& manager) {
    QV_ASSERT(QVThreading::IsMainThreadDomain());
    const std::list<SpreadGraphicEntry> spreads{EntryOf(spread, graphic)};
    const std::vector<LayoutBand> bands = manager.SplitIntoBands(dirtyRegion, LayoutSpreadAreasOf(data, spreads));
    if (bands.empty()) return;

    // Comes after the check for bands, so a draw with nothing to do leaves the option alone.
    SetMPSOption(0);
    InterfacePtr<IWidgetParent> parent(data ? data->controlView : nullptr, IID_IWIDGETPARENT);
    InterfacePtr<IProofing> proofing(static_cast<IProofing*>(parent ? parent->QueryParentFor(IID_IPROOFING) : nullptr));
    // Inside the dirty box only, as the view's bands (DrawDocumentBands).
    LayoutDrawTaskSetup setup = LayoutDrawTaskSetup::From(data);
    setup.hasClip = GetRgnBox(dirtyRegion, &setup.clip) != NULLREGION;
    try {
        // The lambda may capture the locals by reference: DrawBands drains its tasks before it
        // returns or passes an exception on.
        manager.DrawBands(bands, [&](const LayoutBand& band) {
            return LayoutDrawTaskPtr(new OPPDrawTask(band, data, spreads, setup, proofing.get()));
        });
    } catch (...) {
        // The drain is over by now, so no band still plays back when the option returns to 1.
        SetMPSOption(1);
        throw;
    }
    SetMPSOption(1);
}

LayoutDrawThreadUtils::LayoutDrawThreadUtils(IZQUnknown* boss) : CZQUnknown(boss) {}

LayoutDrawThreadUtils::~LayoutDrawThreadUtils() = default;

// The leading :: is needed: inside the member the plain name would find the member itself, which
// takes no manager.
void LayoutDrawThreadUtils::DrawSpreadInBands(GraphicsData* data, const UIDRef& spread, TYVObjectPtr graphic,
                                              const HRGN& dirtyRegion) {
    ::DrawSpreadInBands(data, spread, graphic, dirtyRegion, LayoutDrawThreadsMgr::Instance());
}
