#pragma once
// The hit-test fixture document opened in a layout window as the host opens
// it (the plug-in's resources merged, the start-up services run, so the
// visibility handler watches hit tests), and hit tests on it through the
// layout utility service.
//
// The document (tests/host/doc/fixtures/hit_test.qvdoc.json), one 600 x 800
// page per spread, master A on both pages with a grey band (55) at the top:
// spread 1: 200 a filled, stroked rectangle; 201 a rectangle with a stroke
// and no fill; 202 an open path; 203 a group of 204, 205, 206 with a gap
// between 204 and 205; 207 a graphic frame whose placed image covers only
// its left top corner; 208 a text frame (top layer); 209 a locked rectangle
// on the locked layer; 210 a hidden rectangle; 211 a horizontal guide at
// y = 620; 212 a rectangle on the top layer over 200's right bottom corner.
// Spread 2: 220 a rectangle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../window/layout_open_window_test_support.h"
#include "fixture_window_support.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "cmd/command_data.h"
#include "doc/page_item.h"
#include "gfx/hit_test.h"
#include "testkit/host_hooks.h"

namespace hit_test_fixture {

constexpr UID kBlue{200}, kUnfilled{201}, kOpenPath{202}, kGroup{203}, kMember{204}, kImageFrame{207},
    kTextFrame{208}, kLocked{209}, kHidden{210}, kGuide{211}, kTop{212}, kMasterBand{55}, kSecondSpreadRect{220};
constexpr UID kSpread1{100}, kSpread2{110};

inline std::string FixturePath() { return fixture_window::FixturePath("hit_test.qvdoc.json"); }

class HitTestFixture : public qvh::test::HostTest {
protected:
    // The document the window opens.
    virtual std::string DocumentFile() const { return FixturePath(); }
    void SetUp() override {
        HostTest::SetUp();
        open_window_test::DefineLayoutPlugInResources(fBosses);
        host().RunStartupServices();
        const fixture_window::Window opened = fixture_window::Open(DocumentFile());
        document = opened.document;
        ASSERT_TRUE(document);
        db = document->GetDataBase();
        window = opened.presentation;
        ASSERT_TRUE(window);
        view = opened.view;
        ASSERT_TRUE(view);
        qvh::AssertionLog::Clear();
    }
    void TearDown() override {
        qvh::CloseAllDocuments();
        HostTest::TearDown();
    }

    // A point of a spread's inner coordinates on the pasteboard.
    ZQPoint OnPasteboard(UID spread, ZQPoint inner) const {
        return open_window_test::InnerToPasteboard(db, spread, inner);
    }
    ZQRect OnPasteboard(UID spread, ZQRect inner) const {
        return open_window_test::InnerToPasteboard(db, spread, inner);
    }

    // The first child of an item (a frame's content).
    UID FirstChild(UID item) const {
        InterfacePtr<IHierarchy> hierarchy(static_cast<IHierarchy*>(db->Instantiate(item, IID_IHIERARCHY)));
        return hierarchy && hierarchy->GetChildCount() > 0 ? hierarchy->GetChildUID(0) : kInvalidUID;
    }

    static std::vector<UID> ListOf(IUIDListData* data) {
        std::vector<UID> out;
        const UIDList* list = data ? data->GetItemList() : nullptr;
        for (int32 i = 0; list && i < list->Length(); ++i) out.push_back(list->At(i));
        return out;
    }

    // The hit list of `handler` walking `spread` at a point of the spread's
    // inner coordinates (tolerance in window pixels) or over a rectangle.
    std::vector<UID> HitsAt(ClassID handler, UID spread, ZQPoint inner, int16 tolerance = 0,
                            bool collectAll = false) {
        Utils<ILayoutUIUtils> utils;
        UIDList items(db, spread);
        const ZQPoint p = OnPasteboard(spread, inner);
        InterfacePtr<IUIDListData> hits(utils->HitTestAtPoint(view, &p, nullptr, handler, &items, tolerance, 0, 1, 1,
                                                              collectAll ? kHitTestCollectAll : 0));
        return ListOf(hits.get());
    }
    std::vector<UID> HitsIn(ClassID handler, UID spread, ZQRect inner, bool collectAll = false) {
        Utils<ILayoutUIUtils> utils;
        UIDList items(db, spread);
        const ZQRect r = OnPasteboard(spread, inner);
        InterfacePtr<IUIDListData> hits(utils->HitTestAtPoint(view, nullptr, &r, handler, &items, 0, 0, 0, 1,
                                                              collectAll ? kHitTestCollectAll : 0));
        return ListOf(hits.get());
    }

    IDocument* document = nullptr;
    IDataBase* db = nullptr;
    IDocumentPresentation* window = nullptr;
    IControlView* view = nullptr;
};

} // namespace hit_test_fixture
