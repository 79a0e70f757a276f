// A spread's stroke bounds, which its geometry keeps item by item and
// measures again only for what an edit changed, are after every edit, undo
// and redo what measuring every item of the spread gives.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "cmd/command.h"
#include "cmd/command_data.h"
#include "cmd/undo_history.h"
#include "doc/document.h"
#include "doc/item_shape.h"
#include "doc/page_item.h"
#include "doc/page_item_notices.h"
#include "doc/spread.h"
#include "ids/host_class_ids.h"
#include "om/object_model.h"
#include "testkit/doc_builder.h"
#include "testkit/testkit.h"
#include "testkit/host_hooks.h"

namespace {

// SetUp builds a spread with a rectangle far to the left, an ellipse and a group of two
// rectangles. Tests edit it through Process, then compare Kept, the spread's own answer, with
// Measured, which works the box out again from the items.
class SpreadBoundsTest : public qvh::test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        qvh::test::DocBuilder builder("Bounds");
        builder.Layer("Layer 1").Spread(2, &fSpread, true);
        builder.Item(Spec("rect", {-700, 20, -600, 90}), &fLeftmost);
        builder.Item(Spec("ellipse", {300, 400, 380, 470}), &fEllipse);
        // The group comes before its members, because both ItemIn calls below are given the fGroup
        // that this call is asked to fill.
        builder.Item(Spec("group", {}), &fGroup);
        builder.ItemIn(fGroup, Spec("rect", {500, -30, 560, 40}), &fMember);
        builder.ItemIn(fGroup, Spec("rect", {520, 60, 600, 120}));
        fDocument = builder.Build();
        ASSERT_NE(fDocument, nullptr);
        InterfacePtr<IHierarchy> item(UIDRef(DB(), fLeftmost), IID_IHIERARCHY);
        ASSERT_TRUE(item);
        // The leftmost item's parent is the layer in the spread's hierarchy, which the edit that
        // adds an item needs as its parent.
        fLayer = item->GetParentUID();
    }
    static qvh::model::ItemSpec Spec(const char* kind, const ZQRect& bounds) {
        qvh::model::ItemSpec spec;
        spec.kind = kind;
        spec.bounds = bounds;
        spec.stroke = ItemColor::RGB(0);
        spec.strokeWeight = 4;
        return spec;
    }
    IDataBase* DB() const { return fDocument->GetDataBase(); }

    ZQRect Kept() const {
        InterfacePtr<IGeometry> geometry(UIDRef(DB(), fSpread), IID_IGEOMETRY);
        return geometry ? geometry->GetStrokeBoundingBox() : ZQRect{};
    }
    // Every item of every layer measured, united with the pages' box.
    ZQRect Measured() const {
        InterfacePtr<IGeometry> geometry(UIDRef(DB(), fSpread), IID_IGEOMETRY);
        InterfacePtr<IHierarchy> spread(UIDRef(DB(), fSpread), IID_IHIERARCHY);
        ZQRect box = geometry ? geometry->GetPathBoundingBox() : ZQRect{};
        // The walk goes down two levels, layers and their direct children. A group is measured by
        // its own stroke box, so its members are not visited one by one.
        for (int32_t l = 0; spread && l < spread->GetChildCount(); ++l) {
            InterfacePtr<IHierarchy> layer(spread->QueryChild(l));
            for (int32_t i = 0; layer && i < layer->GetChildCount(); ++i) {
                InterfacePtr<IHierarchy> child(layer->QueryChild(i));
                InterfacePtr<IGeometry> item(child.get(), IID_IGEOMETRY);
                InterfacePtr<ITransform> transform(child.get(), IID_ITRANSFORM);
                if (item)
                    box = box.Union(
                        item->GetStrokeBoundingBox(transform ? transform->GetInnerToParentMatrix() : ZQMatrix{}));
            }
        }
        return box;
    }

    // The fill callback runs after the item list is set and before the command is processed, so it
    // can set the command's data. A failed assertion here leaves only this helper, not the test
    // that called it.
    void Process(ClassID command, const std::vector<UID>& items, const std::function<void(ICommand*)>& fill = {}) {
        InterfacePtr<ICommand> cmd(CmdUtils::CreateCommand(command));
        ASSERT_TRUE(cmd);
        UIDList list(DB());
        for (UID item : items) list.Append(item);
        cmd->SetItemList(list);
        if (fill) fill(cmd.get());
        ASSERT_EQ(CmdUtils::ProcessCommand(cmd.get()), kSuccess);
        // The list is read after processing because a command may put its result there, such as
        // the UID of a new item or group. It is copied, since the command is released on return.
        fLastList = *cmd->GetItemList();
    }
    void Move(UID item, const ZQPoint& by) {
        Process(kMoveCmdBoss, {item}, [&](ICommand* cmd) { InterfacePtr<IMoveCmdData>(cmd, IID_IMOVECMDDATA)->Set(by, 0); });
    }

    IDocument* fDocument = nullptr;
    UID fSpread{0}, fLayer{0}, fLeftmost{0}, fEllipse{0}, fGroup{0}, fMember{0};
    UIDList fLastList;
};

TEST_F(SpreadBoundsTest, TheKeptBoundsAreWhatMeasuringEveryItemGivesAfterEachEdit) {
    qvh::UndoHistory history(DB());
    // Filled by the edit that adds an item and read by the one that deletes it; both capture it by
    // reference.
    UID added{0};
    struct Edit {
        const char* name;
        std::function<void()> act;
    };
    // The edits build on each other and must stay in this order. The member's top, for example,
    // goes from -30 to -630, and moving its group by 50 then brings it to -580.
    const Edit edits[] = {
        {"the item on the left side moved inwards", [&] { Move(fLeftmost, {100, 0}); }},
        {"a member moved out past the top", [&] { Move(fMember, {0, -600}); }},
        {"the group moved", [&] { Move(fGroup, {300, 50}); }},
        {"an item added past the bottom",
         [&] {
             Process(kNewPageItemCmdBoss, {}, [&](ICommand* cmd) {
                 InterfacePtr<INewPageItemCmdData>(cmd, IID_INEWPAGEITEMCMDDATA)
                     ->Set(UIDRef(DB(), fLayer), Spec("rect", {100, 900, 200, 1000}));
             });
             ASSERT_FALSE(fLastList.IsEmpty());
             added = fLastList.At(0);
         }},
        {"the added item deleted", [&] { Process(kDeletePageItemsCmdBoss, {added}); }},
        {"the deletion undone", [&] { ASSERT_TRUE(history.Undo()); }},
        {"the deletion redone", [&] { ASSERT_TRUE(history.Redo()); }},
        {"two items grouped", [&] { Process(kGroupPageItemsCmdBoss, {fLeftmost, fEllipse}); }},
        {"the new group moved out past the left", [&] { Move(fLastList.At(0), {-250, 0}); }},
        {"everything undone", [&] {
             // Undo answers false once nothing is left to take back, which ends the loop.
             while (history.Undo()) {
             }
         }},
        {"everything redone", [&] {
             while (history.Redo()) {
             }
         }},
    };
    ASSERT_EQ(Kept(), Measured());   // measured once, then kept
    int moved = 0;   // edits that moved a side of the bounds
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        // Reading the bounds before the edit makes sure there is a kept value for the edit to
        // bring up to date.
        const ZQRect before = Kept();
        edit.act();
        EXPECT_EQ(Kept(), Measured());
        moved += Kept() == before ? 0 : 1;
    }
    // Bounds that stayed put throughout would prove little, so at least 6 of the 11 edits have to
    // change them. Grouping, for one, need not.
    EXPECT_GE(moved, 6);
}

} // namespace
