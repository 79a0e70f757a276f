// The spread graphics' visibility walk over a small graphic tree of a
// stand-in imaging library: groups whose "GraphicVisibility" value answers
// no are hidden with their children left unvisited, metadata ranges hide
// what lies between their two markers, and what was hidden before shows
// again; plus the rectangle paths and the draw-options word.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "render/LayoutSpreadGraphics.h"
#include "gfx/graphic_visibility.h"
#include "imaging/zeb_procs.h"
#include "../imaging/imaging_glue_fake.h"
#include "runtime/assert.h"

namespace {

using namespace imaging_fake;

// A "GraphicVisibility" object answering a fixed value and noting what it was asked with.
class FixedVisibility final : public IGraphicVisibility {
public:
    explicit FixedVisibility(bool visible) : fVisible(visible) {}
    // Each call is recorded before the answer is given, so the size of askedWith is the number of
    // times the walk consulted this object.
    bool16 IsVisibleFor(GraphicsData* data) const override {
        askedWith.push_back(data);
        return fVisible ? 1 : 0;
    }
    // Mutable because IsVisibleFor is const. It is not emptied between walks, so a test that walks
    // twice sees both walks' entries.
    mutable std::vector<GraphicsData*> askedWith;

private:
    bool fVisible;
};

// A graphic tree: groups, leaves and metadata graphics, with their
// visibility buffers and dictionaries.
struct Node {
    std::string name;
    // 0 is a leaf, 1 a group and 2 a metadata graphic. GetType returns this number and Walk passes
    // it to the callback, so it has to agree with the class name chosen in Add.
    int32_t kind = 0;
    std::vector<TYVObjectPtr> children;
    // A non-null buffer here carries one reference count owned by the node. SetVisibility keeps
    // that balance, so assigning the field directly would leak the old buffer or leave the new one
    // uncounted.
    TYVSharedBufferPtr visibility = nullptr;
    // Keyed by the text of the atom. The values are borrowed pointers to objects of the fixture
    // and are not freed with the node.
    std::map<std::string, void*> dictionary;
    // Kept apart from the map so that "no dictionary" and "a dictionary without the key" are two
    // different states; the range tests need both.
    bool hasDictionary = false;
    int32_t metadataType = 1;
    // A bare pointer; the reference behind it is kept in the fixture's fAtoms.
    TYVAtomPtr identity = nullptr;
};

// The state behind the replaced library procedures, together with a record of what the walk did to
// it. One tree lives for one test.
struct Tree {
    std::map<TYVObjectPtr, Node> nodes;
    std::vector<std::string> visited;   // what the walk handed the callback, in order
    // Counts calls from the fixture too, such as those of GiveVisibility, so the walking helpers
    // reset it just before they start.
    int32_t setVisibilityCalls = 0;
};
// The library procedures are plain function pointers without a context argument, so they reach the
// current test's tree through this pointer. It is set in SetUp and null again after TearDown.
Tree* gTree = nullptr;

// Throws for an object that was not added to the tree, so a wrong object fails the test instead of
// silently creating an empty node.
Node& NodeOf(TYVObjectPtr object) { return gTree->nodes.at(object); }

// Unlike NodeOf this tolerates an unknown object and answers -1, which matches none of the kinds
// used here.
int32_t GetType(TYVObjectPtr graphic) {
    auto it = gTree->nodes.find(graphic);
    return it == gTree->nodes.end() ? -1 : it->second.kind;
}
// Serves leaves and groups alike, being registered in both interfaces. The caller receives its own
// count on the buffer and has to release it; a graphic without visibility gives null and no error.
TYVErrorPtr GetVisibility(TYVObjectPtr graphic, TYVSharedBufferPtr* buffer) {
    *buffer = NodeOf(graphic).visibility;
    if (*buffer) ++reinterpret_cast<FakeBuffer*>(*buffer)->refs;
    return nullptr;
}
// Replaces the node's buffer, with null meaning "no visibility". The new buffer is counted before
// the old one is released, so setting the buffer a node already holds cannot free it in between.
TYVErrorPtr SetVisibility(TYVObjectPtr graphic, TYVSharedBufferPtr buffer) {
    ++gTree->setVisibilityCalls;
    Node& node = NodeOf(graphic);
    if (buffer) ++reinterpret_cast<FakeBuffer*>(buffer)->refs;
    TYVSharedBufferPtr old = node.visibility;
    node.visibility = buffer;
    // Released through the fake library's own procedure, so its bookkeeping sees this release like
    // one made by the code under test.
    if (old) reinterpret_cast<TYVSharedBuffReleaseProc>(FakeImaging::AddressOf("TYVSharedBuffInterface", "Release"))(old);
    return nullptr;
}
void* GetBuffer(TYVSharedBufferPtr buffer) { return reinterpret_cast<FakeBuffer*>(buffer)->data; }
// Also used for metadata graphics. The count goes to the node's own object, and the later "Get" on
// that object is routed to DictionaryGet by GetMethod.
TYVErrorPtr GetNamedDict(TYVObjectPtr group, TYVObjectPtr* dictionary) {
    *dictionary = NodeOf(group).hasDictionary ? group : nullptr;   // the node stands for its dictionary
    if (*dictionary) ++reinterpret_cast<FakeObject*>(group)->refs;
    return nullptr;
}
TYVErrorPtr GetMetadataType(TYVObjectPtr metadata, int32_t* type) {
    *type = NodeOf(metadata).metadataType;
    return nullptr;
}
TYVErrorPtr GetMetadataIdentity(TYVObjectPtr metadata, TYVAtomPtr* identity) {
    *identity = NodeOf(metadata).identity;
    return nullptr;
}
// Compares keys by text, not by atom address. A missing key is not an error: the value is null,
// which is how a group or marker without "GraphicVisibility" looks to the walk.
TYVErrorPtr DictionaryGet(TYVObjectPtr dictionary, TYVAtomPtr key, void** value) {
    const auto& entries = NodeOf(dictionary).dictionary;
    auto it = entries.find(reinterpret_cast<FakeAtom*>(key)->text);
    *value = it == entries.end() ? nullptr : it->second;
    return nullptr;
}
// Depth first, a group before its children; 2 leaves the children out, 1 stops.
bool Walk(TYVObjectPtr group, ZEBIterateGraphicsCallback callback, void* context) {
    // The group passed in is not reported itself, only what lies below it. With children a, g
    // holding b, and c: answering 2 at g visits a, g, c, while answering 1 at b visits a, g, b and
    // leaves c out.
    for (TYVObjectPtr child : NodeOf(group).children) {
        // Recorded before the callback runs, so a graphic counts as visited even when the callback
        // then hides it or refuses its children.
        gTree->visited.push_back(NodeOf(child).name);
        const int32_t answer = callback(NodeOf(child).kind, child, context);
        if (answer == 1) return false;
        // A false from the nested walk is passed up, so a stop deep in the tree ends every
        // enclosing level and not just the innermost group.
        if (answer == 0 && NodeOf(child).kind == 1 && !Walk(child, callback, context)) return false;
    }
    return true;
}
// An early stop is a normal outcome for the caller, so the result of Walk is dropped and no error
// is returned.
TYVErrorPtr IterateGraphics(TYVObjectPtr group, ZEBIterateGraphicsCallback callback, void* context) {
    Walk(group, callback, context);
    return nullptr;
}
// Asks the plain fake first and keeps its error result, then swaps the method just for "Get" on
// objects of the current tree. Other objects and other methods behave as in the plain fake.
TYVErrorPtr GetMethod(void** method, TYVObjectPtr object, TYVAtomPtr shortName, TYVAtomPtr longName, int32_t flag) {
    auto fakeGetMethod = reinterpret_cast<TYVContainerGetMethodProc>(FakeImaging::AddressOf("TYVContainerInterface", "GetMethod"));
    TYVErrorPtr error = fakeGetMethod(method, object, shortName, longName, flag);
    if (gTree && gTree->nodes.count(object) && reinterpret_cast<FakeAtom*>(shortName)->text == "Get")
        *method = reinterpret_cast<void*>(&DictionaryGet);
    return error;
}

// The address lookup handed to the loader: the plain fake library with the entries below replaced
// by the tree's procedures.
void* TreeGetAddrProc(const char* table, const char* shortName, const char* longName) {
    // Keyed by table and short name; the long name matters just to the plain fake. An entry
    // belongs here for each table that shares a procedure, as with GetVisibility for graphics and
    // for groups.
    static const std::map<std::pair<std::string, std::string>, void*> overrides = {
        {{"ZEBGraphicInterface", "GetType"}, reinterpret_cast<void*>(&GetType)},
        {{"ZEBGraphicInterface", "GetVisibility"}, reinterpret_cast<void*>(&GetVisibility)},
        {{"ZEBGraphicInterface", "SetVisibility"}, reinterpret_cast<void*>(&SetVisibility)},
        {{"ZEBGraphicGroupInterface", "GetVisibility"}, reinterpret_cast<void*>(&GetVisibility)},
        {{"ZEBGraphicGroupInterface", "SetVisibility"}, reinterpret_cast<void*>(&SetVisibility)},
        {{"ZEBGraphicGroupInterface", "GetGroupNamedDict"}, reinterpret_cast<void*>(&GetNamedDict)},
        {{"ZEBGraphicGroupInterface", "IterateGraphics"}, reinterpret_cast<void*>(&IterateGraphics)},
        {{"ZEBGraphicMetadataInterface", "GetMetadataType"}, reinterpret_cast<void*>(&GetMetadataType)},
        {{"ZEBGraphicMetadataInterface", "GetMetadataGState"}, reinterpret_cast<void*>(&GetMetadataIdentity)},
        {{"ZEBGraphicMetadataInterface", "GetMetadataDict"}, reinterpret_cast<void*>(&GetNamedDict)},
        {{"TYVSharedBuffInterface", "GetBuffer"}, reinterpret_cast<void*>(&GetBuffer)},
        {{"TYVContainerInterface", "GetMethod"}, reinterpret_cast<void*>(&GetMethod)},
    };
    // The plain fake is asked first, so a procedure it reports as absent stays absent even if an
    // override exists for it.
    void* address = FakeGetAddrProc(table, shortName, longName);
    // The null checks also protect the lookup below, which builds std::string keys from both
    // names.
    if (!address || !table || !shortName) return address;
    auto it = overrides.find({table, shortName});
    return it == overrides.end() ? address : it->second;
}

// What a graphic's visibility is after the walk.
enum class Shown { kNoBuffer, kMask, kOther };

// Builds a tree under fRoot by name, walks it with ApplyGraphicVisibility and lets tests ask for
// states by name. The tree's procedures replace the fake library's for the length of each test.
class SpreadGraphicVisibilityTest : public ImagingGlueTest {
protected:
    void SetUp() override {
        ImagingGlueTest::SetUp();
        gTree = &fTree;
        // Loaded after the base SetUp, with this fixture's lookup, so that the calls under test
        // reach the tree. Anything but 1 ends the set-up.
        ASSERT_EQ(TYV_NT_MT::LoadImagingGlue(&TreeGetAddrProc), 1);
        // Tests count entries in this log, so each has to start with it empty.
        qvh::AssertionLog::Clear();
        fRoot = Add("root", 1, nullptr);
    }
    // Order matters: the buffers are released through SetVisibility, which needs gTree, and
    // through the fake library, so both steps come before the base TearDown.
    void TearDown() override {
        for (auto& [object, node] : fTree.nodes)
            if (node.visibility) SetVisibility(object, nullptr);
        gTree = nullptr;
        ImagingGlueTest::TearDown();
    }

    // Appends to the parent's children, so the order of the Add calls is the order of the walk. A
    // null parent makes a separate root. Reusing a name makes fNamed point at the newest object,
    // while the older node stays in the tree's map.
    TYVObjectPtr Add(const std::string& name, int32_t kind, TYVObjectPtr parent) {
        TYVObjectPtr object = Object(kind == 1 ? "ZEBGraphicGroup" : kind == 2 ? "ZEBGraphicMetadata" : "ZEBGraphic");
        fTree.nodes[object].name = name;
        fTree.nodes[object].kind = kind;
        if (parent) fTree.nodes[parent].children.push_back(object);
        fNamed[name] = object;
        return object;
    }
    // A group or metadata graphic whose dictionary holds "GraphicVisibility".
    TYVObjectPtr AddWithVisibility(const std::string& name, int32_t kind, TYVObjectPtr parent, FixedVisibility* value) {
        TYVObjectPtr object = Add(name, kind, parent);
        // Set even when value is null; that is how a test gets a dictionary lacking the key.
        fTree.nodes[object].hasDictionary = true;
        if (value) fTree.nodes[object].dictionary["GraphicVisibility"] = value;
        return object;
    }
    // With a dictionary the marker can open a range; without one it can close the range of the
    // same identity. A null value together with a dictionary gives an opening marker that has
    // nothing to ask.
    TYVObjectPtr AddMarker(const std::string& name, TYVObjectPtr parent, const char* identity, FixedVisibility* value,
                           bool withDictionary) {
        TYVObjectPtr object = withDictionary ? AddWithVisibility(name, 2, parent, value) : Add(name, 2, parent);
        // The reference is stored in fAtoms because the node keeps a bare pointer and takes no
        // count of its own.
        fTree.nodes[object].identity = fAtoms.emplace_back(identity).Atom();
        return object;
    }
    // A buffer holding `value`, as something else of the host left on a graphic.
    void GiveVisibility(const std::string& name, int16_t value) {
        // Allocated with malloc because std::free is passed along as the buffer's release routine.
        auto* data = static_cast<int16_t*>(std::malloc(sizeof(int16_t)));
        *data = value;
        TYVSharedBufferPtr buffer = TYV_NT_MT::NewTYVSharedBuffer(2, data, &std::free, 0, nullptr);
        SetVisibility(fNamed.at(name), buffer);
        // Drops the creator's count. SetVisibility has added the graphic's, so the graphic is left
        // as the one owner and replacing its visibility frees the buffer.
        TYV_NT_MT::ReleaseTYVSharedBuffer(buffer);
    }

    // The walk's answer: whether what it set depended on `data`.
    bool Walk(GraphicsData* data = nullptr) {
        SpreadGraphic graphic = MakeGraphicGroupValue(TYV_NT_MT::TYVRef(fRoot));
        EXPECT_TRUE(graphic.ref);
        if (!graphic.ref) return false;
        // Reset after the tree is built and just before the walk, so that both records describe
        // this walk alone.
        fTree.visited.clear();
        fTree.setVisibilityCalls = 0;
        return ApplyGraphicVisibility(graphic, data);
    }
    // Reads the node directly and takes no count, so checking a state does not disturb the
    // reference counts that other checks look at.
    Shown State(const std::string& name) const {
        TYVSharedBufferPtr buffer = fTree.nodes.at(fNamed.at(name)).visibility;
        if (!buffer) return Shown::kNoBuffer;
        return *static_cast<int16_t*>(GetBuffer(buffer)) == kInvisibleMask ? Shown::kMask : Shown::kOther;
    }
    // True when the callback was given the graphic. It says nothing about whether its children
    // were entered.
    bool Visited(const std::string& name) const {
        return std::find(fTree.visited.begin(), fTree.visited.end(), name) != fTree.visited.end();
    }

    Tree fTree;
    TYVObjectPtr fRoot = nullptr;
    std::map<std::string, TYVObjectPtr> fNamed;
    std::vector<TYV_NT_MT::TYVStringAtomRef> fAtoms;
    // Both answers are shared by all graphics of a test, so askedWith gathers the questions of
    // every graphic that uses the same object.
    FixedVisibility fShown{true};
    FixedVisibility fHidden{false};
};

TEST_F(SpreadGraphicVisibilityTest, AGroupThatAnswersNoIsMaskedAndItsChildrenAreNotVisited) {
    Add("before", 0, fRoot);
    TYVObjectPtr hidden = AddWithVisibility("hidden", 1, fRoot, &fHidden);
    Add("inside", 0, hidden);
    TYVObjectPtr shown = AddWithVisibility("shown", 1, fRoot, &fShown);
    Add("inside shown", 0, shown);
    TYVObjectPtr plain = Add("plain", 1, fRoot);
    Add("inside plain", 0, plain);
    Add("after", 0, fRoot);
    // An arbitrary address that is compared and not dereferenced by the test objects.
    GraphicsData* data = reinterpret_cast<GraphicsData*>(0x1234);
    Walk(data);

    EXPECT_EQ(State("hidden"), Shown::kMask);
    EXPECT_FALSE(Visited("inside"));
    EXPECT_EQ(State("inside"), Shown::kNoBuffer);
    // Takes in a group that answers yes, a group without a dictionary and plain leaves on both
    // sides of the hidden group, so hiding must not spill over to siblings.
    for (const char* name : {"before", "shown", "inside shown", "plain", "inside plain", "after"}) {
        EXPECT_TRUE(Visited(name)) << name;
        EXPECT_EQ(State(name), Shown::kNoBuffer) << name;
    }
    EXPECT_EQ(fTree.setVisibilityCalls, 1) << "only the hidden group changes; visible graphics without buffers stay as they are";
    // Exactly one question: the size is asserted first because the next check indexes the vector.
    ASSERT_EQ(fHidden.askedWith.size(), 1u);
    EXPECT_EQ(fHidden.askedWith[0], data) << "the value is asked with the drawing's data";
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u);
}

// A metadata range: what lies between a marker that hides and the marker of
// the same identity without a dictionary is hidden; groups inside keep the
// walk's current visibility (hidden) and are not entered.
struct RangeCase {
    const char* title;
    // Has an effect only when openingHasValue is true; otherwise the marker gets no value at all.
    bool rangeHides;          // the opening marker's value answers no
    bool openingHasValue;     // the opening marker's dictionary holds the key
    // The opening marker uses "range A", so any other text here leaves the range open.
    const char* closingIdentity;
    bool middleHidden, afterHidden;
};

class SpreadGraphicRangeTest : public SpreadGraphicVisibilityTest, public testing::WithParamInterface<RangeCase> {};

TEST_P(SpreadGraphicRangeTest, HidesWhatLiesBetweenTheMarkers) {
    const RangeCase& c = GetParam();
    Add("before", 0, fRoot);
    // The dictionary is present in every case; only its content varies. So the "without value"
    // case tests a missing key, not a missing dictionary.
    AddMarker("open", fRoot, "range A", c.openingHasValue ? (c.rangeHides ? &fHidden : &fShown) : nullptr, true);
    Add("middle", 0, fRoot);
    TYVObjectPtr group = Add("group", 1, fRoot);
    Add("in group", 0, group);
    AddMarker("close", fRoot, c.closingIdentity, nullptr, false);
    Add("after", 0, fRoot);
    Walk();

    const Shown expectMiddle = c.middleHidden ? Shown::kMask : Shown::kNoBuffer;
    EXPECT_EQ(State("before"), Shown::kNoBuffer);
    EXPECT_EQ(State("middle"), expectMiddle);
    EXPECT_EQ(State("group"), expectMiddle);
    // A hidden group must not be entered, so its leaf is visited in just those cases where the
    // middle stays visible.
    EXPECT_EQ(Visited("in group"), !c.middleHidden);
    EXPECT_EQ(State("after"), c.afterHidden ? Shown::kMask : Shown::kNoBuffer);
    EXPECT_EQ(State("open"), Shown::kNoBuffer) << "markers themselves get no visibility";
}

// In the last case "range B" does not match "range A": the hiding goes on past the closing marker,
// and "after" is masked along with "middle" and "group".
INSTANTIATE_TEST_SUITE_P(
    Ranges, SpreadGraphicRangeTest,
    testing::Values(RangeCase{"hiding", true, true, "range A", true, false},
                    RangeCase{"showing", false, true, "range A", false, false},
                    RangeCase{"without value", false, false, "range A", false, false},
                    RangeCase{"closed by another identity", true, true, "range B", true, true}),
    [](const testing::TestParamInfo<RangeCase>& info) {
        std::string name = info.param.title;
        // Test name suffixes may hold only letters, digits and underscores, so "closed by another
        // identity" becomes "closed_by_another_identity".
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(SpreadGraphicVisibilityTest, HiddenGraphicsShowAgainAndForeignBuffersAreReported) {
    // A leaf hidden by an earlier walk shows again.
    Add("was hidden", 0, fRoot);
    // Puts the graphic in the state a walk leaves behind when it hides something.
    GiveVisibility("was hidden", kInvisibleMask);
    // A leaf that something else gave another visibility, now shown: the
    // buffer is dropped and the odd value reported.
    Add("foreign shown", 0, fRoot);
    // 7 serves as a value different from kInvisibleMask, so State would give kOther for it before
    // the walk.
    GiveVisibility("foreign shown", 7);
    // A group with another visibility, now hidden: reported, masked anyway.
    AddWithVisibility("foreign hidden", 1, fRoot, &fHidden);
    GiveVisibility("foreign hidden", 7);
    Walk();

    EXPECT_EQ(State("was hidden"), Shown::kNoBuffer);
    EXPECT_EQ(State("foreign shown"), Shown::kNoBuffer);
    EXPECT_EQ(State("foreign hidden"), Shown::kMask);
    EXPECT_EQ(qvh::AssertionLog::Count("*v.GetBuffer() == kInvisibleMask"), 2);
    EXPECT_EQ(qvh::AssertionLog::Count("!v.IsValid() || *v.GetBuffer() == kInvisibleMask"), 1);
}

// The renderer walks a recording again before each drawing only when the
// walk said that what it set depends on the drawing: some part's
// "GraphicVisibility" was asked, whatever it answered.
TEST_F(SpreadGraphicVisibilityTest, TheWalkSaysWhetherItAskedTheDrawing) {
    // Two leaves and a plain group with a leaf.
    auto plainTree = [this] {
        Add("leaf", 0, fRoot);
        TYVObjectPtr plain = Add("plain", 1, fRoot);
        Add("inside plain", 0, plain);
        Add("last", 0, fRoot);
    };
    // Passing null still creates the opening marker's dictionary, so the same tree can be built
    // with and without something to ask.
    auto range = [this](FixedVisibility* value) {
        AddMarker("open", fRoot, "range A", value, true);
        Add("middle", 0, fRoot);
        AddMarker("close", fRoot, "range A", nullptr, false);
    };
    struct Case {
        const char* tree;
        // A function rather than a ready tree, since each tree may be built only after the root
        // has been emptied in the loop below.
        std::function<void()> build;
        bool asked;
    };
    const Case cases[] = {
        {"leaves and plain groups", plainTree, false},
        {"a group without a value in its dictionary",
         [&] { plainTree(), AddWithVisibility("empty dictionary", 1, fRoot, nullptr); }, false},
        {"a marker range without a value", [&] { range(nullptr); }, false},
        {"a group that shows", [&] { plainTree(), AddWithVisibility("shown", 1, fRoot, &fShown); }, true},
        {"a group that hides", [&] { plainTree(), AddWithVisibility("hidden", 1, fRoot, &fHidden); }, true},
        {"a nested group that shows", [&] { AddWithVisibility("inner", 1, Add("outer", 1, fRoot), &fShown); }, true},
        {"a marker that hides a range", [&] { range(&fHidden); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tree);
        // Detaches the previous case's graphics from the walk. Their nodes stay in the map, so a
        // mask set on them is still released in TearDown.
        fTree.nodes[fRoot].children.clear();
        c.build();
        EXPECT_EQ(Walk(reinterpret_cast<GraphicsData*>(0x1234)), c.asked);
        // Walked again, a tree that asked nothing sets nothing.
        if (!c.asked) {
            // Checks the promise behind a false answer: repeating the walk, even with other data,
            // changes nothing, so it can be skipped.
            EXPECT_FALSE(Walk());
            EXPECT_EQ(fTree.setVisibilityCalls, 0);
        }
    }
}

// A recording made again after a change shares most of its pieces with the
// one shown whole before: the walk passes over those (they asked nothing and
// set nothing then), and walks the new ones as ever, also where a range a new
// piece opens reaches over kept pieces.
TEST_F(SpreadGraphicVisibilityTest, ARecordingMadeAgainWalksOnlyThePiecesTheOneShownWholeLacks) {
    // Has no parent, so a walk from fRoot does not reach it. It exists to supply the pieces of the
    // recording shown before.
    TYVObjectPtr before = Add("recording before", 1, nullptr);
    TYVObjectPtr kept = Add("kept group", 1, before);
    Add("inside kept", 0, kept);
    TYVObjectPtr later = Add("later group", 1, before);
    Add("inside later", 0, later);
    TYVObjectPtr keptLeaf = Add("kept leaf", 0, before);
    const std::vector<ShownWholeRecording> shown{
        {TYV_NT_MT::TYVRef(before), RecordingPieces(TYV_NT_MT::TYVRef(before))}};
    ASSERT_TRUE(shown[0].pieces);
    // The two groups and the leaf count; "inside kept" and "inside later" lie one level deeper and
    // do not.
    EXPECT_EQ(shown[0].pieces->size(), 3u) << "the pieces are what lies right under the recording";

    // Differs from the fixture's Walk in passing the recordings shown whole, which is what allows
    // pieces to be passed over.
    auto walk = [&](GraphicsData* data) {
        SpreadGraphic graphic = MakeGraphicGroupValue(TYV_NT_MT::TYVRef(fRoot));
        fTree.visited.clear();
        fTree.setVisibilityCalls = 0;
        return ApplyGraphicVisibility(graphic, data, &shown);
    };
    GraphicsData* data = reinterpret_cast<GraphicsData*>(0x1234);
    {
        SCOPED_TRACE("the kept pieces and a new plain one");
        TYVObjectPtr now = Add("recording now", 1, fRoot);
        // The very same objects are put under a second parent, since a kept piece is recognised as
        // an object, not by an equal copy. Add would have made new ones.
        fTree.nodes[now].children = {kept, keptLeaf};
        Add("new plain", 0, now);
        EXPECT_FALSE(walk(data)) << "it still shows whole";
        EXPECT_TRUE(Visited("new plain"));
        EXPECT_FALSE(Visited("inside kept")) << "a kept piece is passed over with what lies under it";
        EXPECT_EQ(fTree.setVisibilityCalls, 0);
    }
    {
        SCOPED_TRACE("a new piece that hides and a new range over a kept piece");
        // Without this the recording of the first block would be walked again as well.
        fTree.nodes[fRoot].children.clear();
        TYVObjectPtr now = Add("recording again", 1, fRoot);
        fTree.nodes[now].children = {kept, keptLeaf};
        TYVObjectPtr fresh = AddWithVisibility("new hidden", 1, now, &fHidden);
        Add("inside new", 0, fresh);
        AddMarker("open", now, "range A", &fHidden, true);
        // Pushed between the two markers to fix the order: kept group, kept leaf, new hidden,
        // open, later group, close. The first two lie outside the range and stay untouched, while
        // the later group falls inside it and is masked although it is a known piece.
        fTree.nodes[now].children.push_back(later);
        AddMarker("close", now, "range A", nullptr, false);
        EXPECT_TRUE(walk(data));
        EXPECT_FALSE(Visited("inside kept"));
        EXPECT_EQ(State("kept group"), Shown::kNoBuffer);
        EXPECT_EQ(State("new hidden"), Shown::kMask);
        EXPECT_EQ(State("later group"), Shown::kMask) << "the range hides the kept piece inside it";
    }
}

TEST_F(SpreadGraphicVisibilityTest, TheMaskIsReleasedWithTheWalk) {
    AddWithVisibility("hidden", 1, fRoot, &fHidden);
    Walk();
    ASSERT_EQ(State("hidden"), Shown::kMask);
    // The graphic keeps the only count left: dropping it frees the mask.
    auto* mask = reinterpret_cast<FakeBuffer*>(fTree.nodes.at(fNamed.at("hidden")).visibility);
    // A count of 2 would mean that the walk kept its own reference to the mask after returning.
    EXPECT_EQ(mask->refs, 1);
}

TEST(RectanglePathTest, IsClosedWithTheFirstPointAgain) {
    RectanglePath path(1, 2, 30, 40);
    ASSERT_EQ(path.Count(), 5);
    // The corners run from (1, 2) over (30, 2), (30, 40) and (1, 40) back to the start. The code
    // is 0 on the first point, 1 on those between and 3 on the point that closes the path.
    const RectanglePath::Point expected[] = {{1, 2, 0}, {30, 2, 1}, {30, 40, 1}, {1, 40, 1}, {1, 2, 3}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(path.Points()[i].x, expected[i].x) << i;
        EXPECT_EQ(path.Points()[i].y, expected[i].y) << i;
        EXPECT_EQ(path.Points()[i].code, expected[i].code) << i;
    }
    path.Close();
    EXPECT_EQ(path.Count(), 5) << "a closed path is not closed twice";
}

class RectanglePathGrowthTest : public ImagingGlueTest {};

TEST_F(RectanglePathGrowthTest, DoublesThroughTheLibraryAndStopsWhenItCannotGrow) {
    ASSERT_EQ(Load(), 1);
    {
        RectanglePath path;
        // One point more than fits inline, so the last Add forces exactly one growth and the point
        // at index kInlinePoints is the first beyond the old capacity.
        for (int i = 0; i < RectanglePath::kInlinePoints + 1; ++i) ASSERT_TRUE(path.Add(float(i), 0, 1));
        EXPECT_EQ(path.Capacity(), 2 * RectanglePath::kInlinePoints);
        EXPECT_EQ(path.Points()[RectanglePath::kInlinePoints].x, float(RectanglePath::kInlinePoints));
        EXPECT_EQ(path.Points()[0].x, 0.0f) << "the inline points were carried over";
    }
    // Set after the first path has gone out of scope, so the failure concerns just the new path.
    fake().allocFails = true;
    RectanglePath full;
    // These succeed despite the failing allocator because the inline points need no allocation;
    // the next Add is the first that does.
    for (int i = 0; i < RectanglePath::kInlinePoints; ++i) ASSERT_TRUE(full.Add(0, 0, 1));
    EXPECT_FALSE(full.Add(0, 0, 1));
    // The refused point must leave the path as it was, without counting a point that was not
    // stored.
    EXPECT_EQ(full.Count(), RectanglePath::kInlinePoints);
}

TEST(SpreadDrawOptionsWordTest, KeepsTheFlagsWithout0x80AndTheSetID) {
    struct Case {
        uint32_t flags;
        // The set number fills the upper 32 bits and the flags the lower 32 with bit 0x80 cleared:
        // 0x1180 becomes 0x1100 and 0xFFFFFFFF becomes 0xFFFFFF7F, each below a 2.
        uint64_t expected;
    };
    // No boss: no draw-options set, so set 2.
    for (const Case& c : {Case{0x0, 0x2'00000000}, Case{0x80, 0x2'00000000}, Case{0x1180, 0x2'00001100},
                          Case{0xFFFFFFFF, 0x2'FFFFFF7F}})
        EXPECT_EQ(SpreadDrawOptionsWord(nullptr, c.flags), c.expected) << std::hex << c.flags;
}

} // namespace
