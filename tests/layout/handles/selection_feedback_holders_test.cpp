// A single selected item whose feedback the object holding it draws: an
// item anchored in a flow whose run shows it, or an item standing for
// content whose holder draws it or is gone. The layout then draws no
// handles for it; with more items selected, or without such a holder, it
// draws them as for any item.
#include "handles_test_support.h"

#include "doc/feedback_owners.h"
#include "gfx/hit_test.h"
#include "testkit/host_hooks.h"

namespace handles_test {
namespace {

using qvh::test::RecordingPort;

constexpr PluginID kTestPlugin{212010};
constexpr ImplementationID kTestFlowHolderImpl{212011};
constexpr ImplementationID kTestFlowImpl{212012};
constexpr ImplementationID kTestRepresentedUtilsImpl{212013};
constexpr ImplementationID kTestRepresentationImpl{212014};

// What the test objects answer.
struct Holders {
    // The flow of the spread that holds the items.
    bool flow = false;
    bool hides = false;
    int32 anchor = 17;
    // The representation of the represented items.
    bool represented = false;
    int32 entries = 0;
    UID holder{0};
    bool drawsFeedback = false;
    // What the callers did.
    int32 readersLive = 0;
    int32 readersMade = 0;
    int32 askedPosition = -1;
};
Holders& Config() {
    static Holders holders;
    return holders;
}

class TestRun final : public ItemFlowRun {
public:
    bool16 HidesAnchoredItemFeedback() const override { return Config().hides ? 1 : 0; }
};

class TestReader final : public ItemFlowReader {
public:
    TestReader() {
        ++Config().readersLive;
        ++Config().readersMade;
    }
    ~TestReader() override { --Config().readersLive; }
    ItemFlowRun* RunAt(int32 position, int32) override {
        Config().askedPosition = position;
        return &fRun;
    }

private:
    TestRun fRun;
};

class TestFlowHolder final : public CZQUnknown<IItemFlowHolder> {
public:
    using CZQUnknown::CZQUnknown;
    IItemFlow* QueryFlow() override {
        return Config().flow ? static_cast<IItemFlow*>(fBoss->QueryInterface(IID_IITEMFLOW)) : nullptr;
    }
    int32 GetAnchorPosition() const override { return Config().anchor; }
};

class TestFlow final : public CZQUnknown<IItemFlow> {
public:
    using CZQUnknown::CZQUnknown;
    ItemFlowReader* NewReader(int32) override { return new TestReader; }
};

class TestRepresentedUtils final : public CZQUnknown<IRepresentedItemUtils> {
public:
    using CZQUnknown::CZQUnknown;
    IItemRepresentation* QueryRepresentation(const UIDRef&) override {
        return Config().represented ? static_cast<IItemRepresentation*>(fBoss->QueryInterface(IID_IITEMREPRESENTATION))
                                    : nullptr;
    }
};

class TestRepresentation final : public CZQUnknown<IItemRepresentation> {
public:
    using CZQUnknown::CZQUnknown;
    int32 CountEntries() const override { return Config().entries; }
    UID GetEntryUID(int32) const override { return Config().holder; }
    bool16 DrawsItemFeedback(UID) const override { return Config().drawsFeedback ? 1 : 0; }
};

class SelectionFeedbackHoldersTest : public HandlesTest {
protected:
    void SetTraits(UID item, bool anchored, bool represented) {
        InterfacePtr<IPageItemData> data(Ref(item), IID_IPAGEITEMDATA);
        ASSERT_TRUE(data);
        data->SetTrait("ownRolloverTracker", anchored ? 1 : 0);
        data->SetTrait("represented", represented ? 1 : 0);
    }
    // The handle squares drawn for the selection.
    int HandleSquares() {
        RecordingPort port;
        Record(port);
        int n = 0;
        for (const qvh::test::PortCall& call : port.CallsNamed("AddRectToPath"))
            if (std::abs(call.args[2] - call.args[0] - kHandleSize) < 1e-9) ++n;
        return n;
    }
};

TEST_F(SelectionFeedbackHoldersTest, TheHostsOwnItemsAlwaysShowTheirHandles) {
    // The host holds no item in a flow or for another object: whatever the
    // item's traits, nothing draws its feedback but the layout.
    SetTraits(fItems.a, true, true);
    Select(List({fItems.a}));
    EXPECT_EQ(HandleSquares(), 8);
}

TEST_F(SelectionFeedbackHoldersTest, ASingleItemWhoseHolderShowsItGetsNoHandles) {
    qvh::test::RegisterTestImplementation<TestFlowHolder>(kTestPlugin, kTestFlowHolderImpl);
    qvh::test::RegisterTestImplementation<TestFlow>(kTestPlugin, kTestFlowImpl);
    qvh::test::RegisterTestImplementation<TestRepresentedUtils>(kTestPlugin, kTestRepresentedUtilsImpl);
    qvh::test::RegisterTestImplementation<TestRepresentation>(kTestPlugin, kTestRepresentationImpl);
    // The items' top object (their spread) holds the flow; the utilities
    // know what represents an item.
    fBosses.AddIn(kSpreadBoss, {{IID_IITEMFLOWHOLDER, kTestFlowHolderImpl}, {IID_IITEMFLOW, kTestFlowImpl}});
    fBosses.AddIn(kUtilsBoss, {{IID_IREPRESENTEDITEMUTILS, kTestRepresentedUtilsImpl},
                               {IID_IITEMREPRESENTATION, kTestRepresentationImpl}});
    struct Case {
        const char* name;
        bool anchored, represented;  // the item's traits
        Holders holders;
        bool handles;
        bool several = false;  // a second item selected with it
    };
    auto flow = [](bool hides) {
        Holders h;
        h.flow = true;
        h.hides = hides;
        return h;
    };
    auto representation = [](int32 entries, UID holder, bool draws) {
        Holders h;
        h.represented = true;
        h.entries = entries;
        h.holder = holder;
        h.drawsFeedback = draws;
        return h;
    };
    const Case cases[] = {
        {"not anchored, the run hides", false, false, flow(true), true},
        {"anchored, the run hides", true, false, flow(true), false},
        {"anchored, the run shows", true, false, flow(false), true},
        {"anchored, no flow", true, false, Holders{}, true},
        {"anchored, the run hides, two selected", true, false, flow(true), true, true},
        {"represented, holder draws", false, true, representation(1, UID{5000}, true), false},
        {"represented, holder draws not", false, true, representation(1, UID{5000}, false), true},
        {"represented, holder gone", false, true, representation(1, kInvalidUID, false), false},
        {"represented, no entries", false, true, representation(0, kInvalidUID, true), true},
        {"represented, nothing represents it", false, true, Holders{}, true},
        {"not represented, holder draws", false, false, representation(1, UID{5000}, true), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Config() = c.holders;
        SetTraits(fItems.a, c.anchored, c.represented);
        Select(c.several ? List({fItems.a, fItems.b}) : List({fItems.a}));
        const int squares = HandleSquares();
        if (c.handles)
            EXPECT_GT(squares, 0);
        else
            EXPECT_EQ(squares, 0);
        // The flow's reader is asked at the holder's anchor and deleted.
        EXPECT_EQ(Config().readersLive, 0);
        if (c.anchored && c.holders.flow && !c.several) {
            EXPECT_EQ(Config().readersMade, 1);
            EXPECT_EQ(Config().askedPosition, 17);
        }
    }
    Config() = Holders{};
}

} // namespace
} // namespace handles_test
