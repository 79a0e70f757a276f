#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Commands that edit the paths of page items (their IPathGeometry). Each
// tells the document on kPathGeometryProtocol with its own class as the
// message and itself as what changed it twice: before the edit (the paths
// as they were, the command in state kDoing), so that a view can mark where
// they were painted, and once done (state kDone), so that a view marks where
// they are and whoever keeps path points (a selection) can renumber them.
//
// - kRemovePathPointsCmdBoss: removes `count` points of path `path`
//   starting at `first` (IPathCmdData). On a closed path the run may go on
//   over the path's start (indices are taken modulo the point count).
// - kAddPathCmdBoss: adds the path its IPathCmdData carries (the
//   points and whether it is open) after each item's paths; the data then
//   names the added path's index.
// - kReplacePathPointsCmdBoss: the points of path `path` become the
//   points IPathCmdData carries (the path keeps its open state).
// - kOpenPathCmdBoss: opens path IIntData of each item (its closing
//   segment goes; the points stay).
// - kClearPathsCmdBoss: removes every path of each item.
// - kReversePathCmdBoss: reverses every path of each item (the
//   points' order and their direction points).
// - kKeepPathCmdBoss: path IIntData becomes the item's only path.
// - kDeletePathCmdBoss: removes path IIntData of each item.
// The item list names the items; a path or range an item lacks is reported
// as an error (1) and changes nothing.
#include <vector>

#include "cmd/command.h"
#include "doc/page_item.h"
#include "ids/id_type.h"

constexpr ZQIID kPathGeometryProtocol{5887};
constexpr ZQIID IID_IPATHCMDDATA{25089};

constexpr ClassID kRemovePathPointsCmdBoss{25109};
constexpr ClassID kOpenPathCmdBoss{25111};
constexpr ClassID kAddPathCmdBoss{25108};
constexpr ClassID kReplacePathPointsCmdBoss{25110};
constexpr ClassID kClearPathsCmdBoss{25102};
constexpr ClassID kReversePathCmdBoss{25116};
constexpr ClassID kKeepPathCmdBoss{25119};
constexpr ClassID kDeletePathCmdBoss{25121};

class IPathCmdData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IPATHCMDDATA;
    virtual void Set(int32_t path, int32_t first, int32_t count) = 0;
    virtual int32_t GetPath() const = 0;
    virtual int32_t GetFirstPoint() const = 0;
    virtual int32_t GetCount() const = 0;
    // The points of a path to add or to put in place, and whether it is open.
    virtual void SetPoints(const std::vector<ZQPathPoint>& points, bool16 open) = 0;
    virtual const std::vector<ZQPathPoint>& GetPoints() const = 0;
    virtual bool16 IsOpen() const = 0;
    // After kAddPathCmdBoss: the index of the path it added.
    virtual void SetAddedPath(int32_t path) = 0;
    virtual int32_t GetAddedPath() const = 0;
};
QVHOST_PUBLIC_END
