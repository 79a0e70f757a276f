#pragma once
// Interface IDs of the host. Numbers the callers use are copied exactly; an
// interface that callers never number takes a host-chosen number from the
// block 0xF00000-0xF0FFFF, which no plug-in uses.
#include "ids/id_type.h"

constexpr ZQIID IID_ICONTROLLINGUNKNOWN{257};
constexpr ZQIID IID_IOBJECTMODEL{260};
constexpr ZQIID IID_IZQUNKNOWN{306};

// Host-chosen.
constexpr ZQIID IID_ISESSION{0xF00001};
constexpr ZQIID IID_IPLUGIN{0xF00002};
constexpr ZQIID IID_ISTARTUPSHUTDOWNSERVICE{0xF00003};
constexpr ZQIID IID_ISERVICEPROVIDER{0xF00004};
constexpr ZQIID IID_IUTILSBOSSMARKER{0xF00005};

// Subjects and observers.
constexpr ZQIID IID_ISUBJECT{281};
constexpr ZQIID IID_IOBSERVER{282};
// Documents and databases.
constexpr ZQIID IID_IDOCUMENT{3586};
constexpr ZQIID IID_IDATABASE{0xF00010};
