// The path-editing commands (cmd/path_commands.h).
#include "cmd/path_commands.h"

#include <algorithm>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "cmd/command_data.h"
#include "doc/page_item.h"
#include "doc/page_item_notices.h"
#include "ids/host_impl_ids.h"
#include "runtime/alloc.h"

namespace qvh::detail {
namespace {

// Edits the paths of page items through one shared routine. PathCmd copies each item's paths and
// open flags out of its geometry, lets the concrete command change the copies, and writes them
// back only if the command accepts them. The arguments come from a data interface on the same
// boss: a path index alone, or a path with a run of points or new points. Observers of the items
// are told before and after the edit, and an argument that doesn't fit sets the global error.
constexpr ImplementationID kPathCmdDataImpl{0xF01120};
constexpr ImplementationID kRemovePathPointsCmdImpl{0xF01121};
constexpr ImplementationID kOpenPathCmdImpl{0xF01122};
constexpr ImplementationID kAddPathCmdImpl{210590};
constexpr ImplementationID kReplacePathPointsCmdImpl{210591};
constexpr ImplementationID kClearPathsCmdImpl{210592};
constexpr ImplementationID kReversePathCmdImpl{0xF01123};
constexpr ImplementationID kKeepPathCmdImpl{0xF01124};
constexpr ImplementationID kDeletePathCmdImpl{0xF01125};

// Serves three commands, each of which reads only its part: Delete Points the path and the run,
// Replace Points the path and the points, Add Path the points and the open flag. It also carries a
// result back to the caller.
class PathCmdData : public CZQUnknown<IPathCmdData>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void Set(int32_t path, int32_t first, int32_t count) override {
        fPath = path;
        fFirst = first;
        fCount = count;
    }
    int32_t GetPath() const override { return fPath; }
    int32_t GetFirstPoint() const override { return fFirst; }
    int32_t GetCount() const override { return fCount; }
    void SetPoints(const std::vector<ZQPathPoint>& points, bool16 open) override {
        fPoints = points;
        fOpen = open;
    }
    const std::vector<ZQPathPoint>& GetPoints() const override { return fPoints; }
    bool16 IsOpen() const override { return fOpen; }
    void SetAddedPath(int32_t path) override { fAdded = path; }
    int32_t GetAddedPath() const override { return fAdded; }

private:
    // fAdded is the result of Add Path, and -1 says that no path has been added yet.
    int32_t fPath = 0, fFirst = 0, fCount = 0, fAdded = -1;
    std::vector<ZQPathPoint> fPoints;
    bool16 fOpen = 1;
};

using Paths = std::vector<std::vector<ZQPathPoint>>;
using Opens = std::vector<bool16>;

// Edits the paths of every item of the list through `edit`, which answers
// false when the item lacks what the command needs.
class PathCmd : public Command {
public:
    using Command::Command;

protected:
    // Implementations may change both vectors freely, but must keep them the same length, with
    // open[p] belonging to paths[p]. Answering false discards the copies, so the item keeps its
    // old paths.
    virtual bool Edit(Paths& paths, Opens& open) = 0;
    void Do() override {
        const UIDList* items = GetItemList();
        // Told before the edit too, as a move tells: an observer marks where
        // the paths were painted, or what the edit uncovers (a point taken
        // off, a path deleted) keeps its old pixels.
        qvh::TellPageItemChange(this, ::GetClass(this), kPathGeometryProtocol);
        for (int32_t i = 0; items && i < items->Length(); ++i) {
            InterfacePtr<IPathGeometry> geometry(items->GetRef(i), IID_IPATHGEOMETRY);
            if (!geometry) return Fail();
            Paths paths;
            Opens open;
            for (int32_t p = 0; p < geometry->GetNumPaths(); ++p) {
                std::vector<ZQPathPoint> points;
                // The points are copied out one by one so that Edit never works on the live
                // geometry.
                for (int32_t k = 0; k < geometry->GetNumPoints(p); ++k) points.push_back(geometry->GetPathPoint(p, k));
                paths.push_back(std::move(points));
                open.push_back(geometry->IsPathOpen(p));
            }
            if (!Edit(paths, open)) return Fail();
            // All the paths are replaced in one call, so the geometry does not pass through states
            // in which points and open flags disagree.
            geometry->SetPaths(paths, open);
        }
    }
    void DoNotify() override {
        // The same change is told before and after the edit; the state is set to done before the
        // second telling, so the two can be distinguished.
        SetCommandState(kDone);
        qvh::TellPageItemChange(this, ::GetClass(this), kPathGeometryProtocol);
    }
    // A boss without integer data gives 0, the first path. The index isn't checked here; each
    // command passes it to HasPath.
    int32_t PathArgument() const {
        InterfacePtr<IIntData> data(fBoss, IID_IINTDATA);
        return data ? data->GetInt() : 0;
    }
    static bool HasPath(const Paths& paths, int32_t p) { return p >= 0 && p < static_cast<int32_t>(paths.size()); }

private:
    void Fail() { ErrorUtils::ZQSetGlobalErrorCode(kFailure, "The path cannot be edited so."); }
};

// Takes a run of points off one path. The run may go past the last point and continue at the
// first, as a selection on a closed path can.
class RemovePathPointsCmd : public PathCmd {
public:
    using PathCmd::PathCmd;

protected:
    bool Edit(Paths& paths, Opens&) override {
        InterfacePtr<IPathCmdData> data(fBoss, IID_IPATHCMDDATA);
        if (!data || !HasPath(paths, data->GetPath())) return false;
        auto& points = paths[static_cast<size_t>(data->GetPath())];
        const int32_t n = static_cast<int32_t>(points.size());
        const int32_t first = data->GetFirstPoint(), count = data->GetCount();
        // The start must be an existing point, while the count may be as large as the path. This
        // also refuses an empty path, so the remainders below never divide by zero. A count of n
        // removes all the points and leaves an empty path in place.
        if (first < 0 || first >= n || count <= 0 || count > n) return false;
        std::vector<bool> gone(static_cast<size_t>(n), false);
        for (int32_t k = 0; k < count; ++k) gone[static_cast<size_t>((first + k) % n)] = true;
        std::vector<ZQPathPoint> kept;
        // Past the start the remaining points are renumbered from the first
        // one after the run, so the path keeps its direction.
        const int32_t start = first + count > n ? (first + count) % n : 0;
        // With five points, first 3 and count 3 remove 3, 4 and 0; start is 1 and the path becomes
        // 1, 2. With first 1 and count 2 the run doesn't wrap, start is 0 and the path becomes 0,
        // 3, 4.
        for (int32_t k = 0; k < n; ++k) {
            int32_t at = (start + k) % n;
            if (!gone[static_cast<size_t>(at)]) kept.push_back(points[static_cast<size_t>(at)]);
        }
        points = std::move(kept);
        return true;
    }
    std::string CreateName() override { return "Delete Points"; }
};

// Changes only the flag. The points and their order stay, so the path loses just the segment that
// joined its last point to its first. A path that is already open is accepted and stays the same.
class OpenPathCmd : public PathCmd {
public:
    using PathCmd::PathCmd;

protected:
    bool Edit(Paths& paths, Opens& open) override {
        int32_t p = PathArgument();
        if (!HasPath(paths, p)) return false;
        open[static_cast<size_t>(p)] = 1;
        return true;
    }
    std::string CreateName() override { return "Open Path"; }
};

// Appends a path behind the existing ones, so their indexes stay valid. An empty point list is
// refused.
class AddPathCmd : public PathCmd {
public:
    using PathCmd::PathCmd;

protected:
    bool Edit(Paths& paths, Opens& open) override {
        InterfacePtr<IPathCmdData> data(fBoss, IID_IPATHCMDDATA);
        if (!data || data->GetPoints().empty()) return false;
        paths.push_back(data->GetPoints());
        open.push_back(data->IsOpen());
        // Written once for each item, so with several items in the list the caller reads the index
        // for the last one. An item that had two paths gives 2.
        data->SetAddedPath(static_cast<int32_t>(paths.size()) - 1);
        return true;
    }
    std::string CreateName() override { return "Add Path"; }
};

// Puts a whole new set of points in one path. The number of points may change, but the path keeps
// its index and its open flag; the flag in the data isn't used here.
class ReplacePathPointsCmd : public PathCmd {
public:
    using PathCmd::PathCmd;

protected:
    bool Edit(Paths& paths, Opens&) override {
        InterfacePtr<IPathCmdData> data(fBoss, IID_IPATHCMDDATA);
        if (!data || !HasPath(paths, data->GetPath()) || data->GetPoints().empty()) return false;
        paths[static_cast<size_t>(data->GetPath())] = data->GetPoints();
        return true;
    }
    std::string CreateName() override { return "Replace Points"; }
};

// Needs no arguments and accepts an item that has no paths already. The item itself remains, with
// empty geometry.
class ClearPathsCmd : public PathCmd {
public:
    using PathCmd::PathCmd;

protected:
    bool Edit(Paths& paths, Opens& open) override {
        paths.clear();
        open.clear();
        return true;
    }
    std::string CreateName() override { return "Clear Paths"; }
};

// Turns the direction of all the paths of an item, so it reads no path index.
class ReversePathCmd : public PathCmd {
public:
    using PathCmd::PathCmd;

protected:
    bool Edit(Paths& paths, Opens&) override {
        for (auto& points : paths) {
            std::reverse(points.begin(), points.end());
            // The side of a point that led to the next point now leads to the previous one, so
            // left and right change places. Reversing the order alone would bend the curves
            // differently.
            for (auto& point : points) std::swap(point.left, point.right);
        }
        return true;
    }
    std::string CreateName() override { return "Reverse Path"; }
};

// Reduces an item to the one path named by the index. That path becomes path 0, whatever its index
// was before.
class KeepPathCmd : public PathCmd {
public:
    using PathCmd::PathCmd;

protected:
    bool Edit(Paths& paths, Opens& open) override {
        int32_t p = PathArgument();
        if (!HasPath(paths, p)) return false;
        // The new vector is built from a copy of the path before the assignment drops the old
        // contents, so reading from `paths` on the right-hand side works.
        paths = Paths{paths[static_cast<size_t>(p)]};
        open = Opens{open[static_cast<size_t>(p)]};
        return true;
    }
    std::string CreateName() override { return "Release Path"; }
};

// Removes one path, and the later ones move down by one: after path 1 of three is deleted, the old
// path 2 is path 1. Deleting the only path leaves the item with none.
class DeletePathCmd : public PathCmd {
public:
    using PathCmd::PathCmd;

protected:
    bool Edit(Paths& paths, Opens& open) override {
        int32_t p = PathArgument();
        if (!HasPath(paths, p)) return false;
        paths.erase(paths.begin() + p);
        // Has to match the erase above, or each later path would take over the open flag of its
        // neighbour.
        open.erase(open.begin() + p);
        return true;
    }
    std::string CreateName() override { return "Delete Path"; }
};

void Contribute(HostBossContribution& all) {
    RegisterHostImplementation<PathCmdData>(kPathCmdDataImpl);
    RegisterHostImplementation<RemovePathPointsCmd>(kRemovePathPointsCmdImpl);
    RegisterHostImplementation<OpenPathCmd>(kOpenPathCmdImpl);
    RegisterHostImplementation<AddPathCmd>(kAddPathCmdImpl);
    RegisterHostImplementation<ReplacePathPointsCmd>(kReplacePathPointsCmdImpl);
    RegisterHostImplementation<ClearPathsCmd>(kClearPathsCmdImpl);
    RegisterHostImplementation<ReversePathCmd>(kReversePathCmdImpl);
    RegisterHostImplementation<KeepPathCmd>(kKeepPathCmdImpl);
    RegisterHostImplementation<DeletePathCmd>(kDeletePathCmdImpl);
    // These three read IPathCmdData, so their bosses carry it; without it their Edit answers
    // false.
    for (auto [boss, impl] : {std::pair{kRemovePathPointsCmdBoss, kRemovePathPointsCmdImpl},
                              std::pair{kAddPathCmdBoss, kAddPathCmdImpl},
                              std::pair{kReplacePathPointsCmdBoss, kReplacePathPointsCmdImpl}})
        all.bosses.push_back({boss, std::nullopt, {{IID_ICOMMAND, impl}, {IID_IPATHCMDDATA, kPathCmdDataImpl}}});
    all.bosses.push_back({kClearPathsCmdBoss, std::nullopt, {{IID_ICOMMAND, kClearPathsCmdImpl}}});
    // These get the integer data from the host commands, registered there under kIntDataImpl.
    // Reverse Path has it as well, though it edits without an index.
    for (auto [boss, impl] : {std::pair{kOpenPathCmdBoss, kOpenPathCmdImpl}, std::pair{kReversePathCmdBoss, kReversePathCmdImpl},
                              std::pair{kKeepPathCmdBoss, kKeepPathCmdImpl}, std::pair{kDeletePathCmdBoss, kDeletePathCmdImpl}})
        all.bosses.push_back({boss, std::nullopt, {{IID_ICOMMAND, impl}, {IID_IINTDATA, kIntDataImpl}}});
}
HostBossContributorRegistrar gRegistrar(&Contribute);

} // namespace
} // namespace qvh::detail
