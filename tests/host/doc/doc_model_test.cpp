// The document model: the database, the tree of spreads, layers and items,
// geometry and placement, and the document utilities.
#include "../cmd/cmd_test_support.h"
#include "doc/doc_utils.h"
#include "om/utils.h"
#include "testkit/host_hooks.h"

namespace {

using namespace qvh::test;

// Builds small documents in memory and compares the database, the object tree, the geometry and
// the utilities with values worked out by hand. The DocModelTest cases each build their own
// document. UtilsTest prepares a shared layout in SetUp, with one text frame inside a group and
// another directly on a spread, so that nesting and placement both count. The last test runs
// without a fixture because it starts and shuts down the host itself.
class DocModelTest : public CmdTest {};

TEST_F(DocModelTest, TheDatabaseAnswersTheSameBossWhileTheObjectLives) {
    SmallDoc d = SmallDoc::Make();
    IDataBase* db = d.db;
    EXPECT_EQ(db->GetRootUID(), UID{1});
    EXPECT_EQ(db->GetClass(db->GetRootUID()), kDocBoss);
    InterfacePtr<IDocument> root(UIDRef(db, db->GetRootUID()), IID_IDOCUMENT);
    EXPECT_EQ(root.get(), d.doc);
    // Both pointers are held at once, so the object stays alive between the two lookups and has to
    // come back as the same instance.
    InterfacePtr<IGeometry> once(UIDRef(db, d.rect1), IID_IGEOMETRY), twice(UIDRef(db, d.rect1), IID_IGEOMETRY);
    EXPECT_EQ(once.get(), twice.get());
    EXPECT_EQ(GetDataBase(once.get()), db);
    EXPECT_EQ(GetUIDRef(once.get()), UIDRef(db, d.rect1));
    EXPECT_TRUE(db->IsValidUID(d.rect1));
    // A UID that names nothing is answered, not asserted on: invalid, class 0 and a null
    // interface.
    EXPECT_FALSE(db->IsValidUID(UID{4242}));
    EXPECT_EQ(db->GetClass(UID{4242}), ClassID{0});
    EXPECT_EQ(db->Instantiate(UID{4242}, IID_IGEOMETRY), nullptr);
    EXPECT_EQ(db->Instantiate(d.rect1, IID_ISPREAD), nullptr) << "an interface the object lacks";
    EXPECT_EQ(InstantiateRef(UIDRef::gNull, IID_IGEOMETRY), nullptr);
    EXPECT_FALSE(db->DeleteUID(db->GetRootUID())) << "the document cannot be deleted";
    // An object created without a database belongs to none, so its reference is the null one.
    InterfacePtr<IZQUnknown> plain(CreateObject(kUtilsBoss, IID_IZQUNKNOWN));
    EXPECT_EQ(GetDataBase(plain.get()), nullptr);
    EXPECT_EQ(GetUIDRef(plain.get()), UIDRef::gNull);
    // A new object gets a fresh UID; made inside a step, undo takes it back.
    UID made{0};
    {
        // The sequence is declared before the item, so the item is released first and the step
        // closes last. The block has to end before Undo, which takes back a finished step.
        SequencePtr sequence;
        InterfacePtr<IHierarchy> item(CreateObject2<IHierarchy>(db, kOvalItemBoss));
        ASSERT_TRUE(item);
        made = GetUID(item.get());
        // New UIDs are handed out above those in use; rect2 serves as the mark here.
        EXPECT_GT(made.Get(), d.rect2.Get());
    }
    EXPECT_EQ(db->GetClass(made), kOvalItemBoss);
    // The history object is made after the step it undoes, so the steps are kept with the database
    // and this is just a handle on them.
    qvh::UndoHistory(db).Undo();
    EXPECT_FALSE(db->IsValidUID(made));
    // An unregistered class yields null, even with a valid database.
    EXPECT_EQ(CreateObject(db, ClassID{0xBADBAD}, IID_IZQUNKNOWN), nullptr);
}

TEST_F(DocModelTest, ASpreadsChildrenAreItsLayersItemsFirstThenGuides) {
    UID l1, l2, spread;
    IDocument* doc = DocBuilder().Layer("One", &l1).Layer("Two", &l2).Spread(2, &spread).Build();
    IDataBase* db = doc->GetDataBase();
    InterfacePtr<IHierarchy> hierarchy(UIDRef(db, spread), IID_IHIERARCHY);
    // Two layers each contribute an item layer and a guide layer, which makes four children.
    ASSERT_EQ(hierarchy->GetChildCount(), 4);
    struct Expected {
        UID layer;
        bool guides;
    } expected[] = {{l1, false}, {l2, false}, {l1, true}, {l2, true}};
    InterfacePtr<ISpread> s(UIDRef(db, spread), IID_ISPREAD);
    for (int i = 0; i < 4; ++i) {
        InterfacePtr<ISpreadLayer> layer(UIDRef(db, hierarchy->GetChildUID(i)), IID_ISPREADLAYER);
        ASSERT_TRUE(layer);
        EXPECT_EQ(layer->GetDocLayerUID(), expected[i].layer);
        EXPECT_EQ(layer->IsGuideLayer() != 0, expected[i].guides);
        // Looking up by document layer and guide flag must lead to the same object as the position
        // in the tree.
        EXPECT_EQ(s->GetSpreadLayerUID(expected[i].layer, expected[i].guides), hierarchy->GetChildUID(i));
        InterfacePtr<IHierarchy> child(hierarchy->QueryChild(i));
        EXPECT_EQ(child->GetParentUID(), spread);
        EXPECT_EQ(child->GetSpreadUID(), spread);
    }
    // Pages belong to the spread's page list, not to its children.
    InterfacePtr<IHierarchy> page(static_cast<IHierarchy*>(s->QueryNthPage(1)));
    // A page names the spread as its parent, although the spread's child list answers -1 for it.
    // Code that walks children will therefore not meet pages.
    EXPECT_EQ(page->GetParentUID(), spread);
    EXPECT_EQ(hierarchy->GetChildIndex(GetUID(page.get())), -1);
    EXPECT_EQ(InterfacePtr<IActiveLayer>(doc, IID_IACTIVELAYER)->GetActiveLayerUID(), l1);
    EXPECT_EQ(InterfacePtr<ICurrentSpread>(doc, IID_ICURRENTSPREAD)->GetCurrentSpreadUID(), spread);
}

TEST_F(DocModelTest, SpreadsAreStackedAndPagesLaidLeftToRight) {
    UID s1, s2, s3, rect;
    IDocument* doc = DocBuilder()
                         .Layer("L")
                         .Spread(1, &s1)
                         .Rect({10, 20, 30, 40}, &rect)
                         .Spread(2, &s2)
                         .Spread(3, &s3)
                         .Build();
    IDataBase* db = doc->GetDataBase();
    // Takes the spread's path box in its own coordinates through its inner-to-pasteboard matrix.
    // The transform is queried from the same object as the geometry.
    auto pasteboard = [&](UID spread) {
        InterfacePtr<IGeometry> geometry(UIDRef(db, spread), IID_IGEOMETRY);
        InterfacePtr<ITransform> transform(geometry.get(), IID_ITRANSFORM);
        return geometry->GetPathBoundingBox(InnerToPasteboardMatrix(transform.get()));
    };
    // Pages are 612 by 792, and each spread is centred on x = 0 with a gap of 36 below it. Two
    // pages are 1224 wide, so the second spread runs from -612 to 612 and starts at 792 + 36 =
    // 828. The third starts at 1620 + 36 = 1656.
    EXPECT_EQ(pasteboard(s1), (ZQRect{-306, 0, 306, 792}));
    EXPECT_EQ(pasteboard(s2), (ZQRect{-612, 828, 612, 1620}));
    EXPECT_EQ(pasteboard(s3), (ZQRect{-918, 1656, 918, 2448}));
    InterfacePtr<ISpread> spread3(UIDRef(db, s3), IID_ISPREAD);
    // Page positions are relative to the spread: the third page starts two page widths in, 2 * 612
    // = 1224.
    EXPECT_EQ(MatrixOf(db, spread3->GetNthPageUID(2)), ZQMatrix::Translation(1224, 0));
    InterfacePtr<ITransform> item(UIDRef(db, rect), IID_ITRANSFORM);
    // The spread's x = 0 is its left edge, at -306 on the pasteboard, so x becomes 10 - 306 =
    // -296. The first spread's top is at 0, so y stays 20.
    EXPECT_EQ(item->GetInnerToPasteboardMatrix().Transform(ZQPoint{10, 20}), (ZQPoint{-296, 20}));
    EXPECT_EQ(item->GetInnerToSpreadMatrix(), ZQMatrix{});
}

class UtilsTest : public CmdTest {
protected:
    void SetUp() override {
        CmdTest::SetUp();
        qvh::model::ItemSpec group;
        group.kind = "group";
        group.transform = ZQMatrix::Translation(100, 100);
        qvh::model::ItemSpec text;
        text.kind = "text";
        text.bounds = {0, 0, 200, 100};
        text.columns = 2;
        text.gutter = 10;
        // The copy is taken before either spec has a story, so both need it set later.
        qvh::model::ItemSpec framed = text;
        framed.strokeWeight = 4;
        framed.stroke = ItemColor::RGB(0);
        // Items go to the spread added last, which puts the group on the one-page first spread.
        doc = DocBuilder()
                  .Layer("L", &layer)
                  .Master("A", 2, &master)
                  .Spread(1, &first)
                  .Story("story", &story)
                  .Item(group, &groupUID)
                  .Spread(2, &second)
                  .Build();
        // The story's UID exists only once the document is built. That is why the two text frames
        // are added afterwards, in a building scope of their own.
        text.story = story;
        framed.story = story;
        {
            qvh::model::BuildingScope building(doc);
            inGroup = qvh::model::AddItem(doc, groupUID, framed);
            onSpread = qvh::model::AddItem(doc, qvh::model::SpreadLayerFor(doc, second, layer, false), text);
        }
        db = doc->GetDataBase();
    }
    IDocument* doc = nullptr;
    IDataBase* db = nullptr;
    UID layer, master, first, second, story, groupUID, inGroup, onSpread;
};

// The frame has no transform of its own, so inner and parent space agree. The group moves it by
// 100, 100 in the spread, and the one-page spread starts at x = -306, so its left edge on the
// pasteboard is 100 - 306 = -206. The stroke of 4 reaches 2 beyond the path on each side. A bounds
// kind that does not exist gives an empty rectangle.
TEST_F(UtilsTest, BoundsInEachCoordinateSpace) {
    Utils<IBoundsUtils> bounds;
    ASSERT_TRUE(bounds);
    UIDRef item(db, inGroup);
    struct Case {
        int32_t space, kind;
        ZQRect expected;
    } cases[] = {
        {kInnerSpace, Geometry::kPathBounds, {0, 0, 200, 100}},
        {kInnerSpace, Geometry::kStrokeBounds, {-2, -2, 202, 102}},
        {kParentSpace, Geometry::kPathBounds, {0, 0, 200, 100}},
        {kSpreadSpace, Geometry::kPathBounds, {100, 100, 300, 200}},
        {kPasteboardSpace, Geometry::kPathBounds, {-206, 100, -6, 200}},
        {kInnerSpace, 7, {}},
    };
    for (auto& c : cases) {
        // Packs space and kind into one number, so a failure tells which row it came from.
        SCOPED_TRACE(c.space * 10 + c.kind);
        EXPECT_EQ(bounds->GetBounds(item, c.space, ZQMatrix{}, c.kind), c.expected);
    }
    EXPECT_EQ(bounds->GetBounds(item, kInnerSpace, ZQMatrix::Scaling(2, 2), Geometry::kPathBounds), (ZQRect{0, 0, 400, 200}));
    UIDList both(db, inGroup);
    both.Append(groupUID);
    // A list gives the union of its items. The group reaches no further than its one child, so
    // adding it changes nothing.
    EXPECT_EQ(bounds->GetBounds(both, kSpreadSpace, ZQMatrix{}, Geometry::kPathBounds), (ZQRect{100, 100, 300, 200}));
    EXPECT_EQ(bounds->GetBounds(UIDRef(db, UID{999}), kInnerSpace, ZQMatrix{}, 0), ZQRect{});
}

TEST_F(UtilsTest, SpreadsPagesAndFrames) {
    Utils<ISpreadUtils> spreads;
    UIDList order;
    spreads->GetSpreadsTopToBottom(db, &order);
    // The master spread is not among the document's spreads here, although AcceptsSpread takes it
    // as one.
    EXPECT_EQ(order.Items(), (std::vector<UID>{first, second}));
    EXPECT_TRUE(spreads->AcceptsSpread(UIDRef(db, master)));
    EXPECT_FALSE(spreads->AcceptsSpread(UIDRef(db, inGroup)));

    Utils<ISpreadPageUtils> pages;
    UIDList list;
    UIDList both(db, first);
    both.Append(second);
    pages->AppendPagesOfSpreads(both, &list);
    EXPECT_EQ(list.Length(), 3);
    // The list starts out without a database; appending pages gives it that of the spreads.
    EXPECT_EQ(list.GetDataBase(), db);

    Utils<ISpreadValueUtils> values;
    EXPECT_TRUE(values->IsMasterSpread(db, master));
    EXPECT_FALSE(values->IsMasterSpread(db, first));
    InterfacePtr<ISpread> spread2(UIDRef(db, second), IID_ISPREAD);
    EXPECT_EQ(values->GetPageUIDValue(1, spread2.get()), spread2->GetNthPageUID(1).Get());
    // Page indexes within a spread count from 0, so 2 is past the end of this two-page spread and
    // gives 0, the value for no page.
    EXPECT_EQ(values->GetPageUIDValue(2, spread2.get()), 0u);
    // One page on the first spread comes before, so page 1 of this spread is 1 + 1 = 2 in the
    // document.
    EXPECT_EQ(values->GetDocumentPageIndexValue(1, spread2.get()), 2u);

    // Multi-column frames of a spread, also inside groups; their first column is in the story's list.
    Utils<ITextFrameUtils> frames;
    UIDList found;
    frames->AppendMultiColumnFrames(UIDRef(db, first), &found);
    ASSERT_EQ(found.Length(), 1);
    InterfacePtr<IHierarchy> columns(UIDRef(db, found.At(0)), IID_IHIERARCHY);
    EXPECT_EQ(columns->GetParentUID(), inGroup);
    EXPECT_EQ(columns->GetChildCount(), 2);
    InterfacePtr<IFrameList> story(UIDRef(db, this->story), IID_IFRAMELIST);
    // Two frames of two columns each put four entries in the story's list. The frame in the group
    // was added first, so its second column has index 1.
    EXPECT_EQ(story->GetFrameCount(), 4);
    EXPECT_EQ(story->GetFrameIndex(columns->GetChildUID(1)), 1u);
    frames->AppendMultiColumnFrames(UIDRef(db, second), &found);
    // The call appends and does not clear the list, so the frame found on the first spread is
    // still counted.
    EXPECT_EQ(found.Length(), 2);
    InterfacePtr<IGeometry> column(UIDRef(db, columns->GetChildUID(1)), IID_IGEOMETRY);
    // The gutter comes off the width before it is split: (200 - 10) / 2 = 95 per column, so the
    // second one starts at 95 + 10 = 105.
    EXPECT_EQ(column->GetPathBoundingBox(), (ZQRect{105, 0, 200, 100}));
}

TEST_F(UtilsTest, TheWindowListHoldsWhatTheWindowWorkAdds) {
    InterfacePtr<IDocumentWindowList> windows(doc, IID_IDOCUMENTWINDOWLIST);
    ASSERT_TRUE(windows);
    EXPECT_EQ(windows->GetWindowCount(), 0);
    InterfacePtr<IZQUnknown> window(CreateObject(kStandInLayoutWidgetBoss, IID_IZQUNKNOWN));
    windows->AddWindow(window.get());
    // Adding a window that is already listed changes nothing, so a single removal empties the list
    // again.
    windows->AddWindow(window.get());
    EXPECT_EQ(windows->GetWindowCount(), 1);
    InterfacePtr<IZQUnknown> first(windows->QueryNthWindow(0));
    EXPECT_EQ(first.get(), window.get());
    EXPECT_EQ(windows->QueryNthWindow(1), nullptr);
    windows->RemoveWindow(window.get());
    EXPECT_EQ(windows->GetWindowCount(), 0);
}

} // namespace

namespace {

// The second round shows that a shutdown leaves nothing behind: a new host in the same process
// must again count exactly one open document.
TEST(DocumentLifetime, TheHostClosesOpenDocumentsWhenItShutsDown) {
    for (int round = 0; round < 2; ++round) {
        qvh::HostConfig config;
        config.printAssertions = false;
        qvh::Host host(config);
        qvh::test::DocBuilder("Left open").Layer("L").Spread(1).Build();
        EXPECT_EQ(qvh::OpenDocuments().size(), 1u);
        host.Shutdown();
        EXPECT_TRUE(qvh::OpenDocuments().empty()) << "round " << round;
    }
}

} // namespace
