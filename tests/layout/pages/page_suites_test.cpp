// The suites of the pages' concrete selection beside the selection suite:
// the highlighter's drawing of a page (recorded port calls), the selection
// data's bounds within the 16-bit range, scripting's claim of pages, the
// scrap and context menu, the factories, the tool change and the page
// tracker access.
#include "page_selection_test_support.h"

#include <cmath>

#include "gfx/graphics_context.h"
#include "om/object_model.h"
#include "pages/SelectionDataSuiteSpreadCSB.h"
#include "pages/SpreadSelectionAttributeObserver.h"
#include "pages/SpreadSelectionHighlighter.h"
#include "pages/PageSelectionSuites.h"
#include "public/interfaces/IPageTrackerAccess.h"
#include "sel/editing_suites.h"
#include "sel/scrap.h"
#include "session/locale.h"
#include "session/master_overlay.h"
#include "testkit/recording_port.h"
#include "widgets/tools.h"
#include "testkit/host_hooks.h"

namespace {

using namespace page_selection_test;
using qvh::test::PortCall;
using qvh::test::RecordingPort;
using UIDs = std::vector<UID>;

class PageSuitesTest : public PageSelectionTest {
protected:
    // The matrix is a bare zoom with no offset, so recorded coordinates stay in the page's own
    // units, and the rectangle reaches a million units each way so that it cuts nothing off. A
    // failed assertion leaves only this helper: the calling test is marked failed but goes on with
    // an empty port.
    void Draw(RecordingPort& port, ZQReal zoom) {
        InterfacePtr<ISelectionHighlighter> highlighter(csb.get(), IID_ISELECTIONHIGHLIGHTER);
        ASSERT_TRUE(highlighter);
        ViewPortGraphicsContext context(&port, ZQMatrix{zoom, 0, 0, zoom, 0, 0}, nullptr, nullptr);
        highlighter->Draw(&context, ZQRect{-1e6, -1e6, 1e6, 1e6});
    }
    // Looks through all recorded widths, so neither order nor number of calls matters. The widths
    // come from divisions by the scale, such as 3.5 / (1/3), and need a tolerance.
    static bool HasWidth(const RecordingPort& port, double width) {
        for (const PortCall& call : port.CallsNamed("SetLineWidth"))
            if (std::abs(call.args[0] - width) < 1e-9) return true;
        return false;
    }
    void ShowOverlay(bool on) {
        Utils<IMasterOverlayPrefs> overlay;
        ASSERT_TRUE(overlay);
        overlay->SetMasterOverlayShown(on ? 1 : 0);
    }
};

TEST_F(PageSuitesTest, OnePageIsFramedAndItsKeyOutlineAndHandlesDrawn) {
    // With the overlay on, this same page would also get its master's name and three more frames,
    // and the check for no glyphs would fail.
    ShowOverlay(false);
    suite->SelectPages(List({P(1)}), 0, 0);
    suite->SetKeyObject(UIDRef(db, P(1)));
    RecordingPort port;
    Draw(port, 1.0);
    // The page's frame: a hairline at 60 % black, then the key's outline
    // four pixels wide, then its handle shape.
    const std::vector<PortCall> frames = port.CallsNamed("FrameRect");
    ASSERT_GE(frames.size(), 1u) << port.Text();
    EXPECT_EQ(frames[0].args, (std::vector<double>{0, 0, 612, 792})) << port.Text();
    EXPECT_TRUE(HasWidth(port, 0));
    EXPECT_TRUE(HasWidth(port, 4.0)) << port.Text();
    EXPECT_TRUE(port.CallsNamed("ShowGlyphs").empty());
    EXPECT_GE(port.CallsNamed("Stroke").size(), 1u);
    // A save without its restore would leave the changed graphics state to whatever is drawn next.
    EXPECT_EQ(port.GetStateDepth(), 0) << "every save restored";
}

TEST_F(PageSuitesTest, TheMasterOverlayKeepsItsLinesAndNameReadableAtTenPercent) {
    ShowOverlay(true);
    suite->SelectPages(List({P(1)}), 0, 0);
    struct Case {
        ZQReal zoom;
        double band;       // the band's line width in page units
        double labelX;     // where the name starts, its baseline
        double labelY;
    };
    // At 10 % the scale is held at 1/3: the band is 10.5 units (3.5 pixels at
    // 1/3), the name is inset 9 units; at 100 % 3.5 and 3.
    const Case cases[] = {{0.1, 10.5, 9, 792 - 9}, {1.0, 3.5, 3, 792 - 3}};
    // The divisions behind the table are 3.5 / (1/3) = 10.5 and 3 / (1/3) = 9 at the held scale,
    // which puts the baselines at 783 and, at full size, 789. A new port for each zoom keeps the
    // counts of one drawing out of the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        RecordingPort port;
        Draw(port, c.zoom);
        EXPECT_TRUE(HasWidth(port, c.band)) << port.Text();
        EXPECT_EQ(port.CallsNamed("FrameRect").size(), 4u) << "the page and the master's three";
        ASSERT_EQ(port.CallsNamed("ShowGlyphs").size(), 1u) << port.Text();
        // The name's place is read from a translation, not from the glyph call. Other translations
        // may be recorded too, so one match among them is enough.
        bool placed = false;
        for (const PortCall& call : port.CallsNamed("Translate"))
            placed = placed || (std::abs(call.args[0] - c.labelX) < 1e-9 && std::abs(call.args[1] - c.labelY) < 1e-9);
        EXPECT_TRUE(placed) << port.Text();
    }
    ShowOverlay(false);
}

TEST_F(PageSuitesTest, TheLabelAndItsScaleFollowThePagesSizeOnScreen) {
    // At the lowest scale only the prefix is shown; at full size the rest of the name follows it.
    // Where between 1/3 and 1 the change happens is not fixed here.
    EXPECT_EQ(SpreadSelectionHighlighter::MasterLabel("A", 1.0 / 3.0), "A");
    EXPECT_EQ(SpreadSelectionHighlighter::MasterLabel("A", 1.0), "A-Master");
    // The scale has a floor of 1/3 but is not cut at 1: 0.1 gives 1/3, while 2 stays 2. The
    // matrix's offset of 5, 5 plays no part.
    EXPECT_DOUBLE_EQ(SpreadSelectionHighlighter::FeedbackScale(ZQMatrix{0.1, 0, 0, 0.1, 0, 0}), 1.0 / 3.0);
    EXPECT_DOUBLE_EQ(SpreadSelectionHighlighter::FeedbackScale(ZQMatrix{2, 0, 0, 2, 5, 5}), 2.0);
    struct Case {
        std::u16string text;
        int32 script;
    };
    // The first ideograph cannot settle the script: followed by Katakana it gives 1, whereas
    // ideographs alone give 25. The search has to go on through the text before it answers.
    const Case cases[] = {
        {u"A-Master", SpreadSelectionHighlighter::kDefaultScript},
        {u"\uD55C\uAE00", 3},            // Hangul
        {u"\u5B9F\u30AB", 1},            // an ideograph, then Katakana
        {u"\u4E2D\u6587", 25},           // ideographs alone
        {u"\u0E44\u0E17\u0E22", 21},     // Thai
        {u"", SpreadSelectionHighlighter::kDefaultScript},
    };
    for (const Case& c : cases) EXPECT_EQ(SpreadSelectionHighlighter::ScriptOfText(c.text), c.script);
}

TEST_F(PageSuitesTest, AnEmptySelectionDrawsNothing) {
    RecordingPort port;
    Draw(port, 1.0);
    EXPECT_TRUE(port.CallsNamed("FrameRect").empty()) << port.Text();
    EXPECT_TRUE(port.CallsNamed("Stroke").empty());
}

TEST_F(PageSuitesTest, SelectionBoundsStayWithinTheSixteenBitRange) {
    InterfacePtr<ISelectionDataSuite> data(csb.get(), IID_ISELECTIONDATASUITE);
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->GetHandleBounds(nullptr, ZQMatrix{}).IsEmpty());
    EXPECT_EQ(data->HasSelection(), 0);
    suite->SelectPages(List({P(1), P(2)}), 0, 0);
    EXPECT_EQ(data->GetSelectionCount(), 2);
    const ZQRect plain = data->GetHandleBounds(nullptr, ZQMatrix{});
    EXPECT_GE(plain.right - plain.left, 1224) << "both pages";
    // At 10000 % the pages reach past the range: only their part inside counts.
    const ZQRect huge = data->GetHandleBounds(nullptr, ZQMatrix{100, 0, 0, 100, 0, 0});
    // One page alone is 612 x 100 = 61200 units wide and 792 x 100 = 79200 high, more than 16 bits
    // can hold, so both far edges are cut at 32767.
    EXPECT_EQ(huge.right, 32767);
    EXPECT_EQ(huge.bottom, 32767);
    // Far off, wholly outside: nothing.
    EXPECT_TRUE(data->GetHandleBounds(nullptr, ZQMatrix{1, 0, 0, 1, 1e6, 1e6}).IsEmpty());
    InterfacePtr<IZQUnknown> page(InstantiateRef(UIDRef(db, P(1)), IID_IHIERARCHY));
    EXPECT_EQ(data->IsItemSelected(page.get()), 1);
    EXPECT_EQ(data->IsItemSelected(nullptr), 0);
}

TEST_F(PageSuitesTest, ScriptingClaimsThePagesOfAMixedListAndLeavesTheRest) {
    // Each script object comes with a reference that belongs to the caller, and the list holds
    // plain pointers, so what stays in the list must be released by hand.
    auto script = [&](UID uid) { return InstantiateRef(UIDRef(db, uid), IID_ISCRIPT); };
    InterfacePtr<IScriptSelectionSuite> scripting(csb.get(), IID_ISCRIPTSELECTIONSUITE);
    ASSERT_TRUE(scripting);
    InterfacePtr<IZQUnknown> receiver(CreateObject(kUniformLayoutTargetBoss, IID_IZQUNKNOWN));
    InterfacePtr<ILayoutTarget> received(receiver.get(), IID_ISPREADLAYOUTTARGET);
    ASSERT_TRUE(received);
    // The page item stands between two pages that are out of document order. Afterwards the
    // receiver holds P(2), P(1) as listed and the item alone is left, so taking out claimed
    // entries must neither skip a neighbour nor sort.
    ScriptObjectList objects{script(P(2)), script(r), script(P(1))};
    ASSERT_TRUE(objects[0] && objects[1] && objects[2]);
    EXPECT_EQ(scripting->SelectScriptObjects(objects, nullptr, receiver.get(), 0), kSuccess);
    EXPECT_EQ(received->GetItemList().Items(), (UIDs{P(2), P(1)}));
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(::GetUID(objects[0]), r);
    // Only page items: nothing claimed, the list as it was.
    EXPECT_EQ(scripting->SelectScriptObjects(objects, nullptr, receiver.get(), 0), kSuccess);
    EXPECT_EQ(objects.size(), 1u);
    objects[0]->Release();
    objects.clear();
    // The selection as script objects.
    EXPECT_EQ(scripting->GetSelectionScriptObjects(objects), kSuccess);
    EXPECT_TRUE(objects.empty());
    // The selection can mix a page and a spread, and both come back as script objects. The caller
    // owns these references, hence the releasing loop at the end.
    suite->SelectPages(List({P(3), s3}), 0, 0);
    EXPECT_EQ(scripting->GetSelectionScriptObjects(objects), kSuccess);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(::GetUID(objects[1]), s3);
    for (IZQUnknown* o : objects) o->Release();
}

TEST_F(PageSuitesTest, PagesRefuseEveryScrapOperationAndNameTheirContextMenu) {
    suite->SelectPages(List({P(1)}), 0, 0);
    InterfacePtr<IScrapSuite> scrap(csb.get(), IID_ISCRAPSUITE);
    ASSERT_TRUE(scrap);
    EXPECT_FALSE(scrap->CanCopy(nullptr) || scrap->CanCut(nullptr) || scrap->CanPaste(nullptr) ||
                 scrap->CanClear() || scrap->CanDuplicate());
    EXPECT_EQ(scrap->TargetHoldsItems(), 1);
    // The braced list runs all five operations before the first result is looked at. The selection
    // is compared afterwards, so an operation that fails but still changes it would be noticed.
    for (ErrorCode result : {scrap->Copy(nullptr), scrap->Cut(nullptr), scrap->Paste(nullptr, nullptr, 0),
                             scrap->Clear(), scrap->Duplicate(nullptr, nullptr, 0)})
        EXPECT_EQ(result, kFailure);
    EXPECT_EQ(Selected(), UIDs{P(1)});
    EXPECT_EQ(scrap->Deselect(), kSuccess);
    EXPECT_TRUE(Selected().empty());
    InterfacePtr<IContextMenuSuite> menu(csb.get(), IID_ICONTEXTMENUSUITE);
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->GetContextMenuName().GetUTF8String(), "RtMousePage");
}

TEST_F(PageSuitesTest, TheFactoriesMakePagesOnlyForTheLayoutAndCopyAPageSelection) {
    InterfacePtr<ISelectionFactory> factory(
        static_cast<ISelectionFactory*>(CreateObject(kSpreadSelectionFactoryBoss, IID_ISELECTIONFACTORY)));
    ASSERT_TRUE(factory);
    EXPECT_EQ(factory->QueryConcreteSelection(manager.get(), UIDRef(), ClassID{1}), nullptr);
    InterfacePtr<IUniformTargetFactory> copies(factory.get(), IID_IUNIFORMTARGETFACTORY);
    ASSERT_TRUE(copies);
    EXPECT_EQ(copies->QueryUniformTarget(csb.get()), nullptr) << "nothing to copy";
    // Selected as 3, 1, 2 so that a copy put into document order would differ. The copy keeps this
    // order but comes without the key object.
    suite->SelectPages(List({P(3), P(1), P(2)}), 0, 0);
    suite->SetKeyObject(UIDRef(db, P(1)));
    InterfacePtr<IZQUnknown> copy(copies->QueryUniformTarget(csb.get()));
    InterfacePtr<ILayoutTarget> copied(copy.get(), IID_ISPREADLAYOUTTARGET);
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->GetItemList().Items(), (UIDs{P(3), P(1), P(2)}));
    EXPECT_EQ(copied->GetKeyObject(), kInvalidUIDRef);
    qvh::AssertionLog::Clear();
    EXPECT_EQ(copies->QueryUniformTarget(nullptr), nullptr);
    EXPECT_EQ(qvh::AssertionLog::Size(), 1u);
}

TEST_F(PageSuitesTest, ToolChangesFollowTheLocale) {
    using Rule = ToolChangeSuiteSpreadCSB::LocaleRule;
    // The rule is a static function of the locale number, so no session locale has to be changed.
    // The first two numbers share a rule.
    EXPECT_EQ(ToolChangeSuiteSpreadCSB::RuleForLocale(0x0100), Rule::kSelectKeyObject);
    EXPECT_EQ(ToolChangeSuiteSpreadCSB::RuleForLocale(0xFF00), Rule::kSelectKeyObject);
    EXPECT_EQ(ToolChangeSuiteSpreadCSB::RuleForLocale(0x0200), Rule::kDeselect);
    EXPECT_EQ(ToolChangeSuiteSpreadCSB::RuleForLocale(0x0300), Rule::kNothing);
}

TEST_F(PageSuitesTest, TheTrackerAccessAnswersNothingForANilView) {
    InterfacePtr<IPageTrackerAccess> access(manager.get(), IID_IPAGETRACKERACCESS);
    ASSERT_TRUE(access);
    suite->SelectPages(List({P(1), P(2), P(3)}), 0, 0);
    EXPECT_TRUE(access->GetSelectedPages(nullptr).IsEmpty());
    EXPECT_EQ(access->GetKeyObject(nullptr), kInvalidUIDRef);
    // The two getters take a nil view silently, while the two yes-or-no questions assert once
    // each, so the log goes from 0 to 2. Pages are selected, so the empty answers come from the
    // nil view alone.
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u);
    EXPECT_EQ(access->IsPageSelected(nullptr, P(1)), 0);
    EXPECT_EQ(access->HasSelectedPages(nullptr), 0);
    EXPECT_EQ(qvh::AssertionLog::Size(), 2u) << qvh::test::AssertionTexts();
}

TEST_F(PageSuitesTest, OnlyDeletionsOfSpreadsTakePagesAway) {
    // Class and list interface must fit together: 1286 counts for the spread list and 5125 for the
    // master spread list, but neither with the other's list. Testing the class alone would take
    // pages away at the wrong message.
    EXPECT_TRUE(SpreadSelectionAttributeObserver::RemovesSpreads(ClassID{1289}, IID_ISPREADLIST));
    EXPECT_TRUE(SpreadSelectionAttributeObserver::RemovesSpreads(ClassID{1286}, IID_ISPREADLIST));
    EXPECT_TRUE(SpreadSelectionAttributeObserver::RemovesSpreads(ClassID{5125}, IID_IMASTERSPREADLIST));
    EXPECT_FALSE(SpreadSelectionAttributeObserver::RemovesSpreads(ClassID{5125}, IID_ISPREADLIST));
    EXPECT_FALSE(SpreadSelectionAttributeObserver::RemovesSpreads(ClassID{1286}, IID_IMASTERSPREADLIST));
}

} // namespace
