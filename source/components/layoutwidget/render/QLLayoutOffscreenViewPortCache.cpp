#include "render/QLLayoutOffscreenViewPortCache.h"

#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "gfx/graphics_context.h"
#include "om/object_model.h"
#include "om/session.h"
#include "runtime/assert.h"
#include "session/application.h"
#include "session/purge_notification.h"
#include "toolkit/ql_utils.h"
#include "widgets/control_view.h"

QV_REGISTER_IMPLEMENTATION(QLLayoutOffscreenViewPortCache, kQLLayoutOffscreenViewPortCacheImpl)

namespace {

// The session's run states in which its interfaces can be asked: starting
// (views can be made and destroyed before the start-up services ran) and
// running. While it shuts down its interfaces go.
constexpr int32_t kSessionStarting = 1;
constexpr int32_t kSessionRunning = 2;

// Counts a use of the existing offscreen for as long as it lives, also when
// an exception leaves the scope.
class InUse {
public:
    explicit InUse(uint32& count) : fCount(count) { ++fCount; }
    ~InUse() { --fCount; }
    InUse(const InUse&) = delete;
    InUse& operator=(const InUse&) = delete;

private:
    uint32& fCount;
};

IQLOffscreenViewPortCache* QuerySessionCache() {
    ISession* session = GetExecutionContextSession();
    return session ? static_cast<IQLOffscreenViewPortCache*>(session->QueryInterface(IID_IQLOFFSCREENVIEWPORTCACHE))
                   : nullptr;
}

} // namespace

QLLayoutOffscreenViewPortCache::QLLayoutOffscreenViewPortCache(IZQUnknown* boss) : CZQUnknown(boss) {
    InterfacePtr<IPurgeNotification> purge(GetExecutionContextSession(), IID_IPURGENOTIFICATION);
    if (purge) purge->RegisterPurgeProc(&PurgeProc, this, 0);
}

QLLayoutOffscreenViewPortCache::~QLLayoutOffscreenViewPortCache() {
    Drop();
    ISession* session = GetExecutionContextSession();
    // A cache that goes while the session starts must unregister too: its
    // registration would call it after it is gone.
    const int32_t state = session ? session->GetRunState() : 0;
    if (state == kSessionStarting || state == kSessionRunning) {
        InterfacePtr<IPurgeNotification> purge(session, IID_IPURGENOTIFICATION);
        if (purge) purge->UnregisterPurgeProc(&PurgeProc, this);
    }
}

void QLLayoutOffscreenViewPortCache::PurgeProc(int32_t level, void* data) {
    static_cast<QLLayoutOffscreenViewPortCache*>(data)->HandleSessionNotification(level);
}

IOffscreen* QLLayoutOffscreenViewPortCache::GetOffscreen(IControlView* view) {
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    if (!application) {
        Drop();
        return nullptr;
    }
    if (!fOffscreen && !application->AllowsOffscreens()) {
        Drop();
        return nullptr;
    }
    if (!view) return Current();

    const ZQReal scale = static_cast<ZQReal>(QV::os_utils::GetEffectiveScaleFactor(view));
    const RECT bounds = view->GetBBox();

    if (!fOffscreen) {
        fOffscreen = CreateOffscreen(bounds, scale, GetClass(fBoss) == kLayoutWidgetBoss ? 1 : 0);
        return Current();
    }

    {
        InUse inUse(fInUse);
        const bool remade = fOffscreen->FitToBounds(bounds, scale) != 0;
        // The old content is gone with a remade bitmap.
        if (remade) SetContentToken(0);
        // A bitmap that failed, remade or not, is dropped: its pixels cannot
        // be had, and the next call makes a new one.
        QLPlatformOffscreen* platform = fOffscreen->GetPlatformOffscreen();
        if (!platform || platform->OffscreenError() != kOffscreenNoError) Drop();
    }
    return Current();
}

IOffscreen* QLLayoutOffscreenViewPortCache::GetOffscreenOfViewOf(const IGraphicsContext* context) {
    IControlView* view = context ? context->GetView() : nullptr;
    return view ? GetOffscreen(view) : Current();
}

IOffscreen* QLLayoutOffscreenViewPortCache::ForwardToSessionA(IControlView* view) {
    InterfacePtr<IQLOffscreenViewPortCache> session(QuerySessionCache());
    return session ? session->ForwardToSessionA(view) : nullptr;
}

IOffscreen* QLLayoutOffscreenViewPortCache::ForwardToSessionB(IControlView* view) {
    InterfacePtr<IQLOffscreenViewPortCache> session(QuerySessionCache());
    return session ? session->ForwardToSessionB(view) : nullptr;
}

void QLLayoutOffscreenViewPortCache::SetContentToken(uint64_t token) {
    ++fGeneration;
    fContentToken = token;
}

void QLLayoutOffscreenViewPortCache::HandleSessionNotification(int32 code) {
    if (code != kOffscreenPurgeCode || !fOffscreen || fInUse != 0) return;
    InterfacePtr<IOffscreenKeep> keep(fOffscreen, IID_IOFFSCREENKEEP);
    if (keep && keep->MustKeep()) return;
    Drop();
}

IOffscreen* QLLayoutOffscreenViewPortCache::CreateOffscreen(const RECT& bounds, ZQReal scale,
                                                            bool16 layoutView) const {
    auto* platform = new QLPlatformOffscreen(bounds, scale, layoutView, 0);
    if (platform->OffscreenError() != kOffscreenNoError) {
        platform->Release();
        return nullptr;
    }
    platform->SetOrigin(bounds.left, bounds.top);

    InterfacePtr<IOffscreen> offscreen(CreateObject2<IOffscreen>(kOffscreenBoss));
    if (offscreen) {
        offscreen->AttachPlatformOffscreen(platform, 0);
        InterfacePtr<IRasterPort> raster(offscreen.get(), IID_IRASTERPORT);
        if (raster) {
            raster->SetScale(scale);
            raster->SetMatrix(ZQMatrix{1, 0, 0, 1, 0, 0});
        }
    }
    platform->Release();  // the boss keeps it
    return offscreen.forget();
}

IOffscreen* QLLayoutOffscreenViewPortCache::Current() const {
    if (fOffscreen) fOffscreen->AddRef();
    return fOffscreen;
}

void QLLayoutOffscreenViewPortCache::Drop() {
    if (fOffscreen) fOffscreen->Release();
    fOffscreen = nullptr;
    fContentToken = 0;
}
