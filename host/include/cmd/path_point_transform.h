#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The transform of selected path points (kTransformPathPointsCmdBoss): the
// points its IPathPointListCmdData names, of the items of its item list, are
// transformed by its ITransformCmdData (the value applied in the data's
// space about its origin, as the page-item transform applies it; the items'
// own matrices stay). A selected anchor goes with its two direction points;
// a selected segment moves the anchors at its two ends, with theirs. Each
// point moves once, however many selectors name it.
//
// - It tells the document on kPathGeometryProtocol before and after the
//   edit, as the path-editing commands do, and records like any command
//   (one undo step, or part of the open sequence).
// - Its checker (ICommandChecker) refuses data that names a path or point
//   an item lacks, a transform that is not finite or cannot be inverted,
//   and a result that would leave an item's spread's pasteboard.
// - Main thread only.
#include <cstdint>

#include "cmd/command.h"
#include "ids/id_type.h"
#include "om/unknown.h"
#include "sel/layout_target.h"

constexpr ClassID kTransformPathPointsCmdBoss{25152};
// Host-chosen (0xF11000-0xF110FF).
constexpr ZQIID IID_IPATHPOINTLISTCMDDATA{0xF11030};
constexpr ImplementationID kPathPointListCmdDataImpl{0xF11031};
constexpr ImplementationID kTransformPathPointsCmdImpl{0xF11032};
constexpr ImplementationID kTransformPathPointsCmdCheckerImpl{0xF11033};

class IPathPointListCmdData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IPATHPOINTLISTCMDDATA;
    virtual void Set(const PathSelectionList& points) = 0;
    virtual const PathSelectionList& Get() const = 0;
};

namespace qvh {
// How many times the path-point transform's checker ran.
int64_t PathPointTransformCheckCount();
} // namespace qvh
QVHOST_PUBLIC_END
