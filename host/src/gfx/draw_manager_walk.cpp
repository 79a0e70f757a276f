// The walk over one spread: its pages, each page's master items, its layers
// bottom to top with their items in hierarchy order, then the guides.
#include <cmath>

#include <set>

#include "doc/corners.h"
#include "doc/flex.h"
#include "doc/master_overrides.h"
#include "doc/document.h"
#include "doc/item_paint.h"
#include "doc/item_shape.h"
#include "doc/item_transparency.h"
#include "doc/page_item.h"
#include "doc/spread.h"
#include "doc/swatches.h"
#include "../doc/database_internal.h"
#include "../doc/item_drawing_cache_internal.h"
#include "draw_manager_internal.h"
#include "gfx/draw_events.h"
#include "gfx/draw_manager.h"
#include "ids/host_class_ids.h"
#include "recording_port.h"
#include "widgets/control_view.h"

namespace qvh::gfx::detail {

namespace {

using ::qvh::detail::FindItemGraphic;
using ::qvh::detail::KeepItemGraphic;
using ::qvh::detail::ReadCollector;

template <typename T>
InterfacePtr<T> Get(IDataBase* db, UID uid, ZQIID id = T::kDefaultIID) {
    if (!db || uid == kInvalidUID) return InterfacePtr<T>();
    return InterfacePtr<T>(static_cast<T*>(db->Instantiate(uid, id)));
}

ZQMatrix ParentMatrix(IDataBase* db, UID uid) {
    auto transform = Get<ITransform>(db, uid);
    return transform ? transform->GetInnerToParentMatrix() : ZQMatrix{};
}
ZQMatrix SpreadMatrix(IDataBase* db, UID uid) {
    auto transform = Get<ITransform>(db, uid);
    return transform ? transform->GetInnerToSpreadMatrix() : ZQMatrix{};
}
ZQRect PageBounds(IDataBase* db, UID page) {
    auto geometry = Get<IGeometry>(db, page);
    return geometry ? geometry->GetPathBoundingBox() : ZQRect{};
}

// What the manager paints itself (0 to 1).
constexpr RGB kPageColor{1, 1, 1};
constexpr RGB kPageFrameColor{0, 0, 0};
constexpr RGB kGuideColor = {0.29, 0.62, 0.98};   // a light blue
constexpr RGB kGreekColor{0.4, 0.4, 0.4};

} // namespace

std::vector<MasterPage> MasterChain(IDataBase* db, UID page) {
    std::vector<MasterPage> chain;
    std::set<UID> seen{page};
    for (UID at = page;;) {
        auto applied = Get<IAppliedMaster>(db, at);
        if (!applied || !applied->HasMaster()) break;
        UID master = applied->GetMasterSpreadUID();
        auto spread = Get<ISpread>(db, master);
        UID masterPage = spread ? spread->GetNthPageUID(applied->GetMasterPageIndex(0)) : kInvalidUID;
        if (masterPage == kInvalidUID || !seen.insert(masterPage).second) break;
        chain.insert(chain.begin(), {master, masterPage});
        at = masterPage;
    }
    return chain;
}

namespace {

class Walker {
public:
    Walker(Painter& painter, IDataBase* db, const WalkSettings& settings)
        : fPainter(painter), fDB(db), fSettings(settings) {}

    WalkResult Run(UID spreadUID) {
        auto spread = Get<ISpread>(fDB, spreadUID);
        auto hierarchy = Get<IHierarchy>(fDB, spreadUID);
        if (!spread || !hierarchy) return fResult;
        const bool preview = (fSettings.viewDrawFlags & kViewDrawPreviewFlag) != 0;

        for (int32_t i = 0; i < spread->GetNumPages(); ++i) DrawPage(spread->GetNthPageUID(i));
        for (int32_t i = 0; i < spread->GetNumPages() && !fResult.interrupted; ++i)
            DrawMasterOnPage(spread->GetNthPageUID(i), false);
        DrawLayers(hierarchy.get(), false);
        if (!preview) {
            for (int32_t i = 0; i < spread->GetNumPages() && !fResult.interrupted; ++i)
                DrawMasterOnPage(spread->GetNthPageUID(i), true);
            DrawLayers(hierarchy.get(), true);
        }
        return fResult;
    }

    // One item of a layer, drawn as the walk of its spread draws it.
    WalkResult RunItem(UID item) {
        DrawItem(item);
        return fResult;
    }

private:
    // ---- pages and masters

    void DrawPage(UID page) {
        ZQRect bounds = PageBounds(fDB, page);
        if (bounds.IsEmpty()) return;
        fPainter.Save();
        fPainter.Concat(SpreadMatrix(fDB, page));
        fPainter.NewPath();
        fPainter.AddRect(bounds);
        fPainter.SetColor(kPageColor);
        fPainter.Fill();
        // The frame: one device pixel inside the page's edge.
        fPainter.SetColor(kPageFrameColor);
        fPainter.HairlineFrame(bounds);
        fPainter.Restore();
    }

    // Draws, clipped to the page, the items (or guides) of each master page
    // of its chain, that master page laid over the page. (A master item
    // shows on several pages, each under its own placement: it keeps no
    // graphic of its own.)
    void DrawMasterOnPage(UID page, bool guides) {
        ++fNotKept;
        fMasterFor = page;
        ZQRect bounds = PageBounds(fDB, page);
        for (const MasterPage& master : MasterChain(fDB, page)) {
            auto hierarchy = Get<IHierarchy>(fDB, master.spread);
            if (!hierarchy || fResult.interrupted) continue;
            fPainter.Save();
            fPainter.Concat(SpreadMatrix(fDB, page));
            fPainter.NewPath();
            fPainter.AddRect(bounds);
            fPainter.Clip();
            // Master spread coordinates -> the master page -> this page.
            fPainter.Concat(SpreadMatrix(fDB, master.page).Inverse());
            DrawLayers(hierarchy.get(), guides);
            fPainter.Restore();
        }
        fMasterFor = kInvalidUID;
        --fNotKept;
    }

    // ---- layers and items

    void DrawLayers(IHierarchy* spread, bool guides) {
        for (int32_t i = 0; i < spread->GetChildCount() && !fResult.interrupted; ++i) {
            UID layerUID = spread->GetChildUID(i);
            auto layer = Get<ISpreadLayer>(fDB, layerUID);
            if (!layer || (layer->IsGuideLayer() != 0) != guides) continue;
            auto documentLayer = Get<IDocumentLayer>(fDB, layer->GetDocLayerUID());
            if (documentLayer && !documentLayer->IsVisible()) continue;
            auto hierarchy = Get<IHierarchy>(fDB, layerUID);
            if (!hierarchy) continue;
            fPainter.Save();
            fPainter.Concat(ParentMatrix(fDB, layerUID));
            DrawChildren(hierarchy.get());
            fPainter.Restore();
        }
    }

    void DrawChildren(IHierarchy* parent) {
        for (int32_t i = 0; i < parent->GetChildCount() && !fResult.interrupted; ++i) DrawItem(parent->GetChildUID(i));
    }

    bool Send(uint32 eventID, IZQUnknown* shape) {
        if (!fSettings.dispatcher) return false;
        return fSettings.dispatcher->SendEvent(eventID, shape, fSettings.graphicsData, fSettings.viewDrawFlags) != 0;
    }

    // Whether the item is drawn at all (not excluded, hidden, non-printing
    // in preview, nor past an interruption); its data goes to `data`.
    bool ShouldDraw(UID uid, InterfacePtr<IPageItemData>* data) {
        if (fSettings.excluded.count(uid)) return false;
        // A master item overridden on the page it is drawn for (or, spanning
        // pages, on another page of the spread under the same placement):
        // its local item stands in for it there.
        if (fMasterFor != kInvalidUID && qvh::overrides::IsLeftOutOn(fDB, uid, fMasterFor)) return false;
        *data = Get<IPageItemData>(fDB, uid);
        if (!*data || !(*data)->IsVisible()) return false;
        if ((fSettings.viewDrawFlags & kViewDrawPreviewFlag) && (*data)->HasTrait("nonPrinting")) return false;
        if (fSettings.interruptAfter >= 0 && fResult.itemsDrawn >= fSettings.interruptAfter) {
            fResult.interrupted = true;
            return false;
        }
        return true;
    }

    void DrawItem(UID uid) {
        // An item of a layer (not a group's member, not a master's) drawn
        // into a recording keeps its graphic: what it records, the draw
        // events' drawing included, is placed again while nothing it read
        // changed. The excluded items leave holes in groups; while some are
        // excluded every item is recorded afresh.
        uint64_t drawOptions = 0;
        const bool layerItem = fNotKept == 0;
        const bool keep = layerItem && fSettings.excluded.empty() && fPainter.KeepsItemGraphics(&drawOptions);
        InterfacePtr<IPageItemData> data;
        if (!keep) {
            if (!ShouldDraw(uid, &data)) return;
            if (layerItem) fPainter.NoteLayerItem(uid, LayerItemDrawn::kNotKept, {});
            ++fNotKept;
            DrawItemNow(uid, data.get());
            --fNotKept;
            return;
        }
        // The item answers for what deciding and drawing it read: that is
        // not the walk's own.
        ReadCollector decided(fDB, ReadCollector::Nesting::kKeptApart);
        decided.Note(uid);
        if (!ShouldDraw(uid, &data)) {
            fPainter.NoteLayerItem(uid, LayerItemDrawn::kLeftOut, decided.Reads());
            return;
        }
        const ZQMatrix placement = fPainter.GetMatrix();
        std::vector<UID> reads;
        if (TYVObjectPtr kept = FindItemGraphic(fDB, uid, drawOptions, placement, &reads)) {
            const bool placed = fPainter.DrawKeptGraphic(kept);
            ReleaseImagingObject(kept);
            if (placed) {
                ++fResult.itemsDrawn;
                fPainter.NoteLayerItem(uid, LayerItemDrawn::kPlaced, reads);
                return;
            }
        }
        reads.clear();
        TYVObjectPtr graphic = nullptr;
        {
            ReadCollector collector(fDB, ReadCollector::Nesting::kKeptApart);
            collector.Note(uid);
            fCollector = &collector;
            ++fNotKept;
            fPainter.BeginItemGraphic();
            DrawItemNow(uid, data.get());
            graphic = fPainter.EndItemGraphic();
            --fNotKept;
            fCollector = nullptr;
            reads = collector.Reads();
        }
        if (graphic) {
            fPainter.NoteLayerItem(uid, LayerItemDrawn::kPlaced, reads);
            KeepItemGraphic(fDB, uid, drawOptions, graphic, placement, std::move(reads));
        } else {
            fPainter.NoteLayerItem(uid, LayerItemDrawn::kNotKept, {});
        }
        ReleaseImagingObject(graphic);
    }

    void DrawItemNow(UID uid, IPageItemData* data) {
        auto shape = Get<IShape>(fDB, uid);
        if (Send(kBeforeItemDrawEvent, shape.get())) return;
        ++fResult.itemsDrawn;
        fPainter.Save();
        fPainter.Concat(ParentMatrix(fDB, uid));
        if (!Send(kBeforeItemContentDrawEvent, shape.get())) Paint(uid, data);
        fPainter.Restore();
        Send(kAfterItemDrawEvent, shape.get());
    }

    void Paint(UID uid, IPageItemData* data) {
        ClassID cls = fDB->GetClass(uid);
        if (cls == kGroupItemBoss) {
            // The group's opacity carries to its members.
            const ZQReal around = fAlphaAround;
            fAlphaAround = PartAlpha(uid, kObjectTransparency);
            if (fAlphaAround < 1) fPainter.SetOpacity(fAlphaAround);
            PaintFlexFrame(uid, data);
            if (auto hierarchy = Get<IHierarchy>(fDB, uid)) DrawChildren(hierarchy.get());
            fAlphaAround = around;
            return;
        }
        if (cls == kGuideItemBoss) {
            PaintGuide(uid);
            return;
        }
        auto path = Get<IPathGeometry>(fDB, uid);
        if (!path) return;
        auto transparency = Get<IItemTransparency>(fDB, uid);
        const bool seeThrough = fAlphaAround < 1 || (transparency && !transparency->IsPlain());
        if (seeThrough) PaintShadows(uid, path.get(), transparency.get(), data);
        RGB color;
        if (Resolve(data->GetFillColor(), &color)) {
            Tint(&color, qvh::model::FillTintOf(fDB, uid));
            BuildPath(path.get(), true);
            fPainter.SetColor(color);
            if (seeThrough) fPainter.SetOpacity(PartAlpha(uid, kFillTransparency));
            fPainter.Fill();
        }
        if (cls == kImageFrameBoss || cls == kTextFrameBoss) {
            fPainter.Save();
            if (seeThrough) fPainter.SetOpacity(PartAlpha(uid, kContentTransparency));
            BuildPath(path.get(), true);
            fPainter.Clip();
            if (cls == kImageFrameBoss) PaintImage(uid);
            else PaintText(uid);
            fPainter.Restore();
        }
        if (data->GetStrokeWeight() > 0 && Resolve(data->GetStrokeColor(), &color)) {
            Tint(&color, qvh::model::StrokeTintOf(fDB, uid));
            BuildPath(path.get(), false);
            fPainter.SetLineWidth(data->GetStrokeWeight());
            fPainter.SetColor(color);
            if (seeThrough) fPainter.SetOpacity(PartAlpha(uid, kStrokeTransparency));
            fPainter.Stroke();
        }
    }

    // The alpha a part of the item is painted with: its opacity times the
    // object's, times what the groups around the item give.
    ZQReal PartAlpha(UID uid, int32 kind) const {
        const ZQReal object = qvh::model::TransparencyOf(fDB, uid, kObjectTransparency).opacity / 100.0;
        const ZQReal part = kind == kObjectTransparency ? 1.0 : qvh::model::TransparencyOf(fDB, uid, kind).opacity / 100.0;
        return fAlphaAround * object * part;
    }

    // The item's drop shadows, under it: the area's silhouette for the
    // object, the fill and the content, the stroke's line for the stroke.
    void PaintShadows(UID uid, IPathGeometry* path, IItemTransparency* transparency, IPageItemData* data) {
        if (!transparency) return;
        for (int32 kind : {kObjectTransparency, kFillTransparency, kContentTransparency, kStrokeTransparency}) {
            const ShadowEffect shadow = transparency->GetShadow(kind);
            RGB color;
            const bool line = kind == kStrokeTransparency;
            if (!shadow.on || !Resolve(shadow.color, &color) || (line && !(data->GetStrokeWeight() > 0))) continue;
            fPainter.Save();
            fPainter.Concat(ZQMatrix::Translation(shadow.x, shadow.y));
            BuildPath(path, !line);
            fPainter.SetColor(color);
            fPainter.SetOpacity(PartAlpha(uid, kind) * shadow.opacity / 100.0);
            if (line) {
                fPainter.SetLineWidth(data->GetStrokeWeight());
                fPainter.Stroke();
            } else {
                fPainter.Fill();
            }
            fPainter.Restore();
        }
    }

    // The item's paths. An area (`area`: what is filled or clipped to)
    // takes an open path as if it were closed, as a layout application
    // fills an open path: from its last point straight back to its first.
    // Only the stroke leaves it open.
    void BuildPath(IPathGeometry* path, bool area) {
        if (BuildCornerShapedPath(path)) return;
        fPainter.NewPath();
        for (int32_t p = 0; p < path->GetNumPaths(); ++p) {
            const bool open = path->IsPathOpen(p) != 0 && !area;
            int32_t n = path->GetNumPoints(p);
            if (n == 0) continue;
            ZQPathPoint first = path->GetPathPoint(p, 0), prev = first;
            fPainter.MoveTo(first.anchor);
            for (int32_t i = 1; i <= n; ++i) {
                if (i == n && open) break;
                ZQPathPoint next = i == n ? first : path->GetPathPoint(p, i);
                if (prev.right == prev.anchor && next.left == next.anchor) fPainter.LineTo(next.anchor);
                else fPainter.CurveTo(prev.right, next.left, next.anchor);
                prev = next;
            }
            if (!open) fPainter.ClosePath();
        }
    }

    // A flex container's frame, under its children, in its fill and stroke.
    void PaintFlexFrame(UID uid, IPageItemData* data) {
        auto flex = Get<IFlexSettings>(fDB, uid);
        if (!flex || !flex->IsContainer()) return;
        RGB color;
        if (Resolve(data->GetFillColor(), &color)) {
            fPainter.NewPath();
            fPainter.AddRect(flex->GetFrame());
            fPainter.SetColor(color);
            fPainter.Fill();
        }
        if (data->GetStrokeWeight() > 0 && Resolve(data->GetStrokeColor(), &color)) {
            fPainter.NewPath();
            fPainter.AddRect(flex->GetFrame());
            fPainter.SetLineWidth(data->GetStrokeWeight());
            fPainter.SetColor(color);
            fPainter.Stroke();
        }
    }

    // An item whose corners carry effects: its outline with them.
    bool BuildCornerShapedPath(IPathGeometry* path) {
        InterfacePtr<ICornerData> corners(path, IID_ICORNERDATA);
        if (!corners || !corners->HasShapedCorners()) return false;
        const std::vector<ZQPoint> points = qvh::corners::ItemCorners(::GetUIDRef(path));
        if (points.empty()) return false;
        std::vector<ZQReal> radii;
        std::vector<int32> effects;
        for (size_t i = 0; i < points.size(); ++i) {
            radii.push_back(corners->GetRadius(static_cast<int32>(i)));
            effects.push_back(corners->GetEffect(static_cast<int32>(i)));
        }
        const qvh::corners::ShapedOutline outline = qvh::corners::ShapeCorners(points, radii, effects);
        fPainter.NewPath();
        fPainter.MoveTo(outline.start);
        for (const qvh::corners::Piece& piece : outline.pieces) {
            if (piece.c1 == piece.c2 && piece.c2 == piece.end) fPainter.LineTo(piece.end);
            else fPainter.CurveTo(piece.c1, piece.c2, piece.end);
        }
        fPainter.ClosePath();
        return true;
    }

    // A tint below 100 % mixes the colour with paper white.
    static void Tint(RGB* color, ZQReal tint) {
        if (!(tint < 100)) return;
        const double t = tint > 0 ? tint / 100.0 : 0.0;
        color->red = 1 - (1 - color->red) * t;
        color->green = 1 - (1 - color->green) * t;
        color->blue = 1 - (1 - color->blue) * t;
    }

    bool Resolve(const ItemColor& color, RGB* out) {
        if (color.kind == ItemColor::kRGB) {
            *out = RGB::FromHex(color.rgb);
            return true;
        }
        if (color.kind == ItemColor::kSwatch) {
            auto swatch = Get<ISwatch>(fDB, color.swatch);
            if (!swatch) return false;  // a swatch that is gone paints nothing
            *out = RGB::FromHex(swatch->GetRGB());
            return true;
        }
        return false;
    }

    void PaintImage(UID frame) {
        auto hierarchy = Get<IHierarchy>(fDB, frame);
        for (int32_t i = 0; hierarchy && i < hierarchy->GetChildCount(); ++i) {
            UID child = hierarchy->GetChildUID(i);
            auto image = Get<IPlacedImage>(fDB, child);
            if (!image || !image->IsLinkFound() || image->GetResolvedPath().empty()) continue;
            fPainter.Save();
            fPainter.Concat(ParentMatrix(fDB, child));
            fPainter.DrawPNG(image->GetResolvedPath());
            fPainter.Restore();
        }
    }

    // The lines of the frame's columns, from the layout of its story.
    void PaintText(UID frame) {
        auto hierarchy = Get<IHierarchy>(fDB, frame);
        UID columnsUID = hierarchy && hierarchy->GetChildCount() > 0 ? hierarchy->GetChildUID(0) : kInvalidUID;
        auto columns = Get<IMultiColumnTextFrame>(fDB, columnsUID);
        auto columnsHierarchy = Get<IHierarchy>(fDB, columnsUID);
        if (!columns || !columnsHierarchy) return;
        UID story = columns->GetStoryUID();
        auto found = fLayouts.find(story);
        if (found == fLayouts.end()) {
            // What the layout read, for each frame of the story that takes it.
            ReadCollector collector(fDB);
            auto layout = LayoutStory(fDB, story);
            found = fLayouts.emplace(story, StoryLayout{std::move(layout), collector.Reads()}).first;
        } else if (fCollector) {
            fCollector->Note(found->second.reads);
        }
        const auto& layout = found->second.lines;

        ZQReal ascent = 0, descent = 0;
        FaceExtents(kTextSize, &ascent, &descent);

        auto drawLines = [&](bool greek) {
            fPainter.Save();
            fPainter.Concat(ParentMatrix(fDB, columnsUID));
            for (int32_t i = 0; i < columnsHierarchy->GetChildCount(); ++i) {
                UID column = columnsHierarchy->GetChildUID(i);
                auto lines = layout.find(column);
                if (lines == layout.end()) continue;
                fPainter.Save();
                fPainter.Concat(ParentMatrix(fDB, column));
                fPainter.SetColor({0, 0, 0});
                for (const TextLine& line : lines->second) {
                    if (line.text.empty()) continue;
                    if (greek) {
                        // A grey box where the line's letters would stand.
                        fPainter.SetColor(kGreekColor);
                        fPainter.NewPath();
                        fPainter.AddRect({line.baseline.x, line.baseline.y - ascent * 0.7,
                                          line.baseline.x + line.width, line.baseline.y});
                        fPainter.Fill();
                    } else {
                        fPainter.ShowText(line.baseline, line.text, kTextSize);
                    }
                }
                fPainter.Restore();
            }
            fPainter.Restore();
        };
        // The painter decides (or records) whether the text is greeked.
        using Part = Painter::GreekablePart;
        const Part part = fPainter.BeginGreekable(kTextSize, fSettings.greekingThreshold);
        if (part != Part::kGreek) drawLines(false);
        if (part == Part::kBoth) fPainter.GreekBoxes();
        if (part != Part::kText) drawLines(true);
        fPainter.EndGreekable();
    }

    // A guide across the spread's pages (its geometry), one device pixel wide.
    // A guide shows in a view only at view scales at or above its
    // threshold, and in its own swatch's colour when it has one.
    void PaintGuide(UID uid) {
        auto geometry = Get<IGeometry>(fDB, uid);
        if (!geometry) return;
        auto guide = Get<IGuideData>(fDB, uid);
        const GraphicsData* gd = fSettings.graphicsData;
        if (guide && gd && gd->controlView) {
            // The view's own zoom, also when the drawing is recorded for it.
            const ZQMatrix m = gd->controlView->GetContentToWindowMatrix();
            const ZQReal scale = std::sqrt(m.a * m.a + m.b * m.b);
            if (guide->GetViewThreshold() - 1e-8 > scale) return;
        }
        RGB color = kGuideColor;
        if (guide && guide->GetColor() != kInvalidUID && !Resolve(ItemColor::Swatch(guide->GetColor()), &color))
            color = kGuideColor;
        fPainter.SetColor(color);
        fPainter.Guide(geometry->GetPathBoundingBox());
    }

    Painter& fPainter;
    IDataBase* fDB;
    const WalkSettings& fSettings;
    WalkResult fResult;
    struct StoryLayout {
        std::map<UID, std::vector<TextLine>> lines;
        std::vector<UID> reads;
    };
    std::map<UID, StoryLayout> fLayouts;
    // Above zero: the items drawn now keep no graphic of their own (members
    // of a group or an item being kept, a master's items, a painter over pixels).
    int fNotKept = 0;
    // The page whose master items are being drawn (kInvalidUID: none).
    UID fMasterFor = kInvalidUID;
    ReadCollector* fCollector = nullptr;   // of the item being kept
    // The opacity the groups around the item being drawn give it (0 to 1).
    ZQReal fAlphaAround = 1;
};

} // namespace

WalkResult WalkSpread(Painter& painter, IDataBase* database, UID spread, const WalkSettings& settings) {
    if (!database) return {};
    return Walker(painter, database, settings).Run(spread);
}

WalkResult WalkLayerItem(Painter& painter, IDataBase* database, UID item, const WalkSettings& settings) {
    if (!database) return {};
    return Walker(painter, database, settings).RunItem(item);
}

} // namespace qvh::gfx::detail
