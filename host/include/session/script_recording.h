#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The scripting recorder: what the user does, recorded as script events
// while recording is on (a script-recording session of the application).
//
// A caller that records makes a RecordAutomationContext for its category,
// asks AutomationContext for a request data, fills it (the event ID and
// the properties, each a ScriptID with a ScriptData) and adds it as an event
// atom; several atoms make one user event, which RecordUserEvent hands to
// the recorder. While recording is off ShouldRecord answers false and
// nothing is kept. Main thread only.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "cmd/command_data.h"
#include "ids/id_type.h"

class IDataBase;

// A four-character code: the first character in the most significant byte.
constexpr uint32 ScriptCode(const char (&c)[5]) {
    return (static_cast<uint32>(static_cast<uchar>(c[0])) << 24) | (static_cast<uint32>(static_cast<uchar>(c[1])) << 16) |
           (static_cast<uint32>(static_cast<uchar>(c[2])) << 8) | static_cast<uint32>(static_cast<uchar>(c[3]));
}

// A value of a script property: an enumeration, a unit value or a list.
struct ScriptData {
    enum Kind : int32 { kEnumeration = 0, kUnit = 1, kList = 2, kReal = 3 };
    Kind kind = kEnumeration;
    uint32 enumeration = 0;
    ZQReal value = 0.0;
    int32 unitType = 0;
    std::vector<ScriptData> list;

    static ScriptData Enumeration(uint32 code) { return {kEnumeration, code, 0.0, 0, {}}; }
    // SetUnit: `unitType` 2 is points.
    static ScriptData Unit(ZQReal value, int32 unitType) { return {kUnit, 0, value, unitType, {}}; }
    static ScriptData Real(ZQReal value) { return {kReal, 0, value, 0, {}}; }
    static ScriptData List(std::vector<ScriptData> items) { return {kList, 0, 0.0, 0, std::move(items)}; }
    friend bool operator==(const ScriptData&, const ScriptData&) = default;
};

class ScriptRequestData {
public:
    void SetEventID(ScriptID id) { fEvent = id; }
    ScriptID GetEventID() const { return fEvent; }
    // Sets (or replaces) a property.
    void SetProperty(ScriptID property, const ScriptData& value);
    const ScriptData* GetProperty(ScriptID property) const;
    const std::vector<std::pair<ScriptID, ScriptData>>& Properties() const { return fProperties; }

private:
    ScriptID fEvent{0};
    std::vector<std::pair<ScriptID, ScriptData>> fProperties;
};

struct AutomationTargetingData {
    int32 bindPolicy = 0;
};

struct AutomationEventAtom {
    AutomationTargetingData targeting;
    std::shared_ptr<ScriptRequestData> data;
};

class RecordAutomationContext {
public:
    explicit RecordAutomationContext(int32 category) : fCategory(category) {}
    bool ShouldRecord() const;
    void AddEventAtom(const AutomationEventAtom& atom) { fAtoms.push_back(atom); }
    int32 GetCategory() const { return fCategory; }
    const std::vector<AutomationEventAtom>& Atoms() const { return fAtoms; }
    void SetDataBase(IDataBase* database) { fDataBase = database; }
    IDataBase* GetDataBase() const { return fDataBase; }

private:
    int32 fCategory;
    std::vector<AutomationEventAtom> fAtoms;
    IDataBase* fDataBase = nullptr;
};

namespace AutomationContext {
// A new, empty request data; nil while recording is off.
std::shared_ptr<ScriptRequestData> CreateNewScriptRequestData();
// Hands the context's atoms to the recorder as one user event (nothing
// while recording is off or without atoms).
void RecordUserEvent(RecordAutomationContext& context);
// The event of a resize of items (recorded like a transform): an atom
// whose event is 'resz' with the space ('cosp', its kind), the reference
// point ('rfpt': its position as an enumeration when it has one below 9,
// else its point as two unit values), the description's flags ('rszf', a
// list of five reals) and values ('rszv', a list of two reals).
void RecordResize(RecordAutomationContext& context, const Transform::CoordinateSpace& space, int32 position,
                  const ZQPoint& point, const Transform::ResizeValue& value);
// The event of a transform of items (a rotate, scale or shear by hand): an
// atom whose event is 'trfm' with the space ('cosp', its kind), the
// reference point ('rfpt', as for a resize), the matrix ('tmtx', a list of
// six reals: a, b, c, d, tx, ty) and whether copies were transformed
// ('dupl', an enumeration 1 or 0).
void RecordTransform(RecordAutomationContext& context, const Transform::CoordinateSpace& space, int32 position,
                     const ZQPoint& point, const ZQMatrix& matrix, bool16 copies);
} // namespace AutomationContext

namespace qvh {
// One recorded user event.
struct RecordedScriptEvent {
    int32 category = 0;
    std::vector<AutomationEventAtom> atoms;
    IDataBase* database = nullptr;
};
void StartScriptRecording();
void StopScriptRecording();
bool IsScriptRecording();
// What was recorded since the last start, oldest first.
std::vector<RecordedScriptEvent> RecordedScriptEvents();
} // namespace qvh
QVHOST_PUBLIC_END
