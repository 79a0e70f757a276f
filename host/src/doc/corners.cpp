// Corners of page items (doc/corners.h): the per-item corner data, the corner
// commands, the corner-effect providers and the corner utility.
#include "doc/corners.h"

#include <algorithm>
#include <cmath>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "cmd/command.h"
#include "doc/database.h"
#include "doc/graphic_attributes.h"
#include "doc/page_item.h"
#include "doc/page_item_notices.h"
#include "doc/stream.h"
#include "doc_registration.h"
#include "gfx/graphics_data.h"
#include "gfx/graphics_port.h"
#include "ids/host_class_ids.h"
#include "ids/host_iids.h"
#include "runtime/alloc.h"
#include "session/service_registry.h"
#include "tracking/interaction_tunables.h"

namespace qvh::corners {
namespace {

// Shapes the corners of outlines, and stores, edits and displays the corner radii and effects of
// page items. ShapeCorners turns points, radii and effects into curve pieces. ItemCorners decides
// which items have corners, and the commands and the utility both go by it, so a corner index is a
// point index of path 0. Edits pass through MakeCornerCommand to a CornerCmd, which writes each
// item's CornerData; CornerUtils reads that back to place the diamonds it draws and hit-tests. An
// effect's kind is the class ID of its provider boss, apart from the value for none.
constexpr ZQReal kKappa = 0.5522847498307936;

ZQPoint Add(ZQPoint a, ZQPoint b) { return {a.x + b.x, a.y + b.y}; }
ZQPoint Sub(ZQPoint a, ZQPoint b) { return {a.x - b.x, a.y - b.y}; }
ZQPoint Mul(ZQPoint a, ZQReal k) { return {a.x * k, a.y * k}; }
ZQReal Length(ZQPoint a) { return std::hypot(a.x, a.y); }
ZQPoint Lerp(ZQPoint a, ZQPoint b, ZQReal t) { return Add(a, Mul(Sub(b, a), t)); }

// A straight piece is a curve whose control points both lie on its end, so an outline holds one
// kind of piece only.
void Line(ShapedOutline& out, ZQPoint to) {
    out.pieces.push_back({to, to, to});
}
void Curve(ShapedOutline& out, ZQPoint c1, ZQPoint c2, ZQPoint to) { out.pieces.push_back({c1, c2, to}); }

// The half of the shorter side beside corner `i`: the greatest radius.
ZQReal MaxRadiusAt(const std::vector<ZQPoint>& corners, size_t i) {
    // Adding n before subtracting 1 keeps the unsigned index from wrapping at corner 0. Half the
    // side is the limit because the corner at its other end may take the other half: sides of 100
    // and 40 allow 20.
    const size_t n = corners.size();
    if (n < 3) return 0;
    const ZQPoint p = corners[i], a = corners[(i + n - 1) % n], b = corners[(i + 1) % n];
    return std::min(Length(Sub(a, p)), Length(Sub(b, p))) / 2;
}

// The shaped corner at `p` from the side towards `a` to the side towards `b`.
void ShapeOne(ShapedOutline& out, ZQPoint p, ZQPoint a, ZQPoint b, ZQReal r, int32 effect) {
    // Both lengths divide below and must not be zero. ShapeCorners sees to that: it limits r to
    // half the shorter side and calls only when r is still above the tolerance.
    const ZQReal la = Length(Sub(a, p)), lb = Length(Sub(b, p));
    const ZQPoint u = Mul(Sub(a, p), 1 / la), v = Mul(Sub(b, p), 1 / lb);
    // With p (0,0), a (100,0), b (0,100) and r 10, p1 is (10,0), p2 is (0,10) and inner is
    // (10,10).
    const ZQPoint p1 = Add(p, Mul(u, r)), p2 = Add(p, Mul(v, r));
    const ZQPoint inner = Add(p, Add(Mul(u, r), Mul(v, r)));
    // Draws the straight side from the previous corner up to where this one begins; each branch
    // below must then end at p2.
    Line(out, p1);
    const ClassID kind{static_cast<uint32_t>(effect)};
    if (kind == kRoundedCornerEffect) {
        // The control points lean towards the corner, so the curve bulges outwards; at a right
        // angle this is close to a quarter circle.
        Curve(out, Lerp(p1, p, kKappa), Lerp(p2, p, kKappa), p2);
    } else if (kind == kInverseRoundedCornerEffect) {
        // Leaning towards the inner point instead makes the curve bow into the shape.
        Curve(out, Lerp(p1, inner, kKappa), Lerp(p2, inner, kKappa), p2);
    } else if (kind == kInsetCornerEffect) {
        Line(out, inner);
        Line(out, p2);
    } else if (kind == kFancyCornerEffect) {
        // Two steps in: a notch with a rounded step between.
        const ZQPoint m1 = Add(p1, Mul(v, r / 2)), m2 = Add(p2, Mul(u, r / 2));
        // With the numbers above, m1 is (10,5) and m2 is (5,10), so the path runs (10,0), (10,5),
        // a curve to (5,10), then (0,10).
        Line(out, m1);
        Curve(out, Lerp(m1, inner, kKappa), Lerp(m2, inner, kKappa), m2);
        Line(out, p2);
    } else {
        // A bevel, and any kind the host does not know: cut straight.
        Line(out, p2);
    }
}

} // namespace

ShapedOutline ShapeCorners(const std::vector<ZQPoint>& corners, const std::vector<ZQReal>& radii,
                           const std::vector<int32>& effects) {
    ShapedOutline out;
    const size_t n = corners.size();
    if (n == 0) return out;
    // Tells whether corner i gets a shape and hands back its limited radius. Lists shorter than
    // the corners read as 0, so a missing radius leaves a plain corner.
    auto shaped = [&](size_t i, ZQReal* r) {
        const ZQReal radius = i < radii.size() ? radii[i] : 0;
        const int32 effect = i < effects.size() ? effects[i] : 0;
        // Written as a negated comparison so that a radius that is not a number is turned away as
        // well.
        if (effect == kNoCornerEffect || !(radius > kZQRealTolerance) || n < 3) return false;
        *r = std::min(radius, MaxRadiusAt(corners, i));
        // Tested again after the limit: where two points coincide the greatest radius is 0, and
        // the corner stays plain.
        return *r > kZQRealTolerance;
    };
    // Start halfway along the first side, so that every corner is a piece.
    out.start = Lerp(corners[0], corners[1 % n], 0.5);
    // Visits corners 1, 2 and so on up to n - 1, then 0, since the start lies between corners 0
    // and 1. A plain rectangle gives five pieces: four corners and the closing line.
    for (size_t k = 1; k <= n; ++k) {
        const size_t i = k % n;
        ZQReal r = 0;
        if (shaped(i, &r))
            ShapeOne(out, corners[i], corners[(i + n - 1) % n], corners[(i + 1) % n], r,
                     i < effects.size() ? effects[i] : 0);
        else
            Line(out, corners[i]);
    }
    // Covers the remaining half of the first side and closes the outline.
    Line(out, out.start);
    return out;
}

namespace {
struct FileName {
    int32 kind;
    const char* name;
};
// Both directions of the name lookup use this table, so an effect without a row cannot be read by
// name and is written as none.
const FileName kFileNames[] = {
    {kNoCornerEffect, "none"},
    {static_cast<int32>(kRoundedCornerEffect.Get()), "rounded"},
    {static_cast<int32>(kInverseRoundedCornerEffect.Get()), "inverseRounded"},
    {static_cast<int32>(kInsetCornerEffect.Get()), "inset"},
    {static_cast<int32>(kBevelCornerEffect.Get()), "bevel"},
    {static_cast<int32>(kFancyCornerEffect.Get()), "fancy"},
};
} // namespace

// The match is exact, including case. kind may be null to test a name only, and is left as it was
// when the name is unknown.
bool EffectOfName(const std::string& name, int32* kind) {
    for (const FileName& f : kFileNames)
        if (name == f.name) {
            if (kind) *kind = f.kind;
            return true;
        }
    return false;
}
// An unknown kind becomes "none", so it does not survive a round trip through its name.
std::string NameOfEffect(int32 kind) {
    for (const FileName& f : kFileNames)
        if (kind == f.kind) return f.name;
    return "none";
}
std::string EffectNames() {
    std::string all;
    for (const FileName& f : kFileNames) all += (all.empty() ? "" : ", ") + std::string(f.name);
    return all;
}

// An empty result means that the item has no corners. It takes a single closed path of at least
// three points, all without curve handles, on an item that is not an ellipse.
std::vector<ZQPoint> ItemCorners(const UIDRef& item) {
    std::vector<ZQPoint> corners;
    InterfacePtr<IPathGeometry> path(item, IID_IPATHGEOMETRY);
    InterfacePtr<IPageItemData> data(item, IID_IPAGEITEMDATA);
    if (!path || !data || data->GetKind() == "ellipse" || path->GetNumPaths() != 1 || path->IsPathOpen(0))
        return corners;
    const int32 n = path->GetNumPoints(0);
    if (n < 3) return corners;
    for (int32 i = 0; i < n; ++i) {
        const ZQPathPoint point = path->GetPathPoint(0, i);
        // One point with a handle away from its anchor rules out the whole item, not just that
        // corner.
        if (!(point.left == point.anchor) || !(point.right == point.anchor)) return {};
        corners.push_back(point.anchor);
    }
    return corners;
}

} // namespace qvh::corners

namespace qvh::detail {
namespace {

using qvh::corners::ItemCorners;

// Bounds the stored corners as well as the range of values that CornerValueToCorner accepts.
constexpr int32 kMostCorners = 256;

// Radii and effects are parallel lists that must keep the same length, as HasShapedCorners and
// ReadWrite index both by the radii's count. They reach only to the highest corner set so far, and
// a corner beyond them reads as 0.
class CornerData final : public CPersistent<ICornerData>, public HostAllocated {
public:
    using CPersistent::CPersistent;
    ZQReal GetRadius(int32 index) const override {
        return index >= 0 && index < static_cast<int32>(fRadii.size()) ? fRadii[index] : 0;
    }
    int32 GetEffect(int32 index) const override {
        return index >= 0 && index < static_cast<int32>(fEffects.size()) ? fEffects[index] : 0;
    }
    void Set(int32 index, ZQReal radius, int32 effect) override {
        // An index out of range or a radius that is not finite is dropped without an error.
        if (index < 0 || index >= kMostCorners || !std::isfinite(radius)) return;
        PreDirty();
        // Setting corner 3 on empty data makes four entries, the first three with radius 0 and
        // effect 0.
        if (static_cast<int32>(fRadii.size()) <= index) {
            fRadii.resize(index + 1, 0);
            fEffects.resize(index + 1, 0);
        }
        fRadii[index] = std::max<ZQReal>(0, radius);
        fEffects[index] = effect;
    }
    bool16 HasShapedCorners() const override {
        // A corner counts only with both an effect and a radius; either one alone leaves the
        // outline plain.
        for (size_t i = 0; i < fRadii.size(); ++i)
            if (fEffects[i] != kNoCornerEffect && fRadii[i] > kZQRealTolerance) return 1;
        return 0;
    }
    int32 GetCount() const override { return static_cast<int32>(fRadii.size()); }
    // The format is the count, then a radius and an effect for each corner in turn. The same code
    // reads and writes, so the two cannot drift apart.
    void ReadWrite(IZQStream* s) {
        int32 n = static_cast<int32>(fRadii.size());
        s->XferInt32(n);
        if (s->IsReading()) {
            // The count is limited before the lists are sized, so a damaged -5 becomes 0 and 1000
            // becomes 256.
            n = std::clamp(n, 0, kMostCorners);
            fRadii.assign(n, 0);
            fEffects.assign(n, 0);
        }
        for (int32 i = 0; i < n; ++i) {
            s->XferReal(fRadii[i]);
            s->XferInt32(fEffects[i]);
        }
    }

private:
    std::vector<ZQReal> fRadii;
    std::vector<int32> fEffects;
};

class CornerCmdData final : public CZQUnknown<ICornerCmdData>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void Set(int32 corner, ZQReal radius, int32 effect) override {
        fCorner = corner;
        fRadius = radius;
        fEffect = effect;
    }
    int32 GetCorner() const override { return fCorner; }
    ZQReal GetRadius() const override { return fRadius; }
    int32 GetEffect() const override { return fEffect; }

private:
    // A command whose data is never set addresses every corner.
    int32 fCorner = kAllCorners;
    ZQReal fRadius = 0;
    int32 fEffect = 0;
};

// Returns nothing, so that Do can leave with "return Fail(...)"; the failure itself travels in the
// global error code.
void Fail(const std::string& name, const std::string& why) {
    ErrorUtils::ZQSetGlobalErrorCode(kFailure, name + ": " + why);
}

// Sets the radius (or the effect) of one corner or of all corners of each
// item of the list; an item without corners is refused.
class CornerCmd : public Command {
public:
    // The flag decides which of the two values the command writes; the other one is kept.
    CornerCmd(IZQUnknown* boss, bool radius) : Command(boss), fRadius(radius) {}

protected:
    void Do() override {
        InterfacePtr<ICornerCmdData> data(this, IID_ICORNERCMDDATA);
        if (!data) return Fail(CreateName(), "no corner given");
        IDataBase* db = GetItemList()->GetDataBase();
        if (!db || GetItemList()->IsEmpty()) return Fail(CreateName(), "no items given");
        if (fRadius && !std::isfinite(data->GetRadius())) return Fail(CreateName(), "the radius is not a number");
        // The same notice goes out here, before the first item is touched, and again from
        // DoNotify.
        qvh::TellPageItemChange(this, ClassID{::GetClass(this).Get()}, kPageItemGraphicsProtocol);
        for (UID uid : GetItemList()->Items()) {
            const UIDRef item(db, uid);
            const std::vector<ZQPoint> corners = ItemCorners(item);
            InterfacePtr<ICornerData> cornerData(item, IID_ICORNERDATA);
            if (corners.empty() || !cornerData)
                return Fail(CreateName(), "UID " + std::to_string(uid.Get()) + " has no corners");
            const int32 n = static_cast<int32>(corners.size());
            const int32 only = data->GetCorner();
            // The index is checked against each item: corner 4 exists on a pentagon but is refused
            // on a rectangle.
            if (only != kAllCorners && (only < 0 || only >= n))
                return Fail(CreateName(), "UID " + std::to_string(uid.Get()) + " has no corner " + std::to_string(only));
            for (int32 i = 0; i < n; ++i) {
                if (only != kAllCorners && i != only) continue;
                // Set writes both values at once, so the one that is not being changed is read
                // back and passed in again.
                if (fRadius) cornerData->Set(i, std::max<ZQReal>(0, data->GetRadius()), cornerData->GetEffect(i));
                else cornerData->Set(i, cornerData->GetRadius(i), data->GetEffect());
            }
        }
    }
    void DoNotify() override { qvh::TellPageItemChange(this, ClassID{::GetClass(this).Get()}, kPageItemGraphicsProtocol); }
    std::string CreateName() override { return fRadius ? "Corner Radius" : "Corner Effect"; }

private:
    bool fRadius;
};
class SetCornerRadiusCmd final : public CornerCmd {
public:
    explicit SetCornerRadiusCmd(IZQUnknown* boss) : CornerCmd(boss, true) {}
};
class SetCornerEffectCmd final : public CornerCmd {
public:
    explicit SetCornerEffectCmd(IZQUnknown* boss) : CornerCmd(boss, false) {}
};

// Builds the command without running it. The caller owns the returned reference and has to process
// it; the result is null when the boss or its data part cannot be had.
ICommand* MakeCornerCommand(ClassID cls, const UIDList& items, int32 corner, ZQReal radius, int32 effect) {
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(cls));
    InterfacePtr<ICornerCmdData> data(command.get(), IID_ICORNERCMDDATA);
    if (!command || !data) return nullptr;
    command->SetItemList(items);
    data->Set(corner, radius, effect);
    return command.forget();
}

// A provider of one corner effect: its class is the effect's kind.
class CornerEffectProvider final : public CServiceProvider {
public:
    using CServiceProvider::CServiceProvider;
    void GetName(std::string* name) override { *name = "CornerEffectProvider"; }
    // All effect bosses answer with this one service, so a provider's own class is what tells the
    // effects apart.
    ServiceID GetServiceID() override { return kCornerEffectService; }
    int32 IsPreferredProvider() override { return 0; }
    int32 GetProviderKind() override { return 0; }
};

struct EffectName {
    ClassID kind;
    const char* name;
};
// Drives both the display names and the bosses made in Contribute: a new row brings a provider,
// but its shape still needs a branch in ShapeOne.
constexpr EffectName kEffects[] = {
    {kRoundedCornerEffect, "Rounded"}, {kInverseRoundedCornerEffect, "Inverse Rounded"},
    {kInsetCornerEffect, "Inset"},     {kBevelCornerEffect, "Bevel"},
    {kFancyCornerEffect, "Fancy"},
};

class CornerEffectName final : public CZQUnknown<ICornerEffectName>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void GetName(ZQString* name) override {
        if (!name) return;
        // The name follows from the boss this part sits on; for a class outside the table the
        // caller's string stays unchanged.
        const ClassID kind = ::GetClass(fBoss);
        for (const EffectName& e : kEffects)
            if (e.kind == kind) *name = ZQString(e.name);
    }
};

// The diamonds sit on the bisector of each corner, at the centre of its
// rounding: the radius in from both sides, and at least this many window
// pixels in, so that a plain corner's diamond stays apart from its handle.
constexpr ZQReal kDiamondInset = 12.0;

class CornerUtils final : public CZQUnknown<ICornerUtils>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    int32 IndexToCorner(int32 index) override { return index; }

    // The radius of 0 passed here is not applied, as the effect command keeps each corner's stored
    // radius.
    ErrorCode ApplyCornerEffect(int32 kind, const UIDList& items, int32, bool16) override {
        InterfacePtr<ICommand> command(MakeCornerCommand(kSetCornerEffectCmdBoss, items, kAllCorners, 0, kind));
        return command ? CmdUtils::ProcessCommand(command.get()) : kFailure;
    }
    ErrorCode ApplyCornerRadius(ZQReal radius, const UIDList& items, int32, bool16) override {
        // Each item takes the radius within its own greatest one.
        IDataBase* db = items.GetDataBase();
        for (int32 i = 0; db && i < items.Length(); ++i) {
            const std::vector<ZQPoint> corners = ItemCorners(items.GetRef(i));
            ZQReal most = corners.empty() ? 0 : kMaxStoredCornerRadius;
            for (size_t c = 0; c < corners.size(); ++c) most = std::min(most, Max(corners, c));
            radius = std::min(radius, most);
        }
        InterfacePtr<ICommand> command(
            MakeCornerCommand(kSetCornerRadiusCmdBoss, items, kAllCorners, std::max<ZQReal>(0, radius), 0));
        return command ? CmdUtils::ProcessCommand(command.get()) : kFailure;
    }
    int32 GetNumCorners(const UIDRef& item) override { return static_cast<int32>(ItemCorners(item).size()); }

    void DrawLiveCornerAdornments(GraphicsData* gd, IGeometry* geometry, const std::vector<ZQReal>& fill,
                                  const std::vector<ZQReal>& frame, bool16 fillThem, bool16 frameThem,
                                  ZQReal size) override {
        if (!gd || !gd->graphicsPort || !geometry) return;
        const UIDRef item = ::GetUIDRef(geometry);
        const ZQMatrix toWindow = InnerToWindow(geometry, gd->contentToWindow);
        const int32 n = GetNumCorners(item);
        IGraphicsPort* port = gd->graphicsPort;
        port->Save();
        // The diamonds are computed in window pixels, so the matrix is reset to keep them the same
        // size at any zoom.
        port->SetCurrentMatrix(ZQMatrix{});
        port->SetLineWidth(1);
        for (int32 c = 0; c < n; ++c) {
            const ZQPoint w = toWindow.Transform(GetLiveCornerPosition(geometry, c, toWindow));
            const ZQReal h = size / 2;
            // With size 10 and its centre at (50,50), the points are (50,45), (55,50), (50,55) and
            // (45,50).
            const ZQPoint diamond[4] = {{w.x, w.y - h}, {w.x + h, w.y}, {w.x, w.y + h}, {w.x - h, w.y}};
            // A colour with fewer than three components skips the fill; the frame has the same
            // test.
            if (fillThem && fill.size() >= 3) {
                port->SetRGBColor(fill[0], fill[1], fill[2]);
                port->PolygonPath(diamond, 4);
                port->Fill();
            }
            if (frameThem && frame.size() >= 3) {
                port->SetRGBColor(frame[0], frame[1], frame[2]);
                port->PolygonPath(diamond, 4);
                port->Stroke();
            }
        }
        port->Restore();
    }

    bool16 CanHaveLiveCorners(IGeometry* geometry) override {
        return geometry && !ItemCorners(::GetUIDRef(geometry)).empty() ? 1 : 0;
    }
    // Undoes the base that HitTestLiveCorner adds to the corner index; values outside the range
    // give -1.
    int32 CornerValueToCorner(int32 cornerValue) override {
        return cornerValue >= kCornerValueBase && cornerValue < kCornerValueBase + kMostCorners
                   ? cornerValue - kCornerValueBase
                   : -1;
    }
    bool16 GetCornerRadius(const UIDRef& item, int32 corner, ZQReal* radius) override {
        InterfacePtr<ICornerData> data(item, IID_ICORNERDATA);
        // Checked against the item's real corners and not the stored count, so a corner that was
        // never set succeeds with radius 0.
        if (!data || !radius || corner < 0 || corner >= GetNumCorners(item)) return 0;
        *radius = data->GetRadius(corner);
        return 1;
    }
    bool16 GetCornerEffect(const UIDRef& item, int32 corner, int32* kind) override {
        InterfacePtr<ICornerData> data(item, IID_ICORNERDATA);
        if (!data || !kind || corner < 0 || corner >= GetNumCorners(item)) return 0;
        *kind = data->GetEffect(corner);
        return 1;
    }

    // Returns a corner value, not an index: CornerValueToCorner turns it back. Both the matrix and
    // the point must belong to the same window.
    int32 HitTestLiveCorner(IGeometry* geometry, const ZQMatrix& innerToWindow, const ZQPoint& windowPoint,
                            ZQReal size) override {
        if (!geometry) return -1;
        const int32 n = GetNumCorners(::GetUIDRef(geometry));
        // One pixel beyond the drawn edge. Size 10 gives a reach of 6: an offset of (3,3) hits and
        // (4,3) misses.
        const ZQReal reach = size / 2 + 1;
        // Where diamonds overlap, the lowest corner index wins.
        for (int32 c = 0; c < n; ++c) {
            const ZQPoint w = innerToWindow.Transform(GetLiveCornerPosition(geometry, c, innerToWindow));
            // The diamond: |dx| + |dy| within its half diagonal.
            if (std::abs(windowPoint.x - w.x) + std::abs(windowPoint.y - w.y) <= reach) return kCornerValueBase + c;
        }
        return -1;
    }

    // The result is in the item's inner coordinates; the matrix serves only to learn the view's
    // scale. Drawing and hit-testing both place the diamond through this method, so they agree on
    // where it is.
    ZQPoint GetLiveCornerPosition(IGeometry* geometry, int32 corner, const ZQMatrix& innerToWindow) override {
        const UIDRef item = geometry ? ::GetUIDRef(geometry) : UIDRef();
        const std::vector<ZQPoint> corners = ItemCorners(item);
        const int32 n = static_cast<int32>(corners.size());
        // This point can also be a real position, so a caller has to check the index itself.
        if (corner < 0 || corner >= n) return {0, 0};
        const ZQPoint p = corners[corner], a = corners[(corner + n - 1) % n], b = corners[(corner + 1) % n];
        const ZQReal la = std::hypot(a.x - p.x, a.y - p.y), lb = std::hypot(b.x - p.x, b.y - p.y);
        // A neighbour on the same point gives no direction to move in, so the diamond stays on the
        // corner.
        if (la <= 0 || lb <= 0) return p;
        const ZQPoint u{(a.x - p.x) / la, (a.y - p.y) / la}, v{(b.x - p.x) / lb, (b.y - p.y) / lb};
        ZQReal radius = 0;
        int32 kind = 0;
        // Failure is not checked: radius and kind then keep their 0.
        GetCornerRadius(item, corner, &radius);
        GetCornerEffect(item, corner, &kind);
        // A stored radius can exceed what the item allows now, for instance after it shrank, so it
        // is limited again here.
        radius = kind == kNoCornerEffect ? 0 : std::min(radius, Max(corners, corner));
        // The least inset, in inner units at the view's scale.
        const ZQReal scale = std::sqrt(std::abs(innerToWindow.Determinant()));
        // At a scale of 2 the inset is 6 inner units, which is 12 window pixels again.
        ZQReal least = scale > 0 ? kDiamondInset / scale : kDiamondInset;
        // On a small item the inset stops at half the shorter side, as a full one could carry the
        // diamond past the middle.
        least = std::min(least, Max(corners, corner));
        const ZQReal in = std::max(radius, least);
        // At a right angle in (0,0) with an inset of 6 this gives (6,6), the centre of a rounding
        // with radius 6.
        return {p.x + (u.x + v.x) * in, p.y + (u.y + v.y) * in};
    }

    int32 GetDragDirection(IGeometry* geometry) override {
        InterfacePtr<ITransform> transform(geometry, IID_ITRANSFORM);
        const ZQMatrix m = InnerToPasteboardMatrix(transform.get());
        // Follows the inner y axis into the pasteboard; taking the difference of two points
        // cancels the translation. An item that is not turned gives (0,1) and so 4, a half turn
        // gives (0,-1) and so 1.
        const ZQPoint o = m.Transform(ZQPoint{0, 0}), y = m.Transform(ZQPoint{0, 1});
        const ZQReal dx = y.x - o.x, dy = y.y - o.y;
        if (std::abs(dy) >= std::abs(dx)) return dy >= 0 ? 4 : 1;
        return dx >= 0 ? 3 : 0;
    }
    bool16 GetMaxRadius(IGeometry* geometry, int32 corner, ZQReal* radius) override {
        const std::vector<ZQPoint> corners = ItemCorners(geometry ? ::GetUIDRef(geometry) : UIDRef());
        if (!radius || corner < 0 || corner >= static_cast<int32>(corners.size())) return 0;
        *radius = Max(corners, corner);
        return 1;
    }

private:
    // Has no check for short lists: callers pass the corners from ItemCorners, which are at least
    // three, with an index already within them.
    static ZQReal Max(const std::vector<ZQPoint>& corners, size_t i) {
        const size_t n = corners.size();
        const ZQPoint p = corners[i], a = corners[(i + n - 1) % n], b = corners[(i + 1) % n];
        return std::min(std::hypot(a.x - p.x, a.y - p.y), std::hypot(b.x - p.x, b.y - p.y)) / 2;
    }
    static ZQMatrix InnerToWindow(IGeometry* geometry, const ZQMatrix& contentToWindow) {
        InterfacePtr<ITransform> transform(geometry, IID_ITRANSFORM);
        // The item's own matrix applies first, then the view's, so the order of the factors
        // matters.
        return InnerToPasteboardMatrix(transform.get()) * contentToWindow;
    }
};

void Contribute(HostBossContribution& all) {
    RegisterPersistentHostImplementation<CornerData>(kCornerDataImpl);
    RegisterHostImplementation<CornerCmdData>(kCornerCmdDataImpl);
    RegisterHostImplementation<SetCornerRadiusCmd>(kSetCornerRadiusCmdImpl);
    RegisterHostImplementation<SetCornerEffectCmd>(kSetCornerEffectCmdImpl);
    RegisterHostImplementation<CornerEffectProvider>(kCornerEffectProviderImpl);
    RegisterHostImplementation<CornerEffectName>(kCornerEffectNameImpl);
    RegisterHostImplementation<CornerUtils>(kCornerUtilsImpl);
    // Ovals, groups, guides and image items get no corner data, so the corner commands refuse
    // them.
    for (ClassID item : {kRectangleItemBoss, kPolygonItemBoss, kPathItemBoss, kImageFrameBoss, kTextFrameBoss})
        all.addIns.push_back({item, {{IID_ICORNERDATA, kCornerDataImpl}}});
    all.addIns.push_back({kUtilsBoss, {{IID_ICORNERUTILS, kCornerUtilsImpl}}});
    // Each command boss carries its own data part, which MakeCornerCommand fills and Do reads
    // back.
    all.bosses.push_back({kSetCornerRadiusCmdBoss,
                          std::nullopt,
                          {{IID_ICOMMAND, kSetCornerRadiusCmdImpl}, {IID_ICORNERCMDDATA, kCornerCmdDataImpl}}});
    all.bosses.push_back({kSetCornerEffectCmdBoss,
                          std::nullopt,
                          {{IID_ICOMMAND, kSetCornerEffectCmdImpl}, {IID_ICORNERCMDDATA, kCornerCmdDataImpl}}});
    // The effect bosses share the same two implementations and differ only in class ID, from which
    // the name is found.
    for (const EffectName& e : kEffects)
        all.bosses.push_back({e.kind,
                              std::nullopt,
                              {{IID_ISERVICEPROVIDER, kCornerEffectProviderImpl},
                               {IID_ICORNEREFFECTNAME, kCornerEffectNameImpl}}});
}
HostBossContributorRegistrar gRegistrar(&Contribute);

} // namespace
} // namespace qvh::detail

// The corner commands of the graphic-attribute utility.
ICommand* IGraphicAttributeUtils::CreateCornerRadiusCommand(ZQReal radius, const UIDList& items, int32, bool16,
                                                            int32 corner) {
    // The radius is passed on without a limit: the command raises a negative one to 0, and the
    // upper limit is applied where the corner is shaped.
    return qvh::detail::MakeCornerCommand(kSetCornerRadiusCmdBoss, items, corner, radius, 0);
}
ICommand* IGraphicAttributeUtils::CreateCornerEffectCommand(int32 kind, const UIDList& items, int32, bool16,
                                                            int32 corner) {
    // The caller receives the command unprocessed and can still refuse or group it; the 0 stands
    // in the unused radius.
    return qvh::detail::MakeCornerCommand(kSetCornerEffectCmdBoss, items, corner, 0, kind);
}
