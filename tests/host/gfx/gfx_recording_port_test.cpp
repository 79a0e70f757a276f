// The recording port: a spread drawn through its drawing manager becomes a
// graphic tree (watched through the recording procedures it calls: leaves
// by kind, clip groups, greekable groups), what the drawing leaves out stays
// out of the tree, a cached graphic stands in for the recording, and the
// port refuses bad input exactly as the raster port does.
#include <cairo.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "src/gfx/recording_port.h"
#include "doc/document.h"
#include "doc/document_model.h"
#include "doc/page_item.h"
#include "doc/spread.h"
#include "../doc/doc_test_support.h"
#include "gfx/draw_manager.h"
#include "gfx/graphics_context.h"
#include "gfx/graphics_port.h"
#include "gfx/recording_port.h"
#include "gfx/view_port.h"
#include "imaging/imaging_host.h"
#include "imaging/imaging_record.h"
#include "imaging/zeb_procs.h"
#include "../imaging/imaging_playback_support.h"
#include "../imaging/imaging_support.h"
#include "cmd/command.h"
#include "cmd/command_data.h"
#include "cmd/undo_history.h"
#include "doc/item_drawing_cache.h"
#include "ids/host_class_ids.h"
#include "om/object_model.h"
#include "testkit/doc_builder.h"
#include "win/regions.h"
#include "testkit/host_hooks.h"

namespace {

using namespace qvh;
using namespace qvh::test;
namespace model = qvh::model;

// --- What the port records, watched on its way to the library ----------------

struct Recorded {
    std::string kind;       // "fill", "stroke", "image", "hairline", "frame", "guide", "clip", "greekable", "glyphs"
    std::string into;       // the role of the group it went into: "root", "clip", "text", "greek"
    // Stays all zero for entries without a colour, such as clips, images and greekable groups.
    QVImagingColor color{};
    double size = 0;        // greekable: the text size
};

// Collects the successful recording calls in order and remembers the role of each group, so that
// an entry can say where it went. The procedures below write to it and the tests read it.
struct Watch {
    std::vector<Recorded> log;
    // Filled when a group is made. A test that clears the log while a port already has its root
    // group must keep this map, or later entries would go into "?". Setting gWatch to {} drops
    // both and belongs before the port is made.
    std::map<TYVObjectPtr, std::string> roles;

    // An empty `into` counts entries in groups of any role; otherwise kind and role must both
    // match.
    int Count(const std::string& kind, const std::string& into = "") const {
        int n = 0;
        for (const Recorded& r : log) n += r.kind == kind && (into.empty() || r.into == into);
        return n;
    }
    // Looks the group up without inserting it, and answers "?" for one that was not made through
    // the watched procedures.
    std::string Role(TYVObjectPtr group) const {
        auto found = roles.find(group);
        return found == roles.end() ? "?" : found->second;
    }
    // The role is resolved now and stored as text, so the entry stays valid after the group itself
    // is gone.
    void Note(const char* kind, TYVObjectPtr group, const QVImagingColor* color = nullptr) {
        log.push_back({kind, Role(group), color ? *color : QVImagingColor{}, 0});
    }
};
// Global because the procedures below are lambdas without captures and have no other way to reach
// it.
Watch gWatch;

// The library's own procedures, to which the watched ones forward. The pointer is not checked
// here; the fixture's SetUp asserts it before a test runs.
const imaging::RecordingProcs& Library() { return *imaging::Recording(); }

// Each drawing procedure calls the library first and makes its note only if that succeeded, so the
// log shows what entered the tree and not what was attempted. append is not set here;
// kKeepingProcs adds it.
const imaging::RecordingProcs kWatchedProcs = [] {
    imaging::RecordingProcs p;
    // A group made this way has no parent and counts as "root". Assigning overwrites the role of
    // an earlier, released group that had the same address.
    p.newGroup = [](const QVImagingMatrix* m) {
        TYVObjectPtr g = Library().newGroup(m);
        gWatch.roles[g] = "root";
        return g;
    };
    // The note carries the role of the parent, so a clip inside a clip is logged as "clip" into
    // "clip". The new group gets its role before it is handed back, in time for the drawing that
    // goes into it.
    p.clipGroup = [](TYVObjectPtr parent, const QVImagingPath* path, const QVImagingMatrix* m, int32_t evenOdd) {
        TYVObjectPtr g = Library().clipGroup(parent, path, m, evenOdd);
        if (g) {
            gWatch.Note("clip", parent);
            gWatch.roles[g] = "clip";
        }
        return g;
    };
    p.fill = [](TYVObjectPtr g, const QVImagingPath* path, const QVImagingMatrix* m, const QVImagingColor* c,
                int32_t evenOdd) {
        int32_t done = Library().fill(g, path, m, c, evenOdd);
        if (done) gWatch.Note("fill", g, c);
        return done;
    };
    p.stroke = [](TYVObjectPtr g, const QVImagingPath* path, const QVImagingMatrix* m, const QVImagingColor* c,
                  const QVImagingStroke* s) {
        int32_t done = Library().stroke(g, path, m, c, s);
        if (done) gWatch.Note("stroke", g, c);
        return done;
    };
    p.image = [](TYVObjectPtr g, const void* pixels, int32_t w, int32_t h, int32_t rowBytes, const QVImagingMatrix* m,
                 double alpha) {
        int32_t done = Library().image(g, pixels, w, h, rowBytes, m, alpha);
        if (done) gWatch.Note("image", g);
        return done;
    };
    p.hairline = [](TYVObjectPtr g, const QVImagingPath* path, const QVImagingMatrix* m, const QVImagingColor* c) {
        int32_t done = Library().hairline(g, path, m, c);
        if (done) gWatch.Note("hairline", g, c);
        return done;
    };
    p.hairlineFrame = [](TYVObjectPtr g, const double rect[4], const QVImagingMatrix* m, const QVImagingColor* c) {
        int32_t done = Library().hairlineFrame(g, rect, m, c);
        if (done) gWatch.Note("frame", g, c);
        return done;
    };
    p.guide = [](TYVObjectPtr g, double x0, double y0, double x1, double y1, const QVImagingMatrix* m,
                 const QVImagingColor* c) {
        int32_t done = Library().guide(g, x0, y0, x1, y1, m, c);
        if (done) gWatch.Note("guide", g, c);
        return done;
    };
    p.greekable = [](TYVObjectPtr parent, double size, const QVImagingMatrix* m, TYVObjectPtr* text,
                     TYVObjectPtr* greek) {
        int32_t done = Library().greekable(parent, size, m, text, greek);
        if (done) {
            gWatch.Note("greekable", parent);
            gWatch.log.back().size = size;
            gWatch.roles[*text] = "text";
            gWatch.roles[*greek] = "greek";
        }
        return done;
    };
    p.glyphs = [](TYVObjectPtr g, void* face, double size, const QVImagingGlyph* glyphs, int32_t count,
                  const double ink[4], const QVImagingMatrix* m, const QVImagingColor* c) {
        int32_t done = Library().glyphs(g, face, size, glyphs, count, ink, m, c);
        if (done) gWatch.Note("glyphs", g, c);
        return done;
    };
    // Closing a group and counting leaves add nothing to the tree, so both pass through without a
    // note.
    p.finish = [](TYVObjectPtr g) { return Library().finish(g); };
    p.leafCount = [](TYVObjectPtr g) { return Library().leafCount(g); };
    return p;
}();

// Gives back one count through the library's base procedures. The tests call it for each graphic
// they get from a port; one forgotten would show in TearDown's comparison of live objects.
void Release(TYVObjectPtr object) { imaging_test::Base::Get().release(object); }

// The procedure is bound once, on the first call. -2 stands for a failed binding, so it fails the
// comparison with 1 that the tests make for a group.
int32_t TypeOf(TYVObjectPtr graphic) {
    static auto getType = imaging_test::Bind<ZEBGraphicGetTypeProc>("ZEBGraphicInterface", "GetType", "ZEBGraphicGetType");
    return getType ? getType(graphic) : -2;
}

// --- A small spread ------------------------------------------------------------

// One page 200 x 200 on master A (a red band); on the spread a blue square,
// a stroked square, a text frame of one line and a guide.
struct SmallSpread {
    IDocument* doc = nullptr;
    IDataBase* db = nullptr;
    UID back, front, master, spread, band, blue, outlined, text, guide;

    // The frame of the document comes from the builder and the spread's items are added
    // afterwards, all on the front layer. The tests rely on the counts this gives: four fills
    // (page, band, blue square, the text's grey box), one stroke, one glyph run and one guide.
    static SmallSpread Make() {
        SmallSpread s;
        model::ItemSpec band;
        band.kind = "rect";
        band.bounds = {0, 0, 200, 20};
        band.fill = ItemColor::RGB(0xff0000);
        s.doc = DocBuilder("Recorded")
                    .PageSize({200, 200})
                    .Layer("Back", &s.back)
                    .Layer("Front", &s.front)
                    .Master("A", 1, &s.master)
                    .OnLayer(s.back)
                    .Item(band, &s.band)
                    .Spread(1, &s.spread)
                    .Build();
        s.db = s.doc->GetDataBase();
        model::BuildingScope building(s.doc);
        // The last argument is false for the items and true for the guide further down, which
        // therefore goes to a spread layer asked for separately.
        UID layer = model::SpreadLayerFor(s.doc, s.spread, s.front, false);
        model::ItemSpec blue;
        blue.kind = "rect";
        blue.bounds = {10, 30, 90, 110};
        blue.fill = ItemColor::RGB(0x0000ff);
        s.blue = model::AddItem(s.doc, layer, blue);
        model::ItemSpec outlined;
        outlined.kind = "rect";
        outlined.bounds = {110, 30, 190, 110};
        // A stroke and no fill, so this square adds to the stroke count and leaves the fill count
        // alone.
        outlined.stroke = ItemColor::RGB(0x000000);
        outlined.strokeWeight = 3;
        s.outlined = model::AddItem(s.doc, layer, outlined);
        model::ItemSpec text;
        text.kind = "text";
        text.bounds = {10, 130, 190, 190};
        // One short word in a wide frame makes a single line, hence one greekable group, one glyph
        // run and one grey box.
        text.story = model::AddStory(s.doc, "Hello");
        s.text = model::AddItem(s.doc, layer, text);
        model::ItemSpec guide;
        guide.kind = "guide";
        guide.horizontal = false;
        guide.position = 100.5;
        s.guide = model::AddItem(s.doc, model::SpreadLayerFor(s.doc, s.spread, s.front, true), guide);
        return s;
    }
    // Lets a test change an item after the document is built, for example to hide it or to give it
    // a trait.
    InterfacePtr<IPageItemData> Data(UID uid) const {
        return InterfacePtr<IPageItemData>(UIDRef(db, uid), IID_IPAGEITEMDATA);
    }
};

// The drawing arrives in pasteboard coordinates. The inverse of the spread's matrix takes them
// back to the spread's own, so its inner origin lies at the view's origin; the scale is applied
// after that.
ZQMatrix SpreadView(IDataBase* db, UID spread, ZQReal scale = 1) {
    InterfacePtr<ITransform> transform(UIDRef(db, spread), IID_ITRANSFORM);
    return transform->GetInnerToPasteboardMatrix().Inverse() * ZQMatrix::Scaling(scale, scale);
}

// Init has to run before the port is used, so tests get their ports from here. A port that could
// not be created comes back null, for the caller to check.
InterfacePtr<IRecordingPort> NewRecordingPort() {
    InterfacePtr<IRecordingPort> port(static_cast<IRecordingPort*>(CreateObject(kRecordingPortBoss, IID_IRECORDINGPORT)));
    if (port) port->Init();
    return port;
}

// Draws the spread into `port` through its drawing manager (`prepare` sets
// the manager up first); answers the recorded graphic (counted).
TYVObjectPtr Record(IRecordingPort* port, IDataBase* db, UID spread, uint32 flags = 0,
                    const std::function<void(IDrawManager*)>& prepare = {}) {
    InterfacePtr<IViewPort> viewPort(port, IID_IVIEWPORT);
    InterfacePtr<IDrawManager> manager(port, IID_IDRAWMANAGER);
    if (!viewPort || !manager) return nullptr;
    // Runs before the context exists and before anything is drawn, so the settings hold for the
    // whole recording.
    if (prepare) prepare(manager.get());
    ViewPortGraphicsContext context(viewPort.get(), SpreadView(db, spread), nullptr, nullptr);
    qvh::gfx::DrawSpreads(&context, UIDList(db, spread), flags);
    // Evaluated while the context is still alive, since its destructor runs after the return value
    // is ready. The caller releases the graphic.
    return port->GetRecordedGraphic();
}

// Puts the watched procedures in place of the library's for the length of a test and checks that
// the test leaves no imaging object behind.
class RecordingPortBossTest : public DocTest {
protected:
    void SetUp() override {
        DocTest::SetUp();
        ASSERT_NE(imaging::Recording(), nullptr) << "the imaging library's recording procedures";
        gWatch = {};
        SetRecordingProcs(&kWatchedProcs);
        // Taken after the base setup, so that TearDown compares what the test itself made.
        fLiveObjects = ImagingLiveObjectCount();
    }
    // A null table takes the watched procedures out again, also after a test that installed a
    // table of its own. The live objects are compared after the base teardown, so graphics freed
    // there do not count as left behind.
    void TearDown() override {
        SetRecordingProcs(nullptr);
        DocTest::TearDown();
        EXPECT_EQ(ImagingLiveObjectCount(), fLiveObjects) << "graphics left behind";
    }
    int64_t fLiveObjects = 0;
};

TEST_F(RecordingPortBossTest, TheBossAnswersEveryInterfaceOfAPort) {
    InterfacePtr<IRecordingPort> port = NewRecordingPort();
    ASSERT_TRUE(port);
    // All five interfaces must come from the one object: the drawing code reaches the drawing
    // manager from the port, and the test reaches the recorded graphic the same way.
    InterfacePtr<IRasterPort> raster(port.get(), IID_IRASTERPORT);
    InterfacePtr<IViewPort> viewPort(port.get(), IID_IVIEWPORT);
    ASSERT_TRUE(raster && viewPort);
    EXPECT_TRUE(InterfacePtr<IGraphicsPort>(port.get(), IID_IGRAPHICSPORT));
    EXPECT_TRUE(InterfacePtr<IRecordingPortCache>(port.get(), IID_IRECORDINGPORTCACHE));
    EXPECT_TRUE(InterfacePtr<IDrawManager>(port.get(), IID_IDRAWMANAGER));
    EXPECT_EQ(viewPort->GetDeviceScale(), 1.0);
    raster->SetScale(1.5);
    EXPECT_EQ(viewPort->GetDeviceScale(), 1.5) << "the raster matrix's scale";
    EXPECT_EQ(raster->GetMatrix(), ZQMatrix::Scaling(1.5, 1.5));
    EXPECT_EQ(raster->GetImagePort(), nullptr) << "a recording has no pixels";

    // A port on which nothing was drawn answers an empty group and not null, and that group is
    // counted like any other and must be released.
    TYVObjectPtr empty = port->GetRecordedGraphic();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(TypeOf(empty), 1) << "a graphic group";
    EXPECT_EQ(Library().leafCount(empty), 0);
    Release(empty);
}

// Checks the shape of the tree and not its pixels. Parts whose look depends on the device, namely
// the page frame, the guide and the text, must be recorded as kinds of their own and not flattened
// into fills and strokes.
TEST_F(RecordingPortBossTest, ASpreadIsRecordedWithItsDeviceDependentPartsAsSuch) {
    SmallSpread s = SmallSpread::Make();
    InterfacePtr<IRecordingPort> port = NewRecordingPort();
    TYVObjectPtr graphic = Record(port.get(), s.db, s.spread);
    ASSERT_NE(graphic, nullptr);
    EXPECT_EQ(TypeOf(graphic), 1);

    struct Case {
        const char* kind;
        const char* into;
        int count;
        const char* what;
    } cases[] = {
        {"frame", "root", 1, "the page's frame, one device pixel inside its edge"},
        {"fill", "root", 2, "the page and the blue square"},
        {"clip", "", 3, "the master's items and its guides clipped to the page, and the text frame's content"},
        {"fill", "clip", 1, "the master's band inside the page's clip"},
        {"stroke", "root", 1, "the outlined square"},
        {"guide", "root", 1, "the guide, snapped when played back"},
        {"hairline", "", 0, "no other hairline"},
        {"greekable", "clip", 1, "the text frame's line, inside its frame's clip"},
        {"glyphs", "text", 1, "the line's glyphs, one run"},
        {"fill", "text", 0, "no glyph outline"},
        {"fill", "greek", 1, "the line's grey box"},
        {"image", "", 0, "no image"},
    };
    // The whole log in one string, so that a wrong count shows at once what was recorded instead.
    std::string recorded;
    for (const Recorded& r : gWatch.log) recorded += " " + r.kind + ":" + r.into;
    for (const Case& c : cases)
        EXPECT_EQ(gWatch.Count(c.kind, c.into), c.count)
            << c.kind << " into " << c.into << ": " << c.what << "; recorded:" << recorded;
    // Root 2 + clip 1 + greek 1 = 4, so no fill went into a group that the table does not name.
    EXPECT_EQ(gWatch.Count("fill"), 4);
    // Eight leaves. The text counts twice, as glyphs and as the grey box in the fills, because the
    // tree holds both forms until playback picks one. Clip and greekable groups are not leaves.
    EXPECT_EQ(Library().leafCount(graphic), 4 + 1 + 1 + 1 + 1) << "fills, glyphs, frame, stroke, guide";
    for (const Recorded& r : gWatch.log) {
        if (r.kind == "greekable") { EXPECT_EQ(r.size, 12) << "the text size in the text's user units"; }
        if (r.kind == "guide") {
            EXPECT_NEAR(r.color.red, 0.29, 1e-9);
            EXPECT_NEAR(r.color.blue, 0.98, 1e-9);
        }
    }
    EXPECT_EQ(AssertionTexts(), "");
    Release(graphic);
}

TEST_F(RecordingPortBossTest, WhatTheDrawingLeavesOutIsNotRecorded) {
    // `change` edits the document before the recording and `prepare` sets up the drawing manager
    // for it; an empty function skips the step. The counts are those of the full spread less what
    // the case takes away: without the blue square, 4 - 1 = 3 fills.
    struct Case {
        const char* what;
        std::function<void(SmallSpread&)> change;
        std::function<void(IDrawManager*, SmallSpread&)> prepare;
        uint32 flags;
        int fills, strokes, guides;
    } cases[] = {
        {"everything", {}, {}, 0, 4, 1, 1},
        {"the blue square excluded", {}, [](IDrawManager* m, SmallSpread& s) { m->SetExcluded(s.blue, 1); }, 0, 3, 1, 1},
        {"the outlined square hidden", [](SmallSpread& s) { s.Data(s.outlined)->SetVisible(0); }, {}, 0, 4, 0, 1},
        {"preview: a non-printing square left out, and the guides",
         [](SmallSpread& s) { s.Data(s.blue)->SetTrait("nonPrinting", 1); }, {}, kViewDrawPreviewFlag, 3, 1, 0},
        {"a non-printing square outside preview", [](SmallSpread& s) { s.Data(s.blue)->SetTrait("nonPrinting", 1); },
         {}, 0, 4, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SmallSpread s = SmallSpread::Make();
        if (c.change) {
            // The scope closes with this block, so the change is complete before the spread is
            // drawn.
            model::BuildingScope building(s.doc);
            c.change(s);
        }
        // Reset before the port is made, so that the log and the roles belong to this case.
        gWatch = {};
        InterfacePtr<IRecordingPort> port = NewRecordingPort();
        TYVObjectPtr graphic = Record(port.get(), s.db, s.spread, c.flags, [&](IDrawManager* m) {
            if (c.prepare) c.prepare(m, s);
        });
        ASSERT_NE(graphic, nullptr);
        EXPECT_EQ(gWatch.Count("fill"), c.fills);
        EXPECT_EQ(gWatch.Count("stroke"), c.strokes);
        EXPECT_EQ(gWatch.Count("guide"), c.guides);
        Release(graphic);
        // The port is let go before the documents it has drawn from are closed.
        port.reset();
        CloseAllDocuments();
    }
}

TEST_F(RecordingPortBossTest, TheDrawingManagersRegionIsNotRecorded) {
    // A recording is played back into views whose regions differ: the
    // region of the drawing that recorded it must not clip it.
    SmallSpread s = SmallSpread::Make();
    // The region covers one corner, 20 x 20, of the 200 x 200 page. Recorded, it would add a
    // fourth clip group or cost some of the four fills.
    HRGN region = CreateRectRgn(0, 0, 20, 20);
    InterfacePtr<IRecordingPort> port = NewRecordingPort();
    // The manager is given the address of the handle, so the variable has to outlive the drawing.
    // The region is deleted after the graphic has been released.
    TYVObjectPtr graphic = Record(port.get(), s.db, s.spread, 0, [&](IDrawManager* m) { m->SetRegion(&region); });
    ASSERT_NE(graphic, nullptr);
    EXPECT_EQ(gWatch.Count("clip"), 3) << "the masters' and the text frame's clips alone";
    EXPECT_EQ(gWatch.Count("fill"), 4);
    Release(graphic);
    DeleteObject(region);
}

// The drawing code runs in full both times. It is the port that drops the calls while it has a
// cached graphic, so callers need not know which of the two happens.
TEST_F(RecordingPortBossTest, WhileACachedGraphicIsGivenNothingIsRecordedAndItIsAnswered) {
    SmallSpread s = SmallSpread::Make();
    InterfacePtr<IRecordingPort> first = NewRecordingPort();
    TYVObjectPtr kept = Record(first.get(), s.db, s.spread);
    ASSERT_NE(kept, nullptr);

    InterfacePtr<IRecordingPort> port = NewRecordingPort();
    InterfacePtr<IRecordingPortCache> cache(port.get(), IID_IRECORDINGPORTCACHE);
    ASSERT_TRUE(cache);
    EXPECT_FALSE(cache->IsUsingCachedGraphic());
    cache->UseCachedGraphic(kept);
    EXPECT_TRUE(cache->IsUsingCachedGraphic());
    // Clears the log alone, so that an entry from here on would come from drawing done while the
    // cached graphic is in place.
    gWatch.log.clear();
    TYVObjectPtr answered = Record(port.get(), s.db, s.spread);
    // The same pointer, but with a count of its own: `answered` and `kept` are released
    // separately.
    EXPECT_EQ(answered, kept);
    EXPECT_TRUE(gWatch.log.empty()) << gWatch.log.size() << " calls recorded";
    Release(answered);

    // Without it, the port records again.
    cache->UseCachedGraphic(nullptr);
    EXPECT_FALSE(cache->IsUsingCachedGraphic());
    // Init starts a new recording, so the graphic answered next is built from the drawing that
    // follows and differs from the kept one.
    port->Init();
    TYVObjectPtr recorded = Record(port.get(), s.db, s.spread);
    EXPECT_NE(recorded, kept);
    EXPECT_EQ(gWatch.Count("fill"), 4);
    Release(recorded);
    Release(kept);  // the port kept its own count while it held it
}

// The watched procedures, and page items kept as graphics of their own
// ("place": a kept graphic placed again).
const imaging::RecordingProcs kKeepingProcs = [] {
    imaging::RecordingProcs p = kWatchedProcs;
    // Notes the group the graphic is placed into. The contents of the placed graphic do not pass
    // through the procedures again, so placing an item adds no fill or stroke to the log.
    p.append = [](TYVObjectPtr group, TYVObjectPtr graphic) {
        const int32_t done = Library().append(group, graphic);
        if (done) gWatch.Note("place", group);
        return done;
    };
    return p;
}();

TEST_F(RecordingPortBossTest, AnItemIsRecordedOnceAndPlacedAgainUntilWhatItsDrawingReadChanges) {
    // Replaces the table that SetUp installed; TearDown takes this one out too.
    SetRecordingProcs(&kKeepingProcs);
    SmallSpread s = SmallSpread::Make();
    // The same word goes with every recording in this test, so it makes no difference between
    // them.
    constexpr uint64_t kWord = 0x200000001ull;
    // One recording of the spread with its items kept; what was recorded anew.
    auto record = [&](bool keep = true) {
        gWatch.log.clear();
        // A new port for each recording: what is placed again must have been kept outside the
        // port, since the earlier port is already gone.
        InterfacePtr<IRecordingPort> port = NewRecordingPort();
        InterfacePtr<IRecordingPortCache> cache(port.get(), IID_IRECORDINGPORTCACHE);
        // Told to the port before drawing starts, because the choice between recording an item and
        // placing it is made while the spread is drawn.
        cache->KeepItemGraphics(keep, kWord);
        // The graphic is released at once; the test looks at the log. Items that were kept must
        // hold counts of their own to outlast it.
        Release(Record(port.get(), s.db, s.spread));
    };
    // The move is processed as a command and not written directly into the item, so the undo
    // history below can take it back. A failed ASSERT leaves this lambda only, not the test.
    auto move = [&](UID item, ZQPoint by) {
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kMoveCmdBoss));
        command->SetItemList(UIDList(s.db, item));
        InterfacePtr<IMoveCmdData>(command.get(), IID_IMOVECMDDATA)->Set(by, 0);
        ASSERT_EQ(CmdUtils::ProcessCommand(command.get()), kSuccess);
    };
    // Everything the first time: the page, the master's band (a master item
    // keeps no graphic: it shows on several pages), the blue square.
    record();
    // The fourth fill is the grey box of the text line.
    EXPECT_EQ(gWatch.Count("fill"), 4);
    EXPECT_EQ(gWatch.Count("stroke"), 1);
    EXPECT_EQ(gWatch.Count("glyphs"), 1);
    EXPECT_EQ(gWatch.Count("guide"), 1);
    // Unchanged: the four items of the spread's layers are placed as kept.
    record();
    // The page and the master's band are still recorded each time. The blue square and the text's
    // grey box now come inside placed graphics.
    EXPECT_EQ(gWatch.Count("fill"), 2);
    EXPECT_EQ(gWatch.Count("stroke") + gWatch.Count("glyphs") + gWatch.Count("guide"), 0);
    // The blue square, the outlined square, the text frame and the guide.
    EXPECT_EQ(gWatch.Count("place"), 4);
    // One item moved: that one alone is recorded again; so after undo and redo.
    move(s.blue, {5, 0});
    record();
    // The page, the band and the moved blue square. The other items are placed, hence no stroke
    // and no glyphs.
    EXPECT_EQ(gWatch.Count("fill"), 3);
    EXPECT_EQ(gWatch.Count("stroke") + gWatch.Count("glyphs"), 0);
    // Undo and redo change the item just as the move did, so each of them must make its kept
    // graphic stale again. A graphic kept from before the move must not turn up after the redo.
    qvh::UndoHistory history(s.db);
    ASSERT_TRUE(history.Undo());
    record();
    EXPECT_EQ(gWatch.Count("fill"), 3);
    ASSERT_TRUE(history.Redo());
    record();
    EXPECT_EQ(gWatch.Count("fill"), 3);
    EXPECT_EQ(gWatch.Count("stroke"), 0);
    // What the cache is told is stale is recorded again.
    InterfacePtr<IItemDrawingCache>(UIDRef(s.db, s.outlined), IID_IITEMDRAWINGCACHE)->Invalidate();
    record();
    // Invalidating the outlined square brings back its stroke and nothing else: the fills stay at
    // the page and the band.
    EXPECT_EQ(gWatch.Count("fill"), 2);
    EXPECT_EQ(gWatch.Count("stroke"), 1);
    // A port told not to keep them records every item.
    record(false);
    // The kept graphics still exist at this point, yet a port told not to use them places none and
    // records all four fills.
    EXPECT_EQ(gWatch.Count("fill"), 4);
    EXPECT_EQ(gWatch.Count("place"), 0);
}

// In a recording a clip is a group that later drawing goes into. Ending the clip means going back
// to the group that was current at the matching Save or PushClip.
TEST_F(RecordingPortBossTest, ClipsAreGroupsThatRestoreAndPopClipClose) {
    InterfacePtr<IRecordingPort> rec = NewRecordingPort();
    InterfacePtr<IGraphicsPort> port(rec.get(), IID_IGRAPHICSPORT);
    ASSERT_TRUE(port);
    EXPECT_TRUE(port->GetClipBounds().Width() > 1e6) << "without a clip, everything";
    port->Save();
    port->Translate(5, 5);
    port->ClipToRect({10, 10, 50, 50});
    // In view units the clip is (15, 15) - (55, 55) because of the translation. The answer is
    // turned back through the current matrix and so equals the rectangle given.
    EXPECT_EQ(port->GetClipBounds(), (ZQRect{10, 10, 50, 50})) << "in user space";
    port->FillRect({0, 0, 100, 100});
    port->PushClip();
    // x, y, width, height: the path spans 20 to 120 across and 20 to 30 down. Cut by the clip in
    // force, 10 to 50, that leaves (20, 20) - (50, 30).
    port->RectanglePath(20, 20, 100, 10);
    port->Clip();
    EXPECT_EQ(port->GetClipBounds(), (ZQRect{20, 20, 50, 30}));
    port->FillRect({0, 0, 100, 100});
    port->PopClip();
    EXPECT_EQ(port->GetClipBounds(), (ZQRect{10, 10, 50, 50}));
    port->FillRect({0, 0, 100, 100});
    port->Restore();
    port->FillRect({0, 0, 100, 100});
    port->Save();
    // Nothing can show under this clip, so the port makes no group for it and drops the fill. The
    // expected list accordingly ends with the fill before it.
    port->ClipToRect({0, 0, 0, 0});
    EXPECT_TRUE(port->GetClipBounds().IsEmpty()) << "an empty rectangle leaves nothing visible";
    port->FillRect({0, 0, 100, 100});
    port->Restore();

    std::vector<std::string> into;
    for (const Recorded& r : gWatch.log) into.push_back(r.kind + ":" + r.into);
    // In order: the first clip and its fill, the nested clip and its fill, the fill back in the
    // first clip after PopClip, and the fill in the root after Restore.
    EXPECT_EQ(into, (std::vector<std::string>{"clip:root", "fill:clip", "clip:clip", "fill:clip", "fill:clip",
                                              "fill:root"}))
        << "under an empty clip nothing is recorded";
    EXPECT_EQ(AssertionTexts(), "");
    TYVObjectPtr graphic = rec->GetRecordedGraphic();
    // The four fills. The two clip groups add no leaves.
    EXPECT_EQ(Library().leafCount(graphic), 4);
    Release(graphic);
}

// One bad call, made on a port.
struct BadCall {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture; the arrays they need
    // are static for that reason.
    void (*call)(IGraphicsPort*, IRasterPort*);
};

constexpr ZQReal kNaN = std::numeric_limits<ZQReal>::quiet_NaN();

// Each call is made first on a raster port and its reports become the expectation for the
// recording port. The wording is nowhere written down here, so changing a message in one port
// alone makes this test fail.
TEST_F(RecordingPortBossTest, BadInputIsRefusedAsTheRasterPortRefusesIt) {
    static const ZQReal negativeDash[] = {3, -1};
    static const ZQReal zeroDash[] = {0, 0};
    static const uint32_t onePixel[1] = {0xffff0000};
    // The overflowing case scales both axes by 1e200: each number is finite, but the determinant
    // would be 1e400, beyond the range of a double.
    const BadCall calls[] = {
        {"singular concat", [](IGraphicsPort* p, IRasterPort*) { p->Concat(ZQMatrix::Scaling(0, 5)); }},
        {"NaN concat", [](IGraphicsPort* p, IRasterPort*) { p->Concat({1, 0, 0, 1, kNaN, 0}); }},
        {"overflowing concat", [](IGraphicsPort* p, IRasterPort*) { p->Concat(ZQMatrix::Scaling(1e200, 1e200)); }},
        {"infinite translate", [](IGraphicsPort* p, IRasterPort*) { p->Translate(INFINITY, 0); }},
        {"singular current matrix", [](IGraphicsPort* p, IRasterPort*) { p->SetCurrentMatrix({1, 2, 2, 4, 0, 0}); }},
        {"NaN move to", [](IGraphicsPort* p, IRasterPort*) { p->MoveTo(kNaN, 1); }},
        {"line to without a current point", [](IGraphicsPort* p, IRasterPort*) { p->LineTo(5, 5); }},
        {"curve to without a current point", [](IGraphicsPort* p, IRasterPort*) { p->CurveTo(1, 1, 2, 2, 3, 3); }},
        {"line to after the path was consumed",
         [](IGraphicsPort* p, IRasterPort*) {
             // Fill uses up the current point together with the path, so the LineTo after it is
             // refused like one on a new port.
             p->MoveTo(0, 0);
             p->LineTo(1, 1);
             p->Fill();
             p->LineTo(5, 5);
         }},
        {"NaN rectangle fill", [](IGraphicsPort* p, IRasterPort*) { p->FillRect({0, 0, kNaN, 4}); }},
        {"NaN frame", [](IGraphicsPort* p, IRasterPort*) { p->FrameRect({0, 0, 4, INFINITY}); }},
        {"NaN clip rectangle", [](IGraphicsPort* p, IRasterPort*) { p->ClipToRect({0, 0, kNaN, 4}); }},
        {"NaN rectangle path", [](IGraphicsPort* p, IRasterPort*) { p->RectanglePath(0, kNaN, 1, 1); }},
        {"NaN rectangle added", [](IGraphicsPort* p, IRasterPort*) { p->AddRectToPath({0, 0, kNaN, 1}); }},
        {"NaN polygon",
         [](IGraphicsPort* p, IRasterPort*) {
             const ZQPoint points[] = {{0, 0}, {kNaN, 1}};
             p->PolygonPath(points, 2);
         }},
        {"polygon without points", [](IGraphicsPort* p, IRasterPort*) { p->PolygonPath(nullptr, 3); }},
        {"negative line width", [](IGraphicsPort* p, IRasterPort*) { p->SetLineWidth(-1); }},
        {"negative dash entry", [](IGraphicsPort* p, IRasterPort*) { p->SetDash(2, negativeDash, 0); }},
        {"dash of zeros", [](IGraphicsPort* p, IRasterPort*) { p->SetDash(2, zeroDash, 0); }},
        {"dash without entries", [](IGraphicsPort* p, IRasterPort*) { p->SetDash(2, nullptr, 0); }},
        {"NaN colour", [](IGraphicsPort* p, IRasterPort*) { p->SetRGBColor(kNaN, 0, 0); }},
        {"NaN gray", [](IGraphicsPort* p, IRasterPort*) { p->SetGray(kNaN); }},
        {"NaN opacity", [](IGraphicsPort* p, IRasterPort*) { p->SetOpacity(kNaN, 0); }},
        {"restore without save", [](IGraphicsPort* p, IRasterPort*) { p->Restore(); }},
        {"pop clip without push", [](IGraphicsPort* p, IRasterPort*) { p->PopClip(); }},
        {"image without pixels", [](IGraphicsPort* p, IRasterPort*) { p->DrawImage(PortImage{nullptr, 1, 1, 4}, {}); }},
        {"image with short rows",
         [](IGraphicsPort* p, IRasterPort*) { p->DrawImage(PortImage{onePixel, 2, 1, 4}, {}); }},
        {"image under a singular matrix",
         [](IGraphicsPort* p, IRasterPort*) { p->DrawImage(PortImage{onePixel, 1, 1, 4}, ZQMatrix::Scaling(0, 0)); }},
        {"singular raster matrix", [](IGraphicsPort*, IRasterPort* r) { r->SetMatrix(ZQMatrix::Scaling(1, 0)); }},
        {"zero raster scale", [](IGraphicsPort*, IRasterPort* r) { r->SetScale(0); }},
        {"NaN raster scale", [](IGraphicsPort*, IRasterPort* r) { r->SetScale(kNaN); }},
    };
    for (const BadCall& bad : calls) {
        SCOPED_TRACE(bad.what);
        // What the raster port reports for the call.
        cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
        std::vector<std::string> rasterTexts;
        {
            // The block releases the raster port before its surface is destroyed.
            InterfacePtr<IViewPort> vp(qvh::gfx::CreateRasterPort(target));
            InterfacePtr<IGraphicsPort> p(vp.get(), IID_IGRAPHICSPORT);
            InterfacePtr<IRasterPort> r(vp.get(), IID_IRASTERPORT);
            // Cleared between setup and call on both ports, so the two lists hold the reports of
            // the bad call and nothing from the setup.
            AssertionLog::Clear();
            bad.call(p.get(), r.get());
            rasterTexts = AssertionLog::Texts();
        }
        cairo_surface_destroy(target);

        InterfacePtr<IRecordingPort> rec = NewRecordingPort();
        InterfacePtr<IGraphicsPort> p(rec.get(), IID_IGRAPHICSPORT);
        InterfacePtr<IRasterPort> r(rec.get(), IID_IRASTERPORT);
        ASSERT_TRUE(p && r);
        p->SetRGBColor(0, 0, 1);
        AssertionLog::Clear();
        // The roles stay, because the port's group already exists and the check below expects the
        // fill to go into "root".
        gWatch.log.clear();
        bad.call(p.get(), r.get());
        EXPECT_FALSE(rasterTexts.empty());
        EXPECT_EQ(AssertionLog::Texts(), rasterTexts) << "the raster port's report";
        EXPECT_EQ(p->GetCurrentMatrix(), ZQMatrix{});
        EXPECT_EQ(r->GetMatrix(), ZQMatrix{});
        EXPECT_EQ(p->GetStateDepth(), 0);

        // The state is as before (blue, opaque, no clip), and the port still records.
        const size_t before = gWatch.log.size();
        p->NewPath();
        p->FillRect({0, 0, 20, 10});
        ASSERT_EQ(gWatch.log.size(), before + 1);
        const Recorded& fill = gWatch.log.back();
        EXPECT_EQ(fill.kind + ":" + fill.into, "fill:root");
        // Full blue, no red and full alpha: the colour set before the bad call survived it,
        // including the cases that tried a NaN colour or a NaN opacity.
        EXPECT_EQ(fill.color.blue, 1);
        EXPECT_EQ(fill.color.red, 0);
        EXPECT_EQ(fill.color.alpha, 1);
        TYVObjectPtr graphic = rec->GetRecordedGraphic();
        Release(graphic);
    }
}

TEST_F(RecordingPortBossTest, ThePathStaysWhereItWasInViewUnitsWhenTheMatrixChanges) {
    InterfacePtr<IRecordingPort> rec = NewRecordingPort();
    InterfacePtr<IGraphicsPort> port(rec.get(), IID_IGRAPHICSPORT);
    port->Save();
    port->Translate(10, 10);
    port->RectanglePath(0, 0, 10, 10);  // (10, 10)-(20, 20) in view units
    port->Restore();
    // Clipping to a rectangle must also leave the current path alone, since the Clip that follows
    // still needs it.
    port->ClipToRect({0, 0, 100, 100});
    port->Clip();                        // the kept path: a clip of (10, 10)-(20, 20)
    // The kept path lies wholly inside the 100 x 100 clip, so the intersection is the path itself.
    // Read through the restored matrix it would have been (0, 0) - (10, 10).
    EXPECT_EQ(port->GetClipBounds(), (ZQRect{10, 10, 20, 20}));
    TYVObjectPtr graphic = rec->GetRecordedGraphic();
    Release(graphic);
}

// --- Played back through the library, against the direct drawing --------------

// Where two canvases differ: how many pixels, their box, the largest
// difference of a channel, and the first of them.
struct Difference {
    size_t count = 0;
    int left = 0, top = 0, right = 0, bottom = 0;  // the box of the pixels (right, bottom outside)
    int largest = 0;
    std::string text;
};

// Walks the width and height of `a` and reads `b` at the same places, so both canvases must have
// the same size. The callers get that by sizing both with CanvasFor.
Difference Compare(const playback_test::Canvas& a, const playback_test::Canvas& b) {
    Difference d;
    // The box starts inside out, with left and top at the far edges and right and bottom at -1, so
    // the first differing pixel sets all four sides.
    d.left = a.width, d.top = a.height, d.right = -1, d.bottom = -1;
    std::string first;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const uint32_t p = a.At(x, y), q = b.At(x, y);
            if (p == q) continue;
            d.left = std::min(d.left, x), d.top = std::min(d.top, y);
            d.right = std::max(d.right, x + 1), d.bottom = std::max(d.bottom, y + 1);
            // Compares the four bytes of the pixel separately. For 0xFF000010 against 0xFF000000
            // the largest difference is 16.
            for (int shift : {0, 8, 16, 24})
                d.largest = std::max(d.largest, std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)));
            // The count is tested before it is raised, so the text is written for the first
            // differing pixel and left alone after that.
            if (!d.count++) {
                char text[96];
                std::snprintf(text, sizeof text, "first at %d,%d: %08x direct, %08x played back", x, y, p, q);
                first = text;
            }
        }
    d.text = std::to_string(d.count) + " pixels differ, by " + std::to_string(d.largest) + " at most, within (" +
             std::to_string(d.left) + "," + std::to_string(d.top) + ")-(" + std::to_string(d.right) + "," +
             std::to_string(d.bottom) + "); " + first;
    return d;
}

// Where the spread's inner coordinates (0, 0) lie at view units (10, 10), on
// a canvas of the spread's size and 10 units around it at `scale`.
struct SpreadCanvas {
    // The size is in device pixels, with the scale included. The matrix is in view units without
    // it, because the scale goes into the port's raster matrix.
    int width = 0, height = 0;
    ZQMatrix spreadToView;
};

// 10 units on each side add 20 to either dimension: a spread 200 wide at scale 1.5 needs (200 +
// 20) * 1.5 = 330 pixels. Rounding up keeps a fractional last pixel on the canvas.
SpreadCanvas CanvasFor(IDataBase* db, UID spread, double scale) {
    InterfacePtr<IGeometry> geometry(UIDRef(db, spread), IID_IGEOMETRY);
    const ZQRect bounds = geometry->GetPathBoundingBox();
    return {int(std::ceil((bounds.Width() + 20) * scale)), int(std::ceil((bounds.Height() + 20) * scale)),
            SpreadView(db, spread) * ZQMatrix::Translation(10 - bounds.left, 10 - bounds.top)};
}

// The spread recorded (through the procedures set now) and played back under
// `scale` device pixels a view unit.
playback_test::Canvas PlayedBack(IDataBase* db, UID spread, double scale) {
    const SpreadCanvas at = CanvasFor(db, spread, scale);
    playback_test::Canvas played(at.width, at.height);
    InterfacePtr<IRecordingPort> rec = NewRecordingPort();
    InterfacePtr<IViewPort> viewPort(rec.get(), IID_IVIEWPORT);
    // The scale is needed while recording as well, because some of what is drawn is measured in
    // device pixels, such as the page frame one pixel inside its edge.
    InterfacePtr<IRasterPort>(rec.get(), IID_IRASTERPORT)->SetScale(scale);
    TYVObjectPtr graphic = nullptr;
    {
        // The block ends the context before playback starts; the graphic has been fetched by then
        // and carries its own count.
        ViewPortGraphicsContext context(viewPort.get(), at.spreadToView, nullptr, nullptr);
        qvh::gfx::DrawSpreads(&context, UIDList(db, spread), 0);
        graphic = rec->GetRecordedGraphic();
    }
    EXPECT_NE(graphic, nullptr);
    {
        // The target draws into the memory of `played`. It is gone at the end of the block, before
        // the canvas is returned.
        playback_test::Target target(played);
        EXPECT_TRUE(target.Ok());
        playback_test::Drawing drawing;
        drawing.scale = scale;
        // Playback uses this size to choose between the text and its grey box. It is set to the
        // host's default so that the result can be compared with direct drawing.
        drawing.greekSize = int32_t(kDefaultGreekingThreshold);
        const int32_t area[4] = {0, 0, at.width, at.height};
        EXPECT_EQ(playback_test::PlayInto(target.Raster(), graphic, drawing, area), 1);
    }
    Release(graphic);
    return played;
}

// The spread drawn directly through a raster port, against it recorded and
// played back under the same scale.
Difference CompareWithDirectDrawing(IDataBase* db, UID spread, double scale) {
    const SpreadCanvas at = CanvasFor(db, spread, scale);
    playback_test::Canvas direct(at.width, at.height);
    // The surface has no memory of its own and writes straight into the pixels of `direct`, which
    // must therefore outlive it.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(direct.pixels.data()),
                                                                   CAIRO_FORMAT_ARGB32, at.width, at.height,
                                                                   direct.RowBytes());
    {
        // The context and the port end with this block, before the surface is destroyed;
        // destroying it finishes cairo's work on the pixels.
        InterfacePtr<IViewPort> port(qvh::gfx::CreateRasterPort(surface));
        InterfacePtr<IRasterPort>(port.get(), IID_IRASTERPORT)->SetScale(scale);
        ViewPortGraphicsContext context(port.get(), at.spreadToView, nullptr, nullptr);
        qvh::gfx::DrawSpreads(&context, UIDList(db, spread), 0);
    }
    cairo_surface_destroy(surface);
    const playback_test::Canvas played = PlayedBack(db, spread, scale);
    // Two blank canvases would compare as equal, so the direct drawing has to have painted
    // something for the comparison to mean anything.
    EXPECT_GT(direct.Painted(), 0u);
    return Compare(direct, played);
}

// Exact equality is demanded, with no tolerance. The direct drawing and the playback take
// different routes to the same pixels, so a change to rounding, snapping or colour in one of them
// shows here.
TEST_F(RecordingPortBossTest, APlayedBackSpreadIsTheDirectDrawingByteForByte) {
    {
        SmallSpread s = SmallSpread::Make();
        // A fractional scale puts edges between pixels, where coverage and snapping matter most.
        for (double scale : {1.0, 1.5, 2.0, 0.5}) {
            SCOPED_TRACE("the small spread at " + std::to_string(scale));
            const Difference d = CompareWithDirectDrawing(s.db, s.spread, scale);
            EXPECT_EQ(d.count, 0u) << d.text;
        }
    }
    std::string error;
    IDocument* doc = OpenDocument((SamplesDir() / "brochure.qvdoc.json").string(), &error);
    ASSERT_TRUE(doc) << error;
    InterfacePtr<ISpreadList> list(doc, IID_ISPREADLIST);
    // A differing spread fails with EXPECT, so the loop goes on and the trace names each spread
    // and scale that differs.
    for (int32 i = 0; i < list->GetSpreadCount(); ++i)
        for (double scale : {1.0, 1.5, 2.0}) {
            SCOPED_TRACE("the brochure's spread " + std::to_string(i) + " at " + std::to_string(scale));
            const Difference d = CompareWithDirectDrawing(doc->GetDataBase(), list->GetNthSpreadUID(i), scale);
            EXPECT_EQ(d.count, 0u) << d.text;
        }
    EXPECT_EQ(AssertionTexts(), "");
}

// Text shown as glyphs against the same text filled as glyph outlines (what
// a table of procedures without glyphs records): cairo puts each glyph on
// whole device pixels, so a letter may move by up to half a pixel and its
// antialiased edges show other greys. Nothing else may change: every pixel
// that differs lies within a pixel of the filled text's own pixels (those it
// changes against the spread drawn without text), and the text keeps its ink.
TEST_F(RecordingPortBossTest, TextShownAsGlyphsLiesWithinAPixelOfItsFilledOutlines) {
    // Without a glyphs procedure the port records the text as filled outlines, which the log shows
    // as fills into "text".
    imaging::RecordingProcs outlines = kWatchedProcs;
    outlines.glyphs = nullptr;
    // Reports success without adding anything, so the port does not fall back to outlines. The
    // result is the spread with everything but its text.
    imaging::RecordingProcs noText = kWatchedProcs;
    noText.glyphs = [](TYVObjectPtr, void*, double, const QVImagingGlyph*, int32_t, const double*,
                       const QVImagingMatrix*, const QVImagingColor*) { return int32_t(1); };
    std::string error;
    IDocument* doc = OpenDocument((SamplesDir() / "brochure.qvdoc.json").string(), &error);
    ASSERT_TRUE(doc) << error;
    InterfacePtr<ISpreadList> list(doc, IID_ISPREADLIST);
    int withText = 0;
    for (int32 i = 0; i < list->GetSpreadCount(); ++i)
        for (double scale : {1.0, 1.5, 2.0}) {
            SCOPED_TRACE("the brochure's spread " + std::to_string(i) + " at " + std::to_string(scale));
            const UID spread = list->GetNthSpreadUID(i);
            SetRecordingProcs(&noText);
            // Three pictures of the same spread are made in turn: without text, with filled
            // outlines, with glyphs. The first is the baseline that tells which pixels belong to
            // text.
            const playback_test::Canvas blank = PlayedBack(doc->GetDataBase(), spread, scale);
            SetRecordingProcs(&outlines);
            gWatch = {};
            const playback_test::Canvas filled = PlayedBack(doc->GetDataBase(), spread, scale);
            // The role separates the outlines from the grey box, which goes into "greek", and from
            // the fills of other items.
            const int outlineFills = gWatch.Count("fill", "text");
            if (outlineFills == 0) continue;   // a spread without text
            ++withText;
            SetRecordingProcs(&kWatchedProcs);
            // Reset once more, so that the counts below belong to the glyph recording and not to
            // the outlines before it.
            gWatch = {};
            const playback_test::Canvas shown = PlayedBack(doc->GetDataBase(), spread, scale);
            EXPECT_GT(gWatch.Count("glyphs", "text"), 0);
            EXPECT_EQ(gWatch.Count("fill", "text"), 0);
            EXPECT_EQ(gWatch.Count("glyphs", "text"), outlineFills) << "a run where a line's outlines were filled";

            // Ink: how far below the blank spread's pixel the green channel
            // is (the text is black).
            auto ink = [&](const playback_test::Canvas& c, int x, int y) {
                // With white at 255 under it, a black text pixel gives 255, an edge pixel at 128
                // gives 127, and a pixel without text gives 0.
                return int((blank.At(x, y) >> 8) & 0xFF) - int((c.At(x, y) >> 8) & 0xFF);
            };
            auto nearFilledText = [&](int x, int y) {
                // Looks at the 3 x 3 pixels around the place, cut off at the canvas edges: for x =
                // 0 the columns 0 and 1. One pixel that text has changed is enough.
                for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, filled.height - 1); ++ny)
                    for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, filled.width - 1); ++nx)
                        if (filled.At(nx, ny) != blank.At(nx, ny)) return true;
                return false;
            };
            int64_t filledInk = 0, shownInk = 0;
            size_t differing = 0, elsewhere = 0;
            for (int y = 0; y < filled.height; ++y)
                for (int x = 0; x < filled.width; ++x) {
                    // Summed before equal pixels are skipped, so the totals cover all of the
                    // text's ink and not just the places where the two pictures differ.
                    filledInk += ink(filled, x, y);
                    shownInk += ink(shown, x, y);
                    if (filled.At(x, y) == shown.At(x, y)) continue;
                    ++differing;
                    elsewhere += !nearFilledText(x, y);
                }
            // The tolerance below is a share of this total, 300 for an ink of 10000, so a total of
            // zero would leave nothing to compare.
            EXPECT_GT(filledInk, 0);
            EXPECT_EQ(elsewhere, 0u) << "of " << differing << " differing pixels";
            EXPECT_NEAR(double(shownInk), double(filledInk), 0.03 * double(filledInk)) << "the text's ink, in all";
        }
    // Spreads without text are skipped above; this makes sure the comparison really ran and did
    // not pass by skipping everything.
    EXPECT_GE(withText, 2 * 3) << "two spreads with text, at three scales";
    EXPECT_EQ(AssertionTexts(), "");
}

TEST_F(RecordingPortBossTest, MadeSmallerAnImageComesOutTheSamePixelsDrawnDirectlyOrPlayedBack) {
    // The brochure's first spread holds the image sunrise.png. Made smaller
    // than three quarters, images are box-filtered: both ways of drawing go
    // through the host's one image sampler, so they give the same pixels.
    std::string error;
    IDocument* doc = OpenDocument((SamplesDir() / "brochure.qvdoc.json").string(), &error);
    ASSERT_TRUE(doc) << error;
    InterfacePtr<ISpreadList> list(doc, IID_ISPREADLIST);
    // 0.5 lies below the three-quarter limit, so the box filter is in use on both routes.
    const double scale = 0.5;
    gWatch = {};
    const Difference d = CompareWithDirectDrawing(doc->GetDataBase(), list->GetNthSpreadUID(0), scale);
    // Drawing through the raster port makes no recording calls, so the single image comes from the
    // recorded half of the comparison. It also rules out that the image was recorded as something
    // else.
    EXPECT_EQ(gWatch.Count("image"), 1) << "the placed image, recorded as an image";
    EXPECT_EQ(d.count, 0u) << d.text;
    // The remaining spreads are compared at this scale too, which the byte-for-byte test does not
    // use for the brochure.
    for (int32 i = 1; i < list->GetSpreadCount(); ++i) {
        SCOPED_TRACE("the brochure's spread " + std::to_string(i) + ", without images");
        EXPECT_EQ(CompareWithDirectDrawing(doc->GetDataBase(), list->GetNthSpreadUID(i), scale).count, 0u);
    }
}

} // namespace
