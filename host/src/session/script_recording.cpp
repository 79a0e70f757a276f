/*
 * Keeps a list of scriptable user events while recording is switched on. RecordResize and
 * RecordTransform obtain a data object from CreateNewScriptRequestData, fill it with property
 * values and add it to the caller's context as an atom. The caller then passes that context to
 * RecordUserEvent, which stores its category, atoms and database in the one recorder that all
 * functions here share. The recorder's flag is tested at both stages, so with recording off no
 * data is made and no event is kept.
 */
#include "session/script_recording.h"

#include "runtime/assert.h"
#include "runtime/threading.h"

namespace {
struct Recorder {
    bool on = false;
    std::vector<qvh::RecordedScriptEvent> events;
};
// Built on the first call, so static initialisers in other files can already reach it.
Recorder& TheRecorder() {
    static Recorder recorder;
    return recorder;
}
} // namespace

// Each property has one entry at most: setting it again replaces the value in place and keeps its
// position in the list.
void ScriptRequestData::SetProperty(ScriptID property, const ScriptData& value) {
    for (auto& entry : fProperties)
        if (entry.first == property) {
            entry.second = value;
            return;
        }
    fProperties.emplace_back(property, value);
}

// The pointer leads into fProperties. A later SetProperty that appends may move the entries and
// leave it dangling, so read it before changing the data.
const ScriptData* ScriptRequestData::GetProperty(ScriptID property) const {
    for (auto& entry : fProperties)
        if (entry.first == property) return &entry.second;
    return nullptr;
}

bool RecordAutomationContext::ShouldRecord() const { return TheRecorder().on; }

namespace AutomationContext {
// Null means that recording is off; the record functions below test for it and return before they
// touch the context.
std::shared_ptr<ScriptRequestData> CreateNewScriptRequestData() {
    if (!TheRecorder().on) return nullptr;
    return std::make_shared<ScriptRequestData>();
}

// Main thread only, as the assertion states. A context without atoms leaves no event, even while
// recording is on.
void RecordUserEvent(RecordAutomationContext& context) {
    QV_ASSERT_MSG(QVThreading::IsMainThreadDomain(), "QVThreading::IsMainThreadDomain()");
    if (!TheRecorder().on || context.Atoms().empty()) return;
    TheRecorder().events.push_back({context.GetCategory(), context.Atoms(), context.GetDataBase()});
}

void RecordResize(RecordAutomationContext& context, const Transform::CoordinateSpace& space, int32 position,
                  const ZQPoint& point, const Transform::ResizeValue& value) {
    auto data = CreateNewScriptRequestData();
    if (!data) return;
    data->SetEventID(ScriptID{ScriptCode("resz")});
    data->SetProperty(ScriptID{ScriptCode("cosp")}, ScriptData::Real(space.kind));
    // Positions 0 to 8 are recorded as an enumeration, so 4 is stored as 4. Others, such as -1 or
    // 9, record the point itself as an x, y list. The range test also keeps a negative position
    // from being cast to a huge unsigned number.
    data->SetProperty(ScriptID{ScriptCode("rfpt")},
                      position >= 0 && position < 9
                          ? ScriptData::Enumeration(static_cast<uint32>(position))
                          : ScriptData::List({ScriptData::Unit(point.x, 2), ScriptData::Unit(point.y, 2)}));
    std::vector<ScriptData> flags;
    for (uint32 f : value.flags) flags.push_back(ScriptData::Real(f));
    data->SetProperty(ScriptID{ScriptCode("rszf")}, ScriptData::List(std::move(flags)));
    data->SetProperty(ScriptID{ScriptCode("rszv")},
                      ScriptData::List({ScriptData::Real(value.value1), ScriptData::Real(value.value2)}));
    context.AddEventAtom({{2}, data});
}
void RecordTransform(RecordAutomationContext& context, const Transform::CoordinateSpace& space, int32 position,
                     const ZQPoint& point, const ZQMatrix& matrix, bool16 copies) {
    auto data = CreateNewScriptRequestData();
    if (!data) return;
    data->SetEventID(ScriptID{ScriptCode("trfm")});
    data->SetProperty(ScriptID{ScriptCode("cosp")}, ScriptData::Real(space.kind));
    data->SetProperty(ScriptID{ScriptCode("rfpt")},
                      position >= 0 && position < 9
                          ? ScriptData::Enumeration(static_cast<uint32>(position))
                          : ScriptData::List({ScriptData::Unit(point.x, 2), ScriptData::Unit(point.y, 2)}));
    // The six numbers are stored in the order a, b, c, d, tx, ty, and a reader of the list has to
    // take them in that order.
    data->SetProperty(ScriptID{ScriptCode("tmtx")},
                      ScriptData::List({ScriptData::Real(matrix.a), ScriptData::Real(matrix.b), ScriptData::Real(matrix.c),
                                        ScriptData::Real(matrix.d), ScriptData::Real(matrix.tx),
                                        ScriptData::Real(matrix.ty)}));
    data->SetProperty(ScriptID{ScriptCode("dupl")}, ScriptData::Enumeration(copies ? 1u : 0u));
    context.AddEventAtom({{2}, data});
}
} // namespace AutomationContext

namespace qvh {
// Starting again while already recording also drops the events gathered so far.
void StartScriptRecording() {
    TheRecorder().on = true;
    TheRecorder().events.clear();
}
// The events stay readable after the stop, until the next start clears them.
void StopScriptRecording() { TheRecorder().on = false; }
bool IsScriptRecording() { return TheRecorder().on; }
// Returns a copy, so a later start or a new event does not change the list the caller holds.
std::vector<RecordedScriptEvent> RecordedScriptEvents() { return TheRecorder().events; }
} // namespace qvh
