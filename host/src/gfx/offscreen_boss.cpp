// The offscreen boss (class kOffscreenBoss: IOffscreen, its offscreen-relative
// IRasterPort, IOffscreenKeep) and the session's offscreen cache, the
// one offscreen several views share.
#include <cmath>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "gfx/graphics_context.h"
#include "gfx/offscreen.h"
#include "ids/host_class_ids.h"
#include "om/object_model.h"
#include "om/session.h"
#include "runtime/alloc.h"
#include "runtime/assert.h"
#include "session/application.h"
#include "session/purge_notification.h"
#include "toolkit/ql_utils.h"
#include "widgets/control_view.h"

namespace {

// Keeps one bitmap behind a boss interface and lets the views of a session share it. The session's
// cache creates the boss on first use, refits its bitmap to each view that asks, and returns it
// with a reference for the caller. Raster settings made on the boss land in this class, which
// combines them with the bitmap's origin and scale and sets the result on the view port drawn
// into. The cache lets go of the boss when its bitmap is in error or when a purge arrives that
// nothing holds off.
class OffscreenImpl final : public CZQUnknown<IOffscreen>, public qvh::HostAllocated {
public:
    explicit OffscreenImpl(IZQUnknown* boss) : CZQUnknown(boss) {}
    ~OffscreenImpl() override { Detach(); }

    // Returns 1 only when the bitmap was replaced, so the old pixels are gone. 0 covers both
    // refused bounds and a bitmap that already matches exactly. Empty bounds (left equal to right)
    // pass; only inverted ones are refused.
    bool16 FitToBounds(const RECT& bounds, ZQReal scale) override {
        if (bounds.right < bounds.left || bounds.bottom < bounds.top || !std::isfinite(scale) || !(scale > 0.0)) {
            QV_ASSERT_FAIL("IOffscreen::FitToBounds: bounds (%ld, %ld, %ld, %ld) at scale %g are refused",
                           static_cast<long>(bounds.left), static_cast<long>(bounds.top),
                           static_cast<long>(bounds.right), static_cast<long>(bounds.bottom), scale);
            return 0;
        }
        if (fPlatform && fPlatform->GetBounds() == bounds && fPlatform->GetScale() == scale) return 0;
        const bool16 layoutView = fPlatform ? fPlatform->IsLayoutViewOffscreen() : 0;
        auto* remade = new QLPlatformOffscreen(bounds, scale, layoutView, 0);
        AttachPlatformOffscreen(remade, fFlags);
        // The attach took its own reference, so giving up this one leaves fPlatform as the holder.
        remade->Release();
        return 1;
    }

    uint32 GetGeneration() const override { return fGeneration; }

    void AttachPlatformOffscreen(QLPlatformOffscreen* platform, int32 flags) override {
        // Referenced before Detach, since attaching the bitmap already held could otherwise free
        // it in between.
        if (platform) platform->AddRef();
        Detach();
        fPlatform = platform;
        fFlags = flags;
        ++fGeneration;
        // An unusable bitmap stays attached without a port: QueryViewPort then gives null, while
        // GetPlatformOffscreen still lets the cache read its error.
        if (fPlatform && !fPlatform->IsUnusable()) fPort = qvh::gfx::CreateRasterPort(fPlatform->GetSurface());
    }

    // Borrowed: no reference is added, unlike QueryPlatformBitmap, whose caller must release.
    QLPlatformOffscreen* GetPlatformOffscreen() const override { return fPlatform; }

    QLPlatformBitmap* QueryPlatformBitmap() const override {
        if (fPlatform) fPlatform->AddRef();
        return fPlatform;
    }

    IViewPort* QueryViewPort() const override {
        if (!fPort) return nullptr;
        ApplyRasterMatrix();  // the origin may have moved since the port was made
        fPort->AddRef();
        return fPort;
    }

    // The offscreen-relative raster settings (IRasterPort on the boss).
    void SetPlacement(const ZQMatrix& m) {
        fPlacement = m;
        ApplyRasterMatrix();
    }
    ZQMatrix GetPlacement() const { return fPlacement; }
    void SetPortScale(ZQReal scale) {
        fPortScale = scale;
        ApplyRasterMatrix();
    }

private:
    // The port goes first because it was made on the bitmap's surface. Placement and port scale
    // are left alone, so they carry over to the next bitmap.
    void Detach() {
        if (fPort) fPort->Release();
        fPort = nullptr;
        if (fPlatform) fPlatform->Release();
        fPlatform = nullptr;
    }

    // Does nothing without a port or bitmap. The settings wait in their fields and are applied by
    // the next QueryViewPort that finds a port.
    void ApplyRasterMatrix() const {
        if (!fPort || !fPlatform) return;
        InterfacePtr<IRasterPort> raster(fPort, IID_IRASTERPORT);
        if (!raster) return;
        const RECT b = fPlatform->GetBounds();
        const ZQReal scale = fPortScale > 0.0 ? fPortScale : fPlatform->GetScale();
        // Order matters in this product. With an identity placement, bounds starting at (100, 40)
        // and scale 1, the point (130, 50) lands on (30, 10) of the bitmap.
        raster->SetMatrix(fPlacement * ZQMatrix::Translation(-static_cast<ZQReal>(b.left), -static_cast<ZQReal>(b.top)) *
                          ZQMatrix::Scaling(scale, scale));
    }

    QLPlatformOffscreen* fPlatform = nullptr;  // one reference
    IViewPort* fPort = nullptr;                // one reference
    int32 fFlags = 0;
    uint32 fGeneration = 0;
    ZQMatrix fPlacement;
    ZQReal fPortScale = 0.0;  // 0: the bitmap's
};

OffscreenImpl* OffscreenOf(IZQUnknown* boss) {
    InterfacePtr<IOffscreen> offscreen(boss, IID_IOFFSCREEN);
    return dynamic_cast<OffscreenImpl*>(offscreen.get());  // the boss keeps it
}

class OffscreenRasterPort final : public CZQUnknown<IRasterPort>, public qvh::HostAllocated {
public:
    explicit OffscreenRasterPort(IZQUnknown* boss) : CZQUnknown(boss) {}
    // A refused matrix leaves the earlier placement in force. Scaling x by 0, for instance, gives
    // determinant 0 and is turned away.
    void SetMatrix(const ZQMatrix& m) override {
        const ZQReal det = m.Determinant();
        if (!std::isfinite(det) || det == 0.0 || !std::isfinite(m.tx) || !std::isfinite(m.ty)) {
            QV_ASSERT_FAIL("IRasterPort::SetMatrix: a matrix that cannot be inverted is refused");
            return;
        }
        if (OffscreenImpl* offscreen = OffscreenOf(fBoss)) offscreen->SetPlacement(m);
    }
    // Gives back the placement alone, without the origin and scale that ApplyRasterMatrix adds.
    ZQMatrix GetMatrix() const override {
        OffscreenImpl* offscreen = OffscreenOf(fBoss);
        return offscreen ? offscreen->GetPlacement() : ZQMatrix{};
    }
    void SetScale(ZQReal scale) override {
        // Zero is refused, so a port scale once set keeps overriding the bitmap's: at 1.5, a
        // bitmap remade at scale 2 is still drawn at 1.5.
        if (!(scale > 0.0) || !std::isfinite(scale)) {
            QV_ASSERT_FAIL("IRasterPort::SetScale: %g is refused", scale);
            return;
        }
        if (OffscreenImpl* offscreen = OffscreenOf(fBoss)) offscreen->SetPortScale(scale);
    }
    // Until the image ports of raster ports exist.
    TYVObjectPtr GetImagePort() override { return nullptr; }
};

class OffscreenKeep final : public CZQUnknown<IOffscreenKeep>, public qvh::HostAllocated {
public:
    explicit OffscreenKeep(IZQUnknown* boss) : CZQUnknown(boss) {}
    int32 MustKeep() const override { return fKeep; }
    void SetKeep(int32 keep) override { fKeep = keep; }

private:
    // Nonzero holds off a purge only; GetOffscreen still drops an offscreen whose bitmap is in
    // error.
    int32 fKeep = 0;
};

// The session's shared offscreen.
class SessionOffscreenViewPortCache final : public CZQUnknown<IQLOffscreenViewPortCache>,
                                            public qvh::HostAllocated {
public:
    explicit SessionOffscreenViewPortCache(IZQUnknown* boss) : CZQUnknown(boss) {}
    // The purge notification is on the same boss and goes with it: nothing
    // to unregister.
    ~SessionOffscreenViewPortCache() override { Drop(); }

    // The caller owns a reference to what it gets. A null view gets the present offscreen
    // unfitted, or null if there is none.
    IOffscreen* GetOffscreen(IControlView* view) override {
        if (!view) return Current();
        // The application is asked only before creating; an offscreen that exists is served
        // without asking again.
        if (!fOffscreen) {
            InterfacePtr<IApplication> application(QueryApplication());
            if (!application || !application->AllowsOffscreens()) return nullptr;
        }
        const RECT bounds = view->GetBBox();
        const ZQReal scale = static_cast<ZQReal>(QV::os_utils::GetEffectiveScaleFactor(view));
        if (!fOffscreen) {
            fOffscreen = CreateObject2<IOffscreen>(kOffscreenBoss);
            if (!fOffscreen) {
                QV_ASSERT_FAIL("IQLOffscreenViewPortCache: no offscreen boss");
                return nullptr;
            }
            auto* platform = new QLPlatformOffscreen(bounds, scale, 0, 0);
            fOffscreen->AttachPlatformOffscreen(platform, 0);
            platform->Release();
            fContentToken = 0;
            Register();
        } else {
            // A purge arriving during the fit sees the count and returns, so the offscreen is not
            // released while it is being refitted.
            ++fInUse;
            // A new bitmap no longer holds what the token stood for. When nothing was remade, the
            // token survives and the pixels can be reused.
            if (fOffscreen->FitToBounds(bounds, scale)) SetContentToken(0);
            --fInUse;
        }
        QLPlatformOffscreen* platform = fOffscreen->GetPlatformOffscreen();
        if (!platform || platform->OffscreenError() != kOffscreenNoError) {
            // The pixels could not be had; the next call tries again.
            Drop();
            return nullptr;
        }
        return Current();
    }

    IOffscreen* GetOffscreenOfViewOf(const IGraphicsContext* context) override {
        IControlView* view = context ? context->GetView() : nullptr;
        return view ? GetOffscreen(view) : Current();
    }

    IOffscreen* ForwardToSessionA(IControlView* view) override { return GetOffscreen(view); }
    // Neither creates nor fits, whatever view is passed.
    IOffscreen* ForwardToSessionB(IControlView* /*view*/) override { return Current(); }

    // Counts even when the token is unchanged. Creation and Drop zero the token directly, without
    // counting.
    void SetContentToken(uint64_t token) override {
        ++fGeneration;
        fContentToken = token;
    }
    uint64_t GetContentToken() const override { return fContentToken; }
    uint32 GetGeneration() const override { return fGeneration; }

    // fInUse covers only the cache's own refit, not callers still holding the offscreen; their
    // references keep it alive after Drop.
    void HandleSessionNotification(int32 code) override {
        if (code != kOffscreenPurgeCode || !fOffscreen || fInUse != 0) return;
        InterfacePtr<IOffscreenKeep> keep(fOffscreen, IID_IOFFSCREENKEEP);
        if (keep && keep->MustKeep()) return;
        Drop();
    }

private:
    // data is the cache that Register passed in.
    static void PurgeProc(int32_t level, void* data) {
        static_cast<SessionOffscreenViewPortCache*>(data)->HandleSessionNotification(level);
    }

    static IApplication* QueryApplication() {
        ISession* session = GetExecutionContextSession();
        return session ? session->QueryApplication() : nullptr;
    }

    void Register() {
        // The flag outlasts Drop, so a recreated offscreen does not register twice. Without a
        // purge interface it stays false, and the next creation tries again.
        if (fRegistered) return;
        InterfacePtr<IPurgeNotification> purge(GetExecutionContextSession(), IID_IPURGENOTIFICATION);
        if (!purge) return;
        purge->RegisterPurgeProc(&PurgeProc, this, 0);
        fRegistered = true;
    }

    IOffscreen* Current() const {
        if (fOffscreen) fOffscreen->AddRef();
        return fOffscreen;
    }

    void Drop() {
        if (fOffscreen) fOffscreen->Release();
        fOffscreen = nullptr;
        fContentToken = 0;
    }

    IOffscreen* fOffscreen = nullptr;  // one reference
    uint64_t fContentToken = 0;
    uint32 fGeneration = 0;
    uint32 fInUse = 0;
    bool fRegistered = false;
};

void ContributeOffscreens(qvh::detail::HostBossContribution& contribution) {
    qvh::detail::RegisterHostImplementation<OffscreenImpl>(kOffscreenImpl);
    qvh::detail::RegisterHostImplementation<OffscreenRasterPort>(kOffscreenRasterPortImpl);
    qvh::detail::RegisterHostImplementation<OffscreenKeep>(kOffscreenKeepImpl);
    qvh::detail::RegisterHostImplementation<SessionOffscreenViewPortCache>(kSessionOffscreenViewPortCacheImpl);
    // These three must share a boss: the raster port finds the offscreen through fBoss, and the
    // purge looks up the keep flag on the offscreen itself.
    contribution.bosses.push_back({kOffscreenBoss,
                                   std::nullopt,
                                   {{IID_IOFFSCREEN, kOffscreenImpl},
                                    {IID_IRASTERPORT, kOffscreenRasterPortImpl},
                                    {IID_IOFFSCREENKEEP, kOffscreenKeepImpl}}});
    // Added to the session's boss, which ties the cache's lifetime to the session.
    contribution.addIns.push_back(
        {kSessionBoss, {{IID_IQLOFFSCREENVIEWPORTCACHE, kSessionOffscreenViewPortCacheImpl}}});
}
qvh::detail::HostBossContributorRegistrar gOffscreenContributor(&ContributeOffscreens);

} // namespace
