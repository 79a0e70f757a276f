#pragma once
// Private: each area of the host contributes its own bosses, its interfaces on
// shared bosses (the session, the utilities boss) and its implementation
// registrations, from its own source file.
#include <vector>
#include "om/registry.h"

namespace qvh::detail {

struct HostBossContribution {
    std::vector<BossDefinition> bosses;
    std::vector<BossAddIn> addIns;  // interfaces on bosses another area defines
};

using HostBossContributor = void (*)(HostBossContribution& contribution);

// Made as a static object in the area's source file; contributors run when
// the first host is made (implementations registered, then one merge).
struct HostBossContributorRegistrar {
    explicit HostBossContributorRegistrar(HostBossContributor contributor);
};

} // namespace qvh::detail
