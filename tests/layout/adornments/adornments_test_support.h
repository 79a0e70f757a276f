#pragma once
// The badges sample open in a layout window: locked items (a rectangle, a
// locked group with a locked and an unlocked member), form fields whose
// fonts are missing, installed or unusable, and two graphic frames whose
// content is an asset of the Zorbe content service (one not bought, one
// bought and current).
#include <gtest/gtest.h>

#include <vector>

#include "../window/layout_open_window_test_support.h"
#include "doc/adornments.h"
#include "doc/database.h"
#include "doc/documents.h"
#include "doc/item_shape.h"
#include "doc/page_item.h"
#include "gfx/graphics_context.h"
#include "gfx/graphics_data.h"
#include "handles/HandleDrawing.h"
#include "om/object_model.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "sel/concrete_selection.h"
#include "sel/layout_target.h"
#include "sel/selection.h"
#include "sel/selection_ids.h"
#include "sel/selection_suites.h"
#include "testkit/recording_port.h"
#include "widgets/control_view.h"
#include "widgets/tools.h"
#include "testkit/host_hooks.h"

namespace adornments_test {

using namespace open_window_test;

// The sample's items.
constexpr UID kLockedRect{110}, kLockedGroup{111}, kLockedMember{112}, kUnlockedMember{113};
constexpr UID kMissingBoldField{114}, kInstalledField{115}, kCartFrame{116}, kInSyncFrame{117}, kUnusableField{118};

class BadgesTest : public OpenWindowTest {
protected:
    void SetUp() override {
        OpenWindowTest::SetUp();
        std::string error;
        badges = qvh::OpenDocument(std::string(QV_TEST_SAMPLES_DIR) + "/badges.qvdoc.json", &error);
        ASSERT_TRUE(badges) << error;
        db = badges->GetDataBase();
        window = Open(badges);
        ASSERT_TRUE(window);
        view = LayoutWidgetOf(window, kDocStatusPanelWidgetID);
        ASSERT_TRUE(view);
        Utils<IToolboxUtils> toolbox;
        ASSERT_TRUE(toolbox && toolbox->SetActiveTool(kPointerToolBoss));
    }
    void TearDown() override {
        window = nullptr;
        OpenWindowTest::TearDown();
    }
    UIDRef Ref(UID item) const { return UIDRef(db, item); }
    InterfacePtr<IShape> Shape(UID item) const { return ItemShape(Ref(item)); }
    // The item's inner coordinates to the view's window units.
    ZQMatrix InnerToWindow(UID item) const { return ItemInnerToWindow(Ref(item), view); }
    ZQRect InnerBounds(UID item) const {
        InterfacePtr<IGeometry> geometry(Ref(item), IID_IGEOMETRY);
        return geometry ? geometry->GetStrokeBoundingBox() : ZQRect{};
    }
    void Select(const std::vector<UID>& items) {
        InterfacePtr<ISelectionManager> manager(Utils<ISelectionUtils>()->QueryViewSelectionManager(view));
        InterfacePtr<ILayoutSelectionSuite> suite(manager.get(), IID_ILAYOUTSELECTIONSUITE);
        ASSERT_TRUE(suite);
        UIDList list(db);
        for (UID item : items) list.Append(item);
        suite->SelectPageItems(list, Selection::kReplace, Selection::kDontScroll);
    }
    InterfacePtr<IConcreteSelection> LayoutSelection() const {
        InterfacePtr<ISelectionManager> manager(Utils<ISelectionUtils>()->QueryViewSelectionManager(view));
        return InterfacePtr<IConcreteSelection>(manager ? manager->QueryConcreteSelectionBoss(kConcreteLayoutSelectionBoss)
                                                        : nullptr);
    }
    // A hit rectangle of 2 x 2 window units around `p`.
    static ZQRect Around(const ZQPoint& p) { return {p.x - 1, p.y - 1, p.x + 1, p.y + 1}; }
    static ZQPoint Centre(const ZQRect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

    // What a drawing of the item's adornment under `flags` puts into a port
    // (the item's inner-to-window matrix current, as the view's pass does).
    template <typename Draw>
    std::vector<qvh::test::PortCall> Drawn(UID item, Draw draw) {
        qvh::test::RecordingPort port;
        {
            ViewPortGraphicsContext context(&port, view->GetContentToWindowMatrix(), view, nullptr);
            handles::ScopedGraphicsData gd(&context);
            InterfacePtr<IGraphicsPort> graphics(context.GetViewPort(), IID_IGRAPHICSPORT);
            graphics->SetCurrentMatrix(InnerToWindow(item));
            port.Clear();
            draw(gd.get());
        }
        return port.CallsNamed("DrawImage");
    }

    IDocument* badges = nullptr;
    IDataBase* db = nullptr;
    IDocumentPresentation* window = nullptr;
    IControlView* view = nullptr;
};

// A new adornment of class `boss` as its interface `I`; nil when the class
// has none.
template <typename I>
InterfacePtr<I> MakeAdornment(ClassID boss) {
    return InterfacePtr<I>(static_cast<I*>(CreateObject(boss, I::kDefaultIID)));
}

// The badges window and one adornment of class `boss` (as `I`) for each
// test; `Class` is the plug-in's class behind it.
template <typename I, typename Class>
class AdornmentTest : public BadgesTest {
protected:
    explicit AdornmentTest(ClassID boss) : fBoss(boss) {}
    void SetUp() override {
        BadgesTest::SetUp();
        adornment = MakeAdornment<I>(fBoss);
        ASSERT_TRUE(adornment);
    }
    void TearDown() override {
        adornment.reset();
        BadgesTest::TearDown();
    }
    Class* Impl() { return static_cast<Class*>(adornment.get()); }

    InterfacePtr<I> adornment;

private:
    ClassID fBoss;
};

} // namespace adornments_test
