/*
 * Works out which alignment flags an existing item offers and whether a scribble has crossed an
 * item out. The flags depend only on the facts passed in, while IsCrossedOut builds up its answer
 * in the caller's record, one point per call. The same record must therefore be passed for an item
 * throughout a stroke.
 */
#include "drawing/ScribbleRules.h"

#include <cmath>

namespace drawing {
namespace {

constexpr uint8_t kPageFlags = 0x1E;
constexpr uint8_t kItemFlags = 0x7E;
constexpr uint8_t kTypedItemFlags = 0x5E;
constexpr uint8_t kGeometryItemFlags = 0x78;
constexpr uint8_t kWideGeometryItemFlags = 0x66;
// A turned item offers its centre alone.
constexpr uint8_t kTurnedItemMask = 0x60;

constexpr double kSlack = 1e-8;
constexpr double kCrossedAreaShare = 0.15000001;
constexpr double kCrossedSideShare = 0.4;

bool Upright(double degrees) {
    const double a = std::fabs(degrees);
    return std::fabs(a) < kSlack || std::fabs(a - 90.0) < kSlack || std::fabs(a - 180.0) < kSlack;
}

} // namespace

uint8_t ExistingObjectFlags(const ItemAlignmentFacts& facts) {
    if (facts.page) return kPageFlags;
    uint8_t flags = kItemFlags;
    // The type test wins when both tests hold.
    if (facts.typeTest)
        flags = kTypedItemFlags;
    else if (facts.geometryTest)
        flags = facts.width - facts.height > kSlack ? kWideGeometryItemFlags : kGeometryItemFlags;
    // The mask only removes flags: 0x5E becomes 0x40 and 0x7E becomes 0x60. Pages have returned
    // above and are never masked.
    if (!Upright(facts.rotationDegrees)) flags &= kTurnedItemMask;
    return flags;
}

bool IsCrossedOut(ScribbleItemRecord& record, const ZQPoint& point) {
    if (record.counted) return false;
    if (record.crossedOnFirstHit) {
        record.counted = 1;
        return true;
    }
    // The first point only opens an extent of no size, so it cannot cross out an ordinary item.
    if (!record.extentStarted) {
        record.extent = {point.x, point.y, point.x, point.y};
        record.extentStarted = 1;
        return false;
    }
    // The right and bottom edges follow the latest point.
    if (record.extent.left - kSlack > point.x)
        record.extent.left = point.x;
    else
        record.extent.right = point.x;
    if (record.extent.top - kSlack > point.y)
        record.extent.top = point.y;
    else
        record.extent.bottom = point.y;
    const ZQRect& item = record.itemBounds;
    const double itemArea = item.Width() * item.Height();
    // An item without area, such as a straight line, gets the ratio 1 and is crossed out by the
    // second point.
    const double ratio =
        std::fabs(itemArea) >= kSlack ? (record.extent.Width() * record.extent.Height()) / itemArea : 1.0;
    // On a 100 by 100 item, an extent 40 wide suffices by its side; one of 39 by 39 passes by
    // area, at 0.1521.
    const bool crossed = ratio > kCrossedAreaShare || record.extent.Width() >= kCrossedSideShare * item.Width() - kSlack ||
                         record.extent.Height() >= kCrossedSideShare * item.Height() - kSlack;
    if (crossed) record.counted = 1;
    return crossed;
}

} // namespace drawing
