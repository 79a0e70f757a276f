/*
 * Draws a warning icon near the top left of form fields whose font face cannot be used, and
 * answers hit tests and tip text for it. Drawing and hit testing follow the same path:
 * HasMissingFont decides whether there is anything to show, IsTooSmall drops tiny fields,
 * GetIconOffset picks the distance from the left edge and IconRect turns that into a window
 * rectangle. Both must keep using the same helpers, or the clickable area drifts away from the
 * picture. The icon's size is kept in one cache for the process, which the painted bounds and the
 * invalidation rely on.
 */
#include "adornments/FormFieldMissingFontAdornment.h"

#include <cmath>

#include "adornments/AdornmentSupport.h"
#include "doc/database.h"
#include "doc/form_fields.h"
#include "doc/graphic_attributes.h"
#include "doc/item_shape.h"
#include "doc/page_item.h"
#include "gfx/graphics_context.h"
#include "gfx/graphics_data.h"
#include "gfx/hit_test.h"
#include "handles/HandleDrawing.h"
#include "om/object_model.h"
#include "om/utils.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "runtime/assert.h"
#include "widgets/control_view.h"
#include "widgets/handle_shape.h"
#include "widgets/tools.h"

QV_REGISTER_IMPLEMENTATION(FormFieldMissingFontAdornment, kFormFieldMissingFontAdornmentImpl)
QV_REGISTER_IMPLEMENTATION(FormFieldMissingFontAdornmentTip, kFormFieldMissingFontAdornmentTipImpl)

namespace {

constexpr int32 kMissingFontIcon = 417;
// Faces are asked for at these sizes (the family's own units).
constexpr ZQReal kFaceTestSize = 45875.0;
constexpr ZQReal kFaceSize = 0.7;
// The smallest field that shows the icon.
constexpr ZQReal kMinScale = 0.25;
constexpr ZQReal kMinWidth = 30.0;
constexpr ZQReal kMinHeight = 5.0;
// The icon's distance from the left edge, in window units, and the share
// of a narrow item's width it takes instead.
constexpr ZQReal kIconInset = 15.0;
constexpr ZQReal kNarrowShare = 0.2;

adornments::IconSizeCache& SizeCache() {
    static adornments::IconSizeCache cache;
    return cache;
}

// The box includes the stroke. An item without geometry gives an empty box, which IsTooSmall then
// rejects, so no icon appears for it.
ZQRect InnerBounds(IZQUnknown* item) {
    InterfacePtr<IGeometry> geometry(item, IID_IGEOMETRY);
    return geometry ? geometry->GetStrokeBoundingBox() : ZQRect{};
}

// The interface ID must belong to the type the caller casts the result to, as nothing here checks
// it. The callers put the result in an InterfacePtr, which takes over the reference.
IZQUnknown* QueryFontAttribute(IZQUnknown* item, ClassID attribute, ZQIID iid) {
    Utils<IFormFieldAttributeUtils> utils;
    InterfacePtr<IItemGraphicAttrs> attributes(item, IID_IITEMGRAPHICATTRS);
    return utils && attributes ? utils->QueryFontAttribute(attributes.get(), attribute, iid) : nullptr;
}

} // namespace

// Loads the icon on first use and hands out the same object afterwards. The adornment keeps
// ownership, so callers must not delete it. A pointer alone does not tell that a picture was
// loaded, which is why callers also ask HasImage.
PNGIcon* FormFieldMissingFontAdornment::QueryArt() {
    if (!fPNGArt) {
        fPNGArt = std::make_unique<PNGIcon>();
        fPNGArt->LoadIconW(kHostUIPluginID, kMissingFontIcon, 0, 1);
    }
    if (!fPNGArt) QV_ASSERT_FAIL("fPNGArt");
    return fPNGArt.get();
}

// A cheap first test that looks at the item's kind only; the font itself is examined later, in
// HasMissingFont.
bool FormFieldMissingFontAdornment::MayDrawFor(IShape* item) {
    InterfacePtr<IFormFieldData> field(item, IID_IFORMFIELDDATA);
    return field && field->IsFormField();
}

// Answers 1 only when family and style are both known and the face is absent or unusable. If an
// attribute or the family object cannot be reached, the answer is 0, so a field with incomplete
// data shows no warning.
bool16 FormFieldMissingFontAdornment::HasMissingFont(IZQUnknown* item) {
    InterfacePtr<IFormFieldData> field(item, IID_IFORMFIELDDATA);
    if (!field || !field->IsFormField()) return 0;
    InterfacePtr<IFontFamilyAttr> familyAttr(
        static_cast<IFontFamilyAttr*>(QueryFontAttribute(item, kFormFieldFontFamilyAttr, IID_IFONTFAMILYATTR)));
    if (!familyAttr) return 0;
    // The family is an object of the field's own document: the front
    // document may be another one, or none.
    IDataBase* db = ::GetDataBase(item);
    const UID familyUID = familyAttr->GetFontFamilyUID();
    InterfacePtr<IFontFamily> family(
        db && familyUID != kInvalidUID ? static_cast<IFontFamily*>(db->Instantiate(familyUID, IID_IFONTFAMILY))
                                       : nullptr);
    if (!family) return 0;
    InterfacePtr<IFontStyleAttr> styleAttr(
        static_cast<IFontStyleAttr*>(QueryFontAttribute(item, kFormFieldFontStyleAttr, IID_IFONTSTYLEATTR)));
    if (!styleAttr) return 0;
    const ZQString style = styleAttr->GetStyleName();
    if (family->HasFace(style, 0, kFaceTestSize, nullptr, nullptr, 0)) return 0;
    // The family does not list the face, but it may still supply one; that counts as present only
    // when its usability is 1.
    InterfacePtr<IPMFont> face(family->QueryFace(style, 0, kFaceSize));
    return !face || face->GetUsability() != 1 ? 1 : 0;
}

bool16 FormFieldMissingFontAdornment::IsTooSmall(const ZQMatrix& matrix, const ZQRect& bounds) {
    // The limits apply to the size in the window, not in the document: at scale 0.5 a field 50
    // wide measures 25 and is too small, while one 80 by 12 measures 40 by 6 and passes. The
    // tolerance lets values exactly on a limit through.
    const ZQReal s = MatrixXScale(matrix);
    return s < kMinScale - adornments::kTolerance || s * bounds.Width() < kMinWidth - adornments::kTolerance ||
                   s * bounds.Height() < kMinHeight - adornments::kTolerance
               ? 1
               : 0;
}

// Returns 0 and leaves the offset untouched when the frame names content that its database does
// not know; callers then show no icon. A frame without any content is fine.
bool16 FormFieldMissingFontAdornment::GetIconOffset(IZQUnknown* item, ZQReal& offset) {
    InterfacePtr<IFrameData> frame(item, IID_IFRAMEDATA);
    IDataBase* db = ::GetDataBase(item);
    if (frame && frame->GetContentUID() != kInvalidUID &&
        !(db && db->IsValidUID(frame->GetContentUID()))) {
        QV_ASSERT_FAIL("FormFieldMissingFontAdornment::Draw - hmm, graphic frame has text contet but we couldn't get mcf?");
        return 0;
    }
    const ZQReal W = InnerBounds(item).Width();
    const ZQReal d = kIconInset * ScalingUtils::GetBoundingBoxScaleFactor();
    // An item drawn from its own outline may take the inset up to twice
    // its width; other items keep to a fifth of theirs.
    InterfacePtr<IPathGeometry> outline(item, IID_IPATHGEOMETRY);
    // With d at 15 and no outline, the smaller value wins: width 50 gives 10, width 100 gives 15.
    // With an outline the full inset starts at twice d: width 30 gives 15, but width 29 gives 5.8.
    if (!outline) offset = kNarrowShare * W <= d + adornments::kTolerance ? kNarrowShare * W : d;
    else offset = W < 2 * d - adornments::kTolerance ? kNarrowShare * W : d;
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    Utils<IPageItemTypeUtils> types;
    // Only the first child is looked at; for these kinds of content an offset of 15 becomes 30.
    if (hierarchy && hierarchy->GetChildCount() > 0 && types) {
        const UIDRef child(db, hierarchy->GetChildUID(0));
        InterfacePtr<IZQUnknown> childObject(child, IID_IHIERARCHY);
        if (types->IsPlacedContent(child) || types->IsMultiColumnItem(child) ||
            (childObject && types->IsWholeRolloverFrame(childObject.get())))
            offset *= 2;
    }
    return 1;
}

ZQRect FormFieldMissingFontAdornment::IconRect(const ZQRect& bounds, const ZQMatrix& innerToWindow, ZQReal offset,
                                              const ZQRect& icon) {
    // Dividing by the scale cancels the one in the matrix, so the icon keeps its window distance
    // at each zoom: at scale 2 an offset of 15 is 7.5 in item units and 15 again after the
    // transform. A scale near zero drops the offset instead of dividing by it.
    const ZQReal s = MatrixXScale(innerToWindow);
    const ZQPoint anchor =
        innerToWindow.Transform(ZQPoint{bounds.left + (s > adornments::kTolerance ? offset / s : 0), bounds.top});
    // Centres the icon on the anchor in whole window units: anchor 35.6 with a 16 wide icon gives
    // 35 - 8 = 27.
    const ZQReal x = std::floor(anchor.x) - std::floor((icon.Width() + 1) / 2);
    const ZQReal y = std::floor(anchor.y) - std::floor((icon.Height() + 1) / 2);
    return {x, y, x + icon.Width(), y + icon.Height()};
}

ZQRect FormFieldMissingFontAdornment::GetPaintedAdornmentBounds(IShape*, int32, const ZQRect& bounds, const ZQMatrix&) {
    adornments::IconSizeCache& cache = SizeCache();
    // Measuring waits until bounds are first wanted, and is tried again as long as the cache is
    // empty.
    if (cache.height <= adornments::kTolerance && cache.height >= -adornments::kTolerance) {
        if (PNGIcon* icon = QueryArt()) cache.Fill(icon->GetBounds());
    }
    return adornments::WidenByIcon(bounds, cache);
}

void FormFieldMissingFontAdornment::Inval(IShape* item, int32 drawOrder, GraphicsData* gd, ClassID changeClass,
                                          int32 flags) {
    if (!adornments::InvalidatesScreen(flags) || changeClass != kFormFieldMissingFontAdornmentBoss || !item) return;
    // Comes before the test of gd, so the cached graphic is dropped even when there is no view to
    // repaint.
    InvalShapeGraphixCache(item);
    if (!gd) return;
    const ZQRect painted = item->GetPaintedBounds(gd->contentToWindow);
    // The bounds are already in window units, as the icon's size is, so the widening needs no
    // further transform.
    const ZQRect area = GetPaintedAdornmentBounds(item, drawOrder, painted, ZQMatrix{});
    if (gd->invalidationTarget) gd->invalidationTarget->InvalidateRect(&area, true);
}

void FormFieldMissingFontAdornment::DrawAdornmentImmediate(IShape* item, int32, GraphicsData* gd, int32 flags) {
    if (!adornments::DrawsOnScreenOnly(flags) || !item || !gd || !gd->context || !HasMissingFont(item)) return;
    PNGIcon* icon = QueryArt();
    if (!icon || !icon->HasImage()) return;
    const ZQRect b = InnerBounds(item);
    const ZQMatrix M = gd->context->GetCurrentTransform();
    if (IsTooSmall(M, b)) return;
    handles::PortStateSaver saved(gd->graphicsPort);
    ZQReal offset = 0;
    if (!GetIconOffset(item, offset)) return;
    const ZQRect rect = IconRect(b, M, offset, icon->GetBounds());
    // The rectangle is in window units, so the item's transform must not apply a second time; M
    // was read before this reset.
    if (gd->graphicsPort) gd->graphicsPort->SetCurrentMatrix(ZQMatrix{});
    icon->Draw(gd->context->GetViewPort(), rect, 0, 0);
}

bool16 FormFieldMissingFontAdornment::HitTestModeChecked(IShape* item, int32, IControlView* view, const ZQRect& hit) {
    PNGIcon* icon = QueryArt();
    if (!icon || !view || !HasMissingFont(item) || !icon->HasImage()) return 0;
    const ZQRect b = InnerBounds(item);
    const ZQMatrix V = view->GetContentToWindowMatrix();
    // The size test takes the view's scale alone, as the drawing does.
    if (IsTooSmall(V, b)) return 0;
    ZQReal offset = 0;
    if (!GetIconOffset(item, offset)) return 0;
    InterfacePtr<ITransform> transform(item, IID_ITRANSFORM);
    // The item's own transform comes first, then the view's, which places the icon in the window
    // coordinates of the hit rectangle.
    const ZQMatrix M = (transform ? transform->GetInnerToPasteboardMatrix() : ZQMatrix{}) * V;
    return IconRect(b, M, offset, icon->GetBounds()).Intersects(hit) ? 1 : 0;
}

ZQString MissingFontTipText() {
    Utils<IToolboxUtils> toolbox;
    InterfacePtr<ITool> tool(toolbox ? toolbox->QueryActiveTool(kPointerToolBoss) : nullptr);
    if (!tool) {
        QV_ASSERT_FAIL("Active Tool not found in FormFieldMissingFontAdornmentTip::GetTipText.");
        return ZQString{};
    }
    const ClassID cls = ::GetClass(tool.get());
    // Other tools get an empty text, and so no tip wording.
    if (cls != kPointerToolBoss && cls != kDirectSelectToolBoss) return ZQString{};
    ZQString text;
    text.SetKey("$$$/Tip/MissingFontToolTip");
    text.Translate();
    text.SetTranslatable(false);
    return text;
}
