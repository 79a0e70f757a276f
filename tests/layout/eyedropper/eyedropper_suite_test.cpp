// The eyedropper's suite of the layout selection, called as the host's tool
// calls it on the swatch card sample: what a pick leaves in the tool's store
// and hands to the selected items by mode, proxy flag and preferences; the
// pick warning; the pixel reads over placed pictures (the pick point, the
// picture's edges, pictures that cannot be read, the reader kept for the
// next pick); and applies to many items.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../window/layout_open_window_test_support.h"
#include "cmd/command.h"
#include "cmd/undo_history.h"
#include "doc/database.h"
#include "doc/doc_utils.h"
#include "doc/document_model.h"
#include "doc/documents.h"
#include "doc/image_pixels.h"
#include "doc/item_paint.h"
#include "doc/page_item.h"
#include "doc/spread.h"
#include "om/object_model.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "sel/eyedropper.h"
#include "sel/layout_target.h"
#include "sel/selection_ids.h"
#include "session/alerts.h"
#include "session/graphic_state.h"
#include "session/usage_log.h"
#include "om/session.h"
#include "widgets/tools.h"
#include "testkit/host_hooks.h"

namespace {

namespace fs = std::filesystem;

// Drives the eyedropper through one layout target, whose item list is set to a source before a
// pick and to the receivers before an apply. The two calls are joined only by the tool's store: a
// pick fills it, and an apply reads what the last pick left, so a pick has to come first. The mode
// reaches the suite through a small object that answers a fixed number. Store, immediate targets
// and preferences are put back around each test, since they belong to the tool and the session and
// not to the fixture.
class FixedMode final : public CZQUnknown<IEyeDropperModeSource> {
public:
    explicit FixedMode(int32 mode) : CZQUnknown(nullptr), fMode(mode) {}
    int32 GetMode() const override { return fMode; }

private:
    int32 fMode;
};

class EyeDropperSuiteTest : public open_window_test::OpenWindowTest {
protected:
    void SetUp() override {
        OpenWindowTest::SetUp();
        // A failed ASSERT in the base's SetUp returns from that function only, so without this
        // check the set-up would go on with no usable host behind it.
        if (HasFatalFailure()) return;
        std::string error;
        card = qvh::OpenDocument((fs::path(QV_TEST_SAMPLES_DIR) / "eyedropper.qvdoc.json").string(), &error);
        ASSERT_TRUE(card) << error;
        db = card->GetDataBase();
        tool = InterfacePtr<ITool>(Utils<IToolboxUtils>()->QueryTool(kEyeDropperToolBoss));
        ASSERT_TRUE(tool);
        // Store and targets are interfaces of the same tool object, so what the tests put there is
        // what the tool itself holds.
        store = InterfacePtr<IEyeDropperData>(tool.get(), IID_IEYEDROPPERDATA);
        targets = InterfacePtr<IEyeDropperToolTargets>(tool.get(), IID_IEYEDROPPERTOOLTARGETS);
        ASSERT_TRUE(store && targets);
        // The tool is looked up and not made here, so both are emptied whatever it held before.
        store->Clear();
        targets->SetTargets(nullptr);
        target = InterfacePtr<ILayoutTarget>(CreateObject2<ILayoutTarget>(kConcreteLayoutSelectionBoss));
        // The suite is queried from the target's own object. That is why SetItemList on the target
        // decides which items a later pick or apply works on.
        suite = InterfacePtr<IEyeDropperSuite>(target.get(), IID_IEYEDROPPERSUITE);
        ASSERT_TRUE(suite);
        qvh::SetFillSideActive(true);
        ResetPrefs();
    }
    // googletest runs this even when SetUp stopped at a failed assertion, hence the null checks.
    // The interface pointers are let go before the documents close, so none of them outlives the
    // database it may refer to.
    void TearDown() override {
        if (store) store->Clear();
        if (targets) targets->SetTargets(nullptr);
        ResetPrefs();
        suite.reset();
        target.reset();
        store.reset();
        targets.reset();
        tool.reset();
        qvh::CloseAllDocuments();
        OpenWindowTest::TearDown();
    }
    // Brings back the state the tests start from: stroke, fill and object categories on,
    // dimensions off, and the colour, tint and weight attributes listed. A test that switches one
    // of these needs no clean-up of its own, because TearDown comes through here too.
    static void ResetPrefs() {
        for (ZQIID iid : {IID_IEYEDROPPERSTROKEPREFS, IID_IEYEDROPPERFILLPREFS, IID_IEYEDROPPEROBJECTPREFS,
                          IID_IEYEDROPPERDIMENSIONPREFS}) {
            InterfacePtr<IEyeDropperPrefs> prefs(qvh::QueryEyeDropperPrefs(iid));
            ASSERT_TRUE(prefs);
            // Dimensions are the one category left off, so a pick carries position and size only
            // in a test that asks for them.
            prefs->SetOn(iid != IID_IEYEDROPPERDIMENSIONPREFS);
        }
        InterfacePtr<IEyeDropperPrefs> fill(qvh::QueryEyeDropperPrefs(IID_IEYEDROPPERFILLPREFS));
        InterfacePtr<IEyeDropperPrefs> stroke(qvh::QueryEyeDropperPrefs(IID_IEYEDROPPERSTROKEPREFS));
        // Being listed is separate from the category being on: an attribute can be unlisted while
        // the rest of its category is still picked, so both levels have to be reset.
        for (uint32_t a : {kFillColorAttr, kFillTintAttr}) fill->SetListed(a, 1);
        for (uint32_t a : {kStrokeColorAttr, kStrokeTintAttr, kStrokeWeightAttr}) stroke->SetListed(a, 1);
    }
    // Replaces the target's item list with the single source, so an earlier selection has no part
    // in the pick. The point is in pasteboard coordinates; the tests that read pixels pass one,
    // the others leave it at the origin.
    ErrorCode Pick(UID source, int32 mode, int32 flag = 0, ZQPoint point = {0, 0}) {
        target->SetItemList(UIDList(db, source));
        // The mode source lives on the stack and is good for the length of this call only.
        FixedMode m(mode);
        return suite->PickAttributes(store.get(), flag, point, 0, &m);
    }
    // Gives the items what the store holds from the last pick, with mode 2 and no proxy flag. The
    // list takes the place of the picked source in the target.
    ErrorCode Apply(const UIDList& items) {
        target->SetItemList(items);
        FixedMode m(2);
        return suite->ApplyAttributes(store.get(), 0, ZQPoint{}, 0, &m);
    }
    // The pasteboard point of a picture's inner point (x, y).
    ZQPoint PictureAt(UID frame, ZQReal x, ZQReal y) const {
        const UID picture = qvh::model::PictureOfFrame(db, frame);
        InterfacePtr<ITransform> transform(UIDRef(db, picture), IID_ITRANSFORM);
        // The matrix of the placed picture is applied, so a test can name a point in the picture's
        // own coordinates however the frame and the picture are placed.
        return transform->GetInnerToPasteboardMatrix().Transform(ZQPoint{x, y});
    }
    ItemColor FillOf(UID uid) const {
        InterfacePtr<IPageItemData> data(UIDRef(db, uid), IID_IPAGEITEMDATA);
        // An item without page item data answers a default colour instead of stopping the test,
        // and the comparison at the caller then fails.
        return data ? data->GetFillColor() : ItemColor{};
    }
    bool Has(uint32_t key) const { return store->Has(key, 0) != 0; }
    ZQReal Real(uint32_t key) const {
        // Starts at -1, a number no test expects: if the store leaves the value alone for an
        // absent key, the comparison fails instead of passing on a stray zero.
        ZQReal value = -1;
        store->GetReal(key, value, 1);
        return value;
    }
    int32 Int(uint32_t key) const {
        int32 value = -1;
        store->GetData(key, &value, 1);
        return value;
    }

    // Plain pointers that hold no reference. Both are good until TearDown closes the documents.
    IDocument* card = nullptr;
    IDataBase* db = nullptr;
    InterfacePtr<ITool> tool;
    InterfacePtr<IEyeDropperData> store;
    InterfacePtr<IEyeDropperToolTargets> targets;
    InterfacePtr<ILayoutTarget> target;
    InterfacePtr<IEyeDropperSuite> suite;
};

// The sample's items.
constexpr UID kSource{100}, kGreen{101}, kCream{102}, kEllipse{103};
constexpr UID kGray{110}, kRGBProxy{112}, kCMYK{114}, kLab{116};

// Each row is run from reset preferences and an emptied store. The same five expectations are then
// held against the store and, but for the stroke tint, against a selected frame that receives the
// pick at once.
TEST_F(EyeDropperSuiteTest, APickStoresWhatTheModeTheFlagAndThePreferencesAllowAndTheTargetsGetExactlyThat) {
    struct Case {
        const char* name;
        int32 mode;
        int32 flag;
        bool fillSide;                  // the graphic state's active side
        std::vector<const char*> off;   // preferences switched off
        // What the pick should give. False is checked as firmly as true: the key must be absent
        // from the store and the frame must not have the source's value.
        bool fillColor, fillTint, strokeColor, strokeTint, weight;
    };
    // With flag 0 both sides are picked as the preferences allow, in mode 1 as in mode 2. With
    // flag 1 only the active side is picked, and whole: unlisting the fill colour drops it in the
    // third row but not in the eighth.
    const std::vector<Case> cases = {
        {"fill, everything on", 2, 0, true, {}, true, true, true, true, true},
        {"stroke mode, everything on", 1, 0, true, {}, true, true, true, true, true},
        {"fill colour off", 2, 0, true, {"fill-color"}, false, true, true, true, true},
        {"fill category off", 2, 0, true, {"fill"}, false, false, true, true, true},
        {"stroke category off", 2, 0, true, {"stroke"}, true, true, false, false, false},
        {"proxy flag on the fill side", 2, 1, true, {}, true, true, false, false, false},
        {"proxy flag on the stroke side", 2, 1, false, {}, false, false, true, true, true},
        {"proxy flag takes the side whatever it lists", 2, 1, true, {"fill-color"}, true, true, false, false, false},
        {"text mode takes no paint", 3, 0, true, {}, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The categories switched off for one row would otherwise still be off in the next.
        ResetPrefs();
        store->Clear();
        qvh::SetFillSideActive(c.fillSide);
        for (const char* off : c.off) {
            // Made a string so that the comparisons below go by content and not by the address of
            // the literal.
            const std::string what = off;
            InterfacePtr<IEyeDropperPrefs> fill(qvh::QueryEyeDropperPrefs(IID_IEYEDROPPERFILLPREFS));
            InterfacePtr<IEyeDropperPrefs> stroke(qvh::QueryEyeDropperPrefs(IID_IEYEDROPPERSTROKEPREFS));
            if (what == "fill") fill->SetOn(0);
            if (what == "stroke") stroke->SetOn(0);
            if (what == "fill-color") fill->SetListed(kFillColorAttr, 0);
        }
        // A pick that leaves paint behind from an earlier source first: what
        // this source does not give must not stay.
        ASSERT_EQ(Pick(kEllipse, 2), kSuccess);
        // The frame becomes a target only after the ellipse's pick, so that pick cannot paint it
        // and the source's pick is the one it shows.
        UIDList selected(db, kCream);
        targets->SetTargets(&selected);
        ASSERT_EQ(Pick(kSource, c.mode, c.flag), kSuccess);
        // Cleared while the list is still in scope, so nothing depends on whether the tool keeps
        // the pointer.
        targets->SetTargets(nullptr);
        // The mode is recorded even in text mode, where no paint is taken. A pick that succeeded
        // can thus be told from one that failed, which leaves the key out.
        EXPECT_EQ(Int(kPickModeKey), c.mode);
        EXPECT_EQ(Has(kPickedFillKindKey), c.fillColor);
        EXPECT_EQ(Has(kFillTintAttr), c.fillTint);
        EXPECT_EQ(Has(kPickedStrokeKindKey), c.strokeColor);
        EXPECT_EQ(Has(kStrokeTintAttr), c.strokeTint);
        EXPECT_EQ(Has(kPickedStrokeWeightKey), c.weight);
        if (c.fillTint) EXPECT_DOUBLE_EQ(Real(kFillTintAttr), 40.0);
        // What the selected frame got at once is what the store holds.
        InterfacePtr<IPageItemData> cream(UIDRef(db, kCream), IID_IPAGEITEMDATA);
        // Comparing the equality with the flag covers both outcomes in one line: the frame has the
        // source's swatch 22 when the colour was to be picked, and anything else when it was not.
        EXPECT_EQ(cream->GetFillColor() == ItemColor::Swatch(UID{22}), c.fillColor);
        EXPECT_EQ(qvh::model::FillTintOf(db, kCream) == 40.0, c.fillTint);
        EXPECT_EQ(cream->GetStrokeColor() == ItemColor::Swatch(UID{23}), c.strokeColor);
        EXPECT_EQ(cream->GetStrokeWeight() == 2.0, c.weight);
        // Back as the sample has it.
        qvh::UndoHistory(db).Undo();
        // The frame is checked to be back at the sample's colour, because the next row could not
        // tell a fresh paint from one left by this row.
        EXPECT_EQ(cream->GetFillColor(), ItemColor::RGB(0xf2e8cf));
    }
}

TEST_F(EyeDropperSuiteTest, APickWithoutASourceOrTheToolAnswersTheFailureAndLeavesTheStoreEmpty) {
    // A list that knows its database but names no item. Pick and apply must both refuse it, and
    // the store must stay without a single key, the mode included.
    target->SetItemList(UIDList(db));
    FixedMode fill(2);
    EXPECT_NE(suite->PickAttributes(store.get(), 0, ZQPoint{}, 0, &fill), kSuccess);
    EXPECT_TRUE(store->Keys().empty());
    EXPECT_NE(suite->ApplyAttributes(store.get(), 0, ZQPoint{}, 0, &fill), kSuccess);
    // A page is no page item.
    InterfacePtr<ISpreadList> spreads(card, IID_ISPREADLIST);
    InterfacePtr<ISpread> spread(static_cast<ISpread*>(db->Instantiate(spreads->GetNthSpreadUID(0), IID_ISPREAD)));
    // The page has a valid UID in the same database, so the refusal comes from what the object is
    // and not from a missing one.
    EXPECT_NE(Pick(spread->GetNthPageUID(0), 2), kSuccess);
    EXPECT_FALSE(Has(kPickModeKey));
}

// Runs the same warning with alerts on and off. The answer is true both times and the warning is
// used up both times; only the number of alerts shown differs.
TEST_F(EyeDropperSuiteTest, ThePickWarningIsShownOnlyWhereTheHostShowsAlertsAndThenCleared) {
    for (bool shown : {true, false}) {
        SCOPED_TRACE(shown);
        qvh::AlertScript::Clear();
        // The alert's answer is laid down beforehand, so the shown case needs nobody to close it.
        qvh::AlertScript::Set({qvh::AlertAnswer{"", 1, false, 0}});
        CAlert::SetShowAlerts(shown ? 1 : 0);
        const int32 kind = 2;
        store->SetData(&kind, kPickWarningKey, 4, 3, 1);
        EXPECT_TRUE(suite->ShowPickWarning(0, store.get()));
        EXPECT_EQ(CAlert::GetShowAlerts() != 0, shown);  // the host's choice stays
        EXPECT_EQ(qvh::AlertScript::Shown().size(), shown ? 1u : 0u);
        if (shown && !qvh::AlertScript::Shown().empty()) EXPECT_EQ(qvh::AlertScript::Shown()[0].text, "RGBProxyWarning");
        // Zeroed with alerts off as well, so a warning that was held back does not turn up later
        // when alerts are on again.
        EXPECT_EQ(Int(kPickWarningKey), 0);
        // Nothing left to warn of: nothing shows.
        EXPECT_TRUE(suite->ShowPickWarning(0, store.get()));
        EXPECT_EQ(qvh::AlertScript::Shown().size(), shown ? 1u : 0u);
    }
    // The alert setting is shared beyond this test, and the last round left it off.
    CAlert::SetShowAlerts(1);
    qvh::AlertScript::Clear();
}

// The edges are not treated alike: a point past the right or the bottom takes the last column or
// row, while one left of or above the picture is refused. The CMYK picture's two halves show which
// column was read.
TEST_F(EyeDropperSuiteTest, APixelIsTakenAtTheFlooredPointAndThePicturesEdgesClamp) {
    // The Lab picture is one colour: the CMYK one tells columns apart (its
    // data has twice the picture's pixels on each side: columns 0 to 59 are
    // process red, 60 on the spot and black).
    struct Case {
        const char* name;
        ZQPoint inner;      // in the picture's inner coordinates
        bool spot;          // the spot channel's colour, else process
        bool sampled;
    };
    // A point's column is its floored x times two: 45 gives column 90, in the spot half, and 10
    // gives column 20, in the process half.
    const std::vector<Case> cases = {
        {"left half", {10.9, 10}, false, true},
        // 29.9 floors to 29 on the pasteboard's whole points: column 58.
        {"just left of the middle", {29.9, 10}, false, true},
        {"right top", {45, 10}, true, true},
        {"right of the picture: its last column", {500, 10}, true, true},
        {"below the picture: its last row", {10, 500}, false, true},
        {"left of the picture", {-5, 10}, false, false},
        {"above the picture", {10, -5}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store->Clear();
        const ErrorCode result = Pick(kCMYK, 4, 0, PictureAt(kCMYK, c.inner.x, c.inner.y));
        EXPECT_EQ(result == kSuccess, c.sampled);
        if (!c.sampled) {
            // A refused point must not leave a colour behind, or a later apply would paint with
            // it.
            EXPECT_FALSE(Has(kPickedFillKindKey));
            continue;
        }
        if (c.spot) {
            // A spot pixel is stored as the number of a colour and a tint, not as components. The
            // channel value 200 out of 255 becomes 200 / 2.55, about 78.43 percent.
            EXPECT_EQ(Int(kPickedFillValueKey), 25);
            EXPECT_NEAR(Real(kFillTintAttr), 200 / 2.55, 1e-9);
        } else {
            // A process pixel is stored as a space and its components, which lie under consecutive
            // keys: the key plus 1 is the second component, here at full strength.
            EXPECT_EQ(Int(kSampledSpaceKey), 6);
            EXPECT_DOUBLE_EQ(Real(kSampledComponentKey + 1), 1.0);
        }
    }
}

TEST_F(EyeDropperSuiteTest, TheFlooredPointPicksTheColumnItFallsIn) {
    // A picture of its own: ten columns, each a gray of its own ink.
    const fs::path folder = fs::temp_directory_path() / ("eyedropper-columns-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    {
        // The stream lives in a block of its own, so the file is written out and closed before the
        // picture is read.
        std::ofstream data(folder / "columns.qvpix", std::ios::binary);
        data << "QVPIXELS 1\n20 1 gray 0 0\n";
        // The data is 20 columns by one row, with values 5, 15, 25 and so on up to 195, so each
        // column is known by its value.
        for (int x = 0; x < 20; ++x) data.put(static_cast<char>(x * 10 + 5));
    }
    const UID picture = qvh::model::PictureOfFrame(db, kGray);
    InterfacePtr<IImageDataLink> link(UIDRef(db, picture), IID_IIMAGEDATALINK);
    ASSERT_TRUE(link);
    // The gray picture is pointed at the file just written; its frame and placing stay as they
    // were.
    link->Set((folder / "columns.qvpix").string(), {});
    // The gray picture is 60 points wide: 3 points a column. x = 10.9 is
    // taken as 10: column 3; 11.9 as 11, still column 3; 12 is column 4.
    for (auto [x, column] : {std::pair{10.9, 3}, {11.9, 3}, {12.0, 4}, {0.0, 0}, {59.99, 19}}) {
        SCOPED_TRACE(x);
        store->Clear();
        suite->BeginPick();
        ASSERT_EQ(Pick(kGray, 4, 0, PictureAt(kGray, x, 1)), kSuccess);
        // Column 3 holds 35, which is 13.73 percent, and column 4 holds 45, which is 17.65.
        // Neighbours lie almost 4 percent apart, so a column missed by one cannot pass the
        // tolerance.
        EXPECT_NEAR(Real(kFillTintAttr), (column * 10 + 5) / 2.55, 1e-9);
    }
    fs::remove_all(folder);
}

TEST_F(EyeDropperSuiteTest, ASecondPickOfThePictureOpensNoReaderAndAnotherPictureOpensItsOwn) {
    // The counter runs on across tests, so only differences from this value mean anything.
    const int64_t before = qvh::ImagePixelReaderOpens();
    ASSERT_EQ(Pick(kLab, 4, 0, PictureAt(kLab, 5, 5)), kSuccess);
    EXPECT_EQ(qvh::ImagePixelReaderOpens(), before + 1);
    EXPECT_DOUBLE_EQ(Real(kSampledComponentKey), 100.0);
    EXPECT_DOUBLE_EQ(Real(kSampledComponentKey + 1), 0.0);
    EXPECT_DOUBLE_EQ(Real(kSampledComponentKey + 2), 0.0);
    // A point well away from the first, so the reader is shown to be kept for the whole picture
    // and not just for one place in it.
    ASSERT_EQ(Pick(kLab, 4, 0, PictureAt(kLab, 40, 40)), kSuccess);
    EXPECT_EQ(qvh::ImagePixelReaderOpens(), before + 1);
    ASSERT_EQ(Pick(kGray, 4, 0, PictureAt(kGray, 40, 5)), kSuccess);
    EXPECT_EQ(qvh::ImagePixelReaderOpens(), before + 2);
    // A gray pixel comes out as a tint of swatch 21: the value 128 gives 128 / 2.55, about 50.2
    // percent.
    EXPECT_EQ(Int(kPickedFillValueKey), 21);  // "Black"
    EXPECT_NEAR(Real(kFillTintAttr), 128 / 2.55, 1e-9);
}

TEST_F(EyeDropperSuiteTest, APictureThatCannotBeReadIsRefusedAndKeepsNoReader) {
    const fs::path folder = fs::temp_directory_path() / ("eyedropper-bad-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    struct Case {
        const char* name;
        const char* header;
        const char* assertion;  // reported, or ""
    };
    // A row with an assertion text must be refused outright and report it. The rows with an empty
    // text pass when the pick either succeeds or leaves no fill colour.
    const std::vector<Case> cases = {
        {"no width", "QVPIXELS 1\n0 10 rgb 0 0\n", ""},
        {"no height", "QVPIXELS 1\n10 0 rgb 0 0\n", ""},
        {"an unknown colour space", "QVPIXELS 1\n2 2 hsv 0 0\n000000000000", "Unsupported colorspace"},
        {"cut short", "QVPIXELS 1\n10 10 cmyk 0 0\nabc", ""},
    };
    const UID picture = qvh::model::PictureOfFrame(db, kCMYK);
    InterfacePtr<IImageDataLink> link(UIDRef(db, picture), IID_IIMAGEDATALINK);
    ASSERT_TRUE(link);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A file name for each row, so the link gets a path it has not had before.
        const fs::path file = folder / (std::string(c.name) + ".qvpix");
        // The unnamed stream is destroyed at the end of the statement, so the file is complete
        // before the link is set to it.
        std::ofstream(file, std::ios::binary) << c.header;
        link->Set(file.string(), {});
        store->Clear();
        // Emptied so that a text found afterwards was reported by this row's pick.
        qvh::AssertionLog::Clear();
        const int64_t before = qvh::ImagePixelReaderOpens();
        const ErrorCode result = Pick(kCMYK, 4, 0, PictureAt(kCMYK, 5, 5));
        if (std::string(c.assertion).empty()) {
            // An unreadable data file leaves the proxy, which is read instead
            // (RGB, with the proxy's warning); no width or height: nothing.
            EXPECT_TRUE(result == kSuccess || !Has(kPickedFillKindKey)) << result;
        } else {
            EXPECT_NE(result, kSuccess);
            EXPECT_NE(qvh::test::AssertionTexts().find(c.assertion), std::string::npos) << qvh::test::AssertionTexts();
            EXPECT_FALSE(Has(kPickedFillKindKey));
            // Refused, and not kept: the next pick opens a reader again.
            Pick(kCMYK, 4, 0, PictureAt(kCMYK, 5, 5));
            // One opening for the refused pick and one for its repeat. Had the failed reader been
            // kept, the count would stop at one.
            EXPECT_EQ(qvh::ImagePixelReaderOpens(), before + 2);
        }
    }
    fs::remove_all(folder);
}

TEST_F(EyeDropperSuiteTest, AnApplyToAThousandItemsIsOneCommandAndTheSourceOntoItselfChangesNothing) {
    UIDList many(db);
    {
        // The scope closes before the undo steps are counted, so the building of the items is not
        // part of the comparison.
        qvh::model::BuildingScope building(card);
        InterfacePtr<IHierarchy> source(UIDRef(db, kSource), IID_IHIERARCHY);
        for (int i = 0; i < 1000; ++i) {
            qvh::model::ItemSpec spec;
            spec.kind = "rect";
            // Squares of 8 points on a grid of 10, fifty to a row and twenty rows, starting at
            // 400. Item 51 lies at left 10, top 410, right 18, bottom 418.
            spec.bounds = {static_cast<ZQReal>(i % 50) * 10, 400 + static_cast<ZQReal>(i / 50) * 10,
                           static_cast<ZQReal>(i % 50) * 10 + 8, 408 + static_cast<ZQReal>(i / 50) * 10};
            many.Append(qvh::model::AddItem(card, source->GetParentUID(), spec));
        }
    }
    ASSERT_EQ(Pick(kSource, 2), kSuccess);
    // Counted after the pick, so the difference below is the apply's alone.
    const size_t steps = qvh::UndoHistory(db).StepNames().size();
    EXPECT_EQ(Apply(many), kSuccess);
    EXPECT_EQ(qvh::UndoHistory(db).StepNames().size(), steps + 1);
    // ASSERT and not EXPECT, so a failure stops at the first wrong item and does not report a
    // thousand.
    for (UID uid : many.Items()) ASSERT_EQ(FillOf(uid), ItemColor::Swatch(UID{22}));
    // The source already has what the store holds. The apply still answers success, but it must
    // add no undo step.
    EXPECT_EQ(Apply(UIDList(db, kSource)), kSuccess);
    EXPECT_EQ(qvh::UndoHistory(db).StepNames().size(), steps + 1);
}

TEST_F(EyeDropperSuiteTest, APickedPositionAtThePagesLeftTopIsAppliedToo) {
    InterfacePtr<IHierarchy> sibling(UIDRef(db, kSource), IID_IHIERARCHY);
    UID corner = kInvalidUID;
    {
        qvh::model::BuildingScope building(card);
        qvh::model::ItemSpec spec;
        spec.kind = "rect";
        // Left and top are zero on purpose: a position of 0 must count as picked and not be taken
        // for a missing value.
        spec.bounds = {0, 0, 50, 40};
        corner = qvh::model::AddItem(card, sibling->GetParentUID(), spec);
    }
    InterfacePtr<IEyeDropperPrefs> dimensions(qvh::QueryEyeDropperPrefs(IID_IEYEDROPPERDIMENSIONPREFS));
    dimensions->SetOn(1);
    qvh::UsageLog::SetLoggingOn(true);
    // Marks where this test's events begin, since the log may hold earlier ones.
    const size_t logged = qvh::UsageLog::Events().size();
    ASSERT_EQ(Pick(corner, 2), kSuccess);
    EXPECT_DOUBLE_EQ(Real(kDimensionLeftKey), 0.0);
    EXPECT_DOUBLE_EQ(Real(kDimensionTopKey), 0.0);
    ASSERT_EQ(Apply(UIDList(db, kEllipse)), kSuccess);
    Utils<IBoundsUtils> bounds;
    const ZQRect placed = bounds->GetBounds(UIDRef(db, kEllipse), kPasteboardSpace, ZQMatrix{}, 1);
    // Both items are measured in pasteboard space, so the comparison holds whatever parents they
    // have.
    const ZQRect wanted = bounds->GetBounds(UIDRef(db, corner), kPasteboardSpace, ZQMatrix{}, 1);
    EXPECT_NEAR(placed.left, wanted.left, 1e-9);
    EXPECT_NEAR(placed.top, wanted.top, 1e-9);
    EXPECT_NEAR(placed.Width(), 50, 1e-9);
    EXPECT_NEAR(placed.Height(), 40, 1e-9);
    // With usage logging on, the pick and the apply of dimensions are
    // logged.
    const std::vector<qvh::UsageLogEvent> events = qvh::UsageLog::Events();
    qvh::UsageLog::SetLoggingOn(false);
    // Guards the loop below, which starts at the old size. If the log had shrunk, the loop would
    // silently look at nothing.
    ASSERT_GE(events.size(), logged);
    std::vector<std::string> values;
    for (size_t i = logged; i < events.size(); ++i)
        if (events[i].group == "eyedropper") values.push_back(events[i].value);
    // Events of other groups are passed over. Within the group exactly one pick and one apply are
    // expected, in that order.
    EXPECT_EQ(values, (std::vector<std::string>{"pickedDimensionProperties", "appliedDimensionProperties"}));
}

} // namespace
