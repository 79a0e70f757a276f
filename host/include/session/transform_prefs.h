#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The session's transform preferences (IID_ITRANSFORMPREFS, on the session
// workspace; QuerySessionPreferences<ITransformPrefs>()): the coordinate
// space transforms are measured in, which bounds sizes are read from, and
// whether a scale step adds to the items' current scale (a 120 % item
// stepped up by 1 % becomes 121 %) instead of multiplying it (121.2 %).
//
// - Pasteboard space, the geometric bounds (kind 0) and multiplying steps
//   until something changes them.
// - The values live with the session and are not written to any file; the
//   setters are the host's (a test or the host's configuration).
// - Main thread only.
#include "cmd/command_data.h"
#include "ids/id_type.h"
#include "om/unknown.h"

constexpr ZQIID IID_ITRANSFORMPREFS{1321};

// Host-chosen (0xF11000-0xF110FF).
constexpr ImplementationID kTransformPrefsImpl{0xF11001};

class ITransformPrefs : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ITRANSFORMPREFS;
    virtual Transform::CoordinateSpace GetCoordinateSpace() const = 0;
    virtual void SetCoordinateSpace(const Transform::CoordinateSpace& space) = 0;
    // 0: geometric bounds; 1: visible bounds (the stroke included).
    virtual uint32 GetBoundsKind() const = 0;
    virtual void SetBoundsKind(uint32 kind) = 0;
    // Whether scale steps add to the current scale.
    virtual bool16 GetScaleStepsAddToScale() const = 0;
    virtual void SetScaleStepsAddToScale(bool16 add) = 0;
};
QVHOST_PUBLIC_END
