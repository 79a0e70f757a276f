// The tracker registers hand the registry exactly their triples, in
// order, and the session's factory then answers the layout's presses.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "../window/layout_open_window_test_support.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "tracking/selection_tracker.h"

namespace {

using Triple = std::tuple<uint32_t, uint32_t, uint32_t>;

// A registry that only records what it is handed.
class RecordingRegistry final : public ITrackerFactory {
public:
    IZQUnknown* QueryInterface(ZQIID) override { return nullptr; }
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
    int32 GetTrackerCount() override { return static_cast<int32>(triples.size()); }
    bool16 InstallTracker(ClassID context, ClassID type, ClassID trackerClass) override {
        triples.emplace_back(context.Get(), type.Get(), trackerClass.Get());
        return 0;  // the registers do not read the answer
    }
    bool16 RemoveTracker(ClassID, ClassID) override { return 0; }
    ClassID GetTrackerClass(ClassID, ClassID) override { return ClassID{0}; }
    ITracker* QueryTracker(ClassID, ClassID) override { return nullptr; }
    std::vector<Triple> triples;
};

std::vector<Triple> Registered(ClassID registerBoss) {
    InterfacePtr<ITrackerRegister> reg(CreateObject2<ITrackerRegister>(registerBoss));
    EXPECT_TRUE(reg) << registerBoss.Get();
    RecordingRegistry registry;
    if (reg) reg->Register(&registry);
    return registry.triples;
}

// The resize triple and the five placed-graphic pairs of an item class.
std::vector<Triple> Resize(uint32_t item) { return {{item, 118802, 118805}}; }
std::vector<Triple> Placed(uint32_t item) {
    return {{item, 118804, 99607}, {item, 99597, 99610}, {item, 99596, 99609}, {item, 99598, 99611}, {item, 99599, 99616}};
}
std::vector<Triple> Join(std::initializer_list<std::vector<Triple>> parts) {
    std::vector<Triple> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

class TrackerRegistersTest : public open_window_test::OpenWindowTest {};

TEST_F(TrackerRegistersTest, EachRegisterHandsTheRegistryItsTriplesInOrder) {
    const std::vector<Triple> layout = {
        {4358, 118958, 118960},   {4358, 118959, 118961},   {118787, 118800, 118797}, {118787, 118806, 118809},
        {118787, 118829, 118811}, {118787, 118801, 118796}, {118787, 118842, 118841}, {118787, 118852, 118853},
        {118787, 118821, 118822}, {118787, 118882, 118843}, {118787, 118885, 118844}, {118787, 0xF13020, 118799}, {118787, 118873, 118844},
        {118787, 118874, 118844}, {118787, 118877, 118844}, {118787, 118878, 118844}, {118787, 118901, 118844},
        {118787, 118862, 118863},
        // A press on the reference point drags it.
        {118787, 118883, 118838},
        // The host's place-gun tool makes the layout's place tracker.
        {118787, 0xF0F800, 211250},
        // A press on a live-corner diamond drags it; one on the mode switch turns the mode on.
        {118787, 0xF16053, 0xF16050},
        {118787, 0xF16054, 0xF16051},
    };
    EXPECT_EQ(Registered(kLayoutTrackerRegisterBoss), layout);
    EXPECT_EQ(Registered(kImageTrackerRegisterBoss), Join({Resize(5890), Placed(5890)}));
    const std::vector<Triple> eps =
        Join({Resize(26113), Resize(26123), Resize(26127), Resize(26115), Resize(26114), Resize(26119), Placed(26113),
              Placed(26169), Resize(26169), Placed(26127), Placed(26115), Placed(26114), Placed(26119)});
    EXPECT_EQ(eps.size(), 37u);
    EXPECT_EQ(Registered(kEPSTrackerRegisterBoss), eps);
    EXPECT_EQ(Registered(kGenericTrackerRegisterBoss),
              (std::vector<Triple>{{11279, 113409, 118899}, {11279, 118803, 118799}}));
    // The group item's resize by its handles.
    EXPECT_EQ(Registered(kGroupTrackerRegisterBoss), (std::vector<Triple>{{1025, 118802, 118879}}));
}

TEST_F(TrackerRegistersTest, TheSessionsFactoryAnswersTheLayoutsPairs) {
    InterfacePtr<ITrackerFactory> factory(GetExecutionContextSession(), IID_ITRACKERFACTORY);
    ASSERT_TRUE(factory);
    InterfacePtr<ITracker> hand(factory->QueryTracker(kLayoutWidgetBoss, kGrabberHandToolBoss));
    ASSERT_TRUE(hand);
    EXPECT_EQ(::GetClass(hand.get()), kGrabberHandTrackerBoss);
    for (uint32_t type : {118885u, 118873u, 118874u, 118877u, 118878u, 118901u}) {
        InterfacePtr<ITracker> move(factory->QueryTracker(kLayoutWidgetBoss, ClassID{type}));
        ASSERT_TRUE(move) << type;
        EXPECT_EQ(::GetClass(move.get()), kMoveTrackerBoss) << type;
    }
    // 26123 has a resize tracker, none of the placed-graphic ones.
    EXPECT_EQ(factory->GetTrackerClass(ClassID{26123}, kResizeTrackerType), kGraphicItemResizeTrackerBoss);
    for (uint32_t type : {118804u, 99596u, 99597u, 99598u, 99599u})
        EXPECT_EQ(factory->GetTrackerClass(ClassID{26123}, ClassID{type}), ClassID{0}) << type;
    EXPECT_EQ(factory->GetTrackerClass(ClassID{26119}, ClassID{99599}), ClassID{99616});
    // The selection tools' presses reach the layout's selection trackers.
    for (ClassID tool : {kPointerToolBoss, kDirectSelectToolBoss, kGroupSelectToolBoss}) {
        InterfacePtr<ITracker> tracker(factory->QueryTracker(kLayoutWidgetBoss, tool));
        EXPECT_TRUE(dynamic_cast<CSelectionTracker*>(tracker.get())) << tool.Get();
    }
}

} // namespace
