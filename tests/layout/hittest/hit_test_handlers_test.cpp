// Every hit-test handler on the one fixture document: which items a press
// (or a small rectangle) hits, walk by walk, through the layout utility
// service as the trackers call it.
#include <map>

#include "hit_test_fixture.h"
#include "testkit/host_hooks.h"

namespace {

using namespace hit_test_fixture;

// Where the presses land (spread 1's inner coordinates unless said).
enum class At {
    kFilled,        // inside 200: filled, its stroke far away
    kUnfilled,      // inside 201: no fill
    kUnfilledEdge,  // on 201's left edge (a pixel of tolerance)
    kOpenPath,      // on the open path 202 (a pixel of tolerance)
    kNearPath,      // 20 points below the path
    kMember,        // inside the group member 204
    kGroupGap,      // in the group's bounds between 204 and 205
    kImage,         // on the placed image of 207
    kFrameEmpty,    // inside 207 where its image does not reach
    kText,          // inside the text frame 208
    kLocked,        // inside the locked 209 on the locked layer
    kHidden,        // inside the hidden 210
    kGuide,         // on the guide 211
    kOverlap,       // where 212 (top layer) lies over 200
    kMaster,        // on the master band 55 of page 1
    kEmpty,         // on the page, nothing there
    kSecondSpread,  // inside 220 on spread 2
};

struct Press {
    UID spread;
    ZQPoint point;
    int16 tolerance;
};

const std::map<At, Press> kPresses = {
    {At::kFilled, {kSpread1, {120, 100}, 0}},      {At::kUnfilled, {kSpread1, {400, 120}, 0}},
    {At::kUnfilledEdge, {kSpread1, {300, 120}, 1}}, {At::kOpenPath, {kSpread1, {150, 300}, 1}},
    {At::kNearPath, {kSpread1, {150, 320}, 0}},     {At::kMember, {kSpread1, {330, 280}, 0}},
    {At::kGroupGap, {kSpread1, {370, 280}, 0}},     {At::kImage, {kSpread1, {54, 403}, 0}},
    {At::kFrameEmpty, {kSpread1, {120, 460}, 0}},   {At::kText, {kSpread1, {400, 500}, 0}},
    {At::kLocked, {kSpread1, {150, 700}, 0}},       {At::kHidden, {kSpread1, {400, 700}, 0}},
    {At::kGuide, {kSpread1, {450, 620}, 0}},        {At::kOverlap, {kSpread1, {225, 175}, 0}},
    {At::kMaster, {kSpread1, {300, 15}, 0}},        {At::kEmpty, {kSpread1, {550, 300}, 0}},
    {At::kSecondSpread, {kSpread2, {200, 200}, 0}},
};

// Stand-ins for UIDs the file does not name: the content of 207 (its placed
// image) and of 208 (the column frame its text flows through).
constexpr UID kImageContent{900001};
constexpr UID kTextColumn{900002};

// What each behaviour family answers at each press; the handler table below
// names the family of every handler boss.
enum class Family {
    kPointer,          // groups whole, frames through their content, stroke first
    kPointerMaster,    // the pointer, master items only on master spreads
    kSolidGroup,       // the pointer, a group hit anywhere in its bounds
    kAction,           // the pointer for items with event actions
    kDirect,           // down to the leaves
    kDirectMaster,     // down to the leaves, master items hit
    kDirectMasterLocked,
    kDirectNoGuides,
    kDirectExceptSplines,
    kDirectExceptSplinesLocked,
    kSolid,            // filled areas
    kSolidMaster,
    kSolidLocked,      // the host's spline test, locked items and layers hit
    kSolidMasterLocked,
    kOutline,          // outlines only
    kSelection,        // only what is selected (nothing is), and guides
};

using Hits = std::vector<UID>;

Hits Expected(Family f, At at) {
    const bool pointer = f == Family::kPointer || f == Family::kPointerMaster || f == Family::kSolidGroup ||
                         f == Family::kAction;
    const bool solid = f == Family::kSolid || f == Family::kSolidMaster;
    const bool locksHit = f == Family::kDirectMasterLocked || f == Family::kDirectExceptSplinesLocked ||
                          f == Family::kSolidLocked || f == Family::kSolidMasterLocked;
    const bool masterHit = f == Family::kDirectMaster || f == Family::kDirectMasterLocked ||
                           f == Family::kSolidMaster || f == Family::kSolidMasterLocked;
    // Nothing is selected; guides are the base handler's, which hits them
    // whatever the selection.
    if (f == Family::kSelection) return at == At::kGuide ? Hits{kGuide} : Hits{};
    switch (at) {
    case At::kFilled:
    case At::kOverlap:
        if (f == Family::kOutline) return {};
        return {at == At::kFilled ? kBlue : kTop};
    case At::kUnfilled:
        // Only the filled-area handlers hit inside a path that paints no fill.
        return solid ? Hits{kUnfilled} : Hits{};
    case At::kUnfilledEdge:
        return {kUnfilled};
    case At::kOpenPath:
        return {kOpenPath};
    case At::kNearPath:
    case At::kEmpty:
    case At::kHidden:
        return {};
    case At::kMember:
        if (pointer) return {kGroup};
        return f == Family::kOutline ? Hits{} : Hits{kMember};
    case At::kGroupGap:
        return f == Family::kSolidGroup ? Hits{kGroup} : Hits{};
    case At::kImage:
        return f == Family::kOutline ? Hits{} : Hits{kImageContent};
    case At::kFrameEmpty:
        // The pointer hits a frame with content only through its content.
        if (pointer && f != Family::kAction) return {};
        return f == Family::kOutline ? Hits{} : Hits{kImageFrame};
    case At::kText:
        // The text frame stands for its columns with the pointer.
        if (pointer && f != Family::kAction) return {kTextFrame};
        return {kTextColumn};
    case At::kLocked:
        return locksHit ? Hits{kLocked} : Hits{};
    case At::kGuide:
        return f == Family::kDirectNoGuides ? Hits{} : Hits{kGuide};
    case At::kMaster:
        return masterHit ? Hits{kMasterBand} : Hits{};
    case At::kSecondSpread:
        return f == Family::kOutline ? Hits{} : Hits{kSecondSpreadRect};
    }
    return {};
}

struct Handler {
    const char* name;
    ClassID boss;
    Family family;
};

const Handler kHandlers[] = {
    {"Ptr", kPtrHitTestHandlerBoss, Family::kPointer},
    {"PtrSelectThrough", kPtrSelectThroughHitTestHandlerBoss, Family::kPointer},
    {"PtrOMP", kPtrOMPHitTestHandlerBoss, Family::kPointerMaster},
    {"SolidGroup", kGroupSelectHitTestHandlerBoss, Family::kSolidGroup},
    {"PageItemAction", kPageItemActionHitTestHandlerBoss, Family::kAction},
    {"DirSel", kDirSelHitTestHandlerBoss, Family::kDirect},
    {"DirSelSelectThrough", kDirSelSelectThroughHitTestHandlerBoss, Family::kDirect},
    {"DirSelOMP", kDirSelOMPHitTestHandlerBoss, Family::kDirect},
    {"DirSelMP", kDirSelMPHitTestHandlerBoss, Family::kDirectMaster},
    {"DirSelMPLL", kDirSelMPLLHitTestHandlerBoss, Family::kDirectMasterLocked},
    {"DirSelNoGuides", kDirSelNoGuidesHitTestHandlerBoss, Family::kDirectNoGuides},
    {"DirSelGroup", kDirSelGroupHitTestHandlerBoss, Family::kDirect},
    {"Group", kGroupHitTestHandlerBoss, Family::kDirect},
    {"DirSelExceptSplines", kDirSelExceptSplinesHitTestHandlerBoss, Family::kDirectExceptSplines},
    {"DirSelExceptSplinesLL", kDirSelExceptSplinesLLHitTestHandlerBoss, Family::kDirectExceptSplinesLocked},
    {"Solid", kSolidHitTestHandlerBoss, Family::kSolid},
    {"SolidLL", kSolidLLHitTestHandlerBoss, Family::kSolidLocked},
    {"SolidTOP", kPlaceHitTestHandlerBoss, Family::kSolid},
    {"SolidTOPLL", kSolidTOPLLHitTestHandlerBoss, Family::kSolidLocked},
    {"SolidTOPMP", kSolidTOPMPHitTestHandlerBoss, Family::kSolidMaster},
    {"SolidMP", kItemPickHitTestHandlerBoss, Family::kSolidMaster},
    {"SolidMPLL", kSolidMPLLHitTestHandlerBoss, Family::kSolidMasterLocked},
    {"PtrSolidTOPOMP", kPtrSolidTOPOMPHitTestHandlerBoss, Family::kSolid},
    {"SolidTOPOMP", kSolidTOPOMPHitTestHandlerBoss, Family::kSolid},
    {"TOPOnlyPath", kTOPOnlyPathHitTestHandlerBoss, Family::kOutline},
    {"Selection", kHandleDrawHitTestHandlerBoss, Family::kSelection},
};

class HitTestHandlersTest : public HitTestFixture {
protected:
    Hits Resolve(Hits hits) const {
        for (UID& uid : hits) {
            if (uid == kImageContent) uid = FirstChild(kImageFrame);
            if (uid == kTextColumn) uid = FirstChild(FirstChild(kTextFrame));
        }
        return hits;
    }
    Hits Press(ClassID boss, At at, bool collectAll = false) {
        const auto& press = kPresses.at(at);
        return HitsAt(boss, press.spread, press.point, press.tolerance, collectAll);
    }
};

TEST_F(HitTestHandlersTest, EveryHandlerAtEveryPressOfTheFixture) {
    ASSERT_NE(FirstChild(kImageFrame), kInvalidUID);
    ASSERT_NE(FirstChild(FirstChild(kTextFrame)), kInvalidUID);
    for (const Handler& handler : kHandlers) {
        for (const auto& [at, press] : kPresses) {
            EXPECT_EQ(Press(handler.boss, at), Resolve(Expected(handler.family, at)))
                << handler.name << " at press " << static_cast<int>(at) << " (" << press.point.x << ", "
                << press.point.y << ")";
        }
    }
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

// The collect-all walk records every item under the press, front to back:
// the top layer before the one below, later children before earlier ones.
TEST_F(HitTestHandlersTest, CollectAllRecordsEveryHitFrontToBack) {
    struct Row {
        const char* name;
        ClassID boss;
        bool collectAll;
        ZQRect rect;
        Hits expected;
    };
    // Across 200's right edge, 201's left edge and 212's top: a rectangle.
    const ZQRect across{240, 140, 310, 160};
    const Row rows[] = {
        {"pointer, first hit", kPtrHitTestHandlerBoss, false, across, {kTop}},
        {"pointer, collect-all", kPtrHitTestHandlerBoss, true, across, {kTop, kUnfilled, kBlue}},
        {"direct, collect-all", kDirSelHitTestHandlerBoss, true, across, {kTop, kUnfilled, kBlue}},
        // The collect-all handler never stops, whatever the walk's flag.
        {"collect-all handler", kSolidMPDDHitTestHandlerBoss, false, across, {kTop, kUnfilled, kBlue}},
        // Over 212, the group's member 204 and 201's bottom edge: the
        // pointer records the group in its member's place.
        {"collect-all handler over a group", kSolidMPDDHitTestHandlerBoss, false, {320, 190, 340, 270},
         {kTop, kMember, kUnfilled}},
        {"pointer collect-all over a group", kPtrHitTestHandlerBoss, true, {320, 190, 340, 270},
         {kTop, kGroup, kUnfilled}},
    };
    for (const Row& row : rows) EXPECT_EQ(HitsIn(row.boss, kSpread1, row.rect, row.collectAll), row.expected) << row.name;
    // A press where master band and page items overlap nothing: the master
    // item is collected behind the page's own items.
    EXPECT_EQ(HitsIn(kSolidMPDDHitTestHandlerBoss, kSpread1, {190, 10, 260, 60}), (Hits{kBlue, kMasterBand}));
}

TEST_F(HitTestHandlersTest, HandlerClassesForSelectionIterateFlags) {
    Utils<ILayoutUIUtils> utils;
    const std::pair<int32, ClassID> rows[] = {
        {1, kPtrHitTestHandlerBoss},          {9, kPtrSelectThroughHitTestHandlerBoss},
        {2, kDirSelHitTestHandlerBoss},       {10, kDirSelSelectThroughHitTestHandlerBoss},
        {6, kGroupSelectHitTestHandlerBoss},  {14, kGroupSelectHitTestHandlerBoss},
        {4, kGroupHitTestHandlerBoss},        {12, kGroupHitTestHandlerBoss},
        {3, kPtrHitTestHandlerBoss},
    };
    for (auto [flags, expected] : rows) EXPECT_EQ(utils->GetHitTestHandlerClass(flags), expected) << flags;
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u);
    for (int32 flags : {0, 8}) {
        qvh::AssertionLog::Clear();
        EXPECT_EQ(utils->GetHitTestHandlerClass(flags), ClassID{0});
        EXPECT_NE(qvh::test::AssertionTexts().find("Missing flag value"), std::string::npos);
    }
}

} // namespace
