// A document's layout grid (doc/layout_grid.h).
#include "doc/layout_grid.h"

#include <cmath>

#include "../om/host_bosses.h"
#include "doc/database.h"
#include "doc_registration.h"
#include "doc/document.h"
#include "ids/host_class_ids.h"
#include "runtime/alloc.h"

namespace {

// Host-chosen.
constexpr ImplementationID kLayoutGridPrefsImpl{0xF0F5B0};

class LayoutGridPrefs final : public CPersistent<ILayoutGridPrefs>, public qvh::HostAllocated {
public:
    using CPersistent::CPersistent;
    bool16 IsOn() const override { return fOn; }
    void SetOn(bool16 on) override {
        if ((on ? 1 : 0) == fOn) return;
        PreDirty();
        fOn = on ? 1 : 0;
    }
    bool16 IsVertical() const override { return fVertical; }
    void SetVertical(bool16 vertical) override {
        if ((vertical ? 1 : 0) == fVertical) return;
        PreDirty();
        fVertical = vertical ? 1 : 0;
    }
    ZQReal GetBodySize() const override { return fBody; }
    ZQReal GetLineExtent() const override { return fExtent; }
    ZQReal GetCharacterStep(bool16) const override { return fCharacterStep; }
    ZQReal GetLineStep(bool16) const override { return fLineStep; }
    void SetMetrics(ZQReal body, ZQReal extent, ZQReal characterStep, ZQReal lineStep) override {
        PreDirty();
        fBody = body;
        fExtent = extent;
        fCharacterStep = characterStep;
        fLineStep = lineStep;
    }
    bool16 IsDefault() const override {
        return !fOn && !fVertical && fBody == kDefaultLayoutGridBody && fExtent == kDefaultLayoutGridExtent &&
                       fCharacterStep == kDefaultLayoutGridCharacterStep && fLineStep == kDefaultLayoutGridLineStep
                   ? 1
                   : 0;
    }
    void ReadWrite(IZQStream* s) {
        s->XferBool(fOn);
        s->XferBool(fVertical);
        s->XferReal(fBody);
        s->XferReal(fExtent);
        s->XferReal(fCharacterStep);
        s->XferReal(fLineStep);
    }

private:
    bool16 fOn = 0, fVertical = 0;
    ZQReal fBody = kDefaultLayoutGridBody, fExtent = kDefaultLayoutGridExtent,
           fCharacterStep = kDefaultLayoutGridCharacterStep, fLineStep = kDefaultLayoutGridLineStep;
};

void Contribute(qvh::detail::HostBossContribution& all) {
    qvh::detail::RegisterPersistentHostImplementation<LayoutGridPrefs>(kLayoutGridPrefsImpl);
    all.addIns.push_back({kDocWorkspaceBoss, {{IID_ILAYOUTGRIDPREFS, kLayoutGridPrefsImpl}}});
}
qvh::detail::HostBossContributorRegistrar gLayoutGrid(&Contribute);

} // namespace

ILayoutGridPrefs* qvh::QueryLayoutGrid(IDocument* document) {
    if (!document) return nullptr;
    const UIDRef workspace = document->GetDocWorkSpace();
    IDataBase* db = workspace.GetDataBase();
    return db ? static_cast<ILayoutGridPrefs*>(db->Instantiate(workspace.GetUID(), IID_ILAYOUTGRIDPREFS)) : nullptr;
}
