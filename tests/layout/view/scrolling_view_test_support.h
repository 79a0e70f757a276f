#pragma once
// A layout view that scrolls and zooms but does not draw, for the tests of
// what a scroll or a zoom invalidates: the plug-in's layout widget, as its
// resources define it, with the host's control view in place of the
// layout's and only the interfaces a scroll needs (a test adds its own).
//
// The fixture: two spreads with a page of 600 x 400 each, at y 0 and y 500,
// shown in a view of 400 x 300 window pixels at (0, 0).
#include "../utils/layout_ui_utils_test_support.h"

#include <vector>

#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "testkit/boss_builder.h"
#include "win/regions.h"
#include "testkit/host_hooks.h"

namespace layout_ui_utils_test {

// The layout widget as the test's class `testClass`, on the host's control
// view, with the interfaces of a view that scrolls and `more` of the
// widget's.
inline qvh::BossDefinition ScrollingViewDefinition(ClassID testClass, const std::vector<ZQIID>& more = {}) {
    std::vector<ZQIID> kept = {IID_ICONTROLVIEW,       IID_IWIDGETPARENT,      IID_ISUBJECT,
                               IID_IVIEWUNDOSUPPORT,   IID_ILAYOUTCONTROLLER,  IID_ILAYOUTCONTROLDATA,
                               IID_IPANORAMA};
    kept.insert(kept.end(), more.begin(), more.end());
    return LayoutWidgetAs(testClass).Only(kept).Swap({{IID_ICONTROLVIEW, kHostControlViewImpl}});
}

inline RECT BoxOf(HRGN region) {
    RECT box{};
    GetRgnBox(region, &box);
    return box;
}

// A host with the layout utilities, the spreads of the fixture and, once
// Show has made it, a view of them; the test fails when a region is leaked.
class ScrollingViewTest : public LayoutUIUtilsTest {
protected:
    void SetUp() override {
        LayoutUIUtilsTest::SetUp();
        liveRegions = qvh::test::LiveRegionCount();
    }
    void TearDown() override {
        ReleaseView();
        EXPECT_EQ(qvh::test::LiveRegionCount(), liveRegions) << "regions leaked";
        LayoutUIUtilsTest::TearDown();
    }

    // The fixture's two spreads in a document named `name`.
    void MakeFixtureSpreads(const std::string& name) { f = MakeSpreads(name, {{0, 0}, {0, 500}}, {600, 400}); }

    // A view of class `boss` (defined by the test) on the first spread, in
    // the fixture's frame.
    void MakeView(ClassID boss) {
        data = InterfacePtr<ILayoutControlData>(CreateObject2<ILayoutControlData>(boss));
        ASSERT_TRUE(data);
        data->SetDocument(f.document);
        data->SetSpread(f.Ref(f.spreads[0]), 0, 0);
        view = InterfacePtr<IControlView>(data.get(), IID_ICONTROLVIEW);
        controller = InterfacePtr<ILayoutController>(data.get(), IID_ILAYOUTCONTROLLER);
        panorama = InterfacePtr<IPanorama>(data.get(), IID_IPANORAMA);
        ASSERT_TRUE(view && controller && panorama);
        view->SetFrame({0, 0, 400, 300}, 0);
    }

    // Forgets what the view was asked to paint, as a paint would.
    void Painted() {
        controller->ClearContentRegion();
        controller->ClearOverlayRegion();
        static_cast<AbstractControlView*>(view.get())->ClearInvalidations();
    }

    // Lets the view go, detached from its document first; a test's own
    // interfaces of the view go before (it overrides this).
    virtual void ReleaseView() {
        panorama.reset();
        controller.reset();
        view.reset();
        if (data) {
            data->DetachFromDocument();
            if (data->GetDocument()) data->SetDocument(nullptr);
        }
        data.reset();
    }

    int liveRegions = 0;
    SpreadFixture f;
    InterfacePtr<ILayoutControlData> data;
    InterfacePtr<IControlView> view;
    InterfacePtr<ILayoutController> controller;
    InterfacePtr<IPanorama> panorama;
};

} // namespace layout_ui_utils_test
