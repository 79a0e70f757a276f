/*
 * Produces the drawing of a spread as a group graphic and sets which parts of such a group show
 * for given data. CreateSpreadGraphic asks the spread's drawing cache first, records only when it
 * must, stores the recording in spread coordinates and wraps it in a matrix group on the way out.
 * The visibility functions walk graphics with one callback whose state lives in a
 * GraphicVisibilityContext, so the order in which pieces are visited matters. Imaging calls go
 * through proc tables looked up by name, and their results pass through ThrowTYVError. Sweeping a
 * document's drawing caches and building rectangle paths stand apart from this flow.
 */
#include "render/LayoutSpreadGraphics.h"

#include <cstdlib>
#include <cstring>

#include "public/interfaces/ILayoutControlData.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "doc/doc_utils.h"
#include "doc/document.h"
#include "doc/item_drawing_cache.h"
#include "doc/item_shape.h"
#include "doc/page_item.h"
#include "doc/spread.h"
#include "gfx/draw_manager.h"
#include "gfx/draw_options_set_id.h"
#include "gfx/graphic_visibility.h"
#include "gfx/graphics_context.h"
#include "gfx/graphics_port.h"
#include "gfx/hit_test.h"
#include "gfx/recording_port.h"
#include "gfx/view_port.h"
#include "imaging/zeb_procs.h"
#include "om/object_model.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "toolkit/ql_utils.h"
#include "widgets/control_view.h"
#include "widgets/widget_parent.h"
#include "win/proofing.h"
#include "public/ids/LayoutUIInterfaceIDs.h"

using namespace TYV_NT_MT;

namespace {

// A spread is recorded a little beyond its bounds (its frame and what sticks out).
constexpr ZQReal kSpreadMargin = 5.0;
// Recording coordinates stay within what 16-bit device coordinates hold.
constexpr ZQReal kLargestCoordinate = 32767.0;
// The view draw flag that never keys a cached graphic.
constexpr uint32_t kUncachedViewDrawFlag = 0x80;
// The set ID of a view without a draw-options set.
constexpr int32 kNoDrawOptionsSetID = 2;
// Looked up both in a group's dictionary and in a metadata graphic's dictionary; a part without
// this key is not tested against the data.
constexpr const char* kVisibilityKey = "GraphicVisibility";
constexpr const char* kRendererSource = "source/components/layoutwidget/LayoutRenderer";

// The text goes in as an argument of "%s", so a percent sign in a message is not read as a format.
void ReportFromRenderer(const char* text) { ::qvh::ReportAssertionF(kRendererSource, 0, "%s", text); }

// The order is a, b, c, d, tx, ty, the layout handed to SetGroupMatrix; the values narrow to float
// here.
void ToFloatMatrix(const ZQMatrix& m, float out[6]) {
    out[0] = static_cast<float>(m.a);
    out[1] = static_cast<float>(m.b);
    out[2] = static_cast<float>(m.c);
    out[3] = static_cast<float>(m.d);
    out[4] = static_cast<float>(m.tx);
    out[5] = static_cast<float>(m.ty);
}

template <typename Fn, typename Table>
Fn ProcOf(const Table* table, std::size_t index) {
    return table ? table->template Proc<Fn>(index) : nullptr;
}

// The 16-bit value a visibility buffer holds (0 for an empty one).
int16_t BufferValue(TYVSharedBufferPtr buffer) {
    if (!buffer || !GetTYVSharedBuffProcs()) return 0;
    auto getBuffer = TYVSharedBuffProcTable().Proc<TYVSharedBuffGetBufferProc>(TYVSharedBuffProcs::IndexOf("GetBuffer"));
    const void* data = getBuffer ? getBuffer(buffer) : nullptr;
    if (!data) return 0;
    // Copied bytewise, because the data pointer carries no promise of int16_t alignment.
    int16_t value = 0;
    std::memcpy(&value, data, sizeof value);
    return value;
}

// Works for plain graphics and groups alike, since both tables have procs named GetVisibility and
// SetVisibility. Hiding sets the context's mask; showing writes null, and only where a mask is
// present, so a graphic that already shows is left untouched.
template <typename Table>
void ApplyVisibility(GraphicVisibilityContext& context, const Table* table, TYVObjectPtr graphic, bool visible) {
    if (!table || !graphic) return;
    auto get = table->template Proc<ZEBGraphicGetVisibilityProc>(Table::IndexOf("GetVisibility"));
    auto set = table->template Proc<ZEBGraphicSetVisibilityProc>(Table::IndexOf("SetVisibility"));
    TYVSharedBufferPtr current = nullptr;
    ThrowTYVError(get(graphic, &current));
    // Releases the buffer on each way out, including a throw from the set call. It is built only
    // after the get succeeded.
    struct Release {
        TYVSharedBufferPtr buffer;
        ~Release() { ReleaseTYVSharedBuffer(buffer); }
    } release{current};
    // A foreign mask found here is reported and then replaced all the same.
    if (!visible) {
        if (current && BufferValue(current) != kInvisibleMask)
            ReportFromRenderer("!v.IsValid() || *v.GetBuffer() == kInvisibleMask");
        ThrowTYVError(set(graphic, context.mask));
    } else if (current) {
        if (BufferValue(current) != kInvisibleMask) ReportFromRenderer("*v.GetBuffer() == kInvisibleMask");
        ThrowTYVError(set(graphic, nullptr));
    }
}

// Whether the "GraphicVisibility" object of a dictionary shows the part for
// the context's data.
bool VisibleFor(void* value, GraphicVisibilityContext& context) {
    // Set whatever the answer is: it records that the outcome depends on the data, which the walk
    // reports to its caller.
    context.askedData = true;
    return static_cast<const IGraphicVisibility*>(value)->IsVisibleFor(context.data) != 0;
}

// An empty marker matches nothing. Equal atoms match at once; otherwise the texts are compared, so
// two different atoms with the same characters still count as one identity.
bool SameIdentity(TYVAtomPtr identity, const TYVStringAtomRef& marker) {
    if (marker.Empty() || !identity) return false;
    if (identity == marker.Atom()) return true;
    const TYVStringProcs* strings = BindTYVStringProcs();
    auto text = strings ? strings->Proc<TYVStringGetCStringProc>(TYVStringProcs::IndexOf("GetCString")) : nullptr;
    const char* a = text ? text(identity) : nullptr;
    return a && marker.Text() && std::strcmp(a, marker.Text()) == 0;
}

// Counterpart of the malloc in VisibilityMask's constructor, passed to the shared buffer as its
// release function.
void FreeMask(void* data) { std::free(data); }

} // namespace

// --- Values ---------------------------------------------------------------------------

uint64_t SpreadDrawOptionsWord(IZQUnknown* boss, uint32_t viewDrawFlags) {
    InterfacePtr<IDrawOptionsSetID> setID(boss, IID_IDRAWOPTIONSSETID);
    const int32 id = setID ? setID->GetDrawOptionsSetID() : kNoDrawOptionsSetID;
    // The set ID fills the upper 32 bits and the flags the lower ones: ID 2 with flags 0x81 gives
    // 0x0000000200000001. Dropping 0x80 lets views that differ only in that flag share one cached
    // recording.
    return (static_cast<uint64_t>(static_cast<uint32_t>(id)) << 32) | (viewDrawFlags & ~kUncachedViewDrawFlag);
}

// The group is taken over only when both proc tables bind. A value with a ref therefore has its
// tables too, and callers need to test only the ref.
SpreadGraphic MakeGraphicGroupValue(TYVRef group) {
    SpreadGraphic value;
    value.baseProcs = BindZEBGraphicBaseProcs();
    value.groupProcs = BindZEBGraphicGroupProcs();
    if (value.baseProcs && value.groupProcs) value.ref = std::move(group);
    return value;
}

SpreadGraphic MakeGraphicGroupValue() { return MakeGraphicGroupValue(NewZEBGraphicGroup(0, nullptr, nullptr, nullptr, nullptr, nullptr)); }

// The ref is filled only when both method tables are found, so an empty ref covers a null
// dictionary and one whose methods are unknown.
DictionaryValue MakeDictionaryValue(TYVRef dictionary) {
    DictionaryValue value;
    if (!dictionary) return value;
    const TYVMethodSlot* methods = QXODictionaryVTabList().Lookup(dictionary.Get());
    const TYVMethodSlot* constMethods = ConstQXODictionaryVTabList().Lookup(dictionary.Get());
    if (!methods || !constMethods) return value;
    value.ref = std::move(dictionary);
    value.methods = methods;
    value.constMethods = constMethods;
    return value;
}

// Returns an empty value for a group without a dictionary. The reference the proc hands out is
// adopted and ends with the returned value.
DictionaryValue GetGroupDictionary(TYVObjectPtr group) {
    const ZEBGraphicGroupProcs* groups = BindZEBGraphicGroupProcs();
    if (!groups || !group) return {};
    TYVObjectPtr dictionary = nullptr;
    ThrowTYVError(groups->Proc<ZEBGraphicGroupGetGroupNamedDictProc>(ZEBGraphicGroupProcs::IndexOf("GetGroupNamedDict"))(
        group, &dictionary));
    return MakeDictionaryValue(TYVRef::Adopt(dictionary));
}

// An empty result has a meaning for GraphicVisibilityCallback, which then takes the metadata for a
// possible end of a hidden section.
DictionaryValue GetMetadataDictionary(TYVObjectPtr metadata) {
    const ZEBGraphicMetadataProcs* table = BindZEBGraphicMetadataProcs();
    if (!table || !metadata) return {};
    TYVObjectPtr dictionary = nullptr;
    ThrowTYVError(table->Proc<ZEBGraphicGetMetadataDictProc>(ZEBGraphicMetadataProcs::IndexOf("GetMetadataDict"))(
        metadata, &dictionary));
    return MakeDictionaryValue(TYVRef::Adopt(dictionary));
}

// Null stands for each way of having no value: no dictionary, no atom for the key, no Get method
// or no entry. The pointer comes without a reference holder, so use it while the DictionaryValue
// is alive, as the callback does.
void* GetDictionaryValue(const DictionaryValue& dictionary, const char* key) {
    if (!dictionary.ref || !dictionary.constMethods) return nullptr;
    TYVStringAtomRef atom(key);
    if (atom.Empty()) return nullptr;
    auto get = TYVMethod<QXODictionaryGetProc>(dictionary.constMethods, const_QXODictionaryTraits::IndexOf("Get"));
    if (!get) return nullptr;
    void* value = nullptr;
    ThrowTYVError(get(dictionary.ref.Get(), atom.Atom(), &value));
    return value;
}

// --- Recording ------------------------------------------------------------------------

namespace {

// `graphic` (a spread's recording, in the spread's own coordinates) inside a
// group that places it on the pasteboard by the spread's matrix; as it is
// without a transform or a group.
SpreadGraphic WrapSpreadGraphic(SpreadGraphic graphic, ITransform* transform) {
    if (!transform || !graphic.ref || !graphic.groupProcs) return graphic;
    SpreadGraphic wrapper = MakeGraphicGroupValue();
    // Without a wrapper the recording is returned unplaced rather than lost.
    if (!wrapper.ref) return graphic;
    float matrix[6];
    ToFloatMatrix(transform->GetInnerToPasteboardMatrix(), matrix);
    const ZEBGraphicGroupProcs* groups = wrapper.groupProcs;
    // The matrix and the content go in first; FinalizeGroup comes last and ends the building of
    // the group.
    ThrowTYVError(groups->Proc<ZEBGraphicGroupSetGroupMatrixProc>(ZEBGraphicGroupProcs::IndexOf("SetGroupMatrix"))(
        wrapper.ref.Get(), matrix));
    ThrowTYVError(groups->Proc<ZEBGraphicGroupAppendGraphicProc>(ZEBGraphicGroupProcs::IndexOf("AppendGraphic"))(
        wrapper.ref.Get(), graphic.ref.Get()));
    ThrowTYVError(groups->Proc<ZEBGraphicGroupFinalizeGroupProc>(ZEBGraphicGroupProcs::IndexOf("FinalizeGroup"))(
        wrapper.ref.Get()));
    return wrapper;
}

} // namespace

// Three ways are tried, cheapest first: the cached recording, the last recording with its changed
// items replaced, and a full walk of the spread. The returned graphic is placed by the spread's
// matrix, while recordedOut receives the unwrapped recording in spread coordinates. The exits
// through finishEmpty leave recordedOut as it was.
SpreadGraphic CreateSpreadGraphic(IZQUnknown* boss, const UIDList& excluded, const UIDRef& spread,
                                  uint32_t viewDrawFlags, int16_t option, TYVRef* recordedOut) {
    // Made up front so that each early exit has a group to finish and return.
    SpreadGraphic result = MakeGraphicGroupValue();
    InterfacePtr<IControlView> view(boss, IID_ICONTROLVIEW);
    InterfacePtr<IShape> shape(spread, IID_ISHAPE);
    InterfacePtr<ITransform> transform(spread, IID_ITRANSFORM);
    const ZQRect shapeBounds = shape ? shape->GetBoundsInSpace(IShape::kInnerCoordinateSpace, ZQMatrix{}) : ZQRect{};
    // A negative inset grows the rectangle: edges at 0 and 100 become -5 and 105. The grown bounds
    // serve the emptiness test and the shift below; the clip uses shapeBounds.
    ZQRect bounds = shapeBounds.Inset(-kSpreadMargin, -kSpreadMargin);

    Utils<ISpreadUtils> spreadUtils;
    auto finishEmpty = [&] {
        // An empty group is finished like any recorded one, so that it can
        // be drawn from several threads.
        if (result.ref && result.groupProcs)
            ThrowTYVError(result.groupProcs->Proc<ZEBGraphicGroupFinalizeGroupProc>(
                ZEBGraphicGroupProcs::IndexOf("FinalizeGroup"))(result.ref.Get()));
        // The lambda captures result by reference, so a plain return would copy it. It is moved
        // from afterwards, hence each call is followed by leaving the function.
        return std::move(result);
    };
    if (!spreadUtils || !spreadUtils->AcceptsSpread(spread) || !shape || bounds.IsEmpty()) return finishEmpty();
    // The spread a view shows is the one clicked next: its hit-test bounds
    // are made ready with its drawing (the changed items' alone after an
    // edit), not by the first click.
    qvh::gfx::PrepareHitTestBounds(spread.GetDataBase(), spread.GetUID());

    // This one key serves the cache lookup, the kept item graphics and the store, so a recording
    // is found again only under the same options.
    const uint64_t drawOptions = SpreadDrawOptionsWord(boss, viewDrawFlags);
    InterfacePtr<IItemDrawingCache> itemCache(spread, IID_IITEMDRAWINGCACHE);
    const ZEBGraphicProcs* graphics = BindZEBGraphicProcs();
    // Type 1 is a group, as in GraphicVisibilityCallback. Null, or a missing proc table, counts as
    // no group.
    auto isGroup = [&](const TYVRef& graphic) {
        return graphic && graphics &&
               graphics->Proc<ZEBGraphicGetTypeProc>(ZEBGraphicProcs::IndexOf("GetType"))(graphic.Get()) == 1;
    };
    // A spread whose recording the cache holds is neither walked nor
    // recorded again, and needs no recording port: the walk of every item
    // would cost each paint (each zoom step, each strip a scroll uncovers)
    // nearly a whole drawing of the spread.
    TYVRef cached = TYVRef::Adopt(itemCache ? itemCache->GetCachedGraphic(drawOptions) : nullptr);
    if (isGroup(cached)) {
        // Copied before the next line moves cached away; in the other order recordedOut would get
        // an empty reference.
        if (recordedOut) *recordedOut = cached;
        return WrapSpreadGraphic(MakeGraphicGroupValue(std::move(cached)), transform.get());
    }

    InterfacePtr<IRecordingPort> recording(static_cast<IRecordingPort*>(CreateObject(kRecordingPortBoss, IID_IRECORDINGPORT)));
    if (!recording) return finishEmpty();
    recording->Init();
    InterfacePtr<IGraphicsPort> port(recording.get(), IID_IGRAPHICSPORT);
    InterfacePtr<IViewPort> viewPort(recording.get(), IID_IVIEWPORT);
    // The recording port has no view-port attributes: the preview
    // attributes (and the recording's own two) have nowhere to go.
    InterfacePtr<IRasterPort> raster(recording.get(), IID_IRASTERPORT);
    // The raster port is not required: it only takes the scale and is passed on to proofing.
    if (!port || !viewPort) return finishEmpty();
    if (raster) raster->SetScale(QV::os_utils::GetEffectiveScaleFactor(view.get()));

    // A spread far down the pasteboard is recorded shifted up into the
    // range of 16-bit coordinates; the inverse inside the recording undoes it.
    ZQMatrix shift;
    // With a bottom edge of 40000 the excess is 7233 and the shift -7234, which brings the bottom
    // to 32766, just inside the limit. The small tolerance keeps rounding noise from causing a
    // shift.
    const ZQReal excess = bounds.bottom - kLargestCoordinate;
    const bool shifted = excess > 1e-8;
    if (shifted) shift = ZQMatrix::Translation(0, -excess - 1.0);
    bounds = shift.Transform(bounds);
    ZEBGraphicsContextWith<QLZEBAcquireCoordSys, QLZEBAcquireClip> context(viewPort.get(), shift, view.get(), nullptr);

    InterfacePtr<IRecordingPortCache> portCache(recording.get(), IID_IRECORDINGPORTCACHE);
    bool cachedGraphic = false;
    if (portCache) {
        // A kept graphic that is not a group is handed to the port as it is
        // (it answers it as recorded, and it is then dropped below).
        portCache->UseCachedGraphic(cached.Get());
        // True only when there is a port cache to take the kept graphic. Without one the spread is
        // walked below, even if cached holds something.
        cachedGraphic = static_cast<bool>(cached);
        // A spread recorded again after a change takes the graphics its
        // unchanged items kept: one moved item costs that item's recording.
        if (!cached && itemCache) portCache->KeepItemGraphics(1, drawOptions);
        // Better still, the spread's last recording is taken with the
        // changed items' graphics put in their old ones' places, without
        // walking the spread: a drag frame then costs the dragged items,
        // not the spread. (Excluded items are left out by a walk only.)
        if (!cached && itemCache && excluded.IsEmpty()) {
            // A result that is not a group, null included, is dropped, and the full walk below
            // takes over.
            TYVRef again = TYVRef::Adopt(portCache->RecordChangedItems(&context, spread, viewDrawFlags, shapeBounds));
            if (isGroup(again)) {
                itemCache->StoreCachedGraphic(drawOptions, again.Get());
                if (recordedOut) *recordedOut = again;
                return WrapSpreadGraphic(MakeGraphicGroupValue(std::move(again)), transform.get());
            }
        }
    }

    if (!cachedGraphic) {
        InterfacePtr<IDrawManager> drawing(qvh::gfx::QueryDrawManager(&context));
        if (drawing) {
            // Exclusions are set before BeginDrawing; the matching EndRegion follows DrawSpread.
            for (int32 i = 0; i < excluded.Length(); ++i) drawing->SetExcluded(excluded.At(i), 1);
            drawing->BeginDrawing();
        }
        // This outer state holds the inverse shift and the clip for the whole spread, up to the
        // last Restore.
        port->Save();
        if (shifted) port->Concat(shift.Inverse());
        port->NewPath();
        port->ClipToRect(shapeBounds);
        // The inner state limits the inner-to-spread matrix to the frame. Without its Restore,
        // DrawSpread would run with that matrix still applied.
        port->Save();
        if (transform) port->Concat(transform->GetInnerToSpreadMatrix());

        InterfacePtr<ILayoutControlData> controlData(boss, IID_ILAYOUTCONTROLDATA);
        Utils<ILayoutUIUtils> layoutUtils;
        const UIDList spreadOnly(spread);
        if (layoutUtils)
            layoutUtils->DrawThemedFrame(&context, controlData ? controlData->GetDocument() : nullptr, ZQRect{0, 0, 1, 1},
                                         &spreadOnly);
        port->Restore();

        // The window's proofing setup brackets the spread's drawing (its first
        // step only: the recording converts no colour itself).
        InterfacePtr<IWidgetParent> parent(boss, IID_IWIDGETPARENT);
        InterfacePtr<IProofing> proofing(static_cast<IProofing*>(parent ? parent->QueryParentFor(IID_IPROOFING) : nullptr));
        if (proofing) {
            if (!raster) ReportFromRenderer("QLLayoutControlView::DrawDocument  failed to get raster port from viewport");
            proofing->BeginProofing(raster.get());
        } else {
            // A missing proofing interface is reported, but the spread is still drawn, just
            // without the bracket.
            ReportFromRenderer("iProofing");
        }
        if (drawing) {
            drawing->DrawSpread(&context, spread, viewDrawFlags);
            drawing->EndRegion();
        }
        if (proofing) proofing->EndProofing(raster.get());
        port->Restore();
    }

    TYVRef recorded = TYVRef::Adopt(recording->GetRecordedGraphic());
    // A kept graphic that was not a group is dropped here: result becomes empty, the cache is
    // given null under this key, and the caller gets a value without a ref, which
    // WrapSpreadGraphic passes through unchanged.
    if (isGroup(recorded))
        result = MakeGraphicGroupValue(std::move(recorded));
    else
        result = SpreadGraphic{};

    // The cache keeps the recording in the spread's own coordinates, as the
    // recording port answers it: a kept graphic is wrapped on its way out
    // like a new one. Keeping the wrapper instead would wrap it again on
    // every steady frame, placing the spread once more by its matrix each
    // time.
    const TYVRef recordedGroup = result.ref;
    // recordedGroup is a second reference, taken before result moves into the wrapper, so the
    // cache, recordedOut and the wrapper all refer to the same recording.
    if (portCache && itemCache) itemCache->StoreCachedGraphic(drawOptions, recordedGroup.Get());
    if (recordedOut) *recordedOut = recordedGroup;
    return WrapSpreadGraphic(std::move(result), transform.get());
}

// --- Visibility -------------------------------------------------------------------------

void SetGraphicVisibility(GraphicVisibilityContext& context, TYVObjectPtr graphic, bool visible) {
    ApplyVisibility(context, BindZEBGraphicProcs(), graphic, visible);
}

// Differs from SetGraphicVisibility only in the table used; the callback chooses between them by
// kind.
void SetGroupVisibility(GraphicVisibilityContext& context, TYVObjectPtr group, bool visible) {
    ApplyVisibility(context, BindZEBGraphicGroupProcs(), group, visible);
}

// Returns 0 to let the walk go on, into a group's content too, and 2 to pass over what lies under
// the piece. Metadata can change context.visible for the pieces after it. For example, a marker A
// whose dictionary hides it sets visible to 0 and openMarker to A, the following graphics get the
// mask, and a marker A without a dictionary sets visible back to 1.
int32_t GraphicVisibilityCallback(int32_t kind, TYVObjectPtr graphic, void* contextPointer) {
    auto& context = *static_cast<GraphicVisibilityContext*>(contextPointer);
    const ZEBGraphicProcs* graphics = BindZEBGraphicProcs();
    if (!graphics || !graphic) return 0;
    // Pieces shared with a recording shown earlier are passed over, and their dictionaries are not
    // asked. This holds only outside a hidden section, where a shared piece must still be reached
    // to get its mask.
    if (context.shownBefore && context.visible && context.openMarker.Empty())
        for (const ShownWholeRecording& before : *context.shownBefore)
            if (before.pieces && before.pieces->count(graphic)) return 2;
    const int32_t type = graphics->Proc<ZEBGraphicGetTypeProc>(ZEBGraphicProcs::IndexOf("GetType"))(graphic);
    // The kind passed in must be the graphic's own type, because the cases below hand it to procs
    // of that type's table.
    if (type != kind) return 0;
    switch (kind) {
    case 0:
        SetGraphicVisibility(context, graphic, context.visible != 0);
        return 0;
    case 1: {
        bool visible = context.visible != 0;
        // Inside a hidden section the group is hidden without asking its dictionary, so such a
        // group does not raise askedData.
        if (visible) {
            const DictionaryValue dictionary = GetGroupDictionary(graphic);
            if (void* value = GetDictionaryValue(dictionary, kVisibilityKey)) visible = VisibleFor(value, context);
        }
        SetGroupVisibility(context, graphic, visible);
        // A hidden group is masked as a whole and not entered, so its content keeps the visibility
        // it had.
        return visible ? 0 : 2;
    }
    case 2: {
        const ZEBGraphicMetadataProcs* metadata = BindZEBGraphicMetadataProcs();
        if (!metadata) return 0;
        int32_t metadataType = 0;
        ThrowTYVError(metadata->Proc<ZEBGraphicGetMetadataTypeProc>(ZEBGraphicMetadataProcs::IndexOf("GetMetadataType"))(
            graphic, &metadataType));
        if (metadataType != 1) return 0;
        TYVAtomPtr identity = nullptr;
        ThrowTYVError(metadata->Proc<ZEBGraphicGetMetadataGStateProc>(
            ZEBGraphicMetadataProcs::IndexOf("GetMetadataGState"))(graphic, &identity));
        const DictionaryValue dictionary = GetMetadataDictionary(graphic);
        if (!dictionary.ref) {
            // Only the marker that began the hiding can end it. If A hid the section, an end
            // marker B inside it changes nothing, and the end of A shows the pieces after it
            // again.
            if (SameIdentity(identity, context.openMarker)) {
                context.visible = 1;
                context.openMarker.Release();
            }
        } else if (context.visible) {
            // Reached only while visible: a marker with a dictionary inside a hidden section is
            // ignored, so it cannot replace openMarker.
            if (void* value = GetDictionaryValue(dictionary, kVisibilityKey)) {
                context.visible = VisibleFor(value, context) ? 1 : 0;
                // Only a hidden outcome leaves a marker open. The end of a section that shows then
                // finds openMarker empty and changes nothing.
                if (!context.visible) context.openMarker = TYVStringAtomRef(identity, false);
            } else {
                context.visible = 1;
            }
        }
        return 0;
    }
    default:
        return 0;
    }
}

namespace {
// The invisible mask the walk gives what it hides; released with the context.
struct VisibilityMask {
    // Must be declared after the context it refers to, as both callers do: it is then destroyed
    // first, while fContext is still valid.
    explicit VisibilityMask(GraphicVisibilityContext& context);
    ~VisibilityMask() { ReleaseTYVSharedBuffer(fContext.mask); }
    GraphicVisibilityContext& fContext;
};
} // namespace

// Applies the visibility to chosen pieces instead of a whole recording. They share one context, so
// their order counts: a marker among them affects the pieces after it. Returns true when a
// dictionary was asked or a hidden section is still open at the end, and also when the proc tables
// are missing.
bool ApplyGraphicVisibilityToPieces(const std::vector<TYVObjectPtr>& pieces, GraphicsData* data) {
    GraphicVisibilityContext context;
    context.data = data;
    VisibilityMask mask(context);
    const ZEBGraphicProcs* graphics = BindZEBGraphicProcs();
    const ZEBGraphicGroupProcs* groups = BindZEBGraphicGroupProcs();
    if (!graphics || !groups) return true;
    auto type = graphics->Proc<ZEBGraphicGetTypeProc>(ZEBGraphicProcs::IndexOf("GetType"));
    auto iterate = groups->Proc<ZEBGraphicGroupIterateGraphicsProc>(ZEBGraphicGroupProcs::IndexOf("IterateGraphics"));
    for (TYVObjectPtr piece : pieces) {
        if (!piece) continue;
        const int32_t kind = type(piece);
        // Iterating a group visits its content, not the group itself, so the callback is called by
        // hand for the piece first. A group that answers 2 is hidden and not entered.
        if (GraphicVisibilityCallback(kind, piece, &context) == 0 && kind == 1)
            ThrowTYVError(iterate(piece, &GraphicVisibilityCallback, &context));
    }
    return context.askedData || !context.openMarker.Empty();
}

// Returns whether the data was asked for. False means that no part was tested against it, so the
// same result holds for other data. A graphic without a ref is not walked and gives false.
bool ApplyGraphicVisibility(SpreadGraphic graphic, GraphicsData* data,
                            const std::vector<ShownWholeRecording>* shownBefore) {
    GraphicVisibilityContext context;
    context.data = data;
    // An empty list becomes null, which spares the callback the search for each piece.
    context.shownBefore = shownBefore && !shownBefore->empty() ? shownBefore : nullptr;
    VisibilityMask releaseMask(context);
    if (graphic.ref && graphic.groupProcs)
        ThrowTYVError(graphic.groupProcs->Proc<ZEBGraphicGroupIterateGraphicsProc>(
            ZEBGraphicGroupProcs::IndexOf("IterateGraphics"))(graphic.ref.Get(), &GraphicVisibilityCallback, &context));
    return context.askedData;
}

VisibilityMask::VisibilityMask(GraphicVisibilityContext& context) : fContext(context) {
    void* mask = std::malloc(sizeof(int16_t));
    if (mask) {
        const int16_t value = kInvisibleMask;
        std::memcpy(mask, &value, sizeof value);
        // The buffer takes the allocation with FreeMask as its release function. maskData only
        // points into it, so it must not be used after the mask is released.
        context.mask = NewTYVSharedBuffer(sizeof(int16_t), mask, &FreeMask, 0, nullptr);
        context.maskData = context.mask ? mask : nullptr;
        context.maskSize = context.mask ? sizeof(int16_t) : 0;
    }
}

namespace {
int32_t CollectPiece(int32_t, TYVObjectPtr graphic, void* pieces) {
    if (graphic) static_cast<std::unordered_set<TYVObjectPtr>*>(pieces)->insert(graphic);
    return 2;   // not what lies under it
}
} // namespace

// Collects the top-level pieces, for the callback to recognise in a later walk. The set holds bare
// pointers without references, so the recording must stay alive as long as the set is used;
// otherwise a new graphic at a reused address would match. An empty recording gives an empty set,
// not null.
std::shared_ptr<const std::unordered_set<TYVObjectPtr>> RecordingPieces(const TYVRef& recording) {
    auto pieces = std::make_shared<std::unordered_set<TYVObjectPtr>>();
    const ZEBGraphicGroupProcs* groups = BindZEBGraphicGroupProcs();
    if (recording && groups)
        ThrowTYVError(groups->Proc<ZEBGraphicGroupIterateGraphicsProc>(ZEBGraphicGroupProcs::IndexOf("IterateGraphics"))(
            recording.Get(), &CollectPiece, pieces.get()));
    return pieces;
}

// --- Drawing caches -----------------------------------------------------------------------

void SweepDocumentItemCaches(IDocument* document) {
    if (!document) return;
    IDataBase* database = document->GetDataBase();
    // Objects without a drawing cache are passed over.
    auto sweep = [&](UID uid) {
        InterfacePtr<IItemDrawingCache> cache(UIDRef(database, uid), IID_IITEMDRAWINGCACHE);
        if (cache) cache->Sweep();
    };
    InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
    // The list is tested in the loop condition, so a document without it simply gives no turns;
    // the loops below do the same.
    for (int32 i = 0; spreads && i < spreads->GetSpreadCount(); ++i) sweep(spreads->GetNthSpreadUID(i));
    InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
    for (int32 i = 0; pages && i < pages->GetPageCount(); ++i) sweep(pages->GetNthPageUID(i));
    InterfacePtr<IMasterSpreadList> masters(document, IID_IMASTERSPREADLIST);
    for (int32 i = 0; masters && i < masters->GetMasterSpreadCount(); ++i) {
        const UID master = masters->GetNthMasterSpreadUID(i);
        sweep(master);
        // A master's pages are reached through its own ISpread, after the master itself is swept.
        InterfacePtr<ISpread> masterPages(UIDRef(database, master), IID_ISPREAD);
        for (int32 p = 0; masterPages && p < masterPages->GetNumPages(); ++p) sweep(masterPages->GetNthPageUID(p));
    }
}

// --- Rectangle paths ----------------------------------------------------------------------

RectanglePath::RectanglePath(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    const float l = static_cast<float>(left), t = static_cast<float>(top);
    const float r = static_cast<float>(right), b = static_cast<float>(bottom);
    // Code 0 starts the path, 1 adds a further corner and 3 closes it. Left 0, top 0, right 10,
    // bottom 20 gives (0,0,0), (10,0,1), (10,20,1), (0,20,1) and (0,0,3), five points in all.
    Add(l, t, 0);
    Add(r, t, 1);
    Add(r, b, 1);
    Add(l, b, 1);
    Close();
}

RectanglePath::~RectanglePath() {
    // The inline array is part of the object; only a block obtained in Grow is given back.
    if (fPoints != fInline && BindTYVMemoryProcs())
        TYVMemoryProcTable().Proc<TYVMemFreeProc>(TYVMemoryProcs::IndexOf("Free"))(fPoints);
}

// Doubles the capacity, for example from 8 points to 16. On failure fPoints and fCapacity stay as
// they were, so the object remains consistent.
bool RectanglePath::Grow() {
    if (!BindTYVMemoryProcs()) return false;
    const std::size_t bytes = sizeof(Point) * static_cast<std::size_t>(fCapacity) * 2;
    Point* grown = nullptr;
    // The inline array did not come from the allocator and cannot be reallocated, so the first
    // growth copies it into a new block.
    if (fPoints == fInline) {
        grown = static_cast<Point*>(TYVMemoryProcTable().Proc<TYVMemAllocProc>(TYVMemoryProcs::IndexOf("Alloc"))(bytes));
        if (grown) std::memcpy(grown, fInline, sizeof(Point) * static_cast<std::size_t>(fCount));
    } else {
        // The result goes into grown first, so a null answer does not overwrite the pointer to the
        // present block.
        grown = static_cast<Point*>(
            TYVMemoryProcTable().Proc<TYVMemReallocProc>(TYVMemoryProcs::IndexOf("Realloc"))(fPoints, bytes));
    }
    if (!grown) return false;
    fPoints = grown;
    fCapacity *= 2;
    return true;
}

// When the path is full and cannot grow, the point is dropped, fCount is unchanged and false is
// returned.
bool RectanglePath::Add(float x, float y, int32_t code) {
    if (fCount == fCapacity && !Grow()) return false;
    fPoints[fCount++] = Point{x, y, code};
    return true;
}

void RectanglePath::Close() {
    // Does nothing for an empty path or one that is already closed, so calling it twice adds no
    // second closing point.
    if (fCount == 0 || fPoints[fCount - 1].code == 3) return;
    const Point first = fPoints[0];
    Add(first.x, first.y, 3);
}
