// Flex containers (doc/flex.h): their settings, their layout, the flex
// utilities' gaps, the apply utility and its command; and the session
// switch (session/session_switch.h).
#include "doc/flex.h"

#include <algorithm>
#include <cmath>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "doc/container_utils.h"
#include "doc/database.h"
#include "doc/page_item.h"
#include "doc/page_item_notices.h"
#include "doc/stream.h"
#include "doc_registration.h"
#include "ids/host_class_ids.h"
#include "ids/host_iids.h"
#include "ids/host_impl_ids.h"
#include "runtime/alloc.h"
#include "session/session_switch.h"

namespace qvh::flex {
namespace {

// A child's bounds in its container's coordinates.
ZQRect ChildBounds(IDataBase* db, UID child) {
    // The child's path box is mapped by its own inner-to-parent matrix, which puts it in the
    // coordinates the container's frame uses. A child with no ITransform is measured with a
    // default matrix instead.
    InterfacePtr<IGeometry> geometry(static_cast<IGeometry*>(db->Instantiate(child, IID_IGEOMETRY)));
    InterfacePtr<ITransform> transform(geometry.get(), IID_ITRANSFORM);
    // With no geometry the answer is a default rectangle, so callers need no separate failure
    // value.
    if (!geometry) return {};
    return geometry->GetPathBoundingBox(transform ? transform->GetInnerToParentMatrix() : ZQMatrix{});
}

struct Direction {
    int16 code;
    const char* name;
};
// Both lookups below walk this table, so a new direction needs one row here to be known by name
// and by code.
constexpr Direction kDirections[] = {
    {kFlexRow, "row"}, {kFlexRowReverse, "rowReverse"}, {kFlexColumn, "column"}, {kFlexColumnReverse, "columnReverse"}};

} // namespace

// Places the children one after another by a running edge, `along`. With frame.left 0, leftInset
// 10, horizontalGap 5 and widths 20 and 30, the first child starts at 10, the edge moves to 35,
// and the second starts there. In reverse from frame.right 200 with rightInset 10, they start at
// 170 and 135.
void LayOut(const UIDRef& container) {
    InterfacePtr<IFlexSettings> settings(container, IID_IFLEXSETTINGS);
    InterfacePtr<IHierarchy> hierarchy(container, IID_IHIERARCHY);
    IDataBase* db = container.GetDataBase();
    // An item that is not a container is left as it is, without an error; callers that need a
    // failure must check before calling.
    if (!settings || !settings->IsContainer() || !hierarchy || !db) return;
    const FlexSettingsRecord r = settings->GetFlexSettings();
    const ZQRect frame = settings->GetFrame();
    // Relies on the numbering of the direction codes: those up to kFlexRowReverse are rows, and
    // any higher code is laid out as a column.
    const bool row = r.direction <= kFlexRowReverse;
    const bool reverse = r.direction == kFlexRowReverse || r.direction == kFlexColumnReverse;
    // The first child touches the inset edge on the side where the direction begins, so a reversed
    // direction measures from the right or bottom edge.
    ZQReal along = row ? (reverse ? frame.right - r.rightInset : frame.left + r.leftInset)
                       : (reverse ? frame.bottom - r.bottomInset : frame.top + r.topInset);
    const ZQReal gap = row ? r.horizontalGap : r.verticalGap;
    for (int32 i = 0; i < hierarchy->GetChildCount(); ++i) {
        const UID child = hierarchy->GetChildUID(i);
        const ZQRect b = ChildBounds(db, child);
        InterfacePtr<ITransform> transform(static_cast<ITransform*>(db->Instantiate(child, IID_ITRANSFORM)));
        // A child that cannot be moved takes no room: the running edge stays put, and the next
        // child gets the place this one would have had.
        if (!transform) continue;
        const ZQReal size = row ? b.Width() : b.Height();
        // In reverse the running edge is the child's far side, so its size comes off before the
        // start is known.
        const ZQReal start = reverse ? along - size : along;
        // Across the direction, children align to the top inset in a row and to the left inset in
        // a column, reversed or not.
        const ZQPoint target = row ? ZQPoint{start, frame.top + r.topInset} : ZQPoint{frame.left + r.leftInset, start};
        // The move is relative to where the child stands now: a left side at 50 with a target of
        // 10 gives dx -40. Any scale or rotation in the child's matrix is thereby kept.
        const ZQReal dx = target.x - b.left, dy = target.y - b.top;
        // Children already in place are not written, so laying out twice with the same settings
        // does not touch their transforms again.
        if (std::abs(dx) > 1e-9 || std::abs(dy) > 1e-9)
            transform->SetInnerToParentMatrix(transform->GetInnerToParentMatrix() * ZQMatrix::Translation(dx, dy));
        along = reverse ? start - gap : start + size + gap;
    }
}

// The target numbers run left, right, top, bottom, then horizontal and vertical gap. This differs
// from the order in which FlexSettings::ReadWrite streams the same values, so one must not be used
// as an index for the other.
ZQReal ValueOfTarget(const FlexSettingsRecord& r, int32 target) {
    switch (target) {
        case 0: return r.leftInset;
        case 1: return r.rightInset;
        case 2: return r.topInset;
        case 3: return r.bottomInset;
        case 4: return r.horizontalGap;
        case 5: return r.verticalGap;
        default: return 0;
    }
}

// The match is exact, including case. An unknown name leaves *direction as it was, and a null
// pointer is allowed when just the validity of the name matters.
bool DirectionOfName(const std::string& name, int16* direction) {
    for (const Direction& d : kDirections)
        if (name == d.name) {
            if (direction) *direction = d.code;
            return true;
        }
    return false;
}
// An unknown code is answered as "row", so the result cannot tell a bad code from a real row.
std::string NameOfDirection(int16 direction) {
    for (const Direction& d : kDirections)
        if (direction == d.code) return d.name;
    return "row";
}

} // namespace qvh::flex

// Picks the slot nearest to the point along the direction; the distance across it does not count.
// In a row with slots at x 10 and 50, a point at x 35 is 25 and 15 away, so the second slot is
// returned.
ZQRect IContainerUtils::GetInsertionMarker(const std::vector<std::vector<ZQPoint>>& slots, const ZQPoint& point,
                                           const FlexSettingsRecord& settings, const UIDList&) {
    const bool row = settings.direction <= kFlexRowReverse;
    ZQRect best;
    ZQReal nearest = 0;
    bool any = false;
    for (const std::vector<ZQPoint>& line : slots) {
        // The first two points of a slot are the ends of its line, so a slot with fewer cannot be
        // measured.
        if (line.size() < 2) continue;
        // The two ends may come in either order; the minimum and maximum give a rectangle with its
        // sides the right way round.
        const ZQRect box{std::min(line[0].x, line[1].x), std::min(line[0].y, line[1].y), std::max(line[0].x, line[1].x),
                         std::max(line[0].y, line[1].y)};
        const ZQReal at = row ? (box.left + box.right) / 2 : (box.top + box.bottom) / 2;
        const ZQReal distance = std::abs((row ? point.x : point.y) - at);
        // `any` lets the first usable slot in whatever its distance, since `nearest` starts at 0.
        // The strict comparison keeps the earlier slot on a tie.
        if (!any || distance < nearest) {
            best = box;
            nearest = distance;
            any = true;
        }
    }
    // Without a usable slot this is still the default rectangle.
    return best;
}

namespace {

using qvh::HostAllocated;

// The flex state kept with an item. Setters here just store values; moving the children is the
// work of LayOut, which reads them back through the interface.
class FlexSettings final : public CPersistent<IFlexSettings>, public HostAllocated {
public:
    using CPersistent::CPersistent;
    bool16 IsContainer() const override { return fContainer; }
    // The frame has a meaning for containers alone, so other items answer a default rectangle.
    ZQRect GetFrame() const override { return fContainer ? fFrame : ZQRect{}; }
    FlexSettingsRecord GetFlexSettings() const override { return fSettings; }
    void SetContainer(const ZQRect& frame, const FlexSettingsRecord& settings) override {
        // Both setters call PreDirty before the first assignment, while the object still holds its
        // old values; keep that order in any new setter.
        PreDirty();
        fContainer = 1;
        fFrame = frame;
        fSettings = settings;
    }
    // Leaves the container flag and the frame alone, so changing settings cannot turn an ordinary
    // group into a container.
    void SetFlexSettings(const FlexSettingsRecord& settings) override {
        PreDirty();
        fSettings = settings;
    }
    // One routine serves reading and writing, so the order and width of these transfers are the
    // stored format. Moving or inserting a field makes existing data read into the wrong members.
    void ReadWrite(IZQStream* s) {
        s->XferBool(fContainer);
        s->XferRect(fFrame);
        s->XferInt32(fSettings.version);
        s->XferInt16(fSettings.direction);
        s->XferInt16(fSettings.wrap);
        s->XferInt16(fSettings.insetsTogether);
        // The streamed order is top, right, bottom, left, then the vertical gap before the
        // horizontal one.
        for (ZQReal* v : {&fSettings.topInset, &fSettings.rightInset, &fSettings.bottomInset, &fSettings.leftInset,
                          &fSettings.verticalGap, &fSettings.horizontalGap})
            s->XferReal(*v);
    }

private:
    bool16 fContainer = 0;
    ZQRect fFrame;
    FlexSettingsRecord fSettings;
};

// Carries the wanted settings from ApplyFlexSettings to the command's Do; it lives on the command
// and is not persistent.
class FlexSettingsCmdData final : public CZQUnknown<IFlexSettingsCmdData>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void Set(const FlexSettingsRecord& settings) override { fSettings = settings; }
    FlexSettingsRecord Get() const override { return fSettings; }

private:
    FlexSettingsRecord fSettings;
};

// Zero is accepted for an inset or gap. The isfinite test is needed because NaN is not below 0 and
// would pass the comparison alone.
bool Acceptable(const FlexSettingsRecord& r) {
    for (ZQReal v : {r.topInset, r.rightInset, r.bottomInset, r.leftInset, r.verticalGap, r.horizontalGap})
        if (!std::isfinite(v) || v < 0) return false;
    return true;
}

// Returns void so that Do can report and leave in a single return statement.
void Fail(const std::string& why) { ErrorUtils::ZQSetGlobalErrorCode(kFailure, "Flex Settings: " + why); }

// The container's new settings, its children laid out by them.
class SetFlexSettingsCmd final : public Command {
public:
    using Command::Command;

protected:
    // The checks come before the first change, so a refused command leaves the container and its
    // children as they were.
    void Do() override {
        InterfacePtr<IFlexSettingsCmdData> data(this, IID_IFLEXSETTINGSCMDDATA);
        IDataBase* db = GetItemList()->GetDataBase();
        if (!data || !db || GetItemList()->Length() != 1) return Fail("one container and its settings are needed");
        const UIDRef container = GetItemList()->GetRef(0);
        InterfacePtr<IFlexSettings> settings(container, IID_IFLEXSETTINGS);
        InterfacePtr<IGeometry> geometry(container, IID_IGEOMETRY);
        if (!settings || !settings->IsContainer() || !geometry) return Fail("the item is no flex container");
        if (!Acceptable(data->Get())) return Fail("an inset or gap is below 0 or not a number");
        // The notice goes out here while the old positions still stand, and again from DoNotify
        // once the new ones are in place.
        Tell();
        // The settings must be stored first, because LayOut takes them from the container and not
        // from the command data.
        settings->SetFlexSettings(data->Get());
        qvh::flex::LayOut(container);
    }
    void DoNotify() override { Tell(); }
    std::string CreateName() override { return "Flex Settings"; }

private:
    // The container and its children moved.
    void Tell() {
        // The notice function is given the command rather than a list, so the item list is widened
        // to the container and its children for the call and then put back.
        InterfacePtr<IHierarchy> hierarchy(GetItemList()->GetRef(0), IID_IHIERARCHY);
        // A copy is needed, as SetItemList replaces the list this pointer leads to.
        const UIDList container = *GetItemList();
        UIDList all = container;
        for (int32 i = 0; hierarchy && i < hierarchy->GetChildCount(); ++i) all.Append(hierarchy->GetChildUID(i));
        SetItemList(all);
        qvh::TellPageItemChange(this, kSetFlexSettingsCmdBoss, kPageItemTransformProtocol);
        // Restoring the single container matters because Tell runs twice: with the wide list left
        // in place, the second run would append the children again.
        SetItemList(container);
    }
};

class FlexApplyUtils final : public CZQUnknown<IFlexApplyUtils>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    // Repeats the command's own conditions up front, so unsuitable input gives kFailure without a
    // command being made or the global error being set.
    ErrorCode ApplyFlexSettings(const UIDRef& item, const FlexSettingsRecord& settings) override {
        InterfacePtr<IFlexSettings> current(item, IID_IFLEXSETTINGS);
        InterfacePtr<IGeometry> geometry(item, IID_IGEOMETRY);
        if (!current || !current->IsContainer() || !geometry || !Acceptable(settings)) return kFailure;
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetFlexSettingsCmdBoss));
        InterfacePtr<IFlexSettingsCmdData> data(command.get(), IID_IFLEXSETTINGSCMDDATA);
        if (!command || !data) return kFailure;
        command->SetItemList(UIDList(item));
        // The data has to be filled before ProcessCommand, since Do reads it from there.
        data->Set(settings);
        return CmdUtils::ProcessCommand(command.get());
    }
};

class FlexUtils final : public CZQUnknown<IFlexUtils>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    bool16 InsetsChangeTogether(const FlexSettingsRecord& settings) override { return settings.insetsTogether ? 1 : 0; }

    // The four edge strips (left, right, top, bottom), then the gap between
    // each two neighbours along the direction, across the inset area.
    void GetGaps(const ZQRect& b, const FlexSettingsRecord& r, bool16 row, const std::vector<ZQRect>& children,
                 std::vector<FlexGapRecord>* gaps) override {
        // A null result pointer means there is nothing to fill; otherwise earlier contents are
        // dropped and the four edge strips come first, whatever the children.
        if (!gaps) return;
        gaps->clear();
        // Of the three numbers, the first is 1 for an edge strip and 0 for a gap between children.
        // The second is 1 where the value is measured across the width. The third is 1 just for
        // the gaps between children of a column.
        gaps->push_back({ZQRect{b.left, b.top, b.left + r.leftInset, b.bottom}, 1, 1, 0});
        gaps->push_back({ZQRect{b.right - r.rightInset, b.top, b.right, b.bottom}, 1, 1, 0});
        gaps->push_back({ZQRect{b.left, b.top, b.right, b.top + r.topInset}, 1, 0, 0});
        gaps->push_back({ZQRect{b.left, b.bottom - r.bottomInset, b.right, b.bottom}, 1, 0, 0});
        // Children may come in any order, reversed directions among them, so a copy is sorted by
        // position; neighbours in the copy are then neighbours on the page.
        std::vector<ZQRect> sorted = children;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [row](const ZQRect& a, const ZQRect& c) { return row ? a.left < c.left : a.top < c.top; });
        // Written as i + 1 < size because size() - 1 would wrap round for an empty list. Three
        // children give two gaps, one child or none gives no gap.
        for (size_t i = 0; i + 1 < sorted.size(); ++i) {
            // In a row, a child ending at 40 and the next starting at 45 give a gap from 40 to 45,
            // as high as the area between the top and bottom insets.
            if (row)
                gaps->push_back({ZQRect{sorted[i].right, b.top + r.topInset, sorted[i + 1].left, b.bottom - r.bottomInset},
                                 0, 1, 0});
            else
                gaps->push_back({ZQRect{b.left + r.leftInset, sorted[i].bottom, b.right - r.rightInset, sorted[i + 1].top},
                                 0, 0, 1});
        }
    }
    ZQRect GetChildRect(IZQUnknown* child) override {
        InterfacePtr<IGeometry> geometry(child, IID_IGEOMETRY);
        InterfacePtr<ITransform> transform(child, IID_ITRANSFORM);
        if (!geometry) return {};
        return geometry->GetPathBoundingBox(transform ? transform->GetInnerToParentMatrix() : ZQMatrix{});
    }
    bool16 HitTestGap(const ZQPoint& p, const FlexGapRecord& gap, int16 direction, ZQReal minimum,
                      ZQReal slop) override {
        // The widening below works on a copy, so the caller's gap record keeps its true size.
        ZQRect r = gap.rect;
        // At least `minimum` across the gap's value, so that a gap of 0
        // can still be taken.
        if (direction) {
            // The widening is centred: a gap from 40 to 40 with a minimum of 6 becomes 37 to 43,
            // and a slop of 2 then takes hits from 35 to 45.
            if (r.Width() < minimum) {
                const ZQReal c = (r.left + r.right) / 2;
                r.left = c - minimum / 2;
                r.right = c + minimum / 2;
            }
        } else if (r.Height() < minimum) {
            const ZQReal c = (r.top + r.bottom) / 2;
            r.top = c - minimum / 2;
            r.bottom = c + minimum / 2;
        }
        // Slop extends the rectangle on its four sides, and points exactly on the border count as
        // hits.
        return p.x >= r.left - slop && p.x <= r.right + slop && p.y >= r.top - slop && p.y <= r.bottom + slop;
    }
};

void Contribute(qvh::detail::HostBossContribution& all) {
    qvh::detail::RegisterHostImplementation<FlexUtils>(kFlexUtilsImpl);
    // FlexSettings is registered as persistent because its values are streamed by ReadWrite; the
    // other classes here keep nothing between runs.
    qvh::detail::RegisterPersistentHostImplementation<FlexSettings>(kFlexSettingsImpl);
    qvh::detail::RegisterHostImplementation<FlexApplyUtils>(kFlexApplyUtilsImpl);
    qvh::detail::RegisterHostImplementation<SetFlexSettingsCmd>(kSetFlexSettingsCmdImpl);
    qvh::detail::RegisterHostImplementation<FlexSettingsCmdData>(kFlexSettingsCmdDataImpl);
    all.addIns.push_back({kUtilsBoss, {{IID_IFLEXUTILS, kFlexUtilsImpl}, {IID_IFLEXAPPLYUTILS, kFlexApplyUtilsImpl}}});
    // The settings sit on the group boss, so of the page items named here a flex container is a
    // group.
    all.addIns.push_back({kGroupItemBoss, {{IID_IFLEXSETTINGS, kFlexSettingsImpl}}});
    all.bosses.push_back({kSetFlexSettingsCmdBoss,
                          std::nullopt,
                          {{IID_ICOMMAND, kSetFlexSettingsCmdImpl}, {IID_IFLEXSETTINGSCMDDATA, kFlexSettingsCmdDataImpl}}});
    // The session switch has no class of its own here and is answered by kBoolDataImpl.
    all.addIns.push_back({kSessionBoss, {{IID_ISESSIONSWITCH, kBoolDataImpl}}});
}
// Constructed during static initialisation, which hands Contribute over without an explicit call
// in this code.
qvh::detail::HostBossContributorRegistrar gFlex(&Contribute);

} // namespace
