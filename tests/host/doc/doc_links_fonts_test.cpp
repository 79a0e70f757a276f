// Links, the Zorbe content service as the open documents know it, and form
// fields with their fonts.
#include "../cmd/cmd_test_support.h"

#include <array>

#include "doc/form_fields.h"
#include "doc/graphic_attributes.h"
#include "doc/links.h"
#include "doc/page_item.h"
#include "om/session.h"
#include "om/utils.h"
#include "testkit/host_hooks.h"

namespace {

using namespace qvh::test;

// Opens the badges sample afresh for each test, so the literal UIDs in the tests are the ones that
// sample assigns. From there the tests follow a frame to its content, link and resource, ask the
// Zorbe service about asset keys, and resolve a form field's font attributes to a family and its
// faces. The URI test stands apart and needs no document.
class LinksAndFontsTest : public CmdTest {
protected:
    // The base fixture is set up first. A failed open ends SetUp at the assertion with the
    // loader's message, before the null document is asked for its database.
    void SetUp() override {
        CmdTest::SetUp();
        std::string error;
        doc = qvh::OpenDocument((SamplesDir() / "badges.qvdoc.json").string(), &error);
        ASSERT_TRUE(doc) << error;
        db = doc->GetDataBase();
    }
    // T and iid must name the same interface, since the static_cast checks nothing. An object
    // without that interface gives an empty pointer.
    template <typename T>
    InterfacePtr<T> Get(UID uid, ZQIID iid) const {
        return InterfacePtr<T>(static_cast<T*>(db->Instantiate(uid, iid)));
    }
    // A frame's content is its first child. The frame must have a hierarchy, because the result is
    // dereferenced straight away.
    UID ContentOf(UID frame) const { return Get<IHierarchy>(frame, IID_IHIERARCHY)->GetChildUID(0); }

    IDocument* doc = nullptr;
    IDataBase* db = nullptr;
};

TEST(URITest, ComponentsAreSchemeAuthorityPathQueryAndFragment) {
    struct Case {
        const char* text;
        std::array<const char*, 5> parts;
    };
    const Case cases[] = {
        {"zorbe://stock/AX-1042", {"zorbe", "stock", "AX-1042", "", ""}},
        {"zorbe://stock/a/b?size=2#top", {"zorbe", "stock", "a/b", "size=2", "top"}},
        {"file:///images/sunrise.png", {"file", "", "images/sunrise.png", "", ""}},
        {"images/sunrise.png", {"", "", "images/sunrise.png", "", ""}},
        {"", {"", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        const URI uri(c.text);
        for (int32 i = 0; i < 5; ++i) EXPECT_EQ(uri.GetComponent(i), c.parts[static_cast<size_t>(i)]) << c.text << " " << i;
        // An index past the fragment gives empty text, just as an absent component does.
        EXPECT_EQ(uri.GetComponent(5), "");
        EXPECT_EQ(uri.GetText(), c.text);
    }
}

TEST_F(LinksAndFontsTest, TheLinkDirectoryAnswersForAFramesContent) {
    InterfacePtr<ILinkDirectory> directory(doc, IID_ILINKDIRECTORY);
    ASSERT_TRUE(directory);
    std::vector<UID> links;
    // The link hangs on the content inside the frame, so the directory is asked for the child of
    // 116 and not for 116 itself.
    ASSERT_TRUE(directory->GetLinksOf(ContentOf(UID{116}), links));
    ASSERT_EQ(links, (std::vector<UID>{UID{700}}));
    auto link = Get<ILink>(links[0], IID_ILINK);
    auto resource = Get<ILinkResource>(link->GetResourceUID(), IID_ILINKRESOURCE);
    ASSERT_TRUE(resource);
    // Component 2 is the path, which for a zorbe URI is the asset key.
    EXPECT_EQ(resource->GetURI().GetComponent(2), "AX-1042");
    EXPECT_EQ(resource->GetState(), kLinkStateNormal);
    // The frame itself has no link; an object that is not in the document
    // is no item to ask about.
    links.clear();
    EXPECT_TRUE(directory->GetLinksOf(UID{116}, links));
    EXPECT_TRUE(links.empty());
    EXPECT_FALSE(directory->GetLinksOf(UID{9999}, links));
}

TEST_F(LinksAndFontsTest, TheServiceAnswersFromTheOpenDocumentsRecords) {
    Utils<IZorbeUtils> zorbe;
    InterfacePtr<IZorbeAssetState> assets(GetExecutionContextSession(), IID_IZORBEASSETSTATE);
    ASSERT_TRUE(zorbe && assets);
    struct Case {
        const char* key;
        bool known, licensed, outOfSync;
    };
    // The three answers are independent: AX-1042 is known but neither licensed nor in step,
    // AX-2210 is known, licensed and in step. An unknown key and an empty key get false
    // throughout, not an error.
    const Case cases[] = {
        {"AX-1042", true, false, true},
        {"AX-2210", true, true, false},
        {"AX-0000", false, false, false},
        {"", false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zorbe->IsKnownAsset(c.key), c.known) << c.key;
        EXPECT_EQ(zorbe->IsLicensed(c.key), c.licensed) << c.key;
        EXPECT_EQ(assets->IsOutOfSync(c.key) != 0, c.outOfSync) << c.key;
    }
    EXPECT_TRUE(zorbe->IsZorbeURI(URI("zorbe://stock/AX-1042")));
    // Scheme and authority match here, but there is no path and so no asset to name. The next case
    // has the path but the wrong scheme.
    EXPECT_FALSE(zorbe->IsZorbeURI(URI("zorbe://stock/")));
    EXPECT_FALSE(zorbe->IsZorbeURI(URI("https://stock/AX-1042")));
    // A purchase is recorded, never sent anywhere.
    qvh::Zorbe::ClearPurchaseRequests();
    zorbe->StartPurchase("AX-1042");
    // The requests are kept outside the document, so they are cleared before the purchase to make
    // the exact comparison hold, and again afterwards for the tests that follow.
    EXPECT_EQ(qvh::Zorbe::PurchaseRequests(), (std::vector<std::string>{"AX-1042"}));
    qvh::Zorbe::ClearPurchaseRequests();
    // Closed documents know nothing.
    qvh::CloseAllDocuments();
    EXPECT_FALSE(zorbe->IsKnownAsset("AX-1042"));
}

TEST_F(LinksAndFontsTest, AFieldsFontAttributesComeFromItsDataAndItsFamilyFromItsDocument) {
    Utils<IFormFieldAttributeUtils> utils;
    ASSERT_TRUE(utils);
    auto attrs = Get<IItemGraphicAttrs>(UID{114}, IID_IITEMGRAPHICATTRS);
    InterfacePtr<IFontFamilyAttr> family(static_cast<IFontFamilyAttr*>(
        utils->QueryFontAttribute(attrs.get(), kFormFieldFontFamilyAttr, IID_IFONTFAMILYATTR)));
    InterfacePtr<IFontStyleAttr> style(static_cast<IFontStyleAttr*>(
        utils->QueryFontAttribute(attrs.get(), kFormFieldFontStyleAttr, IID_IFONTSTYLEATTR)));
    // Field 114 stores a family UID and a style name separately. The UID leads to the family
    // object in the same database; the name is plain text and need not match a face the family
    // has.
    ASSERT_TRUE(family && style);
    EXPECT_EQ(family->GetFontFamilyUID(), UID{40});
    EXPECT_EQ(style->GetStyleName().GetUTF8String(), "Bold");
    // The pairs must match, and an item that is no form field has none.
    EXPECT_FALSE(InterfacePtr<IZQUnknown>(utils->QueryFontAttribute(attrs.get(), kFormFieldFontFamilyAttr, IID_IFONTSTYLEATTR)));
    auto plain = Get<IItemGraphicAttrs>(UID{110}, IID_IITEMGRAPHICATTRS);
    EXPECT_FALSE(InterfacePtr<IZQUnknown>(utils->QueryFontAttribute(plain.get(), kFormFieldFontFamilyAttr, IID_IFONTFAMILYATTR)));
    EXPECT_FALSE(InterfacePtr<IZQUnknown>(utils->QueryFontAttribute(nullptr, kFormFieldFontFamilyAttr, IID_IFONTFAMILYATTR)));

    struct Case {
        UID family;
        const char* style;
        bool hasFace, face;
        int32 usability;
    };
    // HasFace and QueryFace can differ: family 41 has no Regular, yet QueryFace still returns a
    // face, with usability 0. A non-null face is therefore no proof that the font is there. Family
    // 40 with Bold, the pair field 114 uses, gives neither.
    const Case cases[] = {
        {UID{40}, "Regular", true, true, 1},
        {UID{40}, "Bold", false, false, 0},
        {UID{40}, "Italic", false, false, 0},
        {UID{41}, "Regular", false, true, 0},
    };
    for (const Case& c : cases) {
        auto font = Get<IFontFamily>(c.family, IID_IFONTFAMILY);
        ASSERT_TRUE(font);
        EXPECT_EQ(font->HasFace(ZQString(c.style), 0, 45875.0, nullptr, nullptr, 0) != 0, c.hasFace) << c.style;
        InterfacePtr<IPMFont> face(font->QueryFace(ZQString(c.style), 0, 0.7));
        EXPECT_EQ(face != nullptr, c.face) << c.style;
        if (face) {
            EXPECT_EQ(face->GetUsability(), c.usability) << c.style;
        }
    }
}

} // namespace
