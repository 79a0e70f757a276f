#pragma once
// A document opened in a layout window as the host opens it, with the
// window's selection and the suites that edit it: the layout selection
// suite, the concrete selection with its scrap suite, the clipboard. Items
// are described structurally (kind, place on the spread, colours, the
// same for children), so that copies compare with their originals and a
// document after an undo with the document before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../hittest/hit_test_fixture.h"
#include "cmd/undo_history.h"
#include "doc/page_item.h"
#include "files/document_file.h"
#include "sel/concrete_selection.h"
#include "sel/layout_target.h"
#include "sel/scrap.h"
#include "sel/selection.h"
#include "sel/selection_suites.h"
#include "session/usage_log.h"
#include "testkit/host_hooks.h"

namespace editing_fixture {

using namespace hit_test_fixture;

class EditingTest : public qvh::test::HostTest {
protected:
    // The document the test opens (the hit-test fixture unless a test says).
    virtual std::string DocumentFile() const { return FixturePath(); }
    void SetUp() override {
        HostTest::SetUp();
        open_window_test::DefineLayoutPlugInResources(fBosses);
        host().RunStartupServices();
        std::string error;
        document = qvh::OpenDocument(DocumentFile(), &error);
        ASSERT_TRUE(document) << error;
        db = document->GetDataBase();
        view = OpenView(db);
        ASSERT_TRUE(view);
        qvh::AssertionLog::Clear();
        Bind(view);
        clipboard.reset(qvh::Scrap::QueryClipboard());
        ASSERT_TRUE(clipboard);
        qvh::Scrap::Clear();
        qvh::UsageLog::ClearEvents();
    }
    void TearDown() override {
        scrap.reset();
        target.reset();
        csb.reset();
        suite.reset();
        manager.reset();
        clipboard.reset();
        qvh::CloseAllDocuments();
        HostTest::TearDown();
    }
    // A layout window on the document of `database`: its layout view.
    static IControlView* OpenView(IDataBase* database) {
        Utils<ILayoutUIUtils> utils;
        return open_window_test::LayoutWidgetOf(utils->OpenLayoutPresentation(database, 0, nullptr));
    }
    ZQPoint OnPasteboard(UID spread, ZQPoint inner) const {
        return open_window_test::InnerToPasteboard(db, spread, inner);
    }
    // The selection objects of `layoutView`'s window.
    void Bind(IControlView* layoutView) {
        Utils<ISelectionUtils> utils;
        manager.reset(utils->QueryViewSelectionManager(layoutView));
        ASSERT_TRUE(manager);
        suite.reset(static_cast<ILayoutSelectionSuite*>(manager->QuerySuite(IID_ILAYOUTSELECTIONSUITE)));
        csb.reset(manager->QueryConcreteSelectionBoss(kConcreteLayoutSelectionBoss));
        ASSERT_TRUE(suite && csb);
        target.reset(static_cast<ILayoutTarget*>(csb->QueryInterface(IID_ILAYOUTTARGET)));
        scrap.reset(static_cast<IScrapSuite*>(csb->QueryInterface(IID_ISCRAPSUITE)));
        ASSERT_TRUE(target && scrap);
    }
    void Select(std::initializer_list<UID> uids) {
        UIDList list(db);
        for (UID uid : uids) list.Append(uid);
        suite->SelectPageItems(list, Selection::kReplace, Selection::kDontScroll);
    }
    std::vector<UID> Selected() const { return target->GetItemList(0, 0).Items(); }

    // One item as a line: its kind, its bounds on its spread, its fill, and
    // its children's lines in brackets.
    static std::string Describe(IDataBase* database, UID item) {
        InterfacePtr<IPageItemData> data(static_cast<IPageItemData*>(database->Instantiate(item, IID_IPAGEITEMDATA)));
        InterfacePtr<IGeometry> geometry(data.get(), IID_IGEOMETRY);
        InterfacePtr<ITransform> transform(data.get(), IID_ITRANSFORM);
        InterfacePtr<IHierarchy> node(static_cast<IHierarchy*>(database->Instantiate(item, IID_IHIERARCHY)));
        std::string out = data ? data->GetKind() : std::string("child");
        if (geometry && transform) {
            const ZQRect r = geometry->GetStrokeBoundingBox(InnerToSpreadMatrix(transform.get()));
            char buffer[96];
            std::snprintf(buffer, sizeof buffer, " [%g %g %g %g]", r.left, r.top, r.right, r.bottom);
            out += buffer;
        }
        if (data && data->GetFillColor().kind == ItemColor::kRGB) out += " fill " + std::to_string(data->GetFillColor().rgb);
        if (data && data->IsLocked()) out += " locked";
        if (node && node->GetChildCount() > 0) {
            out += " (";
            for (int32_t i = 0; i < node->GetChildCount(); ++i) out += (i ? ", " : "") + Describe(database, node->GetChildUID(i));
            out += ")";
        }
        return out;
    }
    static std::vector<std::string> Describe(const UIDList& items) {
        std::vector<std::string> out;
        for (UID uid : items.Items()) out.push_back(Describe(items.GetDataBase(), uid));
        return out;
    }
    // The items of a spread layer, in drawing order.
    std::vector<UID> ItemsOfLayer(UID spread, UID documentLayer) const {
        const UID layer = qvh::model::SpreadLayerFor(document, spread, documentLayer, false);
        InterfacePtr<IHierarchy> node(static_cast<IHierarchy*>(db->Instantiate(layer, IID_IHIERARCHY)));
        std::vector<UID> out;
        for (int32_t i = 0; node && i < node->GetChildCount(); ++i) out.push_back(node->GetChildUID(i));
        return out;
    }
    std::string Json() const { return qvh::DocumentToJSON(document); }
    qvh::UndoHistory History() const { return qvh::UndoHistory(db); }

public:
    InterfacePtr<ISelectionManager> manager;
    InterfacePtr<ILayoutSelectionSuite> suite;
    InterfacePtr<IConcreteSelection> csb;
    InterfacePtr<ILayoutTarget> target;
    InterfacePtr<IScrapSuite> scrap;
    InterfacePtr<IClipboardController> clipboard;
    IDocument* document = nullptr;
    IDataBase* db = nullptr;
    IControlView* view = nullptr;
};

inline std::string EditingFixturePath() { return std::string(QV_TEST_HOST_FIXTURES_DIR) + "/editing.qvdoc.json"; }

constexpr UID kArtLayer{10}, kTopLayer{12};

} // namespace editing_fixture
