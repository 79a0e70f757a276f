// A layout window showing a document spread redraws it when a master item
// its pages show is moved, as the window's own page-item observers do for
// the spread's items: the master item lies on a spread the window does not
// show, so only the master page observer, attached with the document, sees
// it. A move of one of the spread's own items leaves it to those observers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../window/layout_open_window_test_support.h"
#include "cmd/command.h"
#include "cmd/command_data.h"
#include "doc/documents.h"
#include "ids/host_class_ids.h"
#include "widgets/control_view.h"

namespace {

// Two pages applying master A, whose item 500 shows on both; item 600 is the
// spread's own.
constexpr const char* kDocument =
    "{\"format\": \"quorvane-document\", \"version\": 1, \"name\": \"Masters\", \"pageSize\": [200, 200],"
    " \"pagesPerSpread\": 2, \"layers\": [{\"uid\": 10, \"name\": \"L\"}],"
    " \"masters\": [{\"uid\": 50, \"name\": \"A\", \"pages\": [{\"uid\": 51}, {\"uid\": 52}],"
    " \"items\": [{\"uid\": 500, \"kind\": \"rect\", \"layer\": 10, \"bounds\": [50, 50, 150, 150],"
    " \"fill\": \"#ff0000\"}]}],"
    " \"spreads\": [{\"uid\": 100, \"pages\": [{\"uid\": 101, \"master\": {\"spread\": 50, \"index\": 0}},"
    " {\"uid\": 102, \"master\": {\"spread\": 50, \"index\": 0}}],"
    " \"items\": [{\"uid\": 600, \"kind\": \"rect\", \"layer\": 10, \"bounds\": [-180, 10, -170, 20]}]}]}";

class MasterPageObserverTest : public open_window_test::OpenWindowTest {
protected:
    void SetUp() override {
        OpenWindowTest::SetUp();
        file = std::filesystem::temp_directory_path() / ("master-page-observer-" + std::to_string(::getpid()) + ".json");
        std::ofstream(file) << kDocument;
        std::string error;
        doc = qvh::OpenDocument(file.string(), &error);
        ASSERT_TRUE(doc) << error;
        window = Open(doc);
        ASSERT_TRUE(window);
        view = dynamic_cast<AbstractControlView*>(open_window_test::LayoutWidgetOf(window, kDocStatusPanelWidgetID));
        ASSERT_TRUE(view);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove(file, ec);
        OpenWindowTest::TearDown();
    }
    // Moves `item` by 10 points and answers whether the view was asked to
    // redraw all of itself (with nil, or its whole box).
    bool MoveRedrawsWholeView(UID item) {
        view->ClearInvalidations();
        InterfacePtr<ICommand> move(CmdUtils::CreateCommand(kMoveCmdBoss));
        InterfacePtr<IMoveCmdData> data(move.get(), IID_IMOVECMDDATA);
        EXPECT_TRUE(move && data);
        if (!move || !data) return false;
        move->SetItemList(UIDList(doc->GetDataBase(), item));
        data->Set(ZQPoint{10, 0}, 0);
        EXPECT_EQ(CmdUtils::ProcessCommand(move.get()), kSuccess);
        const RECT all = view->GetBBox();
        for (const ControlViewInvalidation& asked : view->Invalidations()) {
            const RECT box = asked.Box();
            if (asked.wholeView || (box.left <= all.left && box.top <= all.top && box.right >= all.right &&
                                    box.bottom >= all.bottom))
                return true;
        }
        return false;
    }

    std::filesystem::path file;
    IDocument* doc = nullptr;
    IDocumentPresentation* window = nullptr;
    AbstractControlView* view = nullptr;
};

TEST_F(MasterPageObserverTest, MovingAMasterItemThePagesShowRedrawsTheWindow) {
    EXPECT_TRUE(MoveRedrawsWholeView(UID{500}));
    EXPECT_FALSE(MoveRedrawsWholeView(UID{600}));
}

} // namespace
