// The lock adornment: where it draws and where it is hit, the picture of
// each kind of item, its painted bounds and what it invalidates.
#include "adornments_test_support.h"

#include "adornments/LockAdornment.h"
#include "gfx/hit_test.h"
#include "public/interfaces/IGenericHandleDrawUtils.h"

namespace adornments_test {
namespace {

class LockAdornmentTest : public AdornmentTest<IAdornmentShape, LockAdornment> {
protected:
    LockAdornmentTest() : AdornmentTest(kLockAdornmentBoss) {}
    UID Spread() const {
        InterfacePtr<IHierarchy> item(Ref(kLockedRect), IID_IHIERARCHY);
        return item->GetSpreadUID();
    }
    // The lock icon's window rectangle of `item` as the view shows it.
    ZQRect IconRect(UID item) {
        InterfacePtr<IShape> shape = Shape(item);
        ColorizedIcon* icon = Impl()->QueryArt(adornments_kind(item));
        return Utils<IGenericHandleDrawUtils>()->GetAdornmentIconBounds(shape.get(), InnerToWindow(item), icon);
    }
    bool16 adornments_kind(UID item) const {
        Utils<IPageItemTypeUtils> types;
        InterfacePtr<IShape> shape = Shape(item);
        return types->IsGroup(shape.get()) || types->IsOtherContainer(shape.get());
    }
};

TEST_F(LockAdornmentTest, ItDrawsOnTheScreenOnlyAndOnlyOnTheOutermostLockedItem) {
    struct Case {
        const char* name;
        UID item;
        int32 flags;
        size_t draws;
    };
    const Case cases[] = {
        {"a locked item on screen", kLockedRect, 0x800, 1},
        {"with other flags beside", kLockedRect, 0x800 | 0x400 | 0x1, 1},
        {"in print", kLockedRect, 0x800 | 0x200, 0},
        {"in an export", kLockedRect, 0x800 | 0x1000, 0},
        {"without the screen flag", kLockedRect, 0, 0},
        {"a locked group", kLockedGroup, 0x800, 1},
        {"a locked item in a locked group", kLockedMember, 0x800, 0},
        {"an unlocked item", kUnlockedMember, 0x800, 0},
        {"what has no lock state", Spread(), 0x800, 0},
    };
    for (const Case& c : cases) {
        InterfacePtr<IShape> shape = Shape(c.item);
        ASSERT_TRUE(shape) << c.name;
        const auto drawn = Drawn(c.item, [&](GraphicsData* gd) { adornment->DrawAdornment(shape.get(), 4096, gd, c.flags); });
        EXPECT_EQ(drawn.size(), c.draws) << c.name;
    }
    // Drawn where the icon's place is, in window units.
    InterfacePtr<IShape> shape = Shape(kLockedRect);
    const auto drawn = Drawn(kLockedRect, [&](GraphicsData* gd) { adornment->DrawAdornmentImmediate(shape.get(), 4096, gd, 0x800); });
    ASSERT_EQ(drawn.size(), 1u);
    const ZQRect at = IconRect(kLockedRect);
    ASSERT_FALSE(at.IsEmpty());
    // DrawImage logs the image's size and its matrix (a, b, c, d, tx, ty).
    ASSERT_GE(drawn[0].args.size(), 6u);
    EXPECT_DOUBLE_EQ(drawn[0].args[drawn[0].args.size() - 2], at.left);
    EXPECT_DOUBLE_EQ(drawn[0].args[drawn[0].args.size() - 1], at.top);
}

TEST_F(LockAdornmentTest, ItIsHitAtItsIconOnLockedItemsOnly) {
    struct Case {
        const char* name;
        UID item;
        ZQReal dx, dy;  // from the centre of the item's icon
        bool hit;
    };
    const Case cases[] = {
        {"the icon's centre", kLockedRect, 0, 0, true},
        {"just inside its left edge", kLockedRect, -3, 0, true},
        {"beyond its right edge", kLockedRect, 12, 0, false},
        {"below it", kLockedRect, 0, 14, false},
        // Ancestors are not asked: the member's icon is hit at its place.
        {"a locked member of a locked group", kLockedMember, 0, 0, true},
        {"the locked group", kLockedGroup, 0, 0, true},
        {"an unlocked member", kUnlockedMember, 0, 0, false},
    };
    for (const Case& c : cases) {
        InterfacePtr<IShape> shape = Shape(c.item);
        // The unlocked item's icon would be placed as a locked item's is.
        const ZQRect icon = IconRect(c.item);
        ASSERT_FALSE(icon.IsEmpty()) << c.name;
        const ZQPoint centre = Centre(icon);
        const ZQRect hit = Around({centre.x + c.dx, centre.y + c.dy});
        EXPECT_EQ(adornment->HitTest(shape.get(), 4096, view, hit) != 0, c.hit) << c.name;
    }
    // What has no lock state is not locked: no icon to hit.
    InterfacePtr<IShape> spread = Shape(Spread());
    EXPECT_FALSE(adornment->HitTestModeChecked(spread.get(), 4096, view, {-1e6, -1e6, 1e6, 1e6}));
}

TEST_F(LockAdornmentTest, ThePictureFollowsTheKindOfEachItemAskedAbout) {
    // Asked first for a group, then for another item, and the other way
    // round on a fresh adornment: each kind keeps its own picture.
    EXPECT_EQ(Impl()->QueryArt(1)->GetRsrcID(), 509);
    EXPECT_EQ(Impl()->QueryArt(0)->GetRsrcID(), 510);
    EXPECT_EQ(Impl()->QueryArt(1)->GetRsrcID(), 509);
    InterfacePtr<IAdornmentShape> other = MakeAdornment<IAdornmentShape>(kLockAdornmentBoss);
    auto* fresh = static_cast<LockAdornment*>(other.get());
    EXPECT_EQ(fresh->QueryArt(0)->GetRsrcID(), 510);
    EXPECT_EQ(fresh->QueryArt(1)->GetRsrcID(), 509);
    EXPECT_TRUE(fresh->QueryArt(0)->HasImage());
}

TEST_F(LockAdornmentTest, ItsPaintedBoundsTakeTheIconAndItInvalidatesOnlyForTheLock) {
    InterfacePtr<IShape> shape = Shape(kLockedRect);
    const ZQRect icon = Impl()->QueryArt(0)->GetBounds();
    const ZQRect flat{100, 100, 200, 104};
    const ZQRect painted = adornment->GetPaintedAdornmentBounds(shape.get(), 4096, flat, ZQMatrix{});
    const ZQReal grow = icon.Width() / 2 + 1;
    EXPECT_EQ(painted, (ZQRect{100 - grow, 100, 200 + grow, 100 + icon.Height()}));
    // A tall item keeps its height.
    const ZQRect tall{100, 100, 200, 300};
    EXPECT_EQ(adornment->GetPaintedAdornmentBounds(shape.get(), 4096, tall, ZQMatrix{}), (ZQRect{100 - grow, 100, 200 + grow, 300}));

    struct Recorder final : IInvalidationTarget {
        void InvalidateRect(const ZQRect* r, bool redraw) override {
            if (r) rects.push_back(*r);
            EXPECT_TRUE(redraw);
        }
        std::vector<ZQRect> rects;
    };
    struct Case {
        const char* name;
        ClassID changeClass;
        int32 flags;
        size_t rects;
    };
    const Case cases[] = {
        {"the lock on screen", kLockAdornmentBoss, 0x800, 1},
        {"the lock in print", kLockAdornmentBoss, 0x800 | 0x200, 0},
        {"without the screen flag", kLockAdornmentBoss, 0, 0},
        {"another adornment", kFormFieldMissingFontAdornmentBoss, 0x800, 0},
    };
    for (const Case& c : cases) {
        Recorder recorder;
        GraphicsData gd;
        gd.contentToWindow = view->GetContentToWindowMatrix();
        gd.invalidationTarget = &recorder;
        adornment->Inval(shape.get(), 4096, &gd, c.changeClass, c.flags);
        EXPECT_EQ(recorder.rects.size(), c.rects) << c.name;
        if (!recorder.rects.empty()) {
            const ZQRect item = shape->GetPaintedBounds(view->GetContentToWindowMatrix());
            EXPECT_LE(recorder.rects[0].left, item.left - grow + 1e-9) << c.name;
            EXPECT_GE(recorder.rects[0].right, item.right + grow - 1e-9) << c.name;
        }
    }
}

} // namespace
} // namespace adornments_test
