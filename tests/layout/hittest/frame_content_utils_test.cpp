// What the host answers about containers and text frames to the selection
// tool's press and hover: the places among a container's children where
// dropped items go, the item a press or a drag inside a container takes, the
// hover items of a container's child, a text frame's column under a point,
// its column list and the column where its story ends, and whether a
// story's text goes on past some of its columns.
//
// The document (tests/host/doc/fixtures/containers.qvdoc.json), one spread:
// 300 a container (a group laying out its children) of 302 (300, 100, 400,
// 200), 301 (100, 100, 200, 200) and 303 (500, 100, 600, 200); 310 a
// container with no children; 320 a plain rectangle; 330 a text frame of two
// columns with a short story; 340 and 350 two small frames one long story
// flows through, more than both can show.
#include <gtest/gtest.h>

#include <vector>

#include "fixture_window_support.h"
#include "doc/container_utils.h"
#include "doc/doc_utils.h"
#include "doc/frame_content_utils.h"
#include "widgets/event_handler.h"

namespace {

constexpr UID kContainer{300}, kLeft{301}, kMiddle{302}, kRight{303}, kEmptyContainer{310}, kPlain{320},
    kTwoColumns{330}, kFirstOfStory{340}, kLastOfStory{350};

class FrameContentUtilsTest : public fixture_window::FixtureWindowTest {
protected:
    FrameContentUtilsTest() : FixtureWindowTest("containers.qvdoc.json") {}

    UID MultiColumnOf(UID frame) const {
        InterfacePtr<IHierarchy> hierarchy = Item<IHierarchy>(frame, IID_IHIERARCHY);
        return hierarchy && hierarchy->GetChildCount() > 0 ? hierarchy->GetChildUID(0) : kInvalidUID;
    }
    InterfacePtr<IMultiColumnTextFrame> Columns(UID frame) const {
        return Item<IMultiColumnTextFrame>(MultiColumnOf(frame), IID_IMULTICOLUMNTEXTFRAME);
    }
    static std::vector<UID> ListOf(const UIDList& list) {
        std::vector<UID> out;
        for (int32 i = 0; i < list.Length(); ++i) out.push_back(list.At(i));
        return out;
    }
    UIDList Current() {
        UIDList list(db);
        for (UID u : Selection()) list.Append(u);
        return list;
    }
};

TEST_F(FrameContentUtilsTest, DroppedItemsGoBeforeBetweenAndAfterTheChildrenInTheirOrderAlongTheRow) {
    Utils<IContainerUtils> containers;
    ASSERT_TRUE(containers);
    using Line = std::vector<ZQPoint>;
    const std::vector<Line> expected{{{100, 100}, {100, 200}},
                                     {{250, 100}, {250, 200}},
                                     {{450, 100}, {450, 200}},
                                     {{600, 100}, {600, 200}}};
    EXPECT_EQ(containers->GetInsertionSlots(UIDRef(db, kContainer), {0, 0}), expected);
    // The pointer does not narrow them.
    EXPECT_EQ(containers->GetInsertionSlots(UIDRef(db, kContainer), {480, 150}), expected);
    EXPECT_TRUE(containers->GetInsertionSlots(UIDRef(db, kEmptyContainer), {0, 0}).empty());
    EXPECT_TRUE(containers->GetInsertionSlots(UIDRef(db, kPlain), {0, 0}).empty());
    EXPECT_TRUE(containers->GetInsertionSlots(UIDRef(db, kLeft), {0, 0}).empty());
}

TEST_F(FrameContentUtilsTest, APressInsideAContainerTakesTheContainerUntilTheSelectionIsInsideIt) {
    Utils<IFrameContentUtils> content;
    ASSERT_TRUE(content);
    const ZQPoint onMiddle = OnPasteboard(kMiddle, {350, 150});
    struct Case {
        const char* name;
        std::vector<UID> selected;
        bool shift;
        UID dragged;                  // what a drag from the middle child moves
        std::vector<UID> afterClick;  // the selection after a click there
    };
    const Case cases[] = {
        {"nothing selected", {}, false, kContainer, {kContainer}},
        {"something elsewhere", {kPlain}, false, kContainer, {kContainer}},
        {"Shift beside something elsewhere", {kPlain}, true, kContainer, {kPlain, kContainer}},
        {"the container selected", {kContainer}, false, kContainer, {kMiddle}},
        {"a sibling selected", {kLeft}, false, kMiddle, {kMiddle}},
        {"Shift beside a sibling", {kLeft}, true, kMiddle, {kLeft, kMiddle}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select(c.selected);
        InterfacePtr<IHierarchy> middle = Item<IHierarchy>(kMiddle, IID_IHIERARCHY);
        InterfacePtr<IGeometry> dragged(content->QueryItemToDrag(middle.get(), main.view, onMiddle, Current(), nullptr));
        ASSERT_TRUE(dragged);
        EXPECT_EQ(::GetUID(dragged.get()), c.dragged);
        QLEvent click(IEvent::kLButtonDn, POINT{0, 0});
        click.shift = c.shift ? 1 : 0;
        InterfacePtr<IGeometry> container = Item(kContainer);
        EXPECT_TRUE(content->HandleContainerClick(container.get(), &click, main.view, onMiddle, Suite(), Current()));
        EXPECT_EQ(Selection(), c.afterClick);
    }
    // Outside every container nothing is taken.
    Select({});
    InterfacePtr<IHierarchy> plain = Item<IHierarchy>(kPlain, IID_IHIERARCHY);
    InterfacePtr<IGeometry> none(content->QueryItemToDrag(plain.get(), main.view, onMiddle, Current(), nullptr));
    EXPECT_FALSE(none);
    InterfacePtr<IGeometry> plainGeometry = Item(kPlain);
    QLEvent click(IEvent::kLButtonDn, POINT{0, 0});
    EXPECT_FALSE(content->HandleContainerClick(plainGeometry.get(), &click, main.view, onMiddle, Suite(), Current()));
    EXPECT_TRUE(Selection().empty());
}

TEST_F(FrameContentUtilsTest, TheHoverOverAContainersChildShowsTheContainerAndTheChildLeavingOutWhatIsSelected) {
    Utils<IFrameContentUtils> content;
    ASSERT_TRUE(content);
    Utils<ISelectionUtils> utils;
    InterfacePtr<ISelectionManager> manager(utils->QueryViewSelectionManager(main.view));
    InterfacePtr<ISelectionDataSuite> selected(
        manager ? static_cast<ISelectionDataSuite*>(manager->QuerySuite(IID_ISELECTIONDATASUITE)) : nullptr);
    ASSERT_TRUE(selected);
    InterfacePtr<IGeometry> middle = Item(kMiddle);
    Select({kContainer});
    UIDList all(db), unselected(db);
    content->AppendContainerRolloverItems(main.view, middle.get(), manager.get(), nullptr, &all);
    content->AppendContainerRolloverItems(main.view, middle.get(), manager.get(), selected.get(), &unselected);
    EXPECT_EQ(ListOf(all), (std::vector<UID>{kContainer, kMiddle}));
    EXPECT_EQ(ListOf(unselected), (std::vector<UID>{kMiddle}));
    // The container itself shows once; a plain item shows nothing.
    UIDList own(db), plain(db);
    InterfacePtr<IGeometry> container = Item(kContainer), plainItem = Item(kPlain);
    content->AppendContainerRolloverItems(main.view, container.get(), manager.get(), nullptr, &own);
    content->AppendContainerRolloverItems(main.view, plainItem.get(), manager.get(), nullptr, &plain);
    EXPECT_EQ(ListOf(own), (std::vector<UID>{kContainer}));
    EXPECT_TRUE(plain.IsEmpty());
    // The host's frames leave the rollover target to the caller.
    IGeometry* frameOut = nullptr;
    IGeometry* contentOut = nullptr;
    EXPECT_FALSE(content->SettleRolloverTarget(main.view, {0, 0}, all, &frameOut, &contentOut));
    EXPECT_EQ(frameOut, nullptr);
    EXPECT_EQ(contentOut, nullptr);
}

TEST_F(FrameContentUtilsTest, ATextFramesColumnsAndWhereItsStoryGoesOn) {
    Utils<IFrameContentUtils> content;
    Utils<ITextFrameUtils> text;
    ASSERT_TRUE(content && text);
    // The column under a point.
    InterfacePtr<IMultiColumnTextFrame> two = Columns(kTwoColumns);
    ASSERT_TRUE(two);
    const std::vector<UID> columns = ListOf(two->GetColumnList());
    ASSERT_EQ(columns.size(), 2u);
    InterfacePtr<IGeometry> frame = Item(kTwoColumns), plain = Item(kPlain);
    InterfacePtr<IGeometry> left(content->QueryContentAtPoint(main.view, frame.get(), OnPasteboard(kTwoColumns, {110, 530})));
    InterfacePtr<IGeometry> right(content->QueryContentAtPoint(main.view, frame.get(), OnPasteboard(kTwoColumns, {290, 530})));
    ASSERT_TRUE(left && right);
    EXPECT_EQ(::GetUID(left.get()), columns[0]);
    EXPECT_EQ(::GetUID(right.get()), columns[1]);
    InterfacePtr<IGeometry> outside(content->QueryContentAtPoint(main.view, frame.get(), OnPasteboard(kTwoColumns, {50, 50})));
    InterfacePtr<IGeometry> notText(content->QueryContentAtPoint(main.view, plain.get(), OnPasteboard(kPlain, {150, 350})));
    EXPECT_FALSE(outside);
    EXPECT_FALSE(notText);
    // The story's first and last columns, from either of its frames.
    InterfacePtr<IMultiColumnTextFrame> first = Columns(kFirstOfStory), last = Columns(kLastOfStory);
    ASSERT_TRUE(first && last);
    const UIDList firstColumns = first->GetColumnList(), lastColumns = last->GetColumnList();
    ASSERT_EQ(firstColumns.Length(), 1);
    ASSERT_EQ(lastColumns.Length(), 1);
    for (IMultiColumnTextFrame* of : {first.get(), last.get()}) {
        EXPECT_EQ(of->GetStoryColumn(1), lastColumns.At(0));
        EXPECT_EQ(of->GetStoryColumn(0), firstColumns.At(0));
    }
    EXPECT_EQ(two->GetStoryColumn(1), columns[1]);
    // The long story goes on past its first frame and past its last (it is
    // overset); the short one ends in its frame.
    EXPECT_TRUE(text->HasTextAfterColumns(firstColumns));
    EXPECT_TRUE(text->HasTextAfterColumns(lastColumns));
    EXPECT_FALSE(text->HasTextAfterColumns(two->GetColumnList()));
    EXPECT_FALSE(text->HasTextAfterColumns(UIDList(db)));
    EXPECT_FALSE(text->HasTextAfterColumns(UIDList(db, kPlain)));
}

} // namespace
