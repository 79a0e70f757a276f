// The alt-text badge: when it is drawn and where, its hit area and painted
// area at the size of its image, its tip, the show-or-hide action, and a
// press on it through the pointer tool.
#include "handles_test_support.h"

#include "handles/AltTextIconAdornment.h"
#include "handles/HandleDrawing.h"
#include "session/workspace.h"
#include "public/ids/LayoutUIActionIDs.h"
#include "doc/alt_text.h"
#include "gfx/icons.h"
#include "session/active_context.h"
#include "widgets/tips.h"

#include <cmath>
#include "testkit/host_hooks.h"

namespace handles_test {
namespace {

// The flag the badge needs in order to draw: a case below that passes 0 instead gets no image.
constexpr int32 kShow = kAdornmentShowFlag;

// Creates the adornment from the plug-in's resources and calls it directly, without painting a
// whole window. SetAlt and ShowPreference set the state it depends on, Draw records what it
// paints, and Anchor gives the place the expected positions are worked out from. Those positions
// are in window pixels.
class AltTextAdornmentTest : public HandlesTest {
protected:
    void SetUp() override {
        HandlesTest::SetUp();
        std::string error;
        auto resources = qvh::ReadResourceFile(QV_TEST_LAYOUTUI_RESOURCES, &error);
        ASSERT_TRUE(resources) << error;
        qvh::RegisterItemAdornments(resources->plugin, resources->adornments);
        adornment = InterfacePtr<IAdornmentShape>(
            static_cast<IAdornmentShape*>(CreateObject(kAltTextOverlayAdornmentBoss, IID_IADORNMENTSHAPE)));
        ASSERT_TRUE(adornment);
        PNGIcon normal;
        // The size is read from the image itself, so the expected rectangles below follow the icon
        // and need no fixed numbers.
        ASSERT_TRUE(normal.LoadIconW(kLayoutUIPluginID, 2041, 0, 1));
        iconSize = normal.GetBounds();
    }
    void TearDown() override {
        // The adornment is released first, then the plug-in's registered adornments are replaced
        // by an empty list, and only then does the base tear down.
        adornment.reset();
        qvh::RegisterItemAdornments(kLayoutUIPluginID, {});
        HandlesTest::TearDown();
    }
    // Sets source, text and failure together, so nothing from an earlier case on the same item
    // remains.
    void SetAlt(UID item, int32 source, const char* text, bool failed = false) {
        InterfacePtr<IAltTextSettings> settings(Ref(item), IID_IALTTEXTSETTINGS);
        ASSERT_TRUE(settings);
        settings->Set(source, ZQString(text), failed ? 1 : 0);
    }
    // The badge's anchor in window pixels: 15 right of the lower left corner.
    ZQPoint Anchor(UID item) const {
        InterfacePtr<IGeometry> geometry(Ref(item), IID_IGEOMETRY);
        return alttext::IconAnchor(geometry->GetPathBoundingBox(), InnerToWindow(item));
    }
    // The badge drawn as the view's foreground pass draws it.
    std::vector<qvh::test::PortCall> Draw(UID item, int32 flags) {
        // Declared outside the block so that it outlives the context and graphics data drawing
        // into it; its calls are read once those are gone.
        qvh::test::RecordingPort port;
        {
            ViewPortGraphicsContext context(&port, view->GetContentToWindowMatrix(), view, nullptr);
            handles::ScopedGraphicsData gd(&context);
            InterfacePtr<IGraphicsPort> graphics(context.GetViewPort(), IID_IGRAPHICSPORT);
            // Maps the item's inner coordinates to the window, the same mapping Anchor uses, so
            // drawn and expected positions can be compared.
            graphics->SetCurrentMatrix(InnerToWindow(item));
            adornment->DrawAdornment(Shape(item).get(), kAdornmentOrderOverItem, gd.get(), flags);
        }
        // Other port calls are left out, so the number of entries is the number of images drawn.
        return port.CallsNamed("DrawImage");
    }
    void ShowPreference(bool shown) {
        InterfacePtr<IAltTextAdornmentPrefs> prefs(QueryPreferences<IAltTextAdornmentPrefs>(fDocument));
        ASSERT_TRUE(prefs);
        prefs->SetShown(shown ? 1 : 0);
    }

    InterfacePtr<IAdornmentShape> adornment;
    ZQRect iconSize;
};

TEST_F(AltTextAdornmentTest, TheBadgeDrawsOnScreenForGraphicFramesWithAltTextOrAFailedGeneration) {
    struct Case {
        const char* name;
        bool graphicFrame;   // the image frame, else the text frame
        int32 source;
        const char* text;
        bool failed;
        int32 flags;
        bool shown;
        bool drawn;
    };
    // Sources 0 and 3 draw when there is text, and a failed generation draws even without any.
    // Sources -1 and 6 do not draw, and 6 does not even with text. The last four rows repeat the
    // drawable "A harbour" and change just the flags or the preference, so these alone stop the
    // badge.
    const Case cases[] = {
        {"OwnText", true, 0, "A harbour", false, kShow, true, true},
        {"DerivedText", true, 3, "From the picture", false, kShow, true, true},
        {"FailedGeneration", true, 0, "", true, kShow, true, true},
        {"NoAltText", true, -1, "", false, kShow, true, false},
        {"EmptyOwnText", true, 0, "", false, kShow, true, false},
        {"SourceSixIsNone", true, 6, "Text", false, kShow, true, false},
        {"ATextFrame", false, 0, "Words", false, kShow, true, false},
        {"NotShownOnScreen", true, 0, "A harbour", false, 0, true, false},
        {"APreview", true, 0, "A harbour", false, kShow | kAdornmentPreviewFlag, true, false},
        {"FlagTwoHundred", true, 0, "A harbour", false, kShow | kAdornmentNoPillFlag, true, false},
        {"HiddenByThePreference", true, 0, "A harbour", false, kShow, false, false},
    };
    for (const Case& c : cases) {
        const UID item = c.graphicFrame ? fItems.image : fItems.text;
        // Every case sets both the alt text and the preference, so the order of the cases does not
        // matter.
        SetAlt(item, c.source, c.text, c.failed);
        ShowPreference(c.shown);
        const auto drawn = Draw(item, c.flags);
        EXPECT_EQ(drawn.size(), c.drawn ? 1u : 0u) << c.name;
        // Also leaves when an expected image is missing: that failure is already reported, and
        // drawn[0] would not exist.
        if (!c.drawn || drawn.empty()) continue;
        // At the image's own size, centred on the anchor, in window pixels.
        const ZQPoint anchor = Anchor(item);
        // Half the size is rounded to whole pixels: a width of 16 gives floor(8.5) = 8, and 17
        // gives floor(9) = 9. The expected arguments carry scale 1 whatever the view's zoom.
        const double left = anchor.x - std::floor((iconSize.Width() + 1) / 2);
        const double top = anchor.y - std::floor((iconSize.Height() + 1) / 2);
        EXPECT_EQ(drawn[0].args, (std::vector<double>{iconSize.Width(), iconSize.Height(), 1, 0, 0, 1, left, top}))
            << c.name;
    }
}

TEST_F(AltTextAdornmentTest, TheErrorIconTakesThePlaceOfTheBadgeAfterAFailedGeneration) {
    PNGIcon error;
    ASSERT_TRUE(error.LoadIconW(kLayoutUIPluginID, 2042, 0, 1));
    SetAlt(fItems.image, 0, "", true);
    // IconFor belongs to the implementation and not to IAdornmentShape, hence the cast. It is
    // needed because the recorded call is only counted here and does not show which icon was used.
    auto* own = dynamic_cast<AltTextIconAdornment*>(adornment.get());
    ASSERT_TRUE(own);
    EXPECT_EQ(own->IconFor(true)->GetRsrcID(), 2042);
    EXPECT_EQ(own->IconFor(false)->GetRsrcID(), 2041);
    EXPECT_EQ(Draw(fItems.image, kShow).size(), 1u);
}

TEST_F(AltTextAdornmentTest, TheHitAreaIsTheDrawnIconGrownByFour) {
    SetAlt(fItems.image, 0, "A harbour");
    const ZQPoint a = Anchor(fItems.image);
    const ZQRect icon = alttext::IconRect(a, iconSize);
    struct Case {
        const char* name;
        ZQPoint at;
        bool hit;
    };
    // Each point is tested as a square reaching one pixel to every side. Three right of the icon
    // it spans 2 to 4 pixels out and meets the area grown by 4; six right it spans 5 to 7 and
    // misses it.
    const Case cases[] = {
        {"TheAnchor", a, true},
        {"ThreeRightOfTheIcon", {icon.right + 3, a.y}, true},
        {"SixRightOfTheIcon", {icon.right + 6, a.y}, false},
        {"ThreeAboveTheIcon", {a.x, icon.top - 3}, true},
        {"SixBelowTheIcon", {a.x, icon.bottom + 6}, false},
    };
    for (const Case& c : cases) {
        const ZQRect r{c.at.x - 1, c.at.y - 1, c.at.x + 1, c.at.y + 1};
        EXPECT_EQ(adornment->HitTest(Shape(fItems.image).get(), kAdornmentOrderOverItem, view, r) != 0, c.hit)
            << c.name;
    }
    // An item without alt text is not hit; nor is a text frame.
    SetAlt(fItems.image, -1, "");
    const ZQRect atAnchor{a.x - 1, a.y - 1, a.x + 1, a.y + 1};
    EXPECT_FALSE(adornment->HitTest(Shape(fItems.image).get(), kAdornmentOrderOverItem, view, atAnchor));
    // The text frame is given valid alt text, so the miss is due to the kind of frame and not to
    // missing text.
    SetAlt(fItems.text, 0, "Words");
    const ZQPoint t = Anchor(fItems.text);
    EXPECT_FALSE(adornment->HitTest(Shape(fItems.text).get(), kAdornmentOrderOverItem, view,
                                    ZQRect{t.x - 1, t.y - 1, t.x + 1, t.y + 1}));
}

TEST_F(AltTextAdornmentTest, PaintedBoundsHoldTheIconGrownByTwoForEveryEligibleItemAndPrintedBoundsNever) {
    const ZQRect given{0, 0, 10, 10};
    // No alt text yet: the painted area is still there for the icon to come.
    const ZQRect painted = adornment->GetPaintedAdornmentBounds(Shape(fItems.image).get(), kAdornmentOrderOverItem,
                                                               given, InnerToWindow(fItems.image));
    // A negative inset grows the rectangle, here by 2 on each side. The result is joined to the
    // bounds passed in, so the adornment can enlarge them but never shrink them.
    const ZQRect icon = alttext::IconRect(Anchor(fItems.image), iconSize).Inset(-2, -2);
    EXPECT_EQ(painted, given.Union(icon));
    EXPECT_EQ(adornment->GetPaintedAdornmentBounds(Shape(fItems.text).get(), kAdornmentOrderOverItem, given,
                                                   InnerToWindow(fItems.text)),
              given);
    // Even the image frame gets its bounds back unchanged, so the badge adds nothing to the
    // printed area.
    EXPECT_EQ(adornment->GetPrintedAdornmentBounds(Shape(fItems.image).get(), kAdornmentOrderOverItem, given,
                                                   InnerToWindow(fItems.image)),
              given);
    EXPECT_EQ(adornment->GetDrawOrderFlags(), kAdornmentOrderOverItem);
    EXPECT_EQ(adornment->GetPriority(), -1100.0);
}

TEST_F(AltTextAdornmentTest, TheTipShowsTheAltTextByItsSource) {
    InterfacePtr<ITip> tip(adornment.get(), IID_ITIP);
    // The tip learns its item from this interface on the same object. Until an item is set the
    // text must be empty rather than fail.
    InterfacePtr<IUIDData> data(adornment.get(), IID_IUIDDATA);
    ASSERT_TRUE(tip && data);
    EXPECT_TRUE(tip->GetTipText().IsEmpty());  // no item yet
    data->Set(Ref(fItems.image));
    struct Case {
        const char* name;
        int32 source;
        const char* text;
        bool failed;
        const char* tip;
    };
    // The first line of the tip is the same wherever there is something to show. A failed
    // generation puts an error wording in place of the text, while sources 6 and -1 give an empty
    // tip although text is stored.
    const Case cases[] = {
        {"OwnText", 0, "A harbour", false, "Alt-Click to edit Alt Text\nAlt Text: A harbour"},
        {"DerivedText", 2, "From the picture", false, "Alt-Click to edit Alt Text\nAlt Text: From the picture"},
        {"FailedGeneration", 0, "", true,
         "Alt-Click to edit Alt Text\nAlt Text: Error (Alt Text was not generated)"},
        {"NoText", 0, "", false, ""},
        {"SourceSix", 6, "Text", false, ""},
        {"NoSource", -1, "Text", false, ""},
    };
    for (const Case& c : cases) {
        SetAlt(fItems.image, c.source, c.text, c.failed);
        const ZQString text = tip->GetTipText();
        EXPECT_EQ(text.GetUTF8String(), c.tip) << c.name;
        if (!text.IsEmpty()) {
            // The tip contains the document's own words, so it must not be marked as a key to be
            // looked up for translation.
            EXPECT_FALSE(text.IsTranslatable()) << c.name;
        }
    }
    EXPECT_FALSE(tip->UpdateToolTipOnMouseMove());
}

TEST_F(AltTextAdornmentTest, TheActionNamesWhatItWillDoAndTogglingTwiceGivesBackThePreference) {
    InterfacePtr<IActionComponent> component(
        static_cast<IActionComponent*>(CreateObject(kAltTextAdornmentActionComponentBoss, IID_IACTIONCOMPONENT)));
    ASSERT_TRUE(component);
    InterfacePtr<IActiveContext> context(GetExecutionContextSession(), IID_IACTIVECONTEXT);
    ASSERT_TRUE(context);
    // Asks for state and name afresh on each call. The foreign action in the same list checks that
    // the component leaves entries alone that are not its own.
    auto name = [&] {
        ActionStateList list;
        list.AddAction(kShowHideAltTextAdornmentActionID);
        list.AddAction(ActionID{1});
        component->UpdateActionStates(context.get(), list, kNoActionPoint, nullptr);
        EXPECT_EQ(list.GetNthActionState(0), kActionEnabled);
        EXPECT_EQ(list.GetNthActionState(1), 0);  // not this component's
        return list.GetNthActionName(0);
    };
    // The context's document's preference (the session's without one).
    auto shown = [&] {
        // The document is fetched from the context each time, so the value read is the one the
        // action has just changed.
        InterfacePtr<IDocument> document(static_cast<IDocument*>(context->QueryContextInterface(IID_IDOCUMENT)));
        return alttext::AdornmentShown(document.get());
    };
    // Fatal, because the names and toggles that follow assume that the badge starts out shown.
    ASSERT_TRUE(shown());
    // The name tells what the next click will do, so it reads "Hide" while the badge is shown.
    EXPECT_EQ(name(), "Hide Alt Text Adornment");
    component->DoAction(context.get(), kShowHideAltTextAdornmentActionID, kNoActionPoint, nullptr);
    EXPECT_FALSE(shown());
    EXPECT_EQ(name(), "Show Alt Text Adornment");
    component->DoAction(context.get(), kShowHideAltTextAdornmentActionID, kNoActionPoint, nullptr);
    EXPECT_TRUE(shown());
    // An action the component does not own must not toggle the preference.
    component->DoAction(context.get(), ActionID{1}, kNoActionPoint, nullptr);
    EXPECT_TRUE(shown());
}

} // namespace
} // namespace handles_test
