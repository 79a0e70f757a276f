// The transparency of page items (doc/item_transparency.h).
#include "doc/item_transparency.h"

#include <cmath>
#include <cstring>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "doc_registration.h"
#include "doc/database.h"
#include "doc/stream.h"
#include "doc/swatches.h"
#include "ids/host_class_ids.h"
#include "runtime/alloc.h"

namespace {
const char* const kBlendNames[kBlendModeCount] = {"normal", "multiply", "screen", "overlay",
                                                  "darken", "lighten",  "difference"};
bool IsKind(int32 kind) { return kind >= 1 && kind <= kTransparencyKindCount; }
bool IsPercent(ZQReal v) { return std::isfinite(v) && v >= 0 && v <= 100; }
} // namespace

const char* BlendModeName(int32 mode) { return mode >= 0 && mode < kBlendModeCount ? kBlendNames[mode] : nullptr; }

int32 BlendModeNamed(const char* name) {
    for (int32 m = 0; name && m < kBlendModeCount; ++m)
        if (std::strcmp(kBlendNames[m], name) == 0) return m;
    return -1;
}

namespace qvh::model {

namespace {
InterfacePtr<IItemTransparency> TransparencyIn(IDataBase* database, UID item) {
    return InterfacePtr<IItemTransparency>(static_cast<IItemTransparency*>(
        database && item != kInvalidUID ? database->Instantiate(item, IID_IITEMTRANSPARENCY) : nullptr));
}
} // namespace

TransparencyBasics TransparencyOf(IDataBase* database, UID item, int32 kind) {
    auto t = TransparencyIn(database, item);
    return t ? t->GetBasics(kind) : TransparencyBasics{};
}

ShadowEffect ShadowOf(IDataBase* database, UID item, int32 kind) {
    auto t = TransparencyIn(database, item);
    return t ? t->GetShadow(kind) : ShadowEffect{};
}

std::string CheckBasics(const TransparencyBasics& basics) {
    if (!IsPercent(basics.opacity)) return "an opacity lies from 0 to 100 percent";
    if (!BlendModeName(basics.blend)) return "blend mode " + std::to_string(basics.blend) + " is none the host knows";
    return {};
}

std::string CheckShadow(IDataBase* database, const ShadowEffect& shadow) {
    if (!IsPercent(shadow.opacity)) return "a shadow's opacity lies from 0 to 100 percent";
    if (!std::isfinite(shadow.x) || !std::isfinite(shadow.y) || std::fabs(shadow.x) > 1000 || std::fabs(shadow.y) > 1000)
        return "a shadow's offset lies within 1000 points";
    if (shadow.color.kind == ItemColor::kSwatch) {
        InterfacePtr<ISwatch> swatch(
            static_cast<ISwatch*>(database ? database->Instantiate(shadow.color.swatch, IID_ISWATCH) : nullptr));
        if (!swatch) return "UID " + std::to_string(shadow.color.swatch.Get()) + " is not a swatch of the items' document";
    }
    return {};
}

} // namespace qvh::model

namespace qvh::detail {
namespace {

void XferItemColor(IZQStream* s, ItemColor& color) {
    int32_t kind = color.kind;
    s->XferInt32(kind);
    color.kind = static_cast<ItemColor::Kind>(kind);
    s->XferUInt32(color.rgb);
    s->XferReference(color.swatch);
}

class ItemTransparency final : public CPersistent<IItemTransparency>, public HostAllocated {
public:
    using CPersistent::CPersistent;
    TransparencyBasics GetBasics(int32 kind) const override { return IsKind(kind) ? fBasics[kind - 1] : TransparencyBasics{}; }
    ShadowEffect GetShadow(int32 kind) const override { return IsKind(kind) ? fShadows[kind - 1] : ShadowEffect{}; }
    void SetBasics(int32 kind, const TransparencyBasics& basics) override {
        if (!IsKind(kind) || fBasics[kind - 1] == basics) return;
        PreDirty();
        fBasics[kind - 1] = basics;
    }
    void SetShadow(int32 kind, const ShadowEffect& shadow) override {
        if (!IsKind(kind) || fShadows[kind - 1] == shadow) return;
        PreDirty();
        fShadows[kind - 1] = shadow;
    }
    bool16 IsPlain() const override {
        for (int32 k = 0; k < kTransparencyKindCount; ++k)
            if (!(fBasics[k] == TransparencyBasics{}) || !(fShadows[k] == ShadowEffect{})) return 0;
        return 1;
    }
    void ReadWrite(IZQStream* s) {
        for (int32 k = 0; k < kTransparencyKindCount; ++k) {
            s->XferReal(fBasics[k].opacity);
            s->XferInt32(fBasics[k].blend);
            s->XferBool(fShadows[k].on);
            s->XferReal(fShadows[k].x);
            s->XferReal(fShadows[k].y);
            s->XferReal(fShadows[k].opacity);
            XferItemColor(s, fShadows[k].color);
        }
    }

private:
    TransparencyBasics fBasics[kTransparencyKindCount];
    ShadowEffect fShadows[kTransparencyKindCount];
};

void Contribute(HostBossContribution& all) {
    RegisterPersistentHostImplementation<ItemTransparency>(kItemTransparencyImpl);
    for (ClassID item : {kRectangleItemBoss, kOvalItemBoss, kPolygonItemBoss, kPathItemBoss, kImageFrameBoss,
                         kTextFrameBoss, kGroupItemBoss})
        all.addIns.push_back({item, {{IID_IITEMTRANSPARENCY, kItemTransparencyImpl}}});
}
HostBossContributorRegistrar gRegistrar(&Contribute);

} // namespace
} // namespace qvh::detail
