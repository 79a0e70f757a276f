// The items' graphic attributes (IID_IITEMGRAPHICATTRS) and the graphic-attribute utility's
// non-print test (IID_IGRAPHICATTRIBUTEUTILS).
#include <gtest/gtest.h>

#include "doc/document.h"
#include "doc/document_model.h"
#include "doc/documents.h"
#include "doc/graphic_attributes.h"
#include "doc/page_item.h"
#include "doc/spread.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "testkit/doc_builder.h"
#include "testkit/testkit.h"
#include "testkit/host_hooks.h"

namespace {

namespace model = qvh::model;

// Checks the non-printing trait from both sides: as the item's own attributes report it, and as
// the utility answers through a result pointer. Items are built straight into a small document
// with the "nonPrinting" trait or without it. The nil test needs no document, as it is only about
// the utility's arguments.
class GraphicAttributesTest : public qvh::test::HostTest {
protected:
    void TearDown() override {
        qvh::CloseAllDocuments();
        HostTest::TearDown();
    }
};

TEST_F(GraphicAttributesTest, EveryPageItemKindAnswersItsNonPrintingTrait) {
    UID layer, spread;
    IDocument* doc = qvh::test::DocBuilder("Attrs").Layer("L", &layer).Spread(1, &spread, true).Build();
    // Items are added directly and not by commands, so the scope stays open for the whole test.
    model::BuildingScope building(doc);
    UID spreadLayer = model::SpreadLayerFor(doc, spread, layer, false);
    Utils<IGraphicAttributeUtils> utils;
    ASSERT_TRUE(utils);
    // One spec serves every kind: it always carries both bounds and points, and only the kind and
    // the trait change.
    for (const char* kind : {"rect", "ellipse", "polygon", "path", "group", "image", "text"}) {
        for (bool nonPrinting : {false, true}) {
            SCOPED_TRACE(testing::Message() << kind << (nonPrinting ? " non-printing" : " printing"));
            model::ItemSpec spec;
            spec.kind = kind;
            spec.bounds = {0, 0, 10, 10};
            spec.points = {ZQPathPoint::Corner({0, 0}), ZQPathPoint::Corner({10, 0}), ZQPathPoint::Corner({10, 10})};
            if (nonPrinting) spec.traits = {"nonPrinting"};
            UID item = model::AddItem(doc, spreadLayer, spec);
            ASSERT_NE(item, kInvalidUID);
            InterfacePtr<IItemGraphicAttrs> attributes(UIDRef(doc->GetDataBase(), item), IID_IITEMGRAPHICATTRS);
            ASSERT_TRUE(attributes);
            EXPECT_EQ(attributes->IsNonPrinting() != 0, nonPrinting);
            // Starts as the opposite of the expected answer, so a call that wrote nothing would
            // fail the check below.
            bool16 answer = nonPrinting ? 0 : 1;  // overwritten either way
            utils->IsNonPrinting(attributes.get(), &answer);
            EXPECT_EQ(answer != 0, nonPrinting);
        }
    }
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(GraphicAttributesTest, TheNonPrintTestWithNilArguments) {
    Utils<IGraphicAttributeUtils> utils;
    ASSERT_TRUE(utils);
    // Starts at 1, so the 0 below must have been written by the call. Nil attributes count as
    // printing and raise no assertion, while a nil result pointer is reported by exactly one.
    bool16 answer = 1;
    utils->IsNonPrinting(nullptr, &answer);
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u);
    utils->IsNonPrinting(nullptr, nullptr);
    EXPECT_EQ(qvh::AssertionLog::Count("IGraphicAttributeUtils::IsNonPrinting - nil result"), 1);
}

} // namespace
