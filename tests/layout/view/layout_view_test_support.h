#pragma once
#include <unistd.h>
// A layout view boss for tests: the host's base control view with the plug-in's
// controller beside it, optionally a recording smart-guides object.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "public/interfaces/ILayoutControlData.h"
#include "public/interfaces/ILayoutController.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "public/ids/LayoutUIPluginIDs.h"
#include "inval/QLLayoutController.h"
#include "cmd/view_undo.h"
#include "doc/document.h"
#include "doc/documents.h"
#include "ids/host_impl_ids.h"
#include "om/boss.h"
#include "om/registry.h"
#include "om/session.h"
#include "testkit/testkit.h"
#include "widgets/control_view.h"
#include "widgets/smart_guides_view_data.h"
#include "win/regions.h"
#include "testkit/host_hooks.h"

namespace layout_view_test {

constexpr ClassID kTestLayoutViewBoss{0xF0C001};
constexpr ClassID kTestGuidedLayoutViewBoss{0xF0C002};
// With the view state (the control data and what it needs of its boss), so
// that the view can show a document.
constexpr ClassID kTestDocumentViewBoss{0xF0C003};
constexpr ImplementationID kRecordingSmartGuidesImpl{0xF0C001};
constexpr PluginID kTestPluginID{0xF0C001};

class RecordingSmartGuides : public CZQUnknown<ISmartGuidesViewData>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void ViewContentChanged() override { ++calls; }
    int calls = 0;
};

// The plug-in's implementations reach the host once per process (registrations
// outlive hosts); the test bosses are defined for the test's time.
inline void DefineLayoutViewBosses(qvh::test::BossScopes& scopes) {
    InterfacePtr<IObjectModel> om(GetExecutionContextSession(), IID_IOBJECTMODEL);
    ASSERT_TRUE(om);
    if (!qvh::FindImplementation(kQLLayoutControllerImpl))
        HandImplementationsTo(om.get(), kLayoutUIPluginID, ImplementationListHead());
    if (!qvh::FindImplementation(kRecordingSmartGuidesImpl))
        om->RegisterImplementation(kTestPluginID, kRecordingSmartGuidesImpl, &CreateImplementation<RecordingSmartGuides>,
                                   &DestroyImplementation<RecordingSmartGuides>,
                                   &SizeOfImplementation<RecordingSmartGuides>, nullptr, nullptr, nullptr);
    // The layout widget as its resources define it, on the host's control
    // view, with only the interfaces each view needs.
    auto widget = [](ClassID testClass, const std::vector<ZQIID>& kept) {
        return qvh::test::BossBuilder(QV_TEST_LAYOUTUI_RESOURCES, kLayoutWidgetBoss)
            .As(testClass)
            .Only(kept)
            .Swap({{IID_ICONTROLVIEW, kHostControlViewImpl}});
    };
    // The controller looks for the smart guides when it is made: they come
    // before it.
    qvh::BossDefinition guided = widget(kTestGuidedLayoutViewBoss, {IID_ICONTROLVIEW, IID_ILAYOUTCONTROLLER});
    guided.interfaces.insert(guided.interfaces.end() - 1, {IID_ISMARTGUIDESVIEWDATA, kRecordingSmartGuidesImpl});
    scopes.Define({widget(kTestLayoutViewBoss, {IID_ICONTROLVIEW, IID_ILAYOUTCONTROLLER}), guided,
                   widget(kTestDocumentViewBoss, {IID_ICONTROLVIEW, IID_ISUBJECT, IID_IVIEWUNDOSUPPORT,
                                                  IID_ILAYOUTCONTROLLER, IID_ILAYOUTCONTROLDATA})});
}

// One layout view boss, held by its controller.
struct LayoutView {
    explicit LayoutView(ClassID boss = kTestLayoutViewBoss)
        : controller(CreateObject2<ILayoutController>(boss)) {
        if (!controller) return;
        InterfacePtr<IControlView> v(controller.get(), IID_ICONTROLVIEW);
        view = static_cast<AbstractControlView*>(v.get());
        impl = static_cast<QLLayoutController*>(controller.get());
        InterfacePtr<ISmartGuidesViewData> g(controller.get(), IID_ISMARTGUIDESVIEWDATA);
        guides = static_cast<RecordingSmartGuides*>(g.get());
    }
    ILayoutController* operator->() const { return controller.get(); }

    InterfacePtr<ILayoutController> controller;
    AbstractControlView* view = nullptr;   // not counted: the boss keeps it
    QLLayoutController* impl = nullptr;
    RecordingSmartGuides* guides = nullptr;
};

// A view that shows a document: its control data holds it.
struct DocumentView {
    DocumentView() : data(CreateObject2<ILayoutControlData>(kTestDocumentViewBoss)) {
        controller = InterfacePtr<ILayoutController>(data.get(), IID_ILAYOUTCONTROLLER);
        impl = static_cast<QLLayoutController*>(controller.get());
        InterfacePtr<IControlView> v(data.get(), IID_ICONTROLVIEW);
        view = static_cast<AbstractControlView*>(v.get());
    }
    // Shows `spread` of its document, as the layout panel does.
    void Show(const UIDRef& spread) {
        if (data) data->SetSpread(spread, 1, 0);
    }
    // What the window does when it closes: leave the document, then let the boss go.
    void Close() {
        if (data) data->DetachFromDocument();
        controller.reset();
        data.reset();
        impl = nullptr;
        view = nullptr;
    }
    // What a paint leaves: nothing accumulated, nothing asked of the view.
    void Painted() {
        if (!controller) return;
        controller->ClearContentRegion();
        controller->ClearOverlayRegion();
        view->ClearInvalidations();
    }

    InterfacePtr<ILayoutControlData> data;
    InterfacePtr<ILayoutController> controller;
    QLLayoutController* impl = nullptr;
    AbstractControlView* view = nullptr;
};

// One spread of one page with one rectangle.
constexpr UID kDocSpread{100};
constexpr UID kDocRect{200};
inline constexpr const char* kOneSpreadDocument = R"({
  "format": "quorvane-document", "version": 1, "name": "Screen",
  "pageSize": [612, 792], "pagesPerSpread": 1,
  "activeLayer": 10, "currentSpread": 100,
  "layers": [ { "uid": 10, "name": "Layer 1", "visible": true, "locked": false } ],
  "masters": [],
  "spreads": [
    { "uid": 100, "pages": [ { "uid": 101 } ],
      "items": [ { "uid": 200, "kind": "rect", "layer": 10, "bounds": [36, 36, 300, 200] } ] } ]
})";

// Opens kOneSpreadDocument from a file; nil (and a failure) when the host refuses it.
inline IDocument* OpenOneSpreadDocument(qvh::DocumentOptions options = {}) {
    static int files = 0;
    // The process ID keeps test processes that run at the same time apart.
    std::string path = testing::TempDir() + "screen_inval_" + std::to_string(::getpid()) + "_" +
                       std::to_string(++files) + ".qvdoc";
    {
        std::ofstream out(path);
        out << kOneSpreadDocument;
    }
    std::string error;
    IDocument* document = qvh::OpenDocument(path, &error, options);
    EXPECT_NE(document, nullptr) << error;
    std::remove(path.c_str());
    return document;
}

// A region handed out by the controller: its rectangles, then deleted.
inline std::vector<RECT> TakeRects(HRGN region) {
    std::vector<RECT> rects;
    EXPECT_NE(region, nullptr);
    EXPECT_TRUE(GetRegionRectData(region, rects));
    EXPECT_TRUE(DeleteObject(region));
    return rects;
}

inline RECT TakeBox(HRGN region) {
    RECT box{-1, -1, -1, -1};
    EXPECT_NE(region, nullptr);
    EXPECT_NE(GetRgnBox(region, &box), ERROR);
    EXPECT_TRUE(DeleteObject(region));
    return box;
}

// Deletes regions a test made, on every path out of it.
class OwnedRegions {
public:
    ~OwnedRegions() {
        for (HRGN r : fRegions) DeleteObject(r);
    }
    HRGN Rect(int l, int t, int r, int b) {
        fRegions.push_back(CreateRectRgn(l, t, r, b));
        return fRegions.back();
    }

private:
    std::vector<HRGN> fRegions;
};

// The request kinds and areas a view received, for compact comparisons.
struct Request {
    ControlViewInvalidation::Kind kind;
    bool wholeView;
    std::vector<RECT> rects;
    bool16 immediate;
    bool operator==(const Request&) const = default;
};
inline std::vector<Request> Requests(const AbstractControlView* view) {
    std::vector<Request> out;
    for (const auto& r : view->Invalidations()) out.push_back({r.kind, r.wholeView, r.rects, r.immediate});
    return out;
}
inline Request Redraw(std::vector<RECT> rects) {
    return {ControlViewInvalidation::Kind::kForceRedraw, false, std::move(rects), 0};
}

// A host with the layout view bosses defined, and a check that every region
// made during a test was deleted by its end.
class LayoutViewTest : public qvh::test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        DefineLayoutViewBosses(fBosses);
        fLiveRegionsAtStart = qvh::test::LiveRegionCount();
    }
    void TearDown() override {
        HostTest::TearDown();
        EXPECT_EQ(qvh::test::LiveRegionCount(), fLiveRegionsAtStart) << "regions leaked";
    }
    int fLiveRegionsAtStart = 0;
};

} // namespace layout_view_test

inline std::ostream& operator<<(std::ostream& os, const RECT& r) {
    return os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
