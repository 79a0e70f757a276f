// The insert-master-spreads and transform commands: what each changes, what
// it refuses (changing nothing), and that undo and redo restore the document
// exactly (the saved file compares byte for byte).
#include <limits>

#include "cmd_test_support.h"
#include "doc/doc_utils.h"
#include "om/utils.h"
#include "testkit/host_hooks.h"

namespace {

using namespace qvh::test;

// The tests here share one pattern: take the document's JSON, run a command, check what it
// changed, then undo and compare with the JSON taken first. Any new state a command writes is
// covered by that comparison only if it reaches the JSON.
class PagesCommandTest : public CmdTest {
protected:
    void SetUp() override {
        CmdTest::SetUp();
        d = SmallDoc::Make();
    }
    // Names the whole document by its database and the root UID in it. The UID matters as well as
    // the database: a spread's UID from the same database is refused as "no document" further
    // down.
    UIDRef DocRef() const { return UIDRef(d.db, d.db->GetRootUID()); }

    // Fills the command but does not process it, so that the caller keeps the command and can read
    // its item list afterwards. That list holds the new master's UID after a success and is empty
    // after a refusal.
    static InterfacePtr<ICommand> InsertMasters(const UIDRef& document, int32_t pages, int32_t position) {
        auto command = MakeCommand(kNewMasterSpreadCmdBoss);
        InterfacePtr<INewMasterSpreadCmdData>(command.get(), IID_INEWMASTERSPREADCMDDATA)
            ->Set(document, pages, position);
        return command;
    }
    // The names come in list order, so an index into the result is also the master's index in the
    // document's master list.
    static std::vector<std::string> MasterNames(IDocument* doc) {
        InterfacePtr<IMasterSpreadList> masters(doc, IID_IMASTERSPREADLIST);
        std::vector<std::string> names;
        for (int32_t i = 0; i < masters->GetMasterSpreadCount(); ++i)
            names.push_back(InterfacePtr<IMasterSpread>(UIDRef(doc->GetDataBase(), masters->GetNthMasterSpreadUID(i)),
                                                        IID_IMASTERSPREAD)
                                ->GetName());
        return names;
    }

    // A transform command as the callers set it up: no bounds constraint.
    static ErrorCode TransformItems(const UIDList& items, const Transform::CoordinateSpace& space,
                                    const Transform::TransformOrigin& origin, const ZQMatrix& value, int32_t mode = 2) {
        // The command is made, filled and processed in one go and is not handed back, so a caller
        // learns the outcome from the returned code, the global error string and the document
        // itself.
        auto command = MakeCommand(kTransformPageItemsCmdBoss);
        command->SetItemList(items);
        InterfacePtr<IBoundsConstraintCmdData>(command.get(), IID_IBOUNDSCONSTRAINTCMDDATA)
            ->Set(0, nullptr, Transform::SpreadCoordinates());
        InterfacePtr<ITransformCmdData>(command.get(), IID_ITRANSFORMCMDDATA)->Set(space, origin, {value}, mode);
        return CmdUtils::ProcessCommand(command.get());
    }
    // The point (0, 0) of the item's own space. A turn or scale about it leaves that point where
    // it is; a plain move comes out the same whatever the origin.
    static Transform::TransformOrigin InnerOrigin() { return {Transform::InnerCoordinates(), {0, 0}}; }

    // The index counts from 0 in the spread's own page order, so 1 is the second page of spread2.
    UID PageOf(UID spread, int32_t index) const {
        return InterfacePtr<ISpread>(UIDRef(d.db, spread), IID_ISPREAD)->GetNthPageUID(index);
    }

    SmallDoc d;
};

// ---- insert master spreads

TEST_F(PagesCommandTest, InsertMasterSpreadsMakesAMasterOfThatManyPages) {
    qvh::UndoHistory history(d.db);
    const std::string before = qvh::DocumentToJSON(d.doc);
    // Two pages, at position 1. The document starts with the single master "A", so position 1 is
    // just after it and the new master is expected at index 1 under the name "B".
    auto command = InsertMasters(DocRef(), 2, 1);
    ASSERT_EQ(CmdUtils::ProcessCommand(command.get()), kSuccess) << ErrorUtils::ZQGetErrorString();
    // The count has to hold before the next line takes the first entry, hence an assertion that
    // ends the test.
    ASSERT_EQ(command->GetItemList()->Length(), 1);
    const UID master = command->GetItemList()->At(0);
    EXPECT_EQ(command->GetItemList()->GetDataBase(), d.db);

    InterfacePtr<IMasterSpreadList> masters(d.doc, IID_IMASTERSPREADLIST);
    EXPECT_EQ(masters->GetMasterSpreadCount(), 2);
    EXPECT_EQ(masters->GetMasterSpreadIndex(master), 1);
    EXPECT_EQ(MasterNames(d.doc), (std::vector<std::string>{"A", "B"}));
    // A new master stands on its own: it is based on no other master, and further down its pages
    // have no master applied to them either.
    EXPECT_EQ(InterfacePtr<IMasterSpread>(UIDRef(d.db, master), IID_IMASTERSPREAD)->GetBasedOnUID(), kInvalidUID);
    InterfacePtr<ISpread> spread(UIDRef(d.db, master), IID_ISPREAD);
    ASSERT_EQ(spread->GetNumPages(), 2);
    for (int32_t i = 0; i < 2; ++i) {
        UID page = spread->GetNthPageUID(i);
        // Page 0 starts at x = 0 and page 1 at x = 612, which is one page width, so the two pages
        // touch without a gap or overlap.
        EXPECT_EQ(MatrixOf(d.db, page), ZQMatrix::Translation(612.0 * i, 0)) << "pages lie left to right";
        EXPECT_EQ(InterfacePtr<IGeometry>(UIDRef(d.db, page), IID_IGEOMETRY)->GetPathBoundingBox(),
                  (ZQRect{0, 0, 612, 792}));
        EXPECT_FALSE(InterfacePtr<IAppliedMaster>(UIDRef(d.db, page), IID_IAPPLIEDMASTER)->HasMaster());
        // The page must find its way back up the hierarchy to the new master, not just be listed
        // by it.
        EXPECT_EQ(InterfacePtr<IHierarchy>(UIDRef(d.db, page), IID_IHIERARCHY)->GetSpreadUID(), master);
    }
    // The new master needs a spread layer for the document's existing layer under both values of
    // the last argument; without them items could not be put on that layer of the master.
    EXPECT_NE(qvh::model::SpreadLayerFor(d.doc, master, d.layer, false), kInvalidUID);
    EXPECT_NE(qvh::model::SpreadLayerFor(d.doc, master, d.layer, true), kInvalidUID);
    // Not a document spread, and the document's page list is unchanged.
    EXPECT_EQ(InterfacePtr<ISpreadList>(d.doc, IID_ISPREADLIST)->GetSpreadIndex(master), -1);
    EXPECT_EQ(InterfacePtr<IPageList>(d.doc, IID_IPAGELIST)->GetPageCount(), 3);
    EXPECT_EQ(history.StepNames(), std::vector<std::string>{"Insert Master Spreads"});

    // Taken before the undo, because the redo is compared with it: redo must give the same
    // document, not just one that also has two masters.
    const std::string after = qvh::DocumentToJSON(d.doc);
    EXPECT_NE(after, before);
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(qvh::DocumentToJSON(d.doc), before);
    // Undo removes the objects themselves, not just the entry in the master list.
    EXPECT_FALSE(d.db->IsValidUID(master));
    EXPECT_FALSE(d.db->IsValidUID(spread->GetNthPageUID(0)));
    ASSERT_TRUE(history.Redo());
    EXPECT_EQ(qvh::DocumentToJSON(d.doc), after);
    // Redo brings the master back under the UID it had the first time, so a UID kept from before
    // the undo names the same master again.
    EXPECT_TRUE(d.db->IsValidUID(master));
    // Doing, undoing and redoing must not have logged an assertion on the way; the texts are
    // printed if one did.
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(PagesCommandTest, TheNewMasterTakesItsPlaceAndTheFirstFreeName) {
    // The position asked for is held to the range from 0 to the number of masters: with "A" and
    // "B" present, 99 becomes 2, and -3 becomes 0.
    struct Case {
        const char* what;
        std::vector<std::string> others;  // masters after "A"
        int32_t position;
        // Where the new master must end up in the list. It differs from the position asked for
        // just in the cases where that lies outside the list.
        int32_t index;
        // The first free name, counted A to Z and then AA, whatever the position. With "A" and "C"
        // present the new master is "B" although it goes last, so the list reads A, C, B; with "A"
        // to "Z" taken it is "AA".
        std::string name;
    } cases[] = {
        {"after the first", {}, 1, 1, "B"},
        {"first", {}, 0, 0, "B"},
        {"past the end goes last", {"B"}, 99, 2, "C"},
        {"before the start goes first", {}, -3, 0, "B"},
        {"a gap is filled first", {"C"}, 2, 2, "B"},
        {"after Z", {"B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T",
                     "U", "V", "W", "X", "Y", "Z"},
         26, 26, "AA"},
        {"after AA", {"AA"}, 1, 1, "B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh document per case, since the masters already there decide both the name and the
        // place. It is separate from the fixture's document and is closed at the end of the case.
        DocBuilder builder("Masters");
        builder.Layer("Layer 1").Master("A", 1);
        for (const std::string& name : c.others) builder.Master(name, 1);
        IDocument* doc = builder.Spread(1).Build();
        auto command = InsertMasters(UIDRef(doc->GetDataBase(), doc->GetDataBase()->GetRootUID()), 1, c.position);
        ASSERT_EQ(CmdUtils::ProcessCommand(command.get()), kSuccess) << ErrorUtils::ZQGetErrorString();
        std::vector<std::string> names = MasterNames(doc);
        // The two beyond the listed names are "A", which the builder adds first, and the new
        // master.
        ASSERT_EQ(names.size(), c.others.size() + 2);
        EXPECT_EQ(names[static_cast<size_t>(c.index)], c.name);
        InterfacePtr<IMasterSpreadList> masters(doc, IID_IMASTERSPREADLIST);
        // Checks by UID that the master at this index is the one the command reported, which the
        // name alone would not show.
        EXPECT_EQ(masters->GetNthMasterSpreadUID(c.index), command->GetItemList()->At(0));
        qvh::CloseDocument(doc);
    }
}

TEST_F(PagesCommandTest, InsertMasterSpreadsRefusesBadDataAndChangesNothing) {
    const std::string before = qvh::DocumentToJSON(d.doc);
    struct Case {
        const char* what;
        // Two ways to name no document: a null reference, and a valid UID that belongs to a spread
        // instead of the document's root.
        UIDRef document;
        // The range is 1 to 10, both included. 0 and 11 lie just outside its two ends, and -2
        // shows that a negative count is reported as given.
        int32_t pages;
        const char* error;
    } cases[] = {
        {"no document", UIDRef::gNull, 1, "the command names no document"},
        {"a spread for the document", UIDRef(d.db, d.spread1), 1, "the command names no document"},
        {"no pages", DocRef(), 0, "the number of pages must be 1 to 10, got 0"},
        {"too many pages", DocRef(), 11, "the number of pages must be 1 to 10, got 11"},
        {"a negative count", DocRef(), -2, "the number of pages must be 1 to 10, got -2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto command = InsertMasters(c.document, c.pages, 1);
        EXPECT_EQ(CmdUtils::ProcessCommand(command.get()), kFailure);
        // The expected text may be just a part of the message, so wording around it can change
        // without breaking the case.
        EXPECT_NE(ErrorUtils::ZQGetErrorString().find(c.error), std::string::npos) << ErrorUtils::ZQGetErrorString();
        EXPECT_TRUE(command->GetItemList()->IsEmpty());
        EXPECT_EQ(qvh::DocumentToJSON(d.doc), before);
        // The failed command leaves its error behind in global state. It is reset so that the next
        // case starts from kSuccess and not from this case's failure.
        ErrorUtils::ZQSetGlobalErrorCode(kSuccess);
    }
    // A refused command must leave no undo step, or the user would get an undo that does nothing.
    // One look after the loop covers all the cases.
    EXPECT_FALSE(qvh::UndoHistory(d.db).CanUndo());
}

// ---- transform

TEST_F(PagesCommandTest, TransformMovesAPageInSpreadCoordinatesAndUndoTakesItBack) {
    qvh::UndoHistory history(d.db);
    const UID first = PageOf(d.spread2, 0), second = PageOf(d.spread2, 1);
    const ZQMatrix rect = MatrixOf(d.db, d.rect1);
    const std::string before = qvh::DocumentToJSON(d.doc);
    // The second page starts at (612, 0), so a move by (0, 25) must put it at (612, 25). The first
    // page of the spread is checked too, because moving one page must not drag its neighbour
    // along.
    ASSERT_EQ(TransformItems(UIDList(d.db, second), Transform::SpreadCoordinates(), InnerOrigin(),
                             ZQMatrix::Translation(0, 25)),
              kSuccess)
        << ErrorUtils::ZQGetErrorString();
    EXPECT_EQ(MatrixOf(d.db, second), ZQMatrix::Translation(612, 25));
    EXPECT_EQ(MatrixOf(d.db, first), ZQMatrix::Translation(0, 0));
    EXPECT_EQ(MatrixOf(d.db, d.rect1), rect) << "items stay where they are";
    EXPECT_EQ(history.StepNames(), std::vector<std::string>{"Transform"});

    // Kept for the redo, which must restore this state exactly.
    const std::string after = qvh::DocumentToJSON(d.doc);
    EXPECT_NE(after, before);
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(qvh::DocumentToJSON(d.doc), before);
    // The matrix is checked beside the JSON, so that the live object is known to have gone back as
    // well as what would be saved.
    EXPECT_EQ(MatrixOf(d.db, second), ZQMatrix::Translation(612, 0));
    ASSERT_TRUE(history.Redo());
    EXPECT_EQ(qvh::DocumentToJSON(d.doc), after);
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

// A turned spread is placed, drawn and hit through its transform: turned
// about its pages' centre, still centred on the pasteboard, with the spreads
// after it stacked below what it now covers.
TEST_F(PagesCommandTest, ATurnedSpreadTurnsAboutItsPagesAndTheSpreadsAfterItMoveClear) {
    qvh::UndoHistory history(d.db);
    // The spread's box as it lies on the pasteboard. The path box is taken through the spread's
    // transform, so a turn shows up here as a changed width, height and place. The interfaces are
    // fetched anew on each call, so the result follows the latest command or undo.
    auto box = [&](UID spread) {
        InterfacePtr<IGeometry> geometry(static_cast<IGeometry*>(d.db->Instantiate(spread, IID_IGEOMETRY)));
        InterfacePtr<ITransform> transform(static_cast<ITransform*>(d.db->Instantiate(spread, IID_ITRANSFORM)));
        return geometry->GetPathBoundingBox(transform->GetInnerToPasteboardMatrix());
    };
    // Takes a point from an object's own space to the pasteboard, for following a single corner
    // through the turn, which a bounding box cannot do.
    auto toPasteboard = [&](UID uid, ZQPoint inner) {
        InterfacePtr<ITransform> transform(static_cast<ITransform*>(d.db->Instantiate(uid, IID_ITRANSFORM)));
        return transform->GetInnerToPasteboardMatrix().Transform(inner);
    };
    const ZQRect first = box(d.spread1), second = box(d.spread2);
    // With the entries in the order a, b, c, d, tx, ty, a point (x, y) goes to (y, -x). So (1, 0),
    // to the right, becomes (0, -1), which is up where y runs down: a quarter turn
    // counter-clockwise.
    ASSERT_EQ(TransformItems(UIDList(d.db, d.spread1), Transform::PasteboardCoordinates(), InnerOrigin(),
                             {0, -1, 1, 0, 0, 0}),
              kSuccess)
        << ErrorUtils::ZQGetErrorString();
    const ZQRect turned = box(d.spread1);
    // A quarter turn swaps the sides, so the new width is the old height and the other way round.
    EXPECT_NEAR(turned.Width(), first.Height(), 1e-9);
    EXPECT_NEAR(turned.Height(), first.Width(), 1e-9);
    EXPECT_NEAR(turned.GetCenter().x, first.GetCenter().x, 1e-9) << "still centred on the pasteboard";
    // A turn about the centre alone would not keep the top. A box 612 wide and 792 high would
    // become 612 high about the same centre, and its top would drop by (792 - 612) / 2 = 90. The
    // spread must be moved back to its old top.
    EXPECT_NEAR(turned.top, first.top, 1e-9) << "still the first on the pasteboard";
    // Counter-clockwise as seen: the page's left top is now its left bottom,
    // and the items went with it.
    InterfacePtr<IGeometry> rect(static_cast<IGeometry*>(d.db->Instantiate(d.rect1, IID_IGEOMETRY)));
    // The corners are read in the item's own space and then mapped, because after the turn the
    // left top of a pasteboard box would be a different corner of the item.
    const ZQRect inner = rect->GetPathBoundingBox();
    const ZQPoint leftTop = toPasteboard(d.rect1, {inner.left, inner.top});
    const ZQPoint leftBottom = toPasteboard(d.rect1, {inner.left, inner.bottom});
    // A point x to the right of and y below the box's old left top now lies y to the right of and
    // x above its left bottom. The item's corner was 10 in and 10 down, so it is expected at left
    // + 10 and bottom - 10.
    EXPECT_NEAR(leftTop.x, turned.left + 10, 1e-9);
    EXPECT_NEAR(leftTop.y, turned.bottom - 10, 1e-9);
    EXPECT_NEAR(leftBottom.x, leftTop.x + inner.Height(), 1e-9) << "the item's left side now runs left to right";
    // The next spread is stacked from the turned box's bottom, not from the old one, with the
    // usual gap between them.
    EXPECT_NEAR(box(d.spread2).top, turned.bottom + qvh::model::kSpreadGap, 1e-9);
    // The second spread is moved but not turned, so its height stays.
    EXPECT_NEAR(box(d.spread2).Height(), second.Height(), 1e-9);
    // One undo must restore both spreads: moving the second one clear belongs to the same step as
    // the turn.
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(box(d.spread1), first);
    EXPECT_EQ(box(d.spread2), second);
}

TEST_F(PagesCommandTest, TransformTurnsASpreadByQuarterTurnsAndUndoTakesItBack) {
    qvh::UndoHistory history(d.db);
    // Fetched once and read after every command and undo below, so it must report the spread's
    // current turn and not the one at the time it was fetched.
    InterfacePtr<ISpreadViewRotation> rotation(
        static_cast<ISpreadViewRotation*>(d.db->Instantiate(d.spread1, IID_ISPREADVIEWROTATION)));
    ASSERT_TRUE(rotation);
    const ZQMatrix rect = MatrixOf(d.db, d.rect1);
    // Counter-clockwise as seen: the pasteboard's y runs down.
    const ZQMatrix quarter{0, -1, 1, 0, 0, 0}, back{0, 1, -1, 0, 0, 0}, half{-1, 0, 0, -1, 0, 0};
    // The second number is the turn expected after the step, counted in quarters modulo 4: 0 + 1 =
    // 1, 1 + 1 = 2, 2 + 2 = 4, which is 0 again, and 0 - 1 = -1, which is 3.
    const std::pair<ZQMatrix, int32_t> steps[] = {{quarter, 1}, {quarter, 2}, {half, 0}, {back, 3}};
    for (const auto& [turn, expected] : steps) {
        ASSERT_EQ(TransformItems(UIDList(d.db, d.spread1), Transform::PasteboardCoordinates(), InnerOrigin(), turn),
                  kSuccess)
            << ErrorUtils::ZQGetErrorString();
        EXPECT_EQ(rotation->GetQuarterTurns(), expected);
    }
    EXPECT_EQ(MatrixOf(d.db, d.rect1), rect) << "the spread's items stay where they are";
    // The undos walk the steps backwards: the first takes 3 back to 0, the second takes 0 back to
    // 2.
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(rotation->GetQuarterTurns(), 0);
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(rotation->GetQuarterTurns(), 2);
    // Anything but a quarter turn is refused.
    EXPECT_EQ(TransformItems(UIDList(d.db, d.spread1), Transform::PasteboardCoordinates(), InnerOrigin(),
                             ZQMatrix::Scaling(2, 2)),
              kFailure);
    // The refused scale must leave the turn at the 2 reached by the undos.
    EXPECT_EQ(rotation->GetQuarterTurns(), 2);
    ErrorUtils::ZQSetGlobalErrorCode(kSuccess);
}

TEST_F(PagesCommandTest, TransformAppliesTheValueInTheSpaceAndAboutTheOriginItNames) {
    // A 10 x 10 rectangle at the inner origin of a group scaled by 2: in its
    // spread it covers (0, 0, 20, 20).
    UID group{0}, inner{0};
    {
        // Objects are built directly here, without commands. The block ends this scope before the
        // bounds are measured and the transform commands run.
        qvh::model::BuildingScope building(d.doc);
        qvh::model::ItemSpec params;
        params.kind = "group";
        params.transform = ZQMatrix::Scaling(2, 2);
        group = qvh::model::AddItem(d.doc, qvh::model::SpreadLayerFor(d.doc, d.spread1, d.layer, false), params);
        // Cleared so that the group's kind and its scale by 2 do not carry over to the rectangle.
        params = {};
        params.kind = "rect";
        params.bounds = {0, 0, 10, 10};
        // The group is the parent, so its scale applies to the rectangle: 10 x 10 inside becomes
        // 20 x 20 in the spread.
        inner = qvh::model::AddItem(d.doc, group, params);
    }
    Utils<IBoundsUtils> bounds;
    // Measures in the spread's space whatever space a case names, so all the expected boxes can be
    // compared on the same terms.
    auto spreadBounds = [&] { return bounds->GetBounds(UIDRef(d.db, inner), kSpreadSpace, ZQMatrix{}, 1); };
    ASSERT_EQ(spreadBounds(), (ZQRect{0, 0, 20, 20}));
    const std::string before = qvh::DocumentToJSON(d.doc);
    using namespace Transform;
    // A space whose coordinates are twice the spread's. A move by (10, 4) in it is a move by (5,
    // 2) in the spread.
    const CoordinateSpace doubledSpread{kSpreadSpace, ZQMatrix::Scaling(2, 2)};
    struct Case {
        const char* what;
        // The space in which the value is read. In the group's space, or the item's own, a move by
        // (10, 4) is doubled by the group's scale and shows as (20, 8) in the spread.
        CoordinateSpace space;
        // The origin has its own space, apart from the value's. The point (10, 10) given in inner
        // coordinates lies at (20, 20) in the spread because of the group's scale.
        TransformOrigin origin;
        ZQMatrix value;
        // In spread coordinates. Scaling by 2 about the spread point 10 takes the edges 0 and 20
        // to 10 + (0 - 10) * 2 = -10 and 10 + (20 - 10) * 2 = 30. About the inner point, which is
        // 20 in the spread, they go to -20 and 20.
        ZQRect expected;
    } cases[] = {
        {"spread", SpreadCoordinates(), InnerOrigin(), ZQMatrix::Translation(10, 4), {10, 4, 30, 24}},
        {"pasteboard", PasteboardCoordinates(), InnerOrigin(), ZQMatrix::Translation(10, 4), {10, 4, 30, 24}},
        {"the group's", ParentCoordinates(), InnerOrigin(), ZQMatrix::Translation(10, 4), {20, 8, 40, 28}},
        {"the item's own", InnerCoordinates(), InnerOrigin(), ZQMatrix::Translation(10, 4), {20, 8, 40, 28}},
        {"a space scaled from the spread's", doubledSpread, InnerOrigin(), ZQMatrix::Translation(10, 4),
         {5, 2, 25, 22}},
        {"a scale about the item's origin", SpreadCoordinates(), InnerOrigin(), ZQMatrix::Scaling(2, 2),
         {0, 0, 40, 40}},
        {"a scale about a spread point", SpreadCoordinates(), {SpreadCoordinates(), {10, 10}}, ZQMatrix::Scaling(2, 2),
         {-10, -10, 30, 30}},
        {"a scale about an inner point", SpreadCoordinates(), {InnerCoordinates(), {10, 10}}, ZQMatrix::Scaling(2, 2),
         {-20, -20, 20, 20}},
    };
    qvh::UndoHistory history(d.db);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(TransformItems(UIDList(d.db, inner), c.space, c.origin, c.value), kSuccess)
            << ErrorUtils::ZQGetErrorString();
        const ZQRect r = spreadBounds();
        EXPECT_NEAR(r.left, c.expected.left, 1e-9);
        EXPECT_NEAR(r.top, c.expected.top, 1e-9);
        EXPECT_NEAR(r.right, c.expected.right, 1e-9);
        EXPECT_NEAR(r.bottom, c.expected.bottom, 1e-9);
        EXPECT_EQ(MatrixOf(d.db, group), ZQMatrix::Scaling(2, 2)) << "only the listed item changes";
        // Puts the rectangle back to (0, 0, 20, 20), which the expected box of the next case
        // counts from.
        ASSERT_TRUE(history.Undo());
        EXPECT_EQ(qvh::DocumentToJSON(d.doc), before);
    }
}

TEST_F(PagesCommandTest, TransformRefusesWhatItCannotDoAndChangesNothing) {
    const UID page = PageOf(d.spread2, 1);
    const std::string before = qvh::DocumentToJSON(d.doc);
    const ZQReal nan = std::numeric_limits<ZQReal>::quiet_NaN();
    // A move that is valid by itself, so that a case using it is refused for the reason it names
    // and not for its value.
    const ZQMatrix move = ZQMatrix::Translation(5, 5);
    const Transform::CoordinateSpace spread = Transform::SpreadCoordinates();
    // The first item could be transformed and the second could not. The document must still be
    // unchanged, so the first must not stay moved when the second is refused.
    UIDList rectThenSpread(d.db, d.rect1);
    rectThenSpread.Append(d.spread1);
    struct Case {
        const char* what;
        UIDList items;
        Transform::CoordinateSpace space;
        // A bad space is refused here as it is for the value, and the message then says that it is
        // the origin's.
        Transform::TransformOrigin origin;
        // A scale of 0 on one axis flattens the item to a line and could not be turned back, so it
        // is refused. In the last case the inputs are finite, but 1e10 * 1e300 = 1e310 is more
        // than a double can hold, so the result must be checked as well.
        ZQMatrix value;
        // 2 is the mode the helper passes by default; 1 stands for a mode the command does not
        // know.
        int32_t mode;
        const char* error;
    } cases[] = {
        {"no items", UIDList(d.db), spread, InnerOrigin(), move, 2, "no items given"},
        {"a spread", UIDList(d.db, d.spread1), spread, InnerOrigin(), move, 2,
         "is a spread, and a spread can only be turned by quarter turns"},
        {"a layer", UIDList(d.db, d.layer), spread, InnerOrigin(), move, 2, "is not a page or a page item"},
        {"a deleted UID", UIDList(d.db, UID{9999}), spread, InnerOrigin(), move, 2, "is not a page or a page item"},
        {"an item, then a spread", rectThenSpread, spread, InnerOrigin(), move, 2,
         "is a spread, and a spread can only be turned by quarter turns"},
        {"an unknown mode", UIDList(d.db, d.rect1), spread, InnerOrigin(), move, 1, "unknown transform mode 1"},
        {"an unknown space", UIDList(d.db, d.rect1), {7, {}}, InnerOrigin(), move, 2,
         "unknown coordinate space kind 7"},
        {"an unknown origin space", UIDList(d.db, d.rect1), spread, {{-1, {}}, {0, 0}}, move, 2, "of the origin"},
        {"not a number", UIDList(d.db, d.rect1), spread, InnerOrigin(), ZQMatrix::Translation(0, nan), 2,
         "not a finite number"},
        {"a flattening value", UIDList(d.db, d.rect1), spread, InnerOrigin(), ZQMatrix::Scaling(0, 1), 2,
         "cannot be inverted"},
        {"a flattening space", UIDList(d.db, d.rect1), {kSpreadSpace, ZQMatrix::Scaling(1, 0)}, InnerOrigin(), move, 2,
         "cannot be inverted"},
        {"a page scaled", UIDList(d.db, page), spread, InnerOrigin(), ZQMatrix::Scaling(2, 2), 2,
         "a page can only be moved"},
        {"out of range", UIDList(d.db, d.rect1), spread, {spread, {1e10, 0}}, ZQMatrix::Scaling(1e300, 1e300), 2,
         "out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TransformItems(c.items, c.space, c.origin, c.value, c.mode), kFailure);
        EXPECT_NE(ErrorUtils::ZQGetErrorString().find(c.error), std::string::npos) << ErrorUtils::ZQGetErrorString();
        // Compared after each case, so a change is reported under the case that made it.
        EXPECT_EQ(qvh::DocumentToJSON(d.doc), before);
        ErrorUtils::ZQSetGlobalErrorCode(kSuccess);
    }
    EXPECT_FALSE(qvh::UndoHistory(d.db).CanUndo());
}

} // namespace
