#pragma once
// A fixture document of the host's (tests/host/doc/fixtures) opened in a
// layout window as the host opens it: the plug-in's resources merged, the
// start-up services run; its layout view, points of its items in the view's
// window and on the screen, and selections made through the view's layout
// selection suite.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../window/layout_open_window_test_support.h"
#include "doc/page_item.h"
#include "sel/selection.h"
#include "sel/selection_suites.h"
#include "widgets/panorama.h"
#include "win/document_window.h"
#include "testkit/host_hooks.h"

namespace fixture_window {

inline std::string FixturePath(const std::string& name) { return std::string(QV_TEST_HOST_FIXTURES_DIR) + "/" + name; }

struct Window {
    IDocument* document = nullptr;
    IDocumentPresentation* presentation = nullptr;
    IControlView* view = nullptr;
};

// Opens `file` in a layout window; a window without a view when it fails.
inline Window Open(const std::string& file) {
    Window w;
    std::string error;
    w.document = qvh::OpenDocument(file, &error);
    EXPECT_TRUE(w.document) << error;
    if (!w.document) return w;
    Utils<ILayoutUIUtils> utils;
    w.presentation = utils ? utils->OpenLayoutPresentation(w.document->GetDataBase(), 0, nullptr) : nullptr;
    w.view = open_window_test::LayoutWidgetOf(w.presentation);
    return w;
}

// The layout selection suite of `view`'s selection manager, nil without one.
inline InterfacePtr<ILayoutSelectionSuite> QueryLayoutSelectionSuite(IControlView* view) {
    Utils<ISelectionUtils> utils;
    InterfacePtr<ISelectionManager> manager(utils->QueryViewSelectionManager(view));
    return InterfacePtr<ILayoutSelectionSuite>(
        manager ? static_cast<ILayoutSelectionSuite*>(manager->QuerySuite(IID_ILAYOUTSELECTIONSUITE)) : nullptr);
}

// Replaces the selection of `suite` by `items` of `db`; none deselects all.
inline void SelectItems(ILayoutSelectionSuite* suite, IDataBase* db, const std::vector<UID>& items) {
    ASSERT_TRUE(suite);
    UIDList list(db);
    for (UID u : items) list.Append(u);
    if (items.empty()) suite->DeselectAll();
    else suite->SelectPageItems(list, Selection::kReplace, Selection::kDontScroll);
}

// The items `view` has selected, in the selection's order.
inline std::vector<UID> SelectedItems(IControlView* view, IDataBase* db) {
    Utils<ISelectionUtils> utils;
    InterfacePtr<ISelectionManager> manager(utils->QueryViewSelectionManager(view));
    InterfacePtr<ISelectionDataSuite> data(
        manager ? static_cast<ISelectionDataSuite*>(manager->QuerySuite(IID_ISELECTIONDATASUITE)) : nullptr);
    UIDList items(db);
    if (data) data->GetSelectedItems(items);
    std::vector<UID> out;
    for (int32 i = 0; i < items.Length(); ++i) out.push_back(items.At(i));
    return out;
}

class FixtureWindowTest : public qvh::test::HostTest {
protected:
    explicit FixtureWindowTest(std::string file) : fFile(std::move(file)) {}
    void SetUp() override {
        HostTest::SetUp();
        open_window_test::DefineLayoutPlugInResources(fBosses);
        host().RunStartupServices();
        main = Open(FixturePath(fFile));
        ASSERT_TRUE(main.view);
        db = main.document->GetDataBase();
    }
    void TearDown() override {
        qvh::CloseAllDocuments();
        HostTest::TearDown();
    }

    ZQPoint OnPasteboard(UID item, ZQPoint inner) const { return open_window_test::InnerToPasteboard(db, item, inner); }
    // Shows the view at `zoom` with `inner` (of `item`) in its middle.
    void Zoom(ZQReal zoom, UID item, ZQPoint inner) {
        InterfacePtr<IPanorama> panorama(main.view, IID_IPANORAMA);
        ASSERT_TRUE(panorama);
        panorama->SetScaleFactors(zoom, zoom);
        panorama->ScrollViewCenterTo(OnPasteboard(item, inner));
    }
    // The screen point `offset` window pixels from `inner` of `item`.
    POINT Screen(UID item, ZQPoint inner, ZQPoint offset = {0, 0}) const {
        ZQPoint w = main.view->GetContentToWindowMatrix().Transform(OnPasteboard(item, inner));
        w = main.view->WindowToGlobal(ZQPoint{w.x + offset.x, w.y + offset.y});
        return POINT{static_cast<LONG>(std::lround(w.x)), static_cast<LONG>(std::lround(w.y))};
    }
    template <typename I = IGeometry>
    InterfacePtr<I> Item(UID uid, ZQIID iid = IID_IGEOMETRY) const {
        return InterfacePtr<I>(static_cast<I*>(db->Instantiate(uid, iid)));
    }
    ILayoutSelectionSuite* Suite() {
        if (!fSuite) fSuite = QueryLayoutSelectionSuite(main.view);
        return fSuite.get();
    }
    void Select(const std::vector<UID>& items) { SelectItems(Suite(), db, items); }
    std::vector<UID> Selection() { return SelectedItems(main.view, db); }

    Window main;
    IDataBase* db = nullptr;

private:
    std::string fFile;
    InterfacePtr<ILayoutSelectionSuite> fSuite;
};

} // namespace fixture_window
