#include "eyedropper/EyeDropperSuiteLayout.h"

#include "eyedropper/EyeDropperSupport.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "cmd/command.h"
#include "doc/database.h"
#include "doc/page_item.h"
#include "om/object_model.h"
#include "om/session.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "sel/layout_target.h"
#include "session/alerts.h"
#include "session/locale.h"
#include "session/usage_log.h"
#include "doc/item_transparency.h"
#include "widgets/tools.h"

QV_REGISTER_IMPLEMENTATION(EyeDropperSuiteLayout, kEyeDropperSuiteLayoutImpl)

using namespace eyedropper;

namespace {

// The "Don't show again" IDs of the two pick warnings.
constexpr int32 kMissingHiResDontShowID = 47845;
constexpr int32 kRGBProxyDontShowID = 47846;

// Every key a pick writes from its source: a pick takes them all out
// first, so that nothing of an earlier source stays.
constexpr uint32_t kPickedKeys[] = {
    kPickedFillKindKey,   kPickedFillValueKey, kPickedStrokeKindKey, kPickedStrokeValueKey, kPickedStrokeWeightKey,
    kFillTintAttr,        kStrokeTintAttr,     kDimensionLeftKey,    kDimensionTopKey,      kDimensionWidthKey,
    kDimensionHeightKey,  kSampledSpaceKey,    kSampledComponentKey, kSampledComponentKey + 1,
    kSampledComponentKey + 2, kSampledComponentKey + 3, kSampledColorKey, kImageColorSampledKey, kPickWarningKey,
};

// Which of the source's paint a pick takes, from the mode, the proxy flag
// (1: only the side the graphic state marks active) and the preferences.
struct PickRules {
    bool fillColor = false, fillTint = false, strokeColor = false, strokeTint = false, strokeWeight = false;
};

PickRules RulesFor(int32 mode, int32 proxyFlag) {
    PickRules rules;
    if (mode == 3) return rules;  // text: the layout picks no paint
    InterfacePtr<IEyeDropperPrefs> fill(qvh::QueryEyeDropperPrefs(IID_IEYEDROPPERFILLPREFS));
    InterfacePtr<IEyeDropperPrefs> stroke(qvh::QueryEyeDropperPrefs(IID_IEYEDROPPERSTROKEPREFS));
    const bool fillOn = fill && fill->IsOn(), strokeOn = stroke && stroke->IsOn();
    if (mode == 4) {
        // A picture gives its pixel's colour (and a tint for gray and spot
        // pixels) to the fill side only.
        rules.fillColor = fillOn && fill->Lists(kFillColorAttr);
        rules.fillTint = rules.fillColor;
        return rules;
    }
    const bool onlyActive = proxyFlag == 1;
    const bool fillSide = !onlyActive || FillSideActive();
    const bool strokeSide = !onlyActive || !FillSideActive();
    // With the proxy flag the active side's colour is taken whatever its
    // preferences list.
    rules.fillColor = fillSide && (onlyActive || (fillOn && fill->Lists(kFillColorAttr)));
    rules.fillTint = fillSide && (onlyActive || (fillOn && fill->Lists(kFillTintAttr)));
    rules.strokeColor = strokeSide && (onlyActive || (strokeOn && stroke->Lists(kStrokeColorAttr)));
    rules.strokeTint = strokeSide && (onlyActive || (strokeOn && stroke->Lists(kStrokeTintAttr)));
    rules.strokeWeight = strokeSide && (onlyActive || (strokeOn && stroke->Lists(kStrokeWeightAttr)));
    return rules;
}

void StoreColor(IEyeDropperData* store, uint32_t kindKey, uint32_t valueKey, const ItemColor& color) {
    const int32 kind = color.kind;
    const int32 value = color.kind == ItemColor::kSwatch ? static_cast<int32>(color.swatch.Get())
                                                         : static_cast<int32>(color.rgb);
    store->SetData(&kind, kindKey, 4, 3, 1);
    store->SetData(&value, valueKey, 4, 3, 1);
}

// The parts whose transparency a pick takes: the stroke and the fill as
// their preferences are on (strokes and fills only), the object and the
// content as the object preferences are on (the object alone over a
// picture when only the active side is taken). Each part once.
std::vector<int32> TransparencyKindsToPick(int32 mode, int32 proxyFlag) {
    std::vector<int32> kinds;
    if (mode == 3) return kinds;
    InterfacePtr<IEyeDropperPrefs> object(qvh::QueryEyeDropperPrefs(IID_IEYEDROPPEROBJECTPREFS));
    const bool objectOn = object && object->IsOn();
    if (mode == 1 || mode == 2) {
        InterfacePtr<IEyeDropperPrefs> stroke(qvh::QueryEyeDropperPrefs(IID_IEYEDROPPERSTROKEPREFS));
        InterfacePtr<IEyeDropperPrefs> fill(qvh::QueryEyeDropperPrefs(IID_IEYEDROPPERFILLPREFS));
        if (stroke && stroke->IsOn()) kinds.push_back(kStrokeTransparency);
        if (fill && fill->IsOn()) kinds.push_back(kFillTransparency);
    }
    if (objectOn) {
        kinds.push_back(kObjectTransparency);
        if (proxyFlag != 1) kinds.push_back(kContentTransparency);
    }
    return kinds;
}

// Reads the source's transparency of each part into the store, as the
// part's options and its preferences' listing of its shadow say.
void PickTransparency(IEyeDropperData* store, const UIDRef& source, const std::vector<int32>& kinds) {
    for (int32 kind : kinds) {
        const TransparencyRules rules = TransparencyRulesFor(kind);
        if (rules.basics) {
            const TransparencyBasics basics = qvh::model::TransparencyOf(source.GetDataBase(), source.GetUID(), kind);
            store->SetReal(basics.opacity, PickedTransparencyKey(kind, kPickedOpacity), 1);
            store->SetData(&basics.blend, PickedTransparencyKey(kind, kPickedBlend), 4, 3, 1);
        }
        if (rules.shadow) {
            const ShadowEffect shadow = qvh::model::ShadowOf(source.GetDataBase(), source.GetUID(), kind);
            const int32 on = shadow.on ? 1 : 0;
            store->SetData(&on, PickedTransparencyKey(kind, kPickedShadowOn), 4, 3, 1);
            store->SetReal(shadow.x, PickedTransparencyKey(kind, kPickedShadowX), 1);
            store->SetReal(shadow.y, PickedTransparencyKey(kind, kPickedShadowY), 1);
            store->SetReal(shadow.opacity, PickedTransparencyKey(kind, kPickedShadowOpacity), 1);
            StoreColor(store, PickedTransparencyKey(kind, kPickedShadowColorKind),
                           PickedTransparencyKey(kind, kPickedShadowColorValue), shadow.color);
        }
    }
}

void LogUsage(const char* value) {
    InterfacePtr<IUsageLogService> log(GetExecutionContextSession(), IID_IUSAGELOGSERVICE);
    if (log && log->IsLoggingOn()) log->Log("eyedropper", "eyedropper", value, 0);
}

} // namespace

EyeDropperSuiteLayout::EyeDropperSuiteLayout(IZQUnknown* boss) : CZQUnknown(boss) {}

EyeDropperSuiteLayout::~EyeDropperSuiteLayout() { ReleaseImageCache(); }

void EyeDropperSuiteLayout::ReleaseImageCache() {
    fReader.reset();
    fReaderImage = kInvalidUIDRef;
    fReaderFiles.clear();
}

UIDList EyeDropperSuiteLayout::Targets() const {
    InterfacePtr<ILayoutTarget> target(fBoss, IID_ILAYOUTTARGET);
    return target ? target->GetItemList() : UIDList();
}

bool16 EyeDropperSuiteLayout::CanPickAttributes() {
    const UIDList items = Targets();
    return !items.IsEmpty() && IsPageItem(items.GetRef(0)) ? 1 : 0;
}

bool16 EyeDropperSuiteLayout::IsTargetModifiable() {
    const UIDList items = Targets();
    if (items.IsEmpty() || !IsPageItem(items.GetRef(0))) return 0;
    // A locked item takes no paint.
    InterfacePtr<IPageItemData> data(items.GetRef(0), IID_IPAGEITEMDATA);
    return data && !data->IsLocked() ? 1 : 0;
}

ErrorCode EyeDropperSuiteLayout::PickAttributes(IEyeDropperData* store, int32 proxyFlag, const ZQPoint& point, int32,
                                                IEyeDropperModeSource* modeSource) {
    fPickPoint = point;
    fWarningKind = kNoWarning;
    Utils<IToolboxUtils> toolbox;
    InterfacePtr<ITool> tool(toolbox ? toolbox->QueryTool(kEyeDropperToolBoss) : nullptr);
    const UIDList items = Targets();
    if (!store || !tool || items.IsEmpty() || !IsPageItem(items.GetRef(0))) return kFailure;
    const UIDRef source = items.GetRef(0);
    InterfacePtr<IPageItemData> data(source, IID_IPAGEITEMDATA);
    if (!data) return kFailure;

    // The source, as a target of its own the apply reads later.
    InterfacePtr<ILayoutTarget> sourceTarget(CreateObject2<ILayoutTarget>(kEyeDropperPickSourceBoss));
    if (!sourceTarget) return kFailure;
    sourceTarget->SetItemList(UIDList(source.GetDataBase(), source.GetUID()));
    store->SetInterface(sourceTarget.get(), kPickSourceKey, 1);
    for (uint32_t key : kPickedKeys) store->Remove(key, 0);
    for (int32 kind = 1; kind <= kTransparencyKindCount; ++kind)
        for (uint32_t field = 0; field < kPickedTransparencyFieldCount; ++field)
            store->Remove(PickedTransparencyKey(kind, field), 0);
    const int32 mode = modeSource ? modeSource->GetMode() : 2;
    store->SetData(&mode, kPickModeKey, 4, 3, 1);

    const PickRules rules = RulesFor(mode, proxyFlag);
    bool sampled = true;
    if (mode == 4) {
        const uint8_t none = 0;
        store->SetData(&none, kImageColorSampledKey, 1, 1, 1);
        if (rules.fillColor) sampled = SampleImageColor(store, source);
    } else {
        if (rules.fillColor) StoreColor(store, kPickedFillKindKey, kPickedFillValueKey, data->GetFillColor());
        if (rules.fillTint) store->SetReal(qvh::model::FillTintOf(source.GetDataBase(), source.GetUID()), kFillTintAttr, mode);
        if (rules.strokeColor) StoreColor(store, kPickedStrokeKindKey, kPickedStrokeValueKey, data->GetStrokeColor());
        if (rules.strokeTint) store->SetReal(qvh::model::StrokeTintOf(source.GetDataBase(), source.GetUID()), kStrokeTintAttr, 1);
        if (rules.strokeWeight) store->SetReal(data->GetStrokeWeight(), kPickedStrokeWeightKey, 1);
    }
    PickTransparency(store, source, TransparencyKindsToPick(mode, proxyFlag));
    StoreWarning(store, fWarningKind);

    // The size and the offset from the page, as the dimension preferences ask.
    InterfacePtr<IEyeDropperPrefs> dimensions(qvh::QueryEyeDropperPrefs(IID_IEYEDROPPERDIMENSIONPREFS));
    if (dimensions && dimensions->IsOn()) {
        const ZQRect bounds = PathBounds(source);
        const ZQPoint origin = MeasuringOrigin(source);
        const ZQReal values[] = {bounds.left - origin.x, bounds.top - origin.y, bounds.Width(), bounds.Height()};
        bool stored = false;
        for (uint32_t key = kDimensionLeftKey; key <= kDimensionHeightKey; ++key)
            if (dimensions->Lists(key)) {
                store->SetReal(values[key - kDimensionLeftKey], key, 1);
                stored = true;
            }
        if (stored) LogUsage("pickedDimensionProperties");
    }

    // What was picked goes at once to what the tool had selected (the
    // source left out), as a later click would apply it.
    ErrorCode result = sampled || mode != 4 ? kSuccess : kFailure;
    InterfacePtr<IEyeDropperToolTargets> toolTargets(tool.get(), IID_IEYEDROPPERTOOLTARGETS);
    const UIDList* selected = toolTargets ? toolTargets->GetTargets() : nullptr;
    if (selected && !selected->IsEmpty() && !selected->Contains(source.GetUID()) &&
        selected->GetDataBase() == source.GetDataBase()) {
        const ErrorCode applied = ApplyPick(store, source, *selected, proxyFlag);
        if (applied != kSuccess) result = applied;
    }
    return result;
}

ErrorCode EyeDropperSuiteLayout::ApplyAttributes(IEyeDropperData* store, int32 proxyFlag, const ZQPoint&, int32,
                                                 IEyeDropperModeSource*) {
    const UIDList targets = Targets();
    if (!store || targets.IsEmpty() || !store->Has(kPickModeKey, 0)) return kFailure;
    const UIDRef source = PickSource(store);
    // A source deleted since the pick gives nothing: the apply is refused.
    if (source.GetUID() == kInvalidUID) return kFailure;
    // The source onto itself changes nothing.
    if (targets.Length() == 1 && targets.GetDataBase() == source.GetDataBase() && targets.At(0) == source.GetUID())
        return kSuccess;
    return ApplyPick(store, source, targets, proxyFlag);
}

bool16 EyeDropperSuiteLayout::ShowPickWarning(int32, IEyeDropperData* store) {
    if (!store) return 1;
    int32 kind = kNoWarning;
    store->GetData(kPickWarningKey, &kind, 1);
    if (kind == kNoWarning) return 1;
    // Shown only where the host shows alerts: a script or a batch run that
    // turned them off is not stopped by a modal warning.
    if (CAlert::GetShowAlerts()) {
        if (kind == kMissingHiResWarning)
            CAlert::WarningAlertWithDontShowAgain(ZQString("MissingHiResWarning"), kMissingHiResDontShowID, 0, 2,
                                                  ZQString(), ZQString(), ZQString(), 1);
        else if (kind == kRGBProxyWarning)
            CAlert::WarningAlertWithDontShowAgain(ZQString("RGBProxyWarning"), kRGBProxyDontShowID, 0, 2, ZQString(),
                                                  ZQString(), ZQString(), 1);
    }
    fWarningKind = kNoWarning;
    StoreWarning(store, fWarningKind);
    return 1;
}
