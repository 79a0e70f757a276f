// The offscreen cache of a layout view: one offscreen at the view's bounds
// and effective scale factor, refitted on every request, its content token
// and generation, purges while it is in use or kept, failed bitmaps, the
// application's veto and the forwarding to the session's shared offscreen.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "public/interfaces/IQLOffscreenViewPortCache.h"
#include "render/QLLayoutOffscreenViewPortCache.h"
#include "gfx/graphics_context.h"
#include "gfx/graphics_port.h"
#include "../view/layout_view_test_support.h"
#include "files/resource_file.h"
#include "om/registry.h"
#include "session/application.h"
#include "session/purge_notification.h"
#include "toolkit/ui_window.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "testkit/picture.h"
#include "testkit/host_hooks.h"

namespace {

// Puts real view bosses through the object model and watches their cache from outside: the
// offscreen it answers, the bitmap behind that, the content token and the generation. CachedView
// bundles a view with its cache, so a test changes the frame or the default scale factor, asks
// again and sees whether the bitmap was kept or remade. For purges during a refit and for
// exceptions, PurgingOffscreen takes the place of the host's offscreen and reports through the
// globals below, which SetUp resets before each test. Where it is used, the override is declared
// before the view, so it is still in place when the view and its offscreen go.
constexpr ClassID kTestCacheViewBoss{0xF0EE01};
constexpr PluginID kCacheTestPlugin{0xF0EE01};
constexpr ImplementationID kPurgingOffscreenImpl{0xF0EE01};

// The cache a purging offscreen reports on, and what it saw.
QLLayoutOffscreenViewPortCache* gWatchedCache = nullptr;
// Counts refits, not creations: making an offscreen does not pass through FitToBounds, so the
// count tells a kept offscreen from one made anew.
int gFits = 0;
// Stays 0 unless gWatchedCache is set before the request that refits.
uint32 gInUseDuringFit = 0;
bool gThrowOnFit = false;
bool gRemakeOnFit = false;

// An offscreen whose fitting frees memory (the session's purge at code 5)
// while the cache is refitting it, and can fail with an exception.
class PurgingOffscreen : public CZQUnknown<IOffscreen>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    // Gives back the one reference that AttachPlatformOffscreen holds on the current platform
    // offscreen.
    ~PurgingOffscreen() override {
        if (fPlatform) fPlatform->Release();
    }
    // The order counts: the in-use count is read before the purge goes out, and the purge goes out
    // before the throw, so the failing case has also lived through a purge in mid-fit. Bounds and
    // scale are ignored, so the attached bitmap stays whatever the view's frame is.
    bool16 FitToBounds(const RECT&, ZQReal) override {
        ++gFits;
        if (gWatchedCache) gInUseDuringFit = gWatchedCache->GetInUseCount();
        qvh::NotifyPurge(kPurgeLevelFreeMemory);
        if (gThrowOnFit) throw std::runtime_error("fit failed");
        return gRemakeOnFit ? 1 : 0;
    }
    uint32 GetGeneration() const override { return 0; }
    void AttachPlatformOffscreen(QLPlatformOffscreen* platform, int32) override {
        // The new one gains its reference before the old one loses its own; attaching the same
        // platform offscreen twice could otherwise destroy it between the two steps.
        if (platform) platform->AddRef();
        if (fPlatform) fPlatform->Release();
        fPlatform = platform;
    }
    QLPlatformOffscreen* GetPlatformOffscreen() const override { return fPlatform; }
    // Unlike GetPlatformOffscreen, which lends its pointer, this adds a reference that the caller
    // has to release.
    QLPlatformBitmap* QueryPlatformBitmap() const override {
        if (fPlatform) fPlatform->AddRef();
        return fPlatform;
    }
    IViewPort* QueryViewPort() const override { return nullptr; }

private:
    QLPlatformOffscreen* fPlatform = nullptr;
};

void DefineCacheBosses(qvh::test::BossScopes& scopes) {
    layout_view_test::DefineLayoutViewBosses(scopes);
    InterfacePtr<IObjectModel> om(GetExecutionContextSession(), IID_IOBJECTMODEL);
    ASSERT_TRUE(om);
    // The boss definitions go through `scopes`, but the implementation goes straight into the
    // object model, so it is registered only when the lookup does not find it yet.
    if (!qvh::FindImplementation(kPurgingOffscreenImpl))
        om->RegisterImplementation(kCacheTestPlugin, kPurgingOffscreenImpl, &CreateImplementation<PurgingOffscreen>,
                                   &DestroyImplementation<PurgingOffscreen>, &SizeOfImplementation<PurgingOffscreen>,
                                   nullptr, nullptr, nullptr);
    scopes.Define({{kTestCacheViewBoss, kHostControlViewBoss,
                    {{IID_IQLOFFSCREENVIEWPORTCACHE, kQLLayoutOffscreenViewPortCacheImpl}}}});
}

// A view boss with its cache.
struct CachedView {
    // The frame is set before anything can ask for an offscreen, so the first one already has the
    // view's bounds. If the boss cannot be created, cache and impl stay null. The static_cast
    // holds only for bosses that carry kQLLayoutOffscreenViewPortCacheImpl, as both classes used
    // in these tests do.
    explicit CachedView(const ZQRect& frame, ClassID boss = kTestCacheViewBoss)
        : view(CreateObject2<IControlView>(boss)) {
        if (!view) return;
        view->SetFrame(frame, 0);
        cache = InterfacePtr<IQLOffscreenViewPortCache>(view.get(), IID_IQLOFFSCREENVIEWPORTCACHE);
        impl = static_cast<QLLayoutOffscreenViewPortCache*>(cache.get());
    }
    InterfacePtr<IOffscreen> Get() { return InterfacePtr<IOffscreen>(cache->GetOffscreen(view.get())); }
    IQLOffscreenViewPortCache* operator->() const { return cache.get(); }

    // Declared before the cache, so that on destruction the cache's reference is released first
    // and the view's last.
    InterfacePtr<IControlView> view;
    InterfacePtr<IQLOffscreenViewPortCache> cache;
    QLLayoutOffscreenViewPortCache* impl = nullptr;
};

class OffscreenCacheTest : public qvh::test::HostTest {
protected:
    void SetUp() override {
        // Must come first: DefineCacheBosses asks the session for its object model.
        HostTest::SetUp();
        DefineCacheBosses(fBosses);
        gWatchedCache = nullptr;
        gFits = 0;
        gInUseDuringFit = 0;
        gThrowOnFit = false;
        gRemakeOnFit = false;
    }
    void TearDown() override {
        // The default scale factor is static and would carry over into the next test.
        qelui::ui::UI_Window::SetDefaultScaleFactor(1.0f);
        HostTest::TearDown();
    }
};

struct ScaleCase {
    float scale;
    int32 pixelWidth;
    int32 pixelHeight;
};

class OffscreenCacheScaleTest : public OffscreenCacheTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(OffscreenCacheScaleTest, TheFirstRequestMakesAnOffscreenOfTheViewAndTheSecondKeepsIt) {
    const ScaleCase c = GetParam();
    qelui::ui::UI_Window::SetDefaultScaleFactor(c.scale);
    CachedView v({0, 0, 800, 600});
    ASSERT_TRUE(v.cache);

    InterfacePtr<IOffscreen> first = v.Get();
    ASSERT_TRUE(first);
    QLPlatformOffscreen* platform = first->GetPlatformOffscreen();
    ASSERT_NE(platform, nullptr);
    // The bounds stay in view units at each scale and only the pixel size grows: 800 x 600 at 1.5
    // gives 1200 x 900 pixels. Making the first offscreen does not count as a remake, so the
    // generation is still 0.
    EXPECT_EQ(platform->GetBounds(), (RECT{0, 0, 800, 600}));
    EXPECT_EQ(platform->GetScale(), static_cast<ZQReal>(c.scale));
    EXPECT_EQ(platform->GetPixelWidth(), c.pixelWidth);
    EXPECT_EQ(platform->GetPixelHeight(), c.pixelHeight);
    EXPECT_EQ(v->GetGeneration(), 0u);

    InterfacePtr<IOffscreen> second = v.Get();
    EXPECT_EQ(second.get(), first.get());
    EXPECT_EQ(second->GetPlatformOffscreen(), platform);
    EXPECT_EQ(v->GetGeneration(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Scales, OffscreenCacheScaleTest,
                         ::testing::Values(ScaleCase{1.0f, 800, 600}, ScaleCase{1.5f, 1200, 900},
                                           ScaleCase{2.0f, 1600, 1200}));

TEST_F(OffscreenCacheTest, TheOffscreenSitsAtTheViewAndDrawsInWindowCoordinates) {
    qelui::ui::UI_Window::SetDefaultScaleFactor(2.0f);
    CachedView v({30, 40, 130, 120});
    InterfacePtr<IOffscreen> offscreen = v.Get();
    ASSERT_TRUE(offscreen);
    QLPlatformOffscreen* platform = offscreen->GetPlatformOffscreen();
    EXPECT_EQ(platform->GetBounds(), (RECT{30, 40, 130, 120}));

    InterfacePtr<IViewPort> viewPort(offscreen->QueryViewPort());
    ASSERT_TRUE(viewPort);
    InterfacePtr<IGraphicsPort> port(viewPort.get(), IID_IGRAPHICSPORT);
    port->SetRGBColor(1, 0, 0);
    port->FillRect({30, 40, 35, 45});  // the view's left-top corner
    cairo_surface_t* surface = platform->GetSurface();
    auto pixel = [&](int x, int y) { return qvh::test::ArgbAt(surface, x, y); };
    // At scale 2 the 5 x 5 unit square at (30, 40) lands on pixels 0 to 9 both ways, because the
    // bitmap's first pixel is the view's corner. So (9, 9) is the last red pixel and (10, 10) is
    // still fully transparent.
    EXPECT_EQ(pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(pixel(9, 9), 0xFFFF0000u);
    EXPECT_EQ(pixel(10, 10), 0u);
}

TEST_F(OffscreenCacheTest, AResizedViewRemakesTheBitmapClearsTheTokenAndAdvancesTheGeneration) {
    CachedView v({0, 0, 800, 600});
    InterfacePtr<IOffscreen> first = v.Get();
    // The token has to be non-zero, or finding it cleared later would prove nothing; the view's
    // address serves. Setting it advances the generation too, which is why the generation is read
    // afterwards.
    v->SetContentToken(reinterpret_cast<uint64_t>(v.view.get()));
    const uint32 generation = v->GetGeneration();

    v.view->SetFrame({0, 0, 900, 700}, 0);
    InterfacePtr<IOffscreen> resized = v.Get();
    EXPECT_EQ(resized.get(), first.get());  // the same offscreen, a new bitmap
    EXPECT_EQ(resized->GetPlatformOffscreen()->GetBounds(), (RECT{0, 0, 900, 700}));
    EXPECT_EQ(v->GetContentToken(), 0u);
    EXPECT_EQ(v->GetGeneration(), generation + 1);
}

TEST_F(OffscreenCacheTest, AnotherScaleFactorRemakesTheBitmap) {
    CachedView v({0, 0, 100, 100});
    InterfacePtr<IOffscreen> first = v.Get();
    qelui::ui::UI_Window::SetDefaultScaleFactor(1.5f);
    InterfacePtr<IOffscreen> again = v.Get();
    EXPECT_EQ(again->GetPlatformOffscreen()->GetPixelWidth(), 150);
    EXPECT_EQ(v->GetGeneration(), 1u);
}

TEST_F(OffscreenCacheTest, SetContentTokenAdvancesTheGenerationByOnePerCall) {
    CachedView v({0, 0, 10, 10});
    EXPECT_EQ(v->GetContentToken(), 0u);
    // The repeated 7 shows that setting an equal token still counts, the long value would lose its
    // upper bits in 32-bit storage, and the 0 shows that clearing by hand counts as well.
    for (uint64_t token : {7ull, 7ull, 0x123456789ABCull, 0ull}) {
        const uint32 before = v->GetGeneration();
        v->SetContentToken(token);
        EXPECT_EQ(v->GetContentToken(), token);
        EXPECT_EQ(v->GetGeneration(), before + 1);
    }
}

TEST_F(OffscreenCacheTest, APurgeWhileRefittingDoesNotDropTheOffscreenALaterOneDoes) {
    qvh::test::ScopedImplementationOverride fake(kOffscreenImpl, &CreateImplementation<PurgingOffscreen>,
                                                 &DestroyImplementation<PurgingOffscreen>);
    CachedView v({0, 0, 100, 100});
    gWatchedCache = v.impl;
    InterfacePtr<IOffscreen> first = v.Get();
    ASSERT_TRUE(first);
    // Makes sure the override took effect; with the host's own offscreen the counters below would
    // say nothing.
    ASSERT_NE(dynamic_cast<PurgingOffscreen*>(first.get()), nullptr);
    v->SetContentToken(5);

    InterfacePtr<IOffscreen> refitted = v.Get();  // purges while it fits
    EXPECT_EQ(gFits, 1);
    // The cache counts itself in use for the length of the refit, so its purge handler passes the
    // offscreen over. The fit answers 0, no remake, and therefore token 5 survives as well.
    EXPECT_EQ(gInUseDuringFit, 1u);
    EXPECT_EQ(refitted.get(), first.get());
    EXPECT_EQ(v.impl->GetInUseCount(), 0u);
    EXPECT_EQ(v->GetContentToken(), 5u);

    // Not in use now, and not kept: dropped, the generation stays.
    const uint32 generation = v->GetGeneration();
    qvh::NotifyPurge(kPurgeLevelFreeMemory);
    // Asking with a null view answers what the cache holds without making or fitting anything, so
    // nullptr here means that it holds nothing.
    EXPECT_EQ(v->GetOffscreen(nullptr), nullptr);
    EXPECT_EQ(v->GetContentToken(), 0u);
    EXPECT_EQ(v->GetGeneration(), generation);

    InterfacePtr<IOffscreen> remade = v.Get();
    ASSERT_TRUE(remade);
    // `first` still holds the dropped offscreen, so its address cannot be reused and the
    // comparison is sound.
    EXPECT_NE(remade.get(), first.get());
    EXPECT_EQ(gFits, 1);  // made, not fitted
}

TEST_F(OffscreenCacheTest, TheInUseCountComesBackWhenFittingThrows) {
    qvh::test::ScopedImplementationOverride fake(kOffscreenImpl, &CreateImplementation<PurgingOffscreen>,
                                                 &DestroyImplementation<PurgingOffscreen>);
    CachedView v({0, 0, 100, 100});
    InterfacePtr<IOffscreen> first = v.Get();
    gThrowOnFit = true;
    EXPECT_THROW(v->GetOffscreen(v.view.get()), std::runtime_error);
    // A count left at 1 by the exception would make later purges take the offscreen for one in use
    // and keep it.
    EXPECT_EQ(v.impl->GetInUseCount(), 0u);
    gThrowOnFit = false;
    qvh::NotifyPurge(kPurgeLevelFreeMemory);  // no longer in use: dropped
    EXPECT_EQ(v->GetOffscreen(nullptr), nullptr);
}

TEST_F(OffscreenCacheTest, AKeptOffscreenAndOtherCodesSurviveAPurge) {
    CachedView v({0, 0, 100, 100});
    InterfacePtr<IOffscreen> offscreen = v.Get();
    v->SetContentToken(9);
    const uint32 generation = v->GetGeneration();
    // 4 and 6 lie on either side of the purge code 5, and -5 differs from it in sign alone.
    for (int32 code : {0, 1, 4, 6, -5}) v->HandleSessionNotification(code);
    qvh::NotifyPurge(kPurgeLevelLeast);
    EXPECT_EQ(InterfacePtr<IOffscreen>(v->GetOffscreen(nullptr)).get(), offscreen.get());
    EXPECT_EQ(v->GetContentToken(), 9u);
    EXPECT_EQ(v->GetGeneration(), generation);

    InterfacePtr<IOffscreenKeep> keep(offscreen.get(), IID_IOFFSCREENKEEP);
    ASSERT_TRUE(keep);
    // The same code is sent with the flag set and then cleared, so the drop at the end can only
    // come from the flag.
    keep->SetKeep(1);
    v->HandleSessionNotification(kOffscreenPurgeCode);
    EXPECT_EQ(InterfacePtr<IOffscreen>(v->GetOffscreen(nullptr)).get(), offscreen.get());
    keep->SetKeep(0);
    v->HandleSessionNotification(kOffscreenPurgeCode);
    EXPECT_EQ(v->GetOffscreen(nullptr), nullptr);
}

TEST_F(OffscreenCacheTest, AFailedBitmapGivesNoOffscreenAndTheNextRequestTriesAgain) {
    CachedView v({0, 0, 100, 100});
    {
        qvh::gfx::test::ScopedOffscreenAllocationFailure failure(1);
        EXPECT_EQ(v->GetOffscreen(v.view.get()), nullptr);
    }
    EXPECT_EQ(v->GetOffscreen(nullptr), nullptr);  // nothing kept
    EXPECT_TRUE(v.Get());
}

// A remade bitmap that cannot get its pixels is dropped at once: its
// offscreen would hand out rows that do not exist.
TEST_F(OffscreenCacheTest, ARemakeWithoutPixelsDropsTheOffscreen) {
    CachedView v({0, 0, 100, 100});
    InterfacePtr<IOffscreen> first = v.Get();
    // The new width forces the refit to allocate; with unchanged bounds the existing bitmap would
    // be kept and the failure below would not come into play.
    v.view->SetFrame({0, 0, 200, 100}, 0);
    {
        qvh::gfx::test::ScopedOffscreenAllocationFailure failure(1);
        EXPECT_EQ(v->GetOffscreen(v.view.get()), nullptr);
    }
    EXPECT_EQ(v->GetOffscreen(nullptr), nullptr);
    EXPECT_EQ(v->GetContentToken(), 0u);
    InterfacePtr<IOffscreen> remade = v.Get();
    ASSERT_TRUE(remade);
    EXPECT_EQ(remade->GetPlatformOffscreen()->IsUnusable(), 0);
}

TEST_F(OffscreenCacheTest, NilViewsAndContextsAnswerTheCurrentOffscreen) {
    CachedView v({0, 0, 100, 100});
    CachedView other({0, 0, 50, 40});
    EXPECT_EQ(v->GetOffscreen(nullptr), nullptr);
    EXPECT_EQ(v->GetOffscreenOfViewOf(nullptr), nullptr);
    InterfacePtr<IOffscreen> made = v.Get();
    EXPECT_EQ(InterfacePtr<IOffscreen>(v->GetOffscreen(nullptr)).get(), made.get());
    EXPECT_EQ(InterfacePtr<IOffscreen>(v->GetOffscreenOfViewOf(nullptr)).get(), made.get());

    InterfacePtr<IViewPort> port(made->QueryViewPort());
    QLOffscreenGraphicsContext noView(port.get(), ZQMatrix{}, nullptr, nullptr);
    EXPECT_EQ(InterfacePtr<IOffscreen>(v->GetOffscreenOfViewOf(&noView)).get(), made.get());
    EXPECT_EQ(made->GetPlatformOffscreen()->GetBounds(), (RECT{0, 0, 100, 100}));
    // The context's view: fitted to it.
    QLOffscreenGraphicsContext ofOther(port.get(), ZQMatrix{}, other.view.get(), nullptr);
    // The cache fits to the view it is handed, not to the one whose boss it sits on: its 100 x 100
    // offscreen becomes 50 x 40 and stays the same object.
    EXPECT_EQ(InterfacePtr<IOffscreen>(v->GetOffscreenOfViewOf(&ofOther)).get(), made.get());
    EXPECT_EQ(made->GetPlatformOffscreen()->GetBounds(), (RECT{0, 0, 50, 40}));
}

TEST_F(OffscreenCacheTest, NoOffscreenIsMadeWhileTheApplicationDoesNotAllowIt) {
    CachedView v({0, 0, 100, 100});
    v->SetContentToken(3);
    qvh::Application::SetOffscreensAllowed(false);
    EXPECT_EQ(v->GetOffscreen(v.view.get()), nullptr);
    // A vetoed request also clears the token, which went in as 3 although no offscreen existed.
    EXPECT_EQ(v->GetContentToken(), 0u);
    qvh::Application::SetOffscreensAllowed(true);
    InterfacePtr<IOffscreen> made = v.Get();
    ASSERT_TRUE(made);
    qvh::Application::SetOffscreensAllowed(false);  // one that exists is still refitted
    EXPECT_EQ(v.Get().get(), made.get());
    qvh::Application::SetOffscreensAllowed(true);
}

TEST_F(OffscreenCacheTest, TheForegroundIsTheSessionsSharedOffscreen) {
    CachedView a({0, 0, 100, 100});
    CachedView b({0, 0, 60, 50});
    InterfacePtr<IOffscreen> background = a.Get();
    InterfacePtr<IOffscreen> foregroundA(a->ForwardToSessionA(a.view.get()));
    InterfacePtr<IOffscreen> foregroundB(b->ForwardToSessionA(b.view.get()));
    ASSERT_TRUE(foregroundA);
    EXPECT_NE(foregroundA.get(), background.get());
    EXPECT_EQ(foregroundA.get(), foregroundB.get());
    // Both views share this offscreen and the last fit wins: 100 x 100 for the first view, then 60
    // x 50 for the second. ForwardToSessionB below answers the same object but leaves it at 60 x
    // 50, even when given the first view.
    EXPECT_EQ(foregroundA->GetPlatformOffscreen()->GetBounds(), (RECT{0, 0, 60, 50}));

    InterfacePtr<IQLOffscreenViewPortCache> session(GetExecutionContextSession(), IID_IQLOFFSCREENVIEWPORTCACHE);
    ASSERT_TRUE(session);
    InterfacePtr<IOffscreen> shared(session->ForwardToSessionB(nullptr));
    EXPECT_EQ(shared.get(), foregroundA.get());
    InterfacePtr<IOffscreen> viaB(a->ForwardToSessionB(a.view.get()));
    EXPECT_EQ(viaB.get(), foregroundA.get());
    EXPECT_EQ(foregroundA->GetPlatformOffscreen()->GetBounds(), (RECT{0, 0, 60, 50}));  // not fitted

    // The tokens are the caches' own.
    a->SetContentToken(11);
    EXPECT_EQ(session->GetContentToken(), 0u);
}

TEST_F(OffscreenCacheTest, OnlyTheLayoutWidgetsOffscreenCarriesTheLayoutFlag) {
    CachedView plain({0, 0, 10, 10});
    EXPECT_EQ(plain.Get()->GetPlatformOffscreen()->IsLayoutViewOffscreen(), 0);
    // A stand-in of the layout widget's class for this test only, whatever
    // defined the class before.
    qvh::test::ScopedBossDefinitions widgetClass(
        {{kLayoutWidgetBoss, kHostControlViewBoss, {{IID_IQLOFFSCREENVIEWPORTCACHE, kQLLayoutOffscreenViewPortCacheImpl}}}});
    CachedView layout({0, 0, 10, 10}, kLayoutWidgetBoss);
    ASSERT_TRUE(layout.cache);
    EXPECT_NE(layout.Get()->GetPlatformOffscreen()->IsLayoutViewOffscreen(), 0);
}

// The plug-in's resources put the cache on the layout widget's boss.
TEST_F(OffscreenCacheTest, TheLayoutWidgetsBossCarriesTheCache) {
    std::string error;
    auto resources = qvh::ReadResourceFile(QV_TEST_LAYOUTUI_RESOURCES, &error);
    ASSERT_TRUE(resources) << error;
    auto widget = std::find_if(resources->bosses.begin(), resources->bosses.end(),
                               [](const qvh::BossDefinition& b) { return b.classID == kLayoutWidgetBoss; });
    ASSERT_NE(widget, resources->bosses.end());
    // The interface alone is not enough; it has to be paired with the cache implementation that
    // the tests above exercise.
    EXPECT_TRUE(std::any_of(widget->interfaces.begin(), widget->interfaces.end(), [](const qvh::InterfaceEntry& e) {
        return e.iid == IID_IQLOFFSCREENVIEWPORTCACHE && e.impl == kQLLayoutOffscreenViewPortCacheImpl;
    }));
}

TEST_F(OffscreenCacheTest, TheCacheIsRegisteredForPurgesForItsLife) {
    InterfacePtr<IPurgeNotification> purge(GetExecutionContextSession(), IID_IPURGENOTIFICATION);
    ASSERT_TRUE(purge);
    // Compared as a difference, since other parts of the session may be registered already. The
    // block ends the life of the cache, and the purge after it would call into a destroyed object
    // if the registration had stayed.
    const int32 before = purge->GetRegistrationCount();
    {
        CachedView v({0, 0, 10, 10});
        ASSERT_TRUE(v.cache);
        EXPECT_EQ(purge->GetRegistrationCount(), before + 1);
        InterfacePtr<IOffscreen> offscreen = v.Get();
    }
    EXPECT_EQ(purge->GetRegistrationCount(), before);
    qvh::NotifyPurge(kPurgeLevelFreeMemory);  // nothing left to call
}

} // namespace
