// The graphic tree as clients see it through procedures bound by name:
// kinds, iteration, visibility, appending and finalising, group matrices and
// named dictionaries, metadata graphics, dictionaries and the colour
// engine's options.
#include <atomic>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "imaging/imaging_record.h"
#include "imaging/zeb_procs.h"
#include "imaging_support.h"
#include "runtime/assert.h"
#include "testkit/host_hooks.h"

namespace imaging_test {
namespace {

using NewGroupProc = TYVErrorPtr (*)(TYVObjectPtr*, void*, void*, int32_t, void*, void*, void*, void*, void*);
using NewDictionaryProc = TYVErrorPtr (*)(TYVObjectPtr*);
using NewAllocProc = TYVErrorPtr (*)(TYVObjectPtr*, TYVObjectPtr, void*, int32_t, int32_t, int32_t, void*, void*,
                                     TYVObjectPtr, void*);
using NewImagePortProc = TYVObjectPtr (*)(TYVObjectPtr, TYVErrorPtr*);
using NewPortProc = TYVErrorPtr (*)(TYVObjectPtr*, TYVObjectPtr);

// Procedure pointers shared by the graphics tests. The default member initialisers bind each one
// by table, short name and long name while the object is built, so creating it is the binding step
// and no further set-up call is needed.
struct GraphicProcs {
    ZEBGraphicGetTypeProc getType = Bind<ZEBGraphicGetTypeProc>("ZEBGraphicInterface", "GetType", "ZEBGraphicGetType");
    ZEBGraphicSetVisibilityProc setVisibility =
        Bind<ZEBGraphicSetVisibilityProc>("ZEBGraphicInterface", "SetVisibility", "ZEBGraphicSetVisibility");
    ZEBGraphicGetVisibilityProc getVisibility =
        Bind<ZEBGraphicGetVisibilityProc>("ZEBGraphicInterface", "GetVisibility", "ZEBGraphicGetVisibility");
    ZEBGraphicGetBoundingBoxProc getBox =
        Bind<ZEBGraphicGetBoundingBoxProc>("ZEBGraphicInterface", "GetBoundingBox", "ZEBGraphicGetBoundingBox");

    // The same two long names as above, bound through the group table. The visibility test runs
    // over both pairs to show that either table works on one and the same setting.
    ZEBGraphicSetVisibilityProc groupSetVisibility =
        Bind<ZEBGraphicSetVisibilityProc>("ZEBGraphicGroupInterface", "SetVisibility", "ZEBGraphicSetVisibility");
    ZEBGraphicGetVisibilityProc groupGetVisibility =
        Bind<ZEBGraphicGetVisibilityProc>("ZEBGraphicGroupInterface", "GetVisibility", "ZEBGraphicGetVisibility");
    // Unlike visibility, the box has a long name of its own in the group table. The matrix test
    // checks that both procedures take the group's matrix into account.
    ZEBGraphicGetBoundingBoxProc groupGetBox = Bind<ZEBGraphicGetBoundingBoxProc>(
        "ZEBGraphicGroupInterface", "GetBoundingBox", "ZEBGraphicGroupGetBoundingBox");
    ZEBGraphicGroupSetGroupMatrixProc setMatrix = Bind<ZEBGraphicGroupSetGroupMatrixProc>(
        "ZEBGraphicGroupInterface", "SetGroupMatrix", "ZEBGraphicGroupSetGroupMatrix");
    ZEBGraphicGroupGetGroupMatrixProc getMatrix = Bind<ZEBGraphicGroupGetGroupMatrixProc>(
        "ZEBGraphicGroupInterface", "GetGroupMatrix", "ZEBGraphicGroupGetGroupMatrix");
    ZEBGraphicGroupSetGroupNamedDictProc setNamedDict = Bind<ZEBGraphicGroupSetGroupNamedDictProc>(
        "ZEBGraphicGroupInterface", "SetGroupNamedDict", "ZEBGraphicGroupSetGroupNamedDict");
    ZEBGraphicGroupGetGroupNamedDictProc getNamedDict = Bind<ZEBGraphicGroupGetGroupNamedDictProc>(
        "ZEBGraphicGroupInterface", "GetGroupNamedDict", "ZEBGraphicGroupGetGroupNamedDict");
    ZEBGraphicGroupAppendGraphicProc append = Bind<ZEBGraphicGroupAppendGraphicProc>(
        "ZEBGraphicGroupInterface", "AppendGraphic", "ZEBGraphicGroupAppendGraphic");
    ZEBGraphicGroupFinalizeGroupProc finalize = Bind<ZEBGraphicGroupFinalizeGroupProc>(
        "ZEBGraphicGroupInterface", "FinalizeGroup", "ZEBGraphicGroupFinalizeGroup");
    ZEBGraphicGroupIsFinalizedProc isFinalized =
        Bind<ZEBGraphicGroupIsFinalizedProc>("ZEBGraphicGroupInterface", "IsFinalized", "ZEBGraphicGroupIsFinalized");
    ZEBGraphicGroupIterateGraphicsProc iterate = Bind<ZEBGraphicGroupIterateGraphicsProc>(
        "ZEBGraphicGroupInterface", "IterateGraphics", "ZEBGraphicGroupIterateGraphics");

    ZEBGraphicGetMetadataTypeProc metadataType = Bind<ZEBGraphicGetMetadataTypeProc>(
        "ZEBGraphicMetadataInterface", "GetMetadataType", "ZEBGraphicGetMetadataType");
    ZEBGraphicGetMetadataGStateProc metadataIdentity = Bind<ZEBGraphicGetMetadataGStateProc>(
        "ZEBGraphicMetadataInterface", "GetMetadataGState", "ZEBGraphicGetMetadataGState");
    ZEBGraphicGetMetadataDictProc metadataDict = Bind<ZEBGraphicGetMetadataDictProc>(
        "ZEBGraphicMetadataInterface", "GetMetadataDict", "ZEBGraphicGetMetadataDict");

    // Bound with a signature of nine parameters; these tests fill in the first, which receives the
    // group, and pass nil or 0 for the rest.
    NewGroupProc newGroup = Bind<NewGroupProc>("ZEBNewGraphicGroupInterface", "NewGroup", "ZEBNewGraphicGroupV3");
    ZEBNewGraphicNewZEBGraphicMetadataProc newMetadata = Bind<ZEBNewGraphicNewZEBGraphicMetadataProc>(
        "ZEBNewGraphicInterface", "NewZEBGraphicMetadata", "ZEBNewGraphicNewZEBGraphicMetadata");
    NewDictionaryProc newDictionary =
        Bind<NewDictionaryProc>("ZEBNewDictionaryInterface", "NewDictionary", "ZEBNewDictionaryProc");
    NIVSetOptionProc setOption = Bind<NIVSetOptionProc>("NIVInterface2", "SetOption", "NIV_SetOptionProc2");

    static const GraphicProcs& Get() {
        // Built on the first call and kept until the process ends. Names omitted by a hook later
        // on do not change pointers already held here.
        static const GraphicProcs procs;
        return procs;
    }
};

// Adds the shared procedures, builders for small graphics and a list of owned objects to the base
// fixture. A test calls the New... helpers and uses the results without releasing them; TearDown
// does that.
class ImagingGraphicsTest : public ImagingTest {
protected:
    void SetUp() override {
        ImagingTest::SetUp();
        // AddLeaf and the leaf counts go through this pointer without checking it. A fatal failure
        // in SetUp keeps gtest from running the test body, so they do not meet a nil.
        ASSERT_NE(qvh::imaging::Recording(), nullptr);
        qvh::AssertionLog::Clear();
    }
    void TearDown() override {
        // Must come before the base TearDown, whose leak check would otherwise count these
        // objects. Nil entries, left by a creation that failed, do no harm: release answers 0 for
        // nil.
        for (TYVObjectPtr object : owned_) base.release(object);
        ImagingTest::TearDown();
    }

    // Objects the test owns one count of, released at its end.
    TYVObjectPtr Own(TYVObjectPtr object) {
        // Takes over the caller's one count; a test that released such an object itself would have
        // it released twice.
        owned_.push_back(object);
        return object;
    }
    TYVObjectPtr NewGroup() {
        TYVObjectPtr group = nullptr;
        // Creation answers its error as the result, nil meaning success, and delivers the new
        // object with one count through the first argument.
        EXPECT_EQ(g.newGroup(&group, nullptr, nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr), nullptr);
        return Own(group);
    }
    // A unit square filled into `group`, shifted by `dx`; the group is left
    // to find the new leaf by iteration.
    void AddLeaf(TYVObjectPtr group, double dx = 0) {
        const uint8_t ops[] = {0, 1, 1, 1, 3};
        // Four corners as x, y pairs; for dx = 2 they are (2, 0), (3, 0), (3, 1) and (2, 1). The
        // lengths 5 and 8 in the path below must be kept in step with these two arrays.
        const double coords[] = {dx, 0, dx + 1, 0, dx + 1, 1, dx, 1};
        const QVImagingPath path{ops, 5, coords, 8};
        const QVImagingColor color{0, 0, 0, 1};
        // Here 1 means success, unlike the bound procedures, which answer nil. ASSERT_EQ leaves
        // only this helper, so the calling test goes on after a failure.
        ASSERT_EQ(qvh::imaging::Recording()->fill(group, &path, nullptr, &color, 0), 1);
    }
    TYVObjectPtr NewMetadata(int32_t type, const char* identity, TYVObjectPtr dictionary) {
        TYVAtomPtr atom = identity ? base.newAtom(identity) : nullptr;
        TYVObjectPtr metadata = nullptr;
        EXPECT_EQ(g.newMetadata(&metadata, type, atom, dictionary), nullptr);
        // The atom is deleted as soon as the metadata exists, because the metadata holds a count
        // of its own. Without an identity this call receives nil.
        base.deleteAtom(atom);
        return Own(metadata);
    }
    TYVObjectPtr NewDictionary() {
        TYVObjectPtr dictionary = nullptr;
        EXPECT_EQ(g.newDictionary(&dictionary), nullptr);
        return Own(dictionary);
    }
    TYVSharedBufferPtr NewVisibility(uint16_t value) {
        // The value must come from base.alloc, since base.free is handed to the buffer as the
        // procedure that will dispose of it. An address on the stack would be freed as well.
        auto* data = static_cast<uint16_t*>(base.alloc(sizeof(uint16_t)));
        *data = value;
        // The caller gets one count and must release it: buffers made here are not on the
        // fixture's list.
        return base.newBuffer(sizeof(uint16_t), data, base.free, 0, nullptr);
    }
    // Every graphic under `root` with its kind, in the order visited.
    struct Visit {
        // As the tree tests show, 0 is a leaf, 1 a group and 2 a metadata graphic.
        int32_t kind;
        TYVObjectPtr graphic;
        // Lets gtest compare whole vectors of visits, matching the kind and the address of each
        // graphic.
        bool operator==(const Visit&) const = default;
    };
    // Runs the library's iteration and returns what it visited. The two optional graphics make the
    // callback answer 2 or 1 on reaching them; left at nil they match no graphic, so the callback
    // keeps answering 0 and the whole tree is walked.
    std::vector<Visit> Walk(TYVObjectPtr root, TYVObjectPtr answer2At = nullptr, TYVObjectPtr answer1At = nullptr) {
        struct Context {
            std::vector<Visit> visits;
            TYVObjectPtr skip, stop;
        } context{{}, answer2At, answer1At};
        // The lambda captures nothing, which lets it convert to the plain function pointer the
        // library takes. Its state travels through the void* argument, and the context outlives
        // the call because iterate runs to its end before Walk returns.
        auto callback = [](int32_t kind, TYVObjectPtr graphic, void* c) -> int32_t {
            auto* ctx = static_cast<Context*>(c);
            // Recorded before the answer is chosen, so the graphic that causes a skip or a stop is
            // itself part of the result.
            ctx->visits.push_back({kind, graphic});
            if (graphic == ctx->stop) return 1;
            return graphic == ctx->skip ? 2 : 0;
        };
        // A walk cut short by the answer 1 is no error: nil is expected in that case as well.
        EXPECT_EQ(g.iterate(root, callback, &context), nullptr);
        return context.visits;
    }

    const GraphicProcs& g = GraphicProcs::Get();

private:
    std::vector<TYVObjectPtr> owned_;
};

// A small tree: root { leaf, outer { leaf, metadata, inner { leaf } }, leaf }.
struct Tree {
    // The three groups and the metadata are owned through the fixture's list. Leaves are borrowed:
    // the tree alone holds them, so a test must not release them or use them once the tree is
    // gone.
    TYVObjectPtr root, outer, inner, metadata;
    std::vector<TYVObjectPtr> leaves;   // in drawing order
};

class ImagingTreeTest : public ImagingGraphicsTest {
protected:
    void SetUp() override {
        ImagingGraphicsTest::SetUp();
        // The order of the steps below is the drawing order the tests expect. The leaf at dx = 6
        // goes into the root after `outer`, and so is visited after everything inside `outer`.
        t.root = NewGroup(), t.outer = NewGroup(), t.inner = NewGroup();
        t.metadata = NewMetadata(1, "range", nullptr);
        AddLeaf(t.root, 0);
        ASSERT_EQ(g.append(t.root, t.outer), nullptr);
        // The group is already part of the root when it receives this leaf, so a group can go on
        // growing after it has been appended.
        AddLeaf(t.outer, 2);
        ASSERT_EQ(g.append(t.outer, t.metadata), nullptr);
        ASSERT_EQ(g.append(t.outer, t.inner), nullptr);
        AddLeaf(t.inner, 4);
        AddLeaf(t.root, 6);
        // fill does not hand out the leaf it makes, so the leaves are picked out of a walk.
        // Pre-order puts them at dx = 0, 2, 4 and 6 for indexes 0 to 3.
        for (const Visit& v : Walk(t.root))
            if (v.kind == 0) t.leaves.push_back(v.graphic);
        // The tests index leaves[0] to leaves[3] directly; a shorter list must end the set-up
        // here.
        ASSERT_EQ(t.leaves.size(), 4u);
    }
    Tree t;
};

TEST_F(ImagingTreeTest, IterationIsPreOrderInDrawingOrderWithoutTheGroupItself) {
    // A group comes just before its own contents: `outer` precedes leaf 1, the metadata and
    // `inner`, and `inner` precedes leaf 2. The root is absent because it was the starting point.
    const std::vector<Visit> expected = {{0, t.leaves[0]}, {1, t.outer}, {0, t.leaves[1]}, {2, t.metadata},
                                         {1, t.inner},     {0, t.leaves[2]}, {0, t.leaves[3]}};
    EXPECT_EQ(Walk(t.root), expected);
    // The kinds the walk gives are those GetType answers.
    for (const Visit& v : expected) EXPECT_EQ(g.getType(v.graphic), v.kind);
}

TEST_F(ImagingTreeTest, CallbackAnswersLeaveChildrenOutOrStopTheWalk) {
    struct Case {
        const char* name;
        TYVObjectPtr skip, stop;
        std::vector<Visit> expected;
    };
    // The full walk has seven visits. Skipping `outer` removes the four graphics below it but
    // keeps `outer` itself, which leaves three; the last leaf still appears, since a skip does not
    // end the walk. Stopping at `outer` leaves two, as nothing after it is visited.
    const Case cases[] = {
        {"2 on a group leaves its children out", t.outer, nullptr, {{0, t.leaves[0]}, {1, t.outer}, {0, t.leaves[3]}}},
        {"2 on a nested group",
         t.inner,
         nullptr,
         {{0, t.leaves[0]}, {1, t.outer}, {0, t.leaves[1]}, {2, t.metadata}, {1, t.inner}, {0, t.leaves[3]}}},
        {"2 on a leaf goes on",
         t.leaves[1],
         nullptr,
         {{0, t.leaves[0]}, {1, t.outer}, {0, t.leaves[1]}, {2, t.metadata}, {1, t.inner}, {0, t.leaves[2]},
          {0, t.leaves[3]}}},
        {"1 stops at once", nullptr, t.leaves[1], {{0, t.leaves[0]}, {1, t.outer}, {0, t.leaves[1]}}},
        {"1 on a group stops before its children", nullptr, t.outer, {{0, t.leaves[0]}, {1, t.outer}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Walk(t.root, c.skip, c.stop), c.expected);
    }
}

TEST_F(ImagingTreeTest, AppendingIsRefusedToFinalisedGroupsAndForCycles) {
    struct Case {
        const char* name;
        TYVObjectPtr group, graphic;
    };
    const Case cases[] = {
        {"a group into itself", t.outer, t.outer},
        {"a group into its child", t.inner, t.outer},
        {"the root into a descendant", t.inner, t.root},
    };
    // Seven at this point: four leaves, two groups and one metadata graphic.
    const size_t before = Walk(t.root).size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case would make a group its own ancestor, and an iteration descending into it would
        // have no end. The check has to look beyond the direct parent: the root is two levels
        // above `inner`.
        TYVErrorPtr error = g.append(c.group, c.graphic);
        ASSERT_NE(error, nullptr);
        EXPECT_NE(TakeMessage(error).find("cannot be appended"), std::string::npos);
    }
    // Not a graphic: a dictionary, nil.
    for (TYVObjectPtr notAGraphic : {NewDictionary(), TYVObjectPtr(nullptr)}) {
        TYVErrorPtr error = g.append(t.root, notAGraphic);
        ASSERT_NE(error, nullptr);
        // A live library object of the wrong kind and nil are turned down with the same message.
        EXPECT_NE(TakeMessage(error).find("not a graphic"), std::string::npos);
    }
    EXPECT_EQ(Walk(t.root).size(), before) << "a refused append changes nothing";

    // Finalising reaches every group under the root.
    EXPECT_EQ(g.isFinalized(t.inner), 0);
    ASSERT_EQ(g.finalize(t.root), nullptr);
    for (TYVObjectPtr group : {t.root, t.outer, t.inner}) EXPECT_EQ(g.isFinalized(group), 1);
    TYVObjectPtr extra = NewGroup();
    // The root is the group finalise was called on and `inner` lies two levels below it; both must
    // refuse, although `extra` itself is an ordinary new group.
    for (TYVObjectPtr group : {t.root, t.inner}) {
        TYVErrorPtr error = g.append(group, extra);
        ASSERT_NE(error, nullptr);
        EXPECT_NE(TakeMessage(error).find("finalised"), std::string::npos);
    }
    EXPECT_EQ(qvh::imaging::Recording()->leafCount(t.root), 4);
    // A finished tree can still be wrapped: appended, finalised, into a new group.
    TYVObjectPtr wrapper = NewGroup();
    // Being finalised closes a group to new children but not to a new parent. The wrapper is not
    // finalised, so it can take the root, and its leaf count reaches through to the same four
    // leaves.
    EXPECT_EQ(g.append(wrapper, t.root), nullptr);
    EXPECT_EQ(qvh::imaging::Recording()->leafCount(wrapper), 4);
}

TEST_F(ImagingGraphicsTest, TheTreeKeepsItsGraphicsAliveAndReleasesThemWithItsRoot) {
    const int64_t live = qvh::test::ImagingLiveObjectCount();
    TYVObjectPtr root = nullptr, child = nullptr, metadata = nullptr;
    // Created by direct calls, not through NewGroup, so that the fixture holds no count and the
    // release of the root alone decides when these objects go.
    ASSERT_EQ(g.newGroup(&root, nullptr, nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr), nullptr);
    ASSERT_EQ(g.newGroup(&child, nullptr, nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr), nullptr);
    ASSERT_EQ(g.newMetadata(&metadata, 1, nullptr, nullptr), nullptr);
    AddLeaf(child);
    ASSERT_EQ(g.append(root, child), nullptr);
    ASSERT_EQ(g.append(child, metadata), nullptr);
    EXPECT_EQ(*base.refCountAddr(child), 2u) << "the test's count and the root's";
    base.release(child);
    base.release(metadata);
    // The four are the root, the child, the leaf in the child and the metadata. The test has given
    // up its counts of the child and the metadata, so the tree is what keeps those two alive.
    EXPECT_EQ(qvh::test::ImagingLiveObjectCount(), live + 4) << "the root's children keep them";
    EXPECT_EQ(qvh::imaging::Recording()->leafCount(root), 1);
    // Releasing the root sets off the rest: its count of the child goes, and with the child go the
    // leaf and the metadata, which brings the number back to its starting value.
    base.release(root);
    EXPECT_EQ(qvh::test::ImagingLiveObjectCount(), live);
}

// The plug-in wraps a cached spread graphic into a new group each time it
// draws; each wrapper goes after its drawing while the graphic stays.
TEST_F(ImagingGraphicsTest, AGroupOutlivingItsParentGrowsWithoutIt) {
    TYVObjectPtr child = NewGroup();
    // Two rounds show that a child left by one wrapper can be appended to the next and be left
    // again. The fixture's count keeps the child alive as each wrapper goes.
    for (int round = 0; round < 2; ++round) {
        TYVObjectPtr wrapper = nullptr;
        ASSERT_EQ(g.newGroup(&wrapper, nullptr, nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr), nullptr);
        ASSERT_EQ(g.append(wrapper, child), nullptr);
        base.release(wrapper);
    }
    AddLeaf(child, 3);   // must not reach a parent that is gone
    float box[4];
    ASSERT_EQ(g.getBox(child, box), nullptr);
    // The leaf spans x from 3 to 4 and y from 0 to 1, and the child has no matrix set, so its box
    // is the leaf's own.
    EXPECT_EQ(std::vector<float>(box, box + 4), (std::vector<float>{3, 0, 4, 1}));
}

TEST_F(ImagingGraphicsTest, VisibilityIsACountedBufferOrNilThroughEitherTable) {
    // Pairs a setter with the getter of the same table, so that one body covers both ways to the
    // setting.
    struct Table {
        const char* name;
        ZEBGraphicSetVisibilityProc set;
        ZEBGraphicGetVisibilityProc get;
    };
    const Table tables[] = {{"graphic", g.setVisibility, g.getVisibility},
                            {"group", g.groupSetVisibility, g.groupGetVisibility}};
    for (const Table& table : tables) {
        SCOPED_TRACE(table.name);
        TYVObjectPtr group = NewGroup();
        // Not a real buffer: a value other than nil shows whether the getter writes its answer.
        // Starting from nil, a getter that did nothing would pass.
        TYVSharedBufferPtr current = reinterpret_cast<TYVSharedBufferPtr>(1);
        ASSERT_EQ(table.get(group, &current), nullptr);
        EXPECT_EQ(current, nullptr) << "a new graphic has no visibility";

        TYVSharedBufferPtr mask = NewVisibility(0x4020);
        ASSERT_EQ(table.set(group, mask), nullptr);
        ASSERT_EQ(table.get(group, &current), nullptr);
        EXPECT_EQ(current, mask);
        base.bufferRelease(current);   // the count GetVisibility gave
        // A buffer holding 0 is still a visibility, different from having none; the getter must
        // answer this buffer and not nil.
        TYVSharedBufferPtr other = NewVisibility(0);
        ASSERT_EQ(table.set(group, other), nullptr);
        base.bufferRelease(other);   // the graphic keeps its own count
        ASSERT_EQ(table.get(group, &current), nullptr);
        EXPECT_EQ(current, other);
        EXPECT_EQ(*static_cast<uint16_t*>(base.bufferData(current)), 0);
        base.bufferRelease(current);
        // Setting nil takes the visibility away. `other` was held by the graphic alone by now, so
        // the test must not touch it after this.
        ASSERT_EQ(table.set(group, nullptr), nullptr);
        ASSERT_EQ(table.get(group, &current), nullptr);
        EXPECT_EQ(current, nullptr);
        // The mask was dropped when replaced: only the test's count is left.
        EXPECT_EQ(base.bufferRelease(mask), 0u);
    }
    // Something else than a shared buffer is refused.
    TYVObjectPtr group = NewGroup();
    // The cast gets a dictionary past the compiler, so the refusal rests on the library looking at
    // what kind of object it was given.
    TYVErrorPtr error = g.setVisibility(group, reinterpret_cast<TYVSharedBufferPtr>(NewDictionary()));
    ASSERT_NE(error, nullptr);
    EXPECT_NE(TakeMessage(error).find("not a shared buffer"), std::string::npos);
}

TEST_F(ImagingGraphicsTest, AGraphicReleasesItsVisibilityBufferWhenItGoes) {
    TYVObjectPtr group = NewGroup();
    TYVSharedBufferPtr mask = NewVisibility(0x4020);
    ASSERT_EQ(g.setVisibility(group, mask), nullptr);
    // Counted after the mask was made and set, so an unchanged number means the test's release did
    // not destroy it.
    const int64_t live = qvh::test::ImagingLiveObjectCount();
    base.bufferRelease(mask);
    EXPECT_EQ(qvh::test::ImagingLiveObjectCount(), live) << "the graphic's count keeps the buffer";
    // The fixture releases the group; its leak check sees the buffer go too.
}

TEST_F(ImagingGraphicsTest, GroupMatrixMovesTheGroupsBoxInItsParent) {
    TYVObjectPtr parent = NewGroup(), child = NewGroup();
    // Appended while still empty: the leaf arrives afterwards, so the parent's box has to be found
    // from its present contents and not fixed at the time of appending.
    ASSERT_EQ(g.append(parent, child), nullptr);
    AddLeaf(child, 0);   // (0, 0)-(1, 1)
    float box[4];
    ASSERT_EQ(g.getBox(parent, box), nullptr);
    EXPECT_EQ(std::vector<float>(box, box + 4), (std::vector<float>{0, 0, 1, 1})) << "grows as the child grows";

    // In the order a, b, c, d, tx, ty this gives x' = 2x + 10 and y' = 3y + 20. The corner (0, 0)
    // moves to (10, 20) and (1, 1) to (12, 23), which is the box expected below.
    const float matrix[6] = {2, 0, 0, 3, 10, 20};
    ASSERT_EQ(g.setMatrix(child, matrix), nullptr);
    float back[6];
    ASSERT_EQ(g.getMatrix(child, back), nullptr);
    EXPECT_EQ(std::vector<float>(back, back + 6), std::vector<float>(matrix, matrix + 6));
    ASSERT_EQ(g.groupGetBox(child, box), nullptr);
    EXPECT_EQ(std::vector<float>(box, box + 4), (std::vector<float>{10, 20, 12, 23})) << "in the parent's space";
    ASSERT_EQ(g.getBox(parent, box), nullptr);
    // The parent has no matrix of its own set, so its box equals the child's. Setting the child's
    // matrix must therefore also show in a parent whose box was already asked for.
    EXPECT_EQ(std::vector<float>(box, box + 4), (std::vector<float>{10, 20, 12, 23})) << "the parent follows";

    // An empty group paints nothing; bad matrices and finalised groups are refused.
    ASSERT_EQ(g.getBox(NewGroup(), box), nullptr);
    EXPECT_EQ(std::vector<float>(box, box + 4), (std::vector<float>{0, 0, 0, 0}));
    // A single element that is not a number makes the whole matrix unacceptable; the other five
    // are ordinary values.
    const float bad[6] = {1, 0, 0, NAN, 0, 0};
    TYVErrorPtr error = g.setMatrix(child, bad);
    ASSERT_NE(error, nullptr);
    base.errorRelease(error);
    // The parent is finalised but the child is addressed next: finalising reaches down the tree,
    // so even the matrix accepted earlier is now refused.
    ASSERT_EQ(g.finalize(parent), nullptr);
    error = g.setMatrix(child, matrix);
    ASSERT_NE(error, nullptr);
    EXPECT_NE(TakeMessage(error).find("finalised"), std::string::npos);
}

TEST_F(ImagingGraphicsTest, NamedDictionaryIsCountedAndMustBeADictionary) {
    TYVObjectPtr group = NewGroup();
    TYVObjectPtr dictionary = NewDictionary();
    // A value other than nil, so that the nil checked next must have been written by the getter.
    TYVObjectPtr out = reinterpret_cast<TYVObjectPtr>(1);
    ASSERT_EQ(g.getNamedDict(group, &out), nullptr);
    EXPECT_EQ(out, nullptr);
    ASSERT_EQ(g.setNamedDict(group, dictionary), nullptr);
    ASSERT_EQ(g.getNamedDict(group, &out), nullptr);
    EXPECT_EQ(out, dictionary);
    EXPECT_EQ(*base.refCountAddr(dictionary), 3u) << "the test's, the group's and the answer's";
    // The getter's answer carries a count of its own, which the caller has to give back.
    base.release(out);

    // A test object of the dictionary class is not a dictionary of the library.
    TYVObjectPtr fake = Own(qvh::test::NewImagingTestObject("QXODictionary"));
    TYVErrorPtr error = g.setNamedDict(group, fake);
    ASSERT_NE(error, nullptr);
    EXPECT_NE(TakeMessage(error).find("not a dictionary"), std::string::npos);
    ASSERT_EQ(g.getNamedDict(group, &out), nullptr);
    EXPECT_EQ(out, dictionary) << "kept as it was";
    base.release(out);
}

TEST_F(ImagingGraphicsTest, MetadataKeepsItsTypeIdentityAndDictionary) {
    TYVObjectPtr dictionary = NewDictionary();
    // Taken before the identity's atom exists. NewMetadata deletes the count it used, so the one
    // atom more seen afterwards is held by the metadata.
    const int64_t atoms = qvh::test::ImagingLiveAtomCount();
    TYVObjectPtr withAll = NewMetadata(1, "range-7", dictionary);
    EXPECT_EQ(qvh::test::ImagingLiveAtomCount(), atoms + 1) << "the metadata keeps its own count of its identity";
    TYVObjectPtr bare = NewMetadata(3, nullptr, nullptr);
    EXPECT_EQ(g.getType(withAll), 2);

    int32_t type = 0;
    TYVAtomPtr identity = nullptr;
    TYVObjectPtr dict = nullptr;
    ASSERT_EQ(g.metadataType(withAll, &type), nullptr);
    EXPECT_EQ(type, 1);
    ASSERT_EQ(g.metadataIdentity(withAll, &identity), nullptr);
    EXPECT_STREQ(base.cString(identity), "range-7");
    TYVAtomPtr same = base.newAtom("range-7");
    EXPECT_EQ(identity, same) << "one atom per text: identities compare by address";
    // Deletes the count that newAtom gave for `same`. The identity from the getter is treated as
    // borrowed and not deleted, while the dictionary from metadataDict comes with a count and is
    // released.
    base.deleteAtom(same);
    ASSERT_EQ(g.metadataDict(withAll, &dict), nullptr);
    EXPECT_EQ(dict, dictionary);
    base.release(dict);

    // The variables still hold the first object's answers, so 3 and the nils that follow must be
    // written by these calls.
    ASSERT_EQ(g.metadataType(bare, &type), nullptr);
    EXPECT_EQ(type, 3);
    ASSERT_EQ(g.metadataIdentity(bare, &identity), nullptr);
    EXPECT_EQ(identity, nullptr);
    ASSERT_EQ(g.metadataDict(bare, &dict), nullptr);
    EXPECT_EQ(dict, nullptr);

    // Metadata paints nothing; a group is not metadata.
    float box[4] = {1, 1, 1, 1};
    // The box starts out filled with ones, so the zeros show that the call wrote an empty box and
    // did not just leave the array alone.
    ASSERT_EQ(g.getBox(bare, box), nullptr);
    EXPECT_EQ(std::vector<float>(box, box + 4), (std::vector<float>{0, 0, 0, 0}));
    TYVErrorPtr error = g.metadataType(NewGroup(), &type);
    ASSERT_NE(error, nullptr);
    EXPECT_NE(TakeMessage(error).find("not a metadata graphic"), std::string::npos);
}

// The answer -1 lies outside the kinds 0, 1 and 2, so a caller can ask about an arbitrary library
// object, or nil, without handling an error.
TEST_F(ImagingGraphicsTest, GetTypeAnswersMinusOneForWhatIsNotAGraphic) {
    EXPECT_EQ(g.getType(nullptr), -1);
    EXPECT_EQ(g.getType(NewDictionary()), -1);
    EXPECT_EQ(g.getType(NewGroup()), 1);
}

// --- Dictionaries ---

struct DictionaryMethods {
    // Method pointers obtained from one object. The dictionary still has to be passed as the first
    // argument of each call, so a set fetched once serves other dictionaries too.
    QXODictionarySetProc set = nullptr;
    QXODictionaryGetProc get = nullptr;
    QXODictionaryCloneProc clone = nullptr;
    QXODictionaryCopyEntriesProc copyEntries = nullptr;
};

// Asks the object itself for the four methods, by short and long name, because dictionary methods
// belong to a class and are not bound through Lookup. One error variable is enough, as each step
// expects it to be nil still.
DictionaryMethods MethodsOf(TYVObjectPtr object) {
    DictionaryMethods m;
    TYVErrorPtr error = nullptr;
    m.set = reinterpret_cast<QXODictionarySetProc>(ResolveMethod(object, "Set", "QXODictionarySetProc", &error));
    EXPECT_EQ(error, nullptr);
    m.get = reinterpret_cast<QXODictionaryGetProc>(ResolveMethod(object, "Get", "QXODictionaryGetProc", &error));
    EXPECT_EQ(error, nullptr);
    m.clone = reinterpret_cast<QXODictionaryCloneProc>(ResolveMethod(object, "Clone", "QXODictionaryCloneProc", &error));
    EXPECT_EQ(error, nullptr);
    m.copyEntries = reinterpret_cast<QXODictionaryCopyEntriesProc>(
        ResolveMethod(object, "CopyEntries", "QXODictionaryCopyEntriesProc", &error));
    EXPECT_EQ(error, nullptr);
    return m;
}

class ImagingDictionaryTest : public ImagingGraphicsTest {
protected:
    // Looks up a key by text, building an atom for the length of the call. The key's absence is no
    // error: the value comes back as nil.
    void* Get(const DictionaryMethods& m, TYVObjectPtr dictionary, const char* key) {
        TYVAtomPtr atom = base.newAtom(key);
        // Starts as something other than nil, so that a nil result for an absent key must come
        // from the dictionary.
        void* value = reinterpret_cast<void*>(1);
        TYVErrorPtr error = m.get(dictionary, atom, &value);
        base.deleteAtom(atom);
        EXPECT_EQ(error, nullptr);
        base.errorRelease(error);
        return value;
    }
    void Set(const DictionaryMethods& m, TYVObjectPtr dictionary, const char* key, void* value) {
        TYVAtomPtr atom = base.newAtom(key);
        EXPECT_EQ(m.set(dictionary, atom, value), nullptr);
        // Deleted straight after the call, so later lookups, which make an atom of their own from
        // the same text, depend on the dictionary having kept the key.
        base.deleteAtom(atom);
    }
    // Their addresses are the values stored; the numbers themselves are not read. As fixture
    // members they outlive the dictionaries, which TearDown releases.
    int a = 1, b = 2, c = 3;
};

TEST_F(ImagingDictionaryTest, EntriesAreSetReadClonedAndCopiedByKeyText) {
    TYVObjectPtr dictionary = NewDictionary();
    const DictionaryMethods m = MethodsOf(dictionary);
    EXPECT_EQ(Get(m, dictionary, "GraphicVisibility"), nullptr) << "a missing key answers nil";
    Set(m, dictionary, "GraphicVisibility", &a);
    Set(m, dictionary, "other", &b);
    EXPECT_EQ(Get(m, dictionary, "GraphicVisibility"), &a);
    Set(m, dictionary, "GraphicVisibility", &c);
    EXPECT_EQ(Get(m, dictionary, "GraphicVisibility"), &c) << "set again: replaced";

    TYVObjectPtr clone = nullptr;
    ASSERT_EQ(m.clone(dictionary, &clone), nullptr);
    Own(clone);
    // Changes the original after the clone was made: the clone must still answer &b, which it
    // could not do if both shared their entries.
    Set(m, dictionary, "other", &a);
    EXPECT_EQ(Get(m, clone, "other"), &b) << "a clone is a copy, not a view";
    EXPECT_EQ(Get(m, clone, "GraphicVisibility"), &c);

    TYVObjectPtr target = NewDictionary();
    Set(m, target, "other", &c);
    Set(m, target, "own", &c);
    // The first argument receives and the second gives. "other" is in both and goes from &c to &a,
    // "own" is only in the target and stays, and "GraphicVisibility" is new to it.
    ASSERT_EQ(m.copyEntries(target, dictionary), nullptr);
    EXPECT_EQ(Get(m, target, "other"), &a) << "same key: replaced";
    EXPECT_EQ(Get(m, target, "own"), &c) << "its own keys stay";
    EXPECT_EQ(Get(m, target, "GraphicVisibility"), &c);
}

TEST_F(ImagingDictionaryTest, BadTargetsAndKeysAreRefused) {
    TYVObjectPtr dictionary = NewDictionary();
    const DictionaryMethods m = MethodsOf(dictionary);
    TYVObjectPtr fake = Own(qvh::test::NewImagingTestObject("QXODictionary"));
    TYVAtomPtr key = base.newAtom("k");
    void* value = nullptr;
    TYVObjectPtr clone = nullptr;
    std::vector<TYVErrorPtr> errors = {
        m.set(dictionary, nullptr, &a),       m.get(dictionary, nullptr, &value), m.get(dictionary, key, nullptr),
        m.set(fake, key, &a),                 m.get(fake, key, &value),           m.clone(fake, &clone),
        m.copyEntries(dictionary, fake),      m.copyEntries(fake, dictionary),
    };
    base.deleteAtom(key);
    for (size_t i = 0; i < errors.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(errors[i], nullptr);
        base.errorRelease(errors[i]);
    }
    // A refused clone must leave the caller's pointer as it was.
    EXPECT_EQ(clone, nullptr);
}

TEST_F(ImagingDictionaryTest, ManyThreadsReadOneDictionaryAtOnce) {
    TYVObjectPtr dictionary = NewDictionary();
    const DictionaryMethods m = MethodsOf(dictionary);
    // Written before the threads start, and starting a thread makes earlier writes visible to it.
    // From then on there are only reads; the test says nothing about writing at the same time.
    Set(m, dictionary, "GraphicVisibility", &a);
    // One key is shared by the four threads, so it may be deleted only after the last of them has
    // been joined.
    TYVAtomPtr key = base.newAtom("GraphicVisibility");
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                void* value = nullptr;
                TYVErrorPtr error = m.get(dictionary, key, &value);
                // Counted in an atomic and checked once after the join, which covers 4 times 2000,
                // so 8000 lookups, with a single assertion.
                if (error || value != &a) ++wrong;
            }
        });
    for (std::thread& thread : threads) thread.join();
    base.deleteAtom(key);
    EXPECT_EQ(wrong.load(), 0);
}

TEST_F(ImagingDictionaryTest, APortAnswersTheDictionaryMethodsWithADictionaryOfItsOwn) {
    // A port is built in three steps, each needing the result of the one before: an image, a
    // raster port on that image, and the graphix port on the raster port. The fixture takes
    // ownership of all three.
    auto newAlloc = Bind<NewAllocProc>("ZEBNewImageInterface", "NewAlloc", "ZEBNewImageAllocProcV5");
    auto newImagePort = Bind<NewImagePortProc>("ZEBNewRasterPortInterface", "NewImagePort", "ZEBRasterPortNewImagePortV3Proc");
    auto newPort = Bind<NewPortProc>("ZEBNewGraphixRasterPortInterface", "NewPort", "ZEBNewGraphixRasterPortProc");
    ASSERT_TRUE(newAlloc && newImagePort && newPort);
    const int32_t bounds[4] = {0, 0, 4, 4};
    TYVObjectPtr image = nullptr;
    ASSERT_EQ(newAlloc(&image, nullptr, const_cast<int32_t*>(bounds), 32, 1, 0, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    Own(image);
    TYVErrorPtr error = nullptr;
    // Here the new object is the result and the error comes through the argument, the reverse of
    // the other creation procedures used in this test.
    TYVObjectPtr raster = Own(newImagePort(image, &error));
    ASSERT_EQ(error, nullptr);
    TYVObjectPtr port = nullptr;
    ASSERT_EQ(newPort(&port, raster), nullptr);
    Own(port);

    const DictionaryMethods m = MethodsOf(port);
    EXPECT_EQ(Get(m, port, "k"), nullptr) << "a port starts without entries";
    TYVObjectPtr clone = nullptr;
    // Cloned before "k" is set on the port, so the clone must remain without it. That shows the
    // port's entries are copied, as a plain dictionary's are.
    ASSERT_EQ(m.clone(port, &clone), nullptr);
    Own(clone);
    Set(m, port, "k", &a);
    EXPECT_EQ(Get(m, port, "k"), &a);
    // The methods are asked of the clone itself, without assuming that it is of the port's class.
    EXPECT_EQ(Get(MethodsOf(clone), clone, "k"), nullptr) << "cloned while empty";
    TYVObjectPtr source = NewDictionary();
    // Methods fetched from the port are used on a plain dictionary here, and copyEntries then
    // takes one of each: the port receives "s" and keeps its own "k".
    Set(m, source, "s", &b);
    ASSERT_EQ(m.copyEntries(port, source), nullptr);
    EXPECT_EQ(Get(m, port, "s"), &b);
    EXPECT_EQ(Get(m, port, "k"), &a);

    // A test object of the port class has no dictionary to answer with.
    TYVObjectPtr fake = Own(qvh::test::NewImagingTestObject("ZEBPort"));
    TYVAtomPtr key = base.newAtom("k");
    // The call has to return an error and not reach for entries the object does not hold, even
    // though it carries a port's class name.
    error = m.set(fake, key, &a);
    base.deleteAtom(key);
    ASSERT_NE(error, nullptr);
    base.errorRelease(error);
}

TEST_F(ImagingGraphicsTest, ColorEngineKeepsTheOptionsItIsGiven) {
    const uint32_t option = 0x4D505320;   // "MPS "
    const uint32_t never = 0x7E7E7E01;
    int32_t value = -1;
    // An option that was not set answers false and leaves the caller's value alone, which is why
    // the -1 is checked next.
    EXPECT_FALSE(qvh::test::GetImagingColorEngineOption(never, &value));
    EXPECT_EQ(value, -1);
    ASSERT_EQ(g.setOption(option, 5), nullptr);
    ASSERT_TRUE(qvh::test::GetImagingColorEngineOption(option, &value));
    EXPECT_EQ(value, 5);
    ASSERT_EQ(g.setOption(option, 0), nullptr);
    // A stored 0 still answers true, so the result, not the value, tells whether an option has
    // been set.
    ASSERT_TRUE(qvh::test::GetImagingColorEngineOption(option, &value));
    EXPECT_EQ(value, 0) << "set again: the last value";
}

} // namespace
} // namespace imaging_test
