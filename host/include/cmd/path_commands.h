#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Commands that edit the paths of page items (their IPathGeometry). Each
// tells the document, once done, on kPathGeometryProtocol with its own class
// as the message and itself as what changed it, so that whoever keeps path
// points (a selection) can renumber them.
//
// - kRemovePathPointsCmdBoss (25109): removes `count` points of path `path`
//   starting at `first` (IPathCmdData). On a closed path the run may go on
//   over the path's start (indices are taken modulo the point count).
// - kClosePathCmdBoss (25111): closes path IIntData of each item.
// - kReversePathCmdBoss (25116): reverses every path of each item (the
//   points' order and their direction points).
// - kKeepPathCmdBoss (25119): path IIntData becomes the item's only path.
// - kDeletePathCmdBoss (25121): removes path IIntData of each item.
// The item list names the items; a path or range an item lacks is reported
// as an error (1) and changes nothing.
#include "cmd/command.h"
#include "ids/id_type.h"

constexpr ZQIID kPathGeometryProtocol{5887};
constexpr ZQIID IID_IPATHCMDDATA{25089};

constexpr ClassID kRemovePathPointsCmdBoss{25109};
constexpr ClassID kClosePathCmdBoss{25111};
constexpr ClassID kReversePathCmdBoss{25116};
constexpr ClassID kKeepPathCmdBoss{25119};
constexpr ClassID kDeletePathCmdBoss{25121};

class IPathCmdData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IPATHCMDDATA;
    virtual void Set(int32_t path, int32_t first, int32_t count) = 0;
    virtual int32_t GetPath() const = 0;        // s7
    virtual int32_t GetFirstPoint() const = 0;  // s8
    virtual int32_t GetCount() const = 0;       // s9
};
QVHOST_PUBLIC_END
