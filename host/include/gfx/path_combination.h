#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Combining paths: the pieces that two filled areas have in common.
//
//   InterfacePtr<IPathCombiner> combiner(CreateObject2<IPathCombiner>(kPathCombinerBoss));
//   combiner->AddPath(itemPaths, 1);
//   combiner->AddPolygon(bandCorners);
//   std::vector<std::vector<ZQPoint>> pieces;
//   if (combiner->Intersect(&pieces, 0, 1, 3.0) == 0) ...
//
// The first operand is every closed subpath of the paths given first (each
// filled on its own, curves flattened to within the tolerance in the
// paths' units); the second the polygons given after it. The result holds
// one closed outline per separate piece of their intersection, in the
// paths' coordinates. Open subpaths enclose nothing and are left out.
// Main thread or any one thread at a time.
#include <vector>

#include "ids/id_type.h"
#include "om/unknown.h"
#include "runtime/geometry.h"

class IPathGeometry;

constexpr ClassID kPathCombinerBoss{457};
constexpr ZQIID IID_IPATHCOMBINER{31234};
constexpr ImplementationID kPathCombinerImpl{210404};

class IPathCombiner : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IPATHCOMBINER;
    // Adds the closed subpaths of `paths` as one more operand (the
    // first call gives the first operand, later calls the second).
    virtual void AddPath(IPathGeometry* paths, int32 operandKind) = 0;
    // The same for a closed polygon given by its corners.
    virtual void AddPolygon(const std::vector<ZQPoint>& corners) = 0;
    // The pieces the first operand and the second share; 0 on success,
    // non-zero when an operand is missing. `tolerance` bounds the
    // flattening of curves.
    virtual int32 Intersect(std::vector<std::vector<ZQPoint>>* pieces, int32 reserved, int32 operation,
                            ZQReal tolerance) = 0;
    // Forgets both operands.
    virtual void Clear() = 0;
};
QVHOST_PUBLIC_END
