#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Draw-options sets (display performance settings): the host draws page
// items with one of several sets of draw options. A view says which set it
// uses through IDrawOptionsSetID (458) on its boss; the session's draw-options
// preferences (456, reached through QuerySessionPreferences) name the set a
// new view starts with.
//
// The numbers of the sets and what each one changes belong to
// the drawing options work; the host's session carries no draw-options
// preferences yet (so a new view starts with set 1, see the layout view).
#include "ids/id_type.h"
#include "om/unknown.h"
#include "runtime/geometry.h"

constexpr ZQIID IID_IDRAWOPTIONSPREFS{456};
constexpr ZQIID IID_IDRAWOPTIONSSETID{458};

class IDrawOptionsPrefs : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IDRAWOPTIONSPREFS;
    // The set new views use.
    virtual int32 GetActiveSetID() const = 0;
};

class IDrawOptionsSetID : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IDRAWOPTIONSSETID;
    // Stores `id`; nothing when it is the stored one. `invalidate` asks the
    // view to draw itself again with the new set.
    virtual void SetDrawOptionsSetID(int32 id, uint8_t invalidate) = 0;
    virtual int32 GetDrawOptionsSetID() const = 0;
};
QVHOST_PUBLIC_END
