/*
 * Puts what a pick left in the tool's store onto target items, and holds the helpers that picking
 * and applying share. An apply finds the recorded source item again, gives the targets its object
 * style, gathers paint and transparency into one set of values for a single command, and then
 * refits, resizes and moves. The store links a pick to a later apply: a paint key missing from it
 * leaves that attribute out of the command. A failed step is noted and the global error cleared,
 * so the remaining steps still run and the failure shows only in the final result.
 */
#include "eyedropper/EyeDropperSupport.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "cmd/command_data.h"
#include "ids/host_class_ids.h"
#include "doc/database.h"
#include "doc/doc_utils.h"
#include "doc/document.h"
#include "doc/documents.h"
#include "doc/item_paint.h"
#include "doc/item_styles.h"
#include "doc/item_transparency.h"
#include "doc/page_item.h"
#include "om/session.h"
#include "om/utils.h"
#include "sel/layout_target.h"
#include "session/graphic_state.h"
#include "session/usage_log.h"

namespace eyedropper {

namespace {

// Sizes at or below this count as empty, and offsets within it count as no move.
constexpr ZQReal kTolerance = 1e-8;

// Compares the pointer with the databases of the open documents and does not dereference it, so it
// can be asked about a database whose document has closed.
bool IsOpenDataBase(IDataBase* db) {
    if (!db) return false;
    for (IDocument* document : qvh::OpenDocuments())
        if (document && document->GetDataBase() == db) return true;
    return false;
}

// Gives bounds in pasteboard space, so that rectangles of items, pages and spreads can be
// subtracted from one another. Without the bounds utility the result is a default rectangle.
ZQRect BoundsOf(const UIDRef& object) {
    Utils<IBoundsUtils> bounds;
    return bounds ? bounds->GetBounds(object, kPasteboardSpace, ZQMatrix{}, 1) : ZQRect{};
}

// `found` tells whether both keys were in the store, which the returned colour cannot: None comes
// back both for a stored "no colour" and for a missing one. A kind other than RGB or swatch, the
// sampled process colour included, also comes back as None, so callers must test for that kind
// themselves.
ItemColor PickedColor(IEyeDropperData* store, uint32_t kindKey, uint32_t valueKey, bool* found) {
    int32 kind = ItemColor::kNone, value = 0;
    *found = store->GetData(kindKey, &kind, 1) && store->GetData(valueKey, &value, 1);
    if (kind == ItemColor::kRGB) return ItemColor::RGB(static_cast<uint32_t>(value));
    if (kind == ItemColor::kSwatch) return ItemColor::Swatch(UID{static_cast<uint32_t>(value)});
    return ItemColor::None();
}

// Carries the swatches of the source document into the targets' one, each
// swatch once however many sides and items use it.
class ColorCarrier {
public:
    ColorCarrier(IDataBase* from, IDataBase* to) : fFrom(from), fTo(to) {}
    // The colour as the target document has it; nothing when it could not
    // be carried (the attribute then stays as it is).
    std::optional<ItemColor> Carry(const ItemColor& color) {
        // Only swatches belong to a document. RGB and None mean the same everywhere, and within
        // one document the swatch UID is already right.
        if (color.kind != ItemColor::kSwatch || fFrom == fTo) return color;
        auto it = fCarried.find(color.swatch);
        // A failed copy is remembered too, as kInvalidUID, so a swatch that cannot be carried is
        // tried once and not again for the stroke or each shadow.
        if (it == fCarried.end()) it = fCarried.emplace(color.swatch, CopyToTarget(color.swatch)).first;
        if (it->second == kInvalidUID) return std::nullopt;
        return ItemColor::Swatch(it->second);
    }

private:
    // Runs the copy command for one swatch and returns its UID in the target document, or
    // kInvalidUID on failure.
    UID CopyToTarget(UID swatch) {
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kCopyColorToDocumentCmdBoss));
        InterfacePtr<ICopyColorCmdData> data(command.get(), IID_ICOPYCOLORCMDDATA);
        if (!command || !data) return kInvalidUID;
        data->Set(fFrom, 0, fTo);
        command->SetItemList(UIDList(fFrom, swatch));
        if (CmdUtils::ProcessCommand(command.get()) != kSuccess) {
            // The failure is reported through the return value, and a global error left standing
            // would hinder the commands that follow.
            ErrorUtils::ZQSetGlobalErrorCode(kSuccess);
            return kInvalidUID;
        }
        // The list set above named the swatch in the source; after processing, the same list is
        // read for the UID in the target.
        const UIDList* copied = command->GetItemList();
        return copied && copied->Length() == 1 ? copied->At(0) : kInvalidUID;
    }
    // Neither database is owned. Both must stay open while the carrier lives, which in ApplyPick
    // is the length of one apply.
    IDataBase* fFrom;
    IDataBase* fTo;
    std::map<UID, UID> fCarried;
};

// The sampled process colour of the store, made in `db` (once: the
// document's colour of that name when it has one).
std::optional<ItemColor> MakeSampledColor(IEyeDropperData* store, IDataBase* db) {
    int32 code = 0;
    ZQReal c[4] = {0, 0, 0, 0};
    if (!store->GetData(kSampledSpaceKey, &code, 1)) return std::nullopt;
    // A component the store lacks keeps its 0 from the initialiser.
    for (uint32_t i = 0; i < 4; ++i) store->GetReal(kSampledComponentKey + i, c[i], 1);
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kNewColorCmdBoss));
    InterfacePtr<INewColorCmdData> data(command.get(), IID_INEWCOLORCMDDATA);
    if (!command || !data) return std::nullopt;
    command->SetTarget(db);
    // The name is built from rounded components, so two samples that round alike ask for the same
    // colour.
    data->Set(SampledColorName(code, c), SampledColorRGB(code, c));
    if (CmdUtils::ProcessCommand(command.get()) != kSuccess) {
        ErrorUtils::ZQSetGlobalErrorCode(kSuccess);
        return std::nullopt;
    }
    const UIDList* made = command->GetItemList();
    if (!made || made->Length() != 1) return std::nullopt;
    return ItemColor::Swatch(made->At(0));
}

// The transparency the store holds of the parts `kinds`, as the options
// and preferences allow now; a shadow's swatch carried to the targets.
void TransparencyToApply(IEyeDropperData* store, const std::vector<int32>& kinds, ColorCarrier& carrier,
                         GraphicAttributeValues& values) {
    // The rules are asked again here, so an option switched off after the pick holds back a value
    // that is still in the store.
    for (int32 kind : kinds) {
        const TransparencyRules rules = TransparencyRulesFor(kind);
        TransparencyBasics basics;
        // Opacity and blend go together: if either is missing, neither is set. Kinds count from 1
        // and the arrays from 0, hence `kind - 1`.
        if (rules.basics && store->GetReal(PickedTransparencyKey(kind, kPickedOpacity), basics.opacity, 1) &&
            store->GetData(PickedTransparencyKey(kind, kPickedBlend), &basics.blend, 1))
            values.basics[kind - 1] = basics;
        int32 on = 0;
        if (!rules.shadow || !store->GetData(PickedTransparencyKey(kind, kPickedShadowOn), &on, 1)) continue;
        ShadowEffect shadow;
        shadow.on = on ? 1 : 0;
        // These results are not checked: a value that is missing keeps the default of
        // ShadowEffect.
        store->GetReal(PickedTransparencyKey(kind, kPickedShadowX), shadow.x, 1);
        store->GetReal(PickedTransparencyKey(kind, kPickedShadowY), shadow.y, 1);
        store->GetReal(PickedTransparencyKey(kind, kPickedShadowOpacity), shadow.opacity, 1);
        bool found = false;
        const std::optional<ItemColor> color = carrier.Carry(PickedColor(
            store, PickedTransparencyKey(kind, kPickedShadowColorKind), PickedTransparencyKey(kind, kPickedShadowColorValue), &found));
        // A shadow whose colour cannot be carried over stays as it is.
        if (!color) continue;
        shadow.color = *color;
        values.shadows[kind - 1] = shadow;
    }
}

// The paint the store holds, as the command that sets it on the targets.
GraphicAttributeValues PaintToApply(IEyeDropperData* store, ColorCarrier& carrier, IDataBase* target) {
    GraphicAttributeValues values;
    bool found = false;
    int32 fillKind = ItemColor::kNone;
    // The kind is read separately because PickedColor turns a sampled process colour into None,
    // which would otherwise clear the fill instead of creating the colour.
    store->GetData(kPickedFillKindKey, &fillKind, 1);
    ItemColor fill = PickedColor(store, kPickedFillKindKey, kPickedFillValueKey, &found);
    if (found && fillKind == kSampledProcessColor) values.fill = MakeSampledColor(store, target);
    else if (found) values.fill = carrier.Carry(fill);
    ItemColor stroke = PickedColor(store, kPickedStrokeKindKey, kPickedStrokeValueKey, &found);
    // An empty result from the carrier leaves the stroke unset, so the targets keep the one they
    // have.
    if (found) values.stroke = carrier.Carry(stroke);
    ZQReal real = 0;
    if (store->GetReal(kFillTintAttr, real, 4)) values.fillTint = real;
    if (store->GetReal(kStrokeTintAttr, real, 4)) values.strokeTint = real;
    if (store->GetReal(kPickedStrokeWeightKey, real, 1)) values.strokeWeight = real;
    return values;
}

// A command's failure: noted, and the global error cleared so that the
// next item's commands still run.
bool Ran(ErrorCode result, bool* failed) {
    // `failed` is only ever raised here, so one flag can gather the outcome of many steps.
    if (result == kSuccess) return true;
    *failed = true;
    ErrorUtils::ZQSetGlobalErrorCode(kSuccess);
    return false;
}

ErrorCode Process(ICommand* command) { return command ? CmdUtils::ProcessCommand(command) : kFailure; }

// Moves `item` by `offset` (pasteboard units).
ErrorCode MoveItem(const UIDRef& item, const ZQPoint& offset) {
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kMoveCmdBoss));
    InterfacePtr<IMoveCmdData> data(command.get(), IID_IMOVECMDDATA);
    if (!command || !data) return kFailure;
    command->SetItemList(UIDList(item.GetDataBase(), item.GetUID()));
    data->Set(offset, 0);
    return Process(command.get());
}

// Resizes `item` to `width` x `height` (its own path bounds) about its left top.
ErrorCode ResizeItem(const UIDRef& item, ZQReal width, ZQReal height) {
    InterfacePtr<IGeometry> geometry(item, IID_IGEOMETRY);
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kResizeCmdBoss));
    InterfacePtr<IResizeCmdData> data(command.get(), IID_IRESIZECMDDATA);
    if (!geometry || !command || !data) return kFailure;
    command->SetItemList(UIDList(item.GetDataBase(), item.GetUID()));
    const Transform::CoordinateSpace inner = Transform::InnerCoordinates();
    // The origin is the left top corner in the item's own coordinates, so that corner stays in
    // place while the right and bottom edges move.
    const Transform::TransformOrigin origin{inner, geometry->GetPathBoundingBox().LeftTop()};
    data->Set(inner, 0, origin, Transform::ResizeValue{inner, {}, width, height}, 1);
    return Process(command.get());
}

// Gives the targets the source's object style: the style itself in the
// source's document, else the target document's style of its name
// (imported when it has none).
ErrorCode ApplyItemStyle(const UIDRef& source, const UIDList& targets) {
    const UID style = qvh::model::AppliedStyleOf(source.GetDataBase(), source.GetUID());
    // A source without a style is no failure; the targets simply keep theirs.
    if (style == kInvalidUID) return kSuccess;
    // Within one document the source's UID serves as it is. Across documents ImportStyle
    // overwrites it with the UID valid in the targets' document, and the command below must get
    // that one.
    UID there = style;
    if (source.GetDataBase() != targets.GetDataBase()) {
        InterfacePtr<IStyleImport> import(GetExecutionContextSession(), IID_ISTYLEIMPORT);
        if (!import || import->ImportStyle(&there, source.GetDataBase(), style, targets.GetDataBase(), 0) != kSuccess)
            return kFailure;
    }
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kApplyItemStyleCmdBoss));
    InterfacePtr<IUIDData> data(command.get(), IID_IUIDDATA);
    if (!command || !data) return kFailure;
    data->Set(targets.GetDataBase(), there);
    command->SetItemList(targets);
    return Process(command.get());
}

// Places the pictures of the targets' frames again as their fitting says
// (frames that keep no fitting are left as they are).
ErrorCode ReapplyFrameFitting(const UIDList& targets) {
    UIDList fitted(targets.GetDataBase());
    for (UID uid : targets.Items())
        if (qvh::model::FittingOf(targets.GetDataBase(), uid) != kFitNone) fitted.Append(uid);
    // With no frame to refit, no command is run and the step counts as done.
    if (fitted.IsEmpty()) return kSuccess;
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kReapplyFrameFittingCmdBoss));
    if (!command) return kFailure;
    command->SetItemList(fitted);
    return Process(command.get());
}

} // namespace

// Decides, from the current preferences, which transparency values of a part may be used. Picking
// and applying both ask it, so a value has to be allowed at both times to reach a target.
TransparencyRules TransparencyRulesFor(int32 kind) {
    struct KindPrefs {
        ZQIID prefs;
        uint32_t basics, effects, shadow;
    };
    // Rows are found by `kind - 1`, so their order must follow the numbering of the kinds. Object
    // and content share one preference set but have options of their own.
    static const KindPrefs kByKind[] = {
        {IID_IEYEDROPPEROBJECTPREFS, kObjectBasicsOption, kObjectEffectsOption, kObjectShadowAttr},
        {IID_IEYEDROPPERSTROKEPREFS, kStrokeBasicsOption, kStrokeEffectsOption, kStrokeShadowAttr},
        {IID_IEYEDROPPERFILLPREFS, kFillBasicsOption, kFillEffectsOption, kFillShadowAttr},
        {IID_IEYEDROPPEROBJECTPREFS, kContentBasicsOption, kContentEffectsOption, kContentShadowAttr},
    };
    TransparencyRules rules;
    if (kind < 1 || kind > kTransparencyKindCount) return rules;
    const KindPrefs& k = kByKind[kind - 1];
    InterfacePtr<IEyeDropperPrefs> prefs(qvh::QueryEyeDropperPrefs(k.prefs));
    if (!prefs) return rules;
    rules.basics = prefs->IsOptionOn(k.basics);
    // The shadow needs both the effects option and its own entry in the preference list.
    rules.shadow = prefs->IsOptionOn(k.effects) && prefs->Lists(k.shadow);
    return rules;
}

// Parts returned here need not have been picked: those with no values in the store are skipped
// later. A mode outside the cases, such as the 0 that ApplyPick starts from, gives no parts.
std::vector<int32> TransparencyKindsToApply(int32 mode, int32 proxyFlag) {
    const std::vector<int32> all = {kObjectTransparency, kStrokeTransparency, kFillTransparency, kContentTransparency};
    switch (mode) {
    case 1: return proxyFlag == 1 ? std::vector<int32>{kStrokeTransparency} : all;
    case 2: return proxyFlag == 1 ? std::vector<int32>{kFillTransparency} : all;
    case 4: return {kObjectTransparency};
    default: return {};
    }
}

// Codes 6 and 7 are named as CMYK and Lab, any other as RGB. CMYK and RGB components run from 0 to
// 1 and are scaled, Lab ones are written unscaled. For example, CMYK {0.25, 0.5, 0, 0.1} gives
// "C=25 M=50 Y=0 K=10".
std::string SampledColorName(int32 code, const ZQReal* c) {
    auto n = [](ZQReal v) { return std::to_string(static_cast<long>(std::lround(v))); };
    if (code == 6) return "C=" + n(c[0] * 100) + " M=" + n(c[1] * 100) + " Y=" + n(c[2] * 100) + " K=" + n(c[3] * 100);
    if (code == 7) return "L=" + n(c[0]) + " a=" + n(c[1]) + " b=" + n(c[2]);
    return "R=" + n(c[0] * 255) + " G=" + n(c[1] * 255) + " B=" + n(c[2] * 255);
}

// Returns the colour packed as 0xRRGGBB. For CMYK {0, 0.5, 1, 0.2} the channels are 0.8, 0.4 and
// 0, which are 204, 102 and 0, so the result is 0xCC6600.
uint32_t SampledColorRGB(int32 code, const ZQReal* c) {
    double r = 0, g = 0, b = 0;
    if (code == 6) {
        r = (1 - c[0]) * (1 - c[3]);
        g = (1 - c[1]) * (1 - c[3]);
        b = (1 - c[2]) * (1 - c[3]);
    } else if (code == 7) {
        // CIE L*a*b* (D65) to sRGB.
        const double fy = (c[0] + 16) / 116, fx = fy + c[1] / 500, fz = fy - c[2] / 200;
        // Near black the cube gives way to a straight line. With L=0 and a=b=0, f is 16/116 and
        // the line gives exactly 0.
        auto inv = [](double f) { return f * f * f > 0.008856 ? f * f * f : (f - 16.0 / 116) / 7.787; };
        const double x = 0.95047 * inv(fx), y = 1.0 * inv(fy), z = 1.08883 * inv(fz);
        // Colours outside sRGB can give negative values here. They take the linear branch, which
        // keeps them away from std::pow, where a negative base with this exponent yields NaN.
        auto gamma = [](double v) { return v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055; };
        r = gamma(3.2406 * x - 1.5372 * y - 0.4986 * z);
        g = gamma(-0.9689 * x + 1.8758 * y + 0.0415 * z);
        b = gamma(0.0557 * x - 0.2040 * y + 1.0570 * z);
    } else {
        r = c[0];
        g = c[1];
        b = c[2];
    }
    // Clamping comes before the cast so that an out-of-range channel cannot spill into its
    // neighbours when the bytes are shifted together.
    auto byte = [](double v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return (byte(r) << 16) | (byte(g) << 8) | byte(b);
}

bool IsPageItem(const UIDRef& item) {
    // The order matters: the database is checked against the open documents before IsValidUID is
    // called on it, since a closed one must not be touched.
    if (!item.GetDataBase() || item.GetUID() == kInvalidUID || !IsOpenDataBase(item.GetDataBase()) ||
        !item.GetDataBase()->IsValidUID(item.GetUID()))
        return false;
    InterfacePtr<IPageItemData> data(item, IID_IPAGEITEMDATA);
    return data != nullptr;
}

bool FillSideActive() { return qvh::IsFillSideActive(); }

// A pick stores its warning kind here, and showing the warning stores kNoWarning, so that it
// appears once per pick.
void StoreWarning(IEyeDropperData* store, int32 kind) {
    if (store) store->SetData(&kind, kPickWarningKey, 4, 3, 1);
}

ZQRect PathBounds(const UIDRef& item) { return BoundsOf(item); }

// The left top of the item's page, else of its spread, else (0, 0). The pick subtracts this origin
// and the apply adds the target's own, so an offset carries over between pages and documents.
ZQPoint MeasuringOrigin(const UIDRef& item) {
    InterfacePtr<IPageItemData> data(item, IID_IPAGEITEMDATA);
    Utils<ISpreadValueUtils> spreads;
    UID page = kInvalidUID;
    if (spreads && data) spreads->GetPageOfItem(&page, data.get(), 0);
    if (page != kInvalidUID) return BoundsOf(UIDRef(item.GetDataBase(), page)).LeftTop();
    InterfacePtr<IHierarchy> node(item, IID_IHIERARCHY);
    if (node && node->GetSpreadUID() != kInvalidUID) return BoundsOf(UIDRef(item.GetDataBase(), node->GetSpreadUID())).LeftTop();
    return ZQPoint{0, 0};
}

UIDRef PickSource(IEyeDropperData* store) {
    IZQUnknown* object = store ? store->GetInterface(kPickSourceKey, 1) : nullptr;
    InterfacePtr<ILayoutTarget> source(object, IID_ILAYOUTTARGET);
    if (!source) return kInvalidUIDRef;
    const UIDList items = source->GetItemList();
    // The document may have closed since the pick: its database is then
    // not to be touched at all.
    if (!IsOpenDataBase(items.GetDataBase())) return kInvalidUIDRef;
    // The first item that still exists is the source; if it was deleted, the caller gets
    // kInvalidUIDRef.
    for (UID uid : items.Items())
        if (items.GetDataBase()->IsValidUID(uid) && IsPageItem(UIDRef(items.GetDataBase(), uid)))
            return UIDRef(items.GetDataBase(), uid);
    return kInvalidUIDRef;
}

// Serves both a later click and the hand-over at the end of a pick. The order is style, paint,
// fitting, then size and position item by item.
ErrorCode ApplyPick(IEyeDropperData* store, const UIDRef& source, const UIDList& targets, int32 proxyFlag) {
    if (!store || targets.IsEmpty() || !targets.GetDataBase()) return kFailure;
    bool failed = false;
    // The source's object style first, so that what the source shows over
    // its style (the paint picked) is what the targets show too.
    Ran(ApplyItemStyle(source, targets), &failed);
    // One carrier for paint and shadows alike, so a swatch used by both is copied once.
    ColorCarrier carrier(source.GetDataBase(), targets.GetDataBase());
    GraphicAttributeValues paint = PaintToApply(store, carrier, targets.GetDataBase());
    int32 mode = 0;
    store->GetData(kPickModeKey, &mode, 1);
    TransparencyToApply(store, TransparencyKindsToApply(mode, proxyFlag), carrier, paint);
    if (!paint.IsEmpty()) {
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kApplyGraphicAttributesCmdBoss));
        InterfacePtr<IGraphicAttributesCmdData> data(command.get(), IID_IGRAPHICATTRIBUTESCMDDATA);
        if (command && data) {
            command->SetItemList(targets);
            data->Set(paint);
        }
        Ran(data ? Process(command.get()) : kFailure, &failed);
    }
    Ran(ReapplyFrameFitting(targets), &failed);

    ZQReal left = 0, top = 0, width = 0, height = 0;
    // Position needs both left and top, and size both width and height; with one of a pair
    // missing, the pair is not applied.
    const bool position = store->GetReal(kDimensionLeftKey, left, 1) && store->GetReal(kDimensionTopKey, top, 1);
    const bool size = store->GetReal(kDimensionWidthKey, width, 1) && store->GetReal(kDimensionHeightKey, height, 1) &&
                      width > kTolerance && height > kTolerance;
    bool moved = false;
    for (UID uid : targets.Items()) {
        const UIDRef item(targets.GetDataBase(), uid);
        // Resizing comes before the position is measured, so the move below works from the bounds
        // the item has afterwards.
        if (size) Ran(ResizeItem(item, width, height), &failed);
        // The position is applied wherever it lies, (0, 0) on the page too.
        if (position) {
            const ZQPoint origin = MeasuringOrigin(item);
            const ZQPoint now = BoundsOf(item).LeftTop();
            // A move is relative, so the wanted place is turned into a distance. With a picked
            // left of 30, a page starting at 700 and the item now at 712, it moves by 700 + 30 -
            // 712 = 18.
            const ZQPoint by{origin.x + left - now.x, origin.y + top - now.y};
            // Ran stands before `|| moved` on purpose: the other way round, the first successful
            // move would short-circuit the moves of the remaining items.
            if (std::fabs(by.x) > kTolerance || std::fabs(by.y) > kTolerance)
                moved = Ran(MoveItem(item, by), &failed) || moved;
        }
    }
    // A failure in any earlier step, not just in a move, keeps this entry out of the log.
    if (moved && !failed) {
        InterfacePtr<IUsageLogService> log(GetExecutionContextSession(), IID_IUSAGELOGSERVICE);
        if (log && log->IsLoggingOn()) log->Log("eyedropper", "eyedropper", "appliedDimensionProperties", 0);
    }
    // kFailure means at least one step failed; the others may still have changed the targets.
    return failed ? kFailure : kSuccess;
}

} // namespace eyedropper
