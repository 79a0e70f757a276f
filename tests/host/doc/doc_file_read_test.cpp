// Reading document files: what a good file gives, and one clear error (and
// no document) for each kind of bad file.
#include <regex>

#include "doc/document.h"
#include "doc/hyperlinks.h"
#include "doc/page_item.h"
#include "doc/spread.h"
#include "doc/swatches.h"
#include "doc_test_support.h"
#include "ids/host_class_ids.h"
#include "testkit/host_hooks.h"

namespace {

using qvh::test::DocTest;

// Looks an object up by its UID in the document's database and asks it for one interface. The
// result is empty when the object does not offer that interface, so tests use this both to read
// data and to show that something is absent; check it before dereferencing where a miss would
// otherwise crash the run.
template <typename T>
InterfacePtr<T> Get(IDocument* doc, uint32_t uid, ZQIID id = T::kDefaultIID) {
    return InterfacePtr<T>(UIDRef(doc->GetDataBase(), UID{uid}), id);
}

class DocumentReadTest : public DocTest {};

// The expected numbers here and in the next test are those of the fixture file, so a change to its
// UIDs, pages or layers must be followed in both.
TEST_F(DocumentReadTest, AFixtureGivesItsSpreadsPagesMastersAndLayers) {
    IDocument* doc = OpenFixture("small.qvdoc.json");
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->GetName(), "Small");
    EXPECT_FALSE(doc->IsModified());
    // Comparing with a one-element list also shows that no document from an earlier test is still
    // open.
    EXPECT_EQ(qvh::OpenDocuments(), std::vector<IDocument*>{doc});

    InterfacePtr<ISpreadList> spreads(doc, IID_ISPREADLIST);
    InterfacePtr<IMasterSpreadList> masters(doc, IID_IMASTERSPREADLIST);
    InterfacePtr<IPageList> pages(doc, IID_IPAGELIST);
    InterfacePtr<ILayerList> layers(doc, IID_ILAYERLIST);
    // Counts are asserted, not just expected, where an index into the same list follows, so a
    // short list ends the test before the lookup.
    ASSERT_EQ(spreads->GetSpreadCount(), 2);
    EXPECT_EQ(spreads->GetNthSpreadUID(1), UID{110});
    // A UID that is not in the list gives -1, so callers must test the sign before using the
    // result as an index.
    EXPECT_EQ(spreads->GetSpreadIndex(UID{999}), -1);
    EXPECT_EQ(masters->GetMasterSpreadCount(), 2);
    ASSERT_EQ(pages->GetPageCount(), 3);
    EXPECT_EQ(pages->GetNthPageUID(2), UID{112});
    EXPECT_EQ(pages->GetPageIndex(UID{51}), -1) << "master pages are not document pages";
    ASSERT_EQ(layers->GetCount(), 2);
    EXPECT_EQ(layers->GetNthLayerUID(0), UID{10});
    // The active layer is 11 while layer 0 is 10, so this would fail if the reader simply took the
    // first layer.
    EXPECT_EQ(InterfacePtr<IActiveLayer>(doc, IID_IACTIVELAYER)->GetActiveLayerUID(), UID{11});
    EXPECT_EQ(InterfacePtr<ICurrentSpread>(doc, IID_ICURRENTSPREAD)->GetCurrentSpreadUID(), UID{100});

    // Applied masters: given on a page, or following the master a master is based on.
    struct Applied {
        // One row reads: page 101 shows the page at index 1 of master spread 50. Pages 61 and 62
        // get master 50 because master 60 is based on it, with the indexes 0 and 1 matching their
        // places.
        uint32_t page, master;
        int32_t index;
    } applied[] = {{101, 50, 1}, {111, 60, 0}, {112, 60, 1}, {61, 50, 0}, {62, 50, 1}};
    for (auto& a : applied) {
        SCOPED_TRACE(a.page);
        auto master = Get<IAppliedMaster>(doc, a.page);
        ASSERT_TRUE(master);
        EXPECT_EQ(master->GetMasterSpreadUID(), UID{a.master});
        EXPECT_EQ(master->GetMasterPageIndex(), a.index);
    }
    // Master page 51 still offers the interface, so the call is made without a check; having no
    // master is told by HasMaster, not by an empty pointer.
    EXPECT_FALSE(Get<IAppliedMaster>(doc, 51)->HasMaster());
    EXPECT_TRUE(Get<IMasterSpread>(doc, 60));
    EXPECT_EQ(Get<IMasterSpread>(doc, 60)->GetBasedOnUID(), UID{50});
    EXPECT_FALSE(Get<IMasterSpread>(doc, 100)) << "5122 is only on master spreads";
}

// Follows the items of the same fixture through the object tree: from an item to its spread layer
// and spread, from a group or frame to its children, and from a story to its frames.
TEST_F(DocumentReadTest, ItemsKeepTheirKindsDataAndPlaces) {
    IDocument* doc = OpenFixture("small.qvdoc.json");
    ASSERT_TRUE(doc);
    IDataBase* db = doc->GetDataBase();
    auto rect = Get<IPageItemData>(doc, 200);
    ASSERT_TRUE(rect);
    EXPECT_EQ(db->GetClass(UID{200}), kRectangleItemBoss);
    EXPECT_EQ(rect->GetFillColor(), ItemColor::RGB(0x3366cc));
    EXPECT_EQ(rect->GetStrokeWeight(), 2);
    EXPECT_TRUE(rect->HasTrait("nonPrinting"));
    // A fill is either a colour of its own, as on item 200, or a reference to a swatch, as here.
    // UID 30 is the swatch that the search for "Ink" finds further down.
    EXPECT_EQ(Get<IPageItemData>(doc, 201)->GetFillColor(), ItemColor::Swatch(UID{30}));
    EXPECT_EQ(Get<IGeometry>(doc, 200)->GetPathBoundingBox(), (ZQRect{36, 36, 300, 200}));
    // Half of the stroke lies outside the path, so a weight of 2 moves each edge out by 1: left
    // and top go from 36 to 35, right from 300 to 301, bottom from 200 to 201.
    EXPECT_EQ(Get<IGeometry>(doc, 200)->GetStrokeBoundingBox(), (ZQRect{35, 35, 301, 201}));
    EXPECT_EQ(Get<IGeometry>(doc, 201)->GetPathBoundingBox(), (ZQRect{100, 300, 200, 360}));

    // Hierarchy: an item lies on its layer's spread layer of its spread; a guide on the guides' one.
    auto item = Get<IHierarchy>(doc, 202);
    EXPECT_EQ(item->GetSpreadUID(), UID{100});
    // The hierarchy names a spread layer, an object of its own for one layer on one spread, and
    // not the document layer. The document layer, 11, is reached by a second step through
    // GetDocLayerUID.
    auto layer = Get<ISpreadLayer>(doc, item->GetLayerUID().Get());
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->GetDocLayerUID(), UID{11});
    EXPECT_FALSE(layer->IsGuideLayer());
    auto guideLayer = Get<ISpreadLayer>(doc, Get<IHierarchy>(doc, 203)->GetLayerUID().Get());
    EXPECT_TRUE(guideLayer->IsGuideLayer());
    EXPECT_EQ(Get<IGuideData>(doc, 203)->GetPosition(), 120);
    EXPECT_FALSE(Get<IGuideData>(doc, 203)->IsPageGuide()) << "a guide without a page spans its spread";
    EXPECT_EQ(Get<IGuideData>(doc, 203)->GetViewThreshold(), 0);

    // A group's children and bounds; the polygon in the group's coordinates.
    auto group = Get<IHierarchy>(doc, 210);
    ASSERT_EQ(group->GetChildCount(), 2);
    EXPECT_EQ(group->GetChildUID(1), UID{212});
    EXPECT_EQ(Get<IHierarchy>(doc, 212)->GetParentUID(), UID{210});
    // Item 212 has the group as its parent, yet it reports spread 110: the spread is found however
    // deep the item is nested.
    EXPECT_EQ(Get<IHierarchy>(doc, 212)->GetSpreadUID(), UID{110});
    EXPECT_EQ(Get<IGeometry>(doc, 210)->GetPathBoundingBox(), (ZQRect{0, 0, 300, 150}));

    // The image's size comes from the PNG beside the document.
    auto frame = Get<IHierarchy>(doc, 213);
    // The picture is a child of its frame, so the placed image data is asked of child 0 and not of
    // frame 213 itself.
    auto image = Get<IPlacedImage>(doc, frame->GetChildUID(0).Get());
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->IsLinkFound());
    EXPECT_EQ(image->GetPixelWidth(), 8);
    EXPECT_EQ(image->GetPixelHeight(), 6);
    // The relative name in the file has become a path in the fixture's folder, so the result does
    // not depend on the working directory.
    EXPECT_EQ(image->GetResolvedPath(), qvh::test::Fixture("swatch.png"));

    // Text frames: a multi-column item with one column frame per column; the
    // story's frames in the order of the file.
    auto columns = Get<IMultiColumnTextFrame>(doc, Get<IHierarchy>(doc, 202)->GetChildUID(0).Get());
    ASSERT_TRUE(columns);
    EXPECT_EQ(columns->GetColumnCount(), 2);
    // Frame 202 holds the multi-column item as child 0, and that item holds the column frames.
    // Child 1 is therefore the second column, here 258 wide (306 to 564) and 200 high (400 to
    // 600).
    auto mc = Get<IHierarchy>(doc, Get<IHierarchy>(doc, 202)->GetChildUID(0).Get());
    EXPECT_EQ(Get<IGeometry>(doc, mc->GetChildUID(1).Get())->GetPathBoundingBox(), (ZQRect{306, 400, 564, 600}));
    auto frames = Get<IFrameList>(doc, 40);
    // The list counts column frames, not text frames: the two columns of 202 give two entries, and
    // the remaining one belongs to the other frame of the thread.
    ASSERT_EQ(frames->GetFrameCount(), 3);
    EXPECT_EQ(frames->GetFrameIndex(mc->GetChildUID(0)), 0u);
    // Frame 202 is not a column frame, so it is not in the list. This index is unsigned and says
    // "not found" with its largest value, where the spread and page lists give -1.
    EXPECT_EQ(frames->GetFrameIndex(UID{202}), 0xFFFFFFFFu);
    EXPECT_EQ(Get<ITextStory>(doc, 40)->GetText(), "Threaded text that runs through two frames.");

    // Swatches and hyperlink destinations.
    InterfacePtr<ISwatchList> swatches(doc->GetDocWorkSpace(), IID_ISWATCHLIST);
    EXPECT_EQ(swatches->FindSwatch("Ink"), UID{30});
    auto links = InterfacePtr<IHyperlinkDestinationSet>(doc, IID_IHYPERLINKDESTINATIONSET);
    ASSERT_EQ(links->GetCount(), 3);
    EXPECT_EQ(links->GetNthDestinationUID(0), UID{45}) << "ascending UID order";
    EXPECT_TRUE(Get<IHyperlinkDestinationExcluded>(doc, 45)->IsExcluded());
    EXPECT_EQ(db->GetClass(UID{45}), kTextAnchorDestinationBoss);
    EXPECT_TRUE(Get<IHyperlinkDestination>(doc, 46)->GetDestinationFlag());
    InterfacePtr<ISavedWindowState> state(doc->GetDocWorkSpace(), IID_ISAVEDWINDOWSTATE);
    EXPECT_EQ(state->GetScale(), (ZQPoint{1.5, 1.5}));
    EXPECT_EQ(state->GetFitMode(), 0);
}

// Numbering runs on from layer 10 and gives a spread its number before its pages. The first spread
// gets 11 and the second 13, whose page at index 1 gets 15; that leaves 14 for its first page and
// 12 for what the first spread holds.
TEST_F(DocumentReadTest, MissingUIDsAreAssignedInFileOrderAfterTheLargestGiven) {
    IDocument* doc = OpenFixture("minimal.qvdoc.json");
    ASSERT_TRUE(doc);
    InterfacePtr<ISpreadList> spreads(doc, IID_ISPREADLIST);
    InterfacePtr<ILayerList> layers(doc, IID_ILAYERLIST);
    EXPECT_EQ(layers->GetNthLayerUID(0), UID{10});
    EXPECT_EQ(spreads->GetNthSpreadUID(0), UID{11});
    EXPECT_EQ(spreads->GetNthSpreadUID(1), UID{13});
    InterfacePtr<ISpread> second(spreads->QueryNthSpread(1));
    EXPECT_EQ(second->GetNthPageUID(1), UID{15});
    EXPECT_EQ(doc->GetName(), "minimal") << "the file's name without extensions";
}

// A small valid document, one key per line, that each case below breaks in one place.
const char* kBase = R"({
  "format": "quorvane-document", "version": 1,
  "layers": [{"uid": 10, "name": "L"}],
  "masters": [{"uid": 50, "name": "A", "pages": [{"uid": 51}]}],
  "spreads": [{"uid": 100, "pages": [{"uid": 101, "master": {"spread": 50, "index": 0}}], "items": [
    {"uid": 200, "kind": "rect", "layer": 10, "bounds": [0, 0, 10, 10]}]}]
})";

// Replaces the first match only, so `from` must be long enough to hit the intended place:
// "\"uid\": 10" would match the layer before spread 100 or page 101. Text that is not found fails
// the test by naming itself and gives back the valid document unchanged.
std::string Broken(const std::string& from, const std::string& to) {
    std::string text = kBase;
    auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST_F(DocumentReadTest, EachKindOfBadFileGetsOneClearErrorAndOpensNothing) {
    struct Case {
        const char* fault;
        std::string text;
        const char* pointer;  // "" for faults of the whole file
        // Matched as a part of the error, so a sentence may be just the start or the end of the
        // message, as with "not JSON: ", where the parser's own words follow.
        const char* sentence;
    };
    // Each text differs from the valid document in one place, so the expected error has one cause.
    // Where two objects clash, the later one is blamed: item 200 renumbered to 101 is reported at
    // the item, and the message points back to the page. Ranges come from the document itself:
    // master 50 has one page, so index 3 is outside "0 to 0". Page 51 does exist, so a guide on it
    // fails for its spread and not as a missing UID. The circle of masters gives just "/masters/",
    // leaving open which of the two is named.
    const Case cases[] = {
        {"not JSON", R"({"format": "quorvane-document", )", "", "not JSON: "},
        {"wrong format", Broken("quorvane-document", "spreadsheet"), "/format",
         "not a Quorvane document (format \"spreadsheet\")"},
        {"wrong version", Broken("\"version\": 1", "\"version\": 2"), "/version",
         "version 2 is not supported (this host reads version 1)"},
        {"duplicate UID", Broken("\"uid\": 200", "\"uid\": 101"), "/spreads/0/items/0/uid",
         "duplicate UID 101 (also at /spreads/0/pages/0/uid)"},
        {"reserved UID", Broken("\"uid\": 200", "\"uid\": 3"), "/spreads/0/items/0/uid",
         "UID 3 is reserved for the host"},
        {"missing UID", Broken("\"layer\": 10", "\"layer\": 99"), "/spreads/0/items/0/layer",
         "refers to UID 99, which no object of this document has"},
        {"reference to the wrong kind of object", Broken("\"spread\": 50", "\"spread\": 100"),
         "/spreads/0/pages/0/master/spread", "refers to UID 100, which is a spread, not a master spread"},
        {"unknown item kind", Broken("\"kind\": \"rect\"", "\"kind\": \"star\""), "/spreads/0/items/0/kind",
         "unknown item kind \"star\""},
        {"coordinate out of range", Broken("[0, 0, 10, 10]", "[0, 0, 10, 2e6]"), "/spreads/0/items/0/bounds/3",
         "2000000.0 is out of range (-1000000 to 1000000)"},
        {"quarter turns out of range", Broken("{\"uid\": 100,", "{\"uid\": 100, \"quarterTurns\": 4,"),
         "/spreads/0/quarterTurns", "4 is out of range (0 to 3)"},
        {"master page index out of range", Broken("\"index\": 0", "\"index\": 3"),
         "/spreads/0/pages/0/master/index", "3 is out of range (0 to 0)"},
        {"inverted bounds", Broken("[0, 0, 10, 10]", "[20, 0, 10, 10]"), "/spreads/0/items/0/bounds",
         "the right edge (10) is left of the left edge (20)"},
        {"unknown key", Broken("\"version\": 1,", "\"version\": 1, \"colour\": 1,"), "/colour",
         "unknown key \"colour\""},
        {"unknown key of an item", Broken("\"layer\": 10,", "\"layer\": 10, \"radius\": 3,"),
         "/spreads/0/items/0/radius", "unknown key \"radius\" for a rect item"},
        {"wrong type", Broken("\"name\": \"L\"", "\"name\": 7"), "/layers/0/name", "expected a string, got number"},
        {"pasteboard margin out of range",
         Broken("\"version\": 1,", "\"version\": 1, \"workspace\": {\"preferences\": {\"pasteboard\": [144, -1]}},"),
         "/workspace/preferences/pasteboard/1", "-1 is out of range (0 to 20000)"},
        {"pasteboard margins not a pair",
         Broken("\"version\": 1,", "\"version\": 1, \"workspace\": {\"preferences\": {\"pasteboard\": 72}},"),
         "/workspace/preferences/pasteboard", "expected 2 numbers"},
        {"wrong number of values", Broken("[0, 0, 10, 10]", "[0, 0, 10]"), "/spreads/0/items/0/bounds",
         "expected 4 numbers, got 3"},
        {"duplicate key", Broken("\"version\": 1,", "\"version\": 1, \"version\": 1,"), "/version",
         "duplicate key \"version\""},
        {"missing key", Broken("\"layers\": [{\"uid\": 10, \"name\": \"L\"}],", ""), "", "missing key \"layers\""},
        {"unknown blend mode",
         Broken("\"bounds\": [0, 0, 10, 10]}", "\"bounds\": [0, 0, 10, 10], \"transparency\": {\"object\": {\"blend\": \"burn\"}}}"),
         "/spreads/0/items/0/transparency/object/blend", "expected a blend mode"},
        {"opacity out of range",
         Broken("\"bounds\": [0, 0, 10, 10]}", "\"bounds\": [0, 0, 10, 10], \"transparency\": {\"fill\": {\"opacity\": 120}}}"),
         "/spreads/0/items/0/transparency/fill/opacity", "120 is out of range (0 to 100)"},
        {"style that is no object style", Broken("\"bounds\": [0, 0, 10, 10]}", "\"bounds\": [0, 0, 10, 10], \"style\": 10}"),
         "/spreads/0/items/0/style", "refers to UID 10, which is a layer, not an object style"},
        {"fitting of an item without a picture",
         Broken("\"bounds\": [0, 0, 10, 10]}", "\"bounds\": [0, 0, 10, 10], \"fitting\": \"fill\"}"),
         "/spreads/0/items/0/fitting", "unknown key \"fitting\" for a rect item"},
        {"unknown fitting",
         Broken("\"version\": 1,", "\"version\": 1, \"objectStyles\": [{\"name\": \"S\", \"fitting\": \"crop\"}],"),
         "/objectStyles/0/fitting", "expected a fitting"},
        {"guide beyond the document's reach",
         Broken("\"kind\": \"rect\", \"layer\": 10, \"bounds\": [0, 0, 10, 10]",
                "\"kind\": \"guide\", \"orientation\": \"vertical\", \"position\": 1e308"),
         "/spreads/0/items/0/position", "is out of range (-1000000 to 1000000)"},
        {"guide view threshold below 0",
         Broken("\"kind\": \"rect\", \"layer\": 10, \"bounds\": [0, 0, 10, 10]",
                "\"kind\": \"guide\", \"orientation\": \"vertical\", \"position\": 5, \"viewThreshold\": -1"),
         "/spreads/0/items/0/viewThreshold", "-1 is out of range (0 to 40)"},
        {"guide on a page of another spread",
         Broken("\"kind\": \"rect\", \"layer\": 10, \"bounds\": [0, 0, 10, 10]",
                "\"kind\": \"guide\", \"orientation\": \"vertical\", \"position\": 5, \"page\": 51"),
         "/spreads/0/items/0/page", "the page of a guide must be a page of the guide's spread"},
        {"masters based on each other",
         Broken(R"({"uid": 50, "name": "A", "pages": [{"uid": 51}]})",
                R"({"uid": 50, "name": "A", "basedOn": 52, "pages": [{"uid": 51}]},
                   {"uid": 52, "name": "B", "basedOn": 50, "pages": [{"uid": 53}]})"),
         "/masters/", "masters based on each other in a circle"},
        {"unknown binding", Broken("\"version\": 1,", "\"version\": 1, \"binding\": \"upward\","), "/binding",
         "expected \"leftToRight\" or \"rightToLeft\", got \"upward\""},
        {"skipped not a flag", Broken("{\"uid\": 101,", "{\"uid\": 101, \"skipped\": 1,"), "/spreads/0/pages/0/skipped",
         "expected true or false, got number"},
        {"a skipped master page", Broken("[{\"uid\": 51}]", "[{\"uid\": 51, \"skipped\": true}]"),
         "/masters/0/pages/0/skipped", "a master page cannot be skipped"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.fault);
        auto path = fFolder / "bad.qvdoc.json";
        qvh::test::WriteText(path, c.text);
        // Declared inside the loop, so a message from the previous case cannot satisfy the checks
        // of this one.
        std::string error;
        EXPECT_EQ(qvh::OpenDocument(path.string(), &error), nullptr);
        // A null result alone would not show that a half-built document was taken out of the list
        // of open ones.
        EXPECT_TRUE(qvh::OpenDocuments().empty());
        // rfind with start 0 can match only at the very beginning, so this asks whether the error
        // starts with the path.
        EXPECT_EQ(error.rfind(path.string() + ":", 0), 0u) << error;
        // The leading ": " ties the pointer to the start of its field, while its end stays open,
        // so "/masters/" matches "/masters/0/basedOn" as well. For a fault of the whole file the
        // text is empty, and finding an empty string succeeds at once.
        std::string place = std::string(c.pointer).empty() ? "" : std::string(": ") + c.pointer;
        EXPECT_NE(error.find(place), std::string::npos) << error;
        EXPECT_NE(error.find(c.sentence), std::string::npos) << error;
    }
    // Checked once after the loop: a bad file is bad input and is reported through the error text,
    // so none of the cases may have raised an assertion.
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(DocumentReadTest, TheErrorNamesTheLineAndColumnOfTheFault) {
    auto path = fFolder / "bad.qvdoc.json";
    qvh::test::WriteText(path, Broken("\"layer\": 10", "\"layer\": 99"));
    std::string error;
    EXPECT_EQ(qvh::OpenDocument(path.string(), &error), nullptr);
    // The value 99 stands on line 6, column 43.
    EXPECT_EQ(error, path.string() +
                         ":6:43: /spreads/0/items/0/layer: refers to UID 99, which no object of this document has");
    qvh::test::WriteText(path, "{\n  \"format\": \n}");
    EXPECT_EQ(qvh::OpenDocument(path.string(), &error), nullptr);
    EXPECT_TRUE(std::regex_search(error, std::regex(":3:1: not JSON: "))) << error;
}

// With no text to point into, the message has neither line nor column. The scratch folder exists
// and just the file is missing, which gives the system's text for ENOENT; the whole message is
// compared, so it must be passed on unaltered.
TEST_F(DocumentReadTest, AFileThatCannotBeReadNamesTheSystemError) {
    std::string missing = (fFolder / "nowhere.qvdoc.json").string();
    std::string error;
    EXPECT_EQ(qvh::OpenDocument(missing, &error), nullptr);
    EXPECT_EQ(error, missing + ": cannot read the file: No such file or directory");
}

} // namespace
