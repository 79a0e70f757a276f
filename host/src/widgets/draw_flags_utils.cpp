/*
 * Puts the scroll draw flags on kUtilsBoss, where Utils<IScrollDrawFlagsUtils> finds them. Test
 * code reaches the concrete object through the same utility and can set a hook that runs at each
 * read.
 */
#include "widgets/draw_flags_utils.h"

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "ids/host_class_ids.h"
#include "om/utils.h"
#include "testkit/hooks/widgets/draw_flags_utils.h"

namespace {

void ContributeScrollDrawFlags(qvh::detail::HostBossContribution& contribution) {
    qvh::detail::RegisterHostImplementation<CScrollDrawFlagsUtils>(kScrollDrawFlagsUtilsImpl);
    contribution.addIns.push_back({kUtilsBoss, {{IID_ISCROLLDRAWFLAGSUTILS, kScrollDrawFlagsUtilsImpl}}});
}
qvh::detail::HostBossContributorRegistrar gScrollDrawFlagsContributor(&ContributeScrollDrawFlags);

} // namespace

CScrollDrawFlagsUtils::CScrollDrawFlagsUtils(IZQUnknown* boss) : CZQUnknown(boss) {}
CScrollDrawFlagsUtils::~CScrollDrawFlagsUtils() = default;

uint32 CScrollDrawFlagsUtils::GetScrollFlags() const {
    // Runs before the read, so flags that the hook changes are already in this call's result.
    if (fScrollFlagsReadHook) fScrollFlagsReadHook();
    return fScrollFlags;
}

// Null if the interface is implemented by another class.
CScrollDrawFlagsUtils* qvh::test::HostScrollDrawFlags() {
    Utils<IScrollDrawFlagsUtils> utils;
    return dynamic_cast<CScrollDrawFlagsUtils*>(utils.get());
}
