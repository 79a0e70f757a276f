#pragma once
// Private: the document's own implementation (for what the host sets on it
// that is not part of the file), and geometry helpers the model shares.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "doc/document.h"
#include "doc/page_item.h"
#include "doc/stream.h"
#include "runtime/alloc.h"

namespace qvh::detail {

class DocumentImpl : public CZQUnknown<IDocument>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    UIDRef GetDocWorkSpace() const override;
    std::string GetName() const override { return fName; }
    std::string GetFilePath() const override { return fFilePath; }
    bool16 IsModified() const override;
    bool16 HasMissingPlugIns() const override { return fMissingPlugIns; }
    IDataBase* GetDataBase() const override { return ::GetDataBase(fBoss); }
    void ReadWrite(IZQStream* stream);

    // Host side.
    void SetName(const std::string& name) { fName = name; }
    void SetWorkspace(UID workspace) { fWorkspace = workspace; }
    void SetFilePath(const std::string& path) { fFilePath = path; }
    void SetMissingPlugIns(bool missing) { fMissingPlugIns = missing; }
    // What opening could not use (images), one line each.
    const std::vector<std::string>& GetLoadReport() const { return fLoadReport; }
    void SetLoadReport(std::vector<std::string> lines) { fLoadReport = std::move(lines); }

private:
    std::string fName;
    UID fWorkspace{0};
    std::string fFilePath;     // not persistent: where the document lives
    bool16 fMissingPlugIns = 0;  // not persistent
    std::vector<std::string> fLoadReport;  // not persistent
};

DocumentImpl* DocumentImplOf(IZQUnknown* document);

// A page's size (its geometry's bounds are (0, 0, width, height)).
bool SetPageSize(IZQUnknown* page, ZQPoint size);
ZQPoint GetPageSize(IZQUnknown* page);
// A spread placed by its own transform (not stacked with the others).
bool SpreadHasOwnTransform(IZQUnknown* spread);
void SetSpreadOwnTransform(IZQUnknown* spread, bool own);

// The bounding box of a path (anchors and the curves between them).
ZQRect PathBounds(const std::vector<ZQPathPoint>& points, bool open);
// The box of all the subpaths of `path` (PathBounds of each, united). The
// host's own path geometry measures it once for each change of its points.
ZQRect PathGeometryBounds(const IPathGeometry* path);
// The box of every anchor and direction point of the host's own path
// geometry (nothing when it has no points), measured once for each change;
// false for any other implementation.
bool PathGeometryControlBounds(const IPathGeometry* path, std::optional<ZQRect>* out);
// A number that changes whenever the points of the host's own path
// geometry may have changed, and that no other state of any geometry has;
// 0 for any other implementation.
uint64_t PathGeometryGeneration(const IPathGeometry* path);
class PathEdgeIndex;
// The index of the edges of the host's own path geometry (path_edges.h),
// made the first time it is asked after a change of the points; nil for any
// other implementation.
std::shared_ptr<const PathEdgeIndex> PathEdgesOf(const IPathGeometry* path);
// A rectangle's and an ellipse's path, clockwise from the left top.
std::vector<ZQPathPoint> RectanglePath(const ZQRect& r);
std::vector<ZQPathPoint> EllipsePath(const ZQRect& r);

} // namespace qvh::detail
