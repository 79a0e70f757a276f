/*
 * Draws a small icon at the lower left of graphic frames that have alt text or whose alt text
 * generation failed, supplies the tip for it and toggles its display. The free functions in
 * alttext answer the questions of eligibility, state and placement, and the adornment's painting,
 * bounds and hit testing build on them. Painting, bounds and hits must place the icon alike, or
 * clicks and redraws miss what is on screen. The action component reads the same shown preference
 * as the painting, flips it through a command and then invalidates the front view.
 */
#include "handles/AltTextIconAdornment.h"

#include <algorithm>
#include <cmath>

#include "public/ids/LayoutUIActionIDs.h"
#include "public/ids/LayoutUIIconIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIPluginIDs.h"
#include "public/interfaces/ILayoutController.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "cmd/command.h"
#include "cmd/command_data.h"
#include "doc/alt_text.h"
#include "doc/database.h"
#include "doc/document.h"
#include "doc/item_shape.h"
#include "doc/page_item.h"
#include "gfx/graphics_context.h"
#include "gfx/graphics_data.h"
#include "gfx/graphics_port.h"
#include "gfx/hit_test.h"
#include "ids/host_iids.h"
#include "om/utils.h"
#include "session/active_context.h"
#include "session/workspace.h"
#include "widgets/control_view.h"

QV_REGISTER_IMPLEMENTATION(AltTextIconAdornment, kAltTextIconAdornmentImpl)
QV_REGISTER_IMPLEMENTATION(AltTextIconAdornmentTip, kAltTextIconAdornmentTipImpl)
QV_REGISTER_IMPLEMENTATION(AltTextAdornmentActionComponent, kAltTextAdornmentActionComponentImpl)

namespace alttext {
namespace {

// Length of the image of the x unit vector, so rotation does not disturb it: a quarter turn at
// double size has a = 0 and b = 2 and still gives 2.
ZQReal XScale(const ZQMatrix& m) { return std::hypot(m.a, m.b); }

// A null item gives an empty reference, whose missing database the callers test for.
UIDRef RefOf(IZQUnknown* item) { return item ? ::GetUIDRef(item) : UIDRef{}; }

IDocument* DocumentOf(IZQUnknown* item) {
    IDataBase* db = RefOf(item).GetDataBase();
    if (!db) return nullptr;
    InterfacePtr<IDocument> document(static_cast<IDocument*>(db->Instantiate(db->GetRootUID(), IID_IDOCUMENT)));
    return document.get();  // the database holds the document
}

// In the item's inner coordinates; an item without geometry gives an empty box.
ZQRect ItemBox(IZQUnknown* item) {
    InterfacePtr<IGeometry> geometry(item, IID_IGEOMETRY);
    return geometry ? geometry->GetPathBoundingBox() : ZQRect{};
}

ZQString Translated(const char* key) {
    ZQString s;
    s.SetKey(key);
    s.Translate();
    return s;
}

} // namespace

// Both conditions count: the item must accept alt text and be a graphic frame. An item lacking
// either interface is simply not eligible.
bool IsEligible(IZQUnknown* item) {
    InterfacePtr<IAltTextTarget> target(item, IID_IALTTEXTTARGET);
    InterfacePtr<IFrameData> frame(item, IID_IFRAMEDATA);
    return target && target->CanHaveAltText() && frame && frame->IsGraphicFrame();
}

bool HasAltText(IZQUnknown* item) {
    Utils<IAltTextUtils> utils;
    return utils && item && utils->HasAltText(RefOf(item));
}

// A failed generation counts only while the item's source is its own alt text; with any other
// source the failure is ignored and the normal icon rules apply.
bool IsInErrorState(IZQUnknown* item) {
    InterfacePtr<IAltTextSettings> settings(item, IID_IALTTEXTSETTINGS);
    InterfacePtr<IAltTextGeneration> generation(item, IID_IALTTEXTGENERATION);
    return settings && settings->GetSource() == kAltTextOwnSource && generation && generation->HasFailed();
}

// Without a document the session's preference decides, and where no preference is found the icons
// count as shown.
bool AdornmentShown(IDocument* document) {
    InterfacePtr<IAltTextAdornmentPrefs> prefs(document ? QueryPreferences<IAltTextAdornmentPrefs>(document)
                                                        : QuerySessionPreferences<IAltTextAdornmentPrefs>());
    return !prefs || prefs->GetShown();
}

ZQPoint IconAnchor(const ZQRect& box, const ZQMatrix& innerToWindow) {
    const ZQReal scale = XScale(innerToWindow);
    const ZQReal offset = scale > 0 ? kAnchorOffset / scale : 0.0;
    const ZQPoint p = innerToWindow.Transform(ZQPoint{box.left + offset, box.bottom});
    return {std::floor(p.x), std::floor(p.y)};
}

// Centres the icon on the anchor while keeping its edges on whole pixels. With the anchor at x =
// 100, a width of 16 spans 92 to 108 and a width of 15 spans 92 to 107.
ZQRect IconRect(const ZQPoint& anchor, const ZQRect& size) {
    const ZQReal left = anchor.x - std::floor((size.Width() + 1) / 2);
    const ZQReal top = anchor.y - std::floor((size.Height() + 1) / 2);
    return {left, top, left + size.Width(), top + size.Height()};
}

} // namespace alttext

using namespace alttext;

// --- The adornment ---------------------------------------------------------------------

AltTextIconAdornment::~AltTextIconAdornment() = default;

int32 AltTextIconAdornment::GetDrawOrderFlags() const { return kAdornmentOrderOverItem; }

ZQReal AltTextIconAdornment::GetPriority() const { return kPriority; }

ZQRect AltTextIconAdornment::GetPrintedAdornmentBounds(IShape*, int32, const ZQRect& bounds, const ZQMatrix&) {
    return bounds;  // the icon never prints
}

// Loads each icon on first use and keeps it for the adornment's lifetime; callers borrow the
// pointer. An icon whose image did not load stays cached too, so it is not loaded again and the
// answer remains null.
const PNGIcon* AltTextIconAdornment::IconFor(bool error) {
    std::unique_ptr<PNGIcon>& icon = error ? fErrorIcon : fIcon;
    if (!icon) {
        icon = std::make_unique<PNGIcon>();
        icon->LoadIconW(kLayoutUIPluginID, static_cast<int32>(error ? fErrorIconID : fIconID), 0, 1);
    }
    return icon->HasImage() ? icon.get() : nullptr;
}

ZQRect AltTextIconAdornment::GetPaintedAdornmentBounds(IShape* item, int32, const ZQRect& bounds,
                                                       const ZQMatrix& innerToWindow) {
    if (!IsEligible(item)) return bounds;
    // Whichever icon the item comes to show, at the size of its own image
    // (the alt-text state is not asked here).
    const ZQPoint anchor = IconAnchor(ItemBox(item), innerToWindow);
    // Uniting both icons keeps the bounds valid when the item changes between the normal and the
    // error state. The negative inset enlarges each rectangle.
    ZQRect painted;
    for (bool error : {false, true})
        if (const PNGIcon* icon = IconFor(error)) {
            const ZQRect r = IconRect(anchor, icon->GetBounds()).Inset(-kPaintedGrowth, -kPaintedGrowth);
            painted = painted.IsEmpty() ? r : painted.Union(r);
        }
    if (painted.IsEmpty()) return bounds;
    return bounds.IsEmpty() ? painted : bounds.Union(painted);
}

bool16 AltTextIconAdornment::HitTest(IShape* item, int32, IControlView* view, const ZQRect& hitRect) {
    if (!view || !IsEligible(item)) return 0;
    const bool error = IsInErrorState(item);
    if (!error && !HasAltText(item)) return 0;
    const PNGIcon* icon = IconFor(error);
    if (!icon) return 0;
    InterfacePtr<ITransform> transform(item, IID_ITRANSFORM);
    // The left factor applies first: inner to pasteboard, then pasteboard to window. The hit
    // rectangle is compared in window units.
    const ZQMatrix M = InnerToPasteboardMatrix(transform.get()) * view->GetContentToWindowMatrix();
    // The area of the icon as drawn, at its image's own size.
    const ZQRect area = IconRect(IconAnchor(ItemBox(item), M), icon->GetBounds()).Inset(-kHitGrowth, -kHitGrowth);
    return area.Intersects(hitRect) ? 1 : 0;
}

// Leaves out the alt text state, so it may answer true where WillDraw answers 0. The reverse must
// not happen, and cannot while WillDraw also demands IsEligible.
bool AltTextIconAdornment::MayDrawFor(IShape* item) { return item && IsEligible(item); }

bool16 AltTextIconAdornment::WillDraw(IShape* item, int32, GraphicsData*, int32 flags) {
    // Of the masked bits the show flag must be set and all others clear; bits outside the mask do
    // not matter.
    if ((flags & kAdornmentIconMask) != kAdornmentShowFlag) return 0;
    if (!AdornmentShown(DocumentOf(item)) || !IsEligible(item)) return 0;
    return IsInErrorState(item) || HasAltText(item) ? 1 : 0;
}

void AltTextIconAdornment::DrawAdornmentImmediate(IShape* item, int32 order, GraphicsData* gd, int32 flags) {
    if (!gd || !gd->context || !gd->graphicsPort) return;
    // Asked before Save, so that every early return leaves the port's state stack balanced.
    if (!WillDraw(item, order, gd, flags)) return;
    const bool error = IsInErrorState(item);
    const PNGIcon* icon = IconFor(error);
    if (!icon) return;
    IGraphicsPort* port = gd->graphicsPort;
    port->Save();
    // The anchor under the context's transform, then everything in whole
    // window units: the icon never blurs across pixels.
    const ZQMatrix T = gd->context->GetCurrentTransform();
    const ZQRect box = ItemBox(item);
    const ZQReal scale = XScale(T);
    // Same placement as IconAnchor, but mapped by the context. It has to come before the port's
    // matrix is reset, since the box is in inner coordinates; a change to either calculation
    // belongs in both.
    const ZQPoint mapped = gd->context->MapToDevice(ZQPoint{box.left + (scale > 0 ? kAnchorOffset / scale : 0), box.bottom});
    const ZQPoint anchor{std::floor(mapped.x), std::floor(mapped.y)};
    port->SetCurrentMatrix(ZQMatrix{});
    // ExchangeMode hands back the previous mode, which is put back after the icon is drawn.
    const int32 mode = gd->context->ExchangeMode(0);
    icon->Draw(gd->context->GetViewPort(), IconRect(anchor, icon->GetBounds()), 0, 0);
    gd->context->ExchangeMode(mode);
    port->Restore();
}

// --- The tip ---------------------------------------------------------------------------

ZQString AltTextIconAdornmentTip::GetTipText() {
    InterfacePtr<IUIDData> data(this, IID_IUIDDATA);
    const UIDRef item = data ? data->GetRef() : UIDRef{};
    if (!item.GetDataBase() || item.GetUID() == kInvalidUID) return {};
    InterfacePtr<IAltTextSettings> settings(item, IID_IALTTEXTSETTINGS);
    if (!settings) return {};
    ZQString tip = Translated("Alt-Click to edit Alt Text");
    const int32 source = settings->GetSource();
    ZQString alt;
    if (source == kAltTextOwnSource) {
        InterfacePtr<IAltTextGeneration> generation(item, IID_IALTTEXTGENERATION);
        if (generation && generation->HasFailed()) {
            tip.Append(ZQString("\n"));
            tip.Append(Translated("Alt Text: Error ("));
            // The closing parenthesis belongs to this second key; the two pieces only read
            // correctly together.
            tip.Append(Translated("Alt Text was not generated)"));
            tip.SetTranslatable(false);
            tip.SetTranslated();
            return tip;
        }
        alt = settings->GetAltText();
    } else if (source >= 1 && source <= kAltTextLastDerivedSource) {
        Utils<IAltTextUtils> utils;
        if (utils) alt = utils->GetDerivedAltText(item);
    }
    if (alt.IsEmpty()) return {};
    tip.Append(ZQString("\n"));
    tip.Append(Translated("Alt Text: "));
    tip.Append(alt);
    // The joined text is no longer a lookup key, so it is marked as already translated.
    tip.SetTranslatable(false);
    tip.SetTranslated();
    return tip;
}

// --- The action --------------------------------------------------------------------------

namespace {

IDocument* ContextDocument(IActiveContext* context) {
    if (!context) return nullptr;
    InterfacePtr<IDocument> document(static_cast<IDocument*>(context->QueryContextInterface(IID_IDOCUMENT)));
    return document.get();  // the application holds the open document
}

} // namespace

void AltTextAdornmentActionComponent::UpdateActionStates(IActiveContext* context, ActionStateList& list,
                                                         const ZQPoint&, IZQUnknown*) {
    for (int32 i = 0; i < list.Length(); ++i) {
        if (list.GetNthAction(i) != kShowHideAltTextAdornmentActionID) continue;
        const bool shown = AdornmentShown(ContextDocument(context));
        // The name tells what the action will do next, hence "Hide" while the icons are shown.
        list.SetNthActionName(i, shown ? "Hide Alt Text Adornment" : "Show Alt Text Adornment");
        list.SetNthActionState(i, kActionEnabled);
    }
}

void AltTextAdornmentActionComponent::DoAction(IActiveContext* context, ActionID action, const ZQPoint&,
                                               IZQUnknown*) {
    if (action != kShowHideAltTextAdornmentActionID) return;
    IDocument* document = ContextDocument(context);
    // Read afresh here rather than taken from the menu's name, so the toggle starts from the
    // current setting.
    const bool shown = AdornmentShown(document);
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetAltTextAdornmentPrefCmdBoss));
    InterfacePtr<IBoolData> value(command.get(), IID_IBOOLDATA);
    if (!command || !value) return;
    value->Set(shown ? 0 : 1);
    // With no document the list is empty, matching the case in which AdornmentShown read the
    // session's preference.
    command->SetItemList(document ? UIDList(::GetUIDRef(document)) : UIDList());
    CmdUtils::ProcessCommand(command.get());
    // The badges are drawn with every redraw of the view: the view shows
    // the new setting at once.
    Utils<ILayoutUIUtils> layoutUtils;
    InterfacePtr<IControlView> front(layoutUtils ? layoutUtils->QueryFrontView() : nullptr);
    InterfacePtr<ILayoutController> controller(front.get(), IID_ILAYOUTCONTROLLER);
    if (controller) controller->InvalidateContentRect(nullptr, true);
}
