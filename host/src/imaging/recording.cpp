// The imaging library's recording procedures, found once by name.
#include "imaging/imaging_record.h"

#include "imaging_library.h"
#include "runtime/assert.h"

namespace qvh::imaging {
namespace {

template <class Proc>
bool Find(Proc& proc, const char* name) {
    // Proc comes from the table field, so the cast takes whatever type that field declares. A
    // missing symbol leaves the field null.
    proc = reinterpret_cast<Proc>(LibrarySymbol(name));
    if (!proc) QV_ASSERT_FAIL("imaging library: recording procedure %s is missing", name);
    return proc != nullptr;
}

// Every procedure or none: a caller given the table can call any of them.
const RecordingProcs* Load() {
    // Static, so the pointer handed out stays valid for the rest of the process.
    static RecordingProcs procs;
    bool all = Find(procs.newGroup, "QVImaging_RecordNewGroup");
    // Find stands before && so that it runs even after an earlier miss. With fill and glyphs both
    // absent, both are reported, all ends false and the caller gets null.
    all = Find(procs.clipGroup, "QVImaging_RecordClipGroup") && all;
    all = Find(procs.fill, "QVImaging_RecordFill") && all;
    all = Find(procs.stroke, "QVImaging_RecordStroke") && all;
    all = Find(procs.image, "QVImaging_RecordImage") && all;
    all = Find(procs.hairline, "QVImaging_RecordHairline") && all;
    all = Find(procs.hairlineFrame, "QVImaging_RecordHairlineFrame") && all;
    all = Find(procs.guide, "QVImaging_RecordGuide") && all;
    all = Find(procs.greekable, "QVImaging_RecordGreekable") && all;
    all = Find(procs.finish, "QVImaging_RecordFinish") && all;
    all = Find(procs.leafCount, "QVImaging_RecordLeafCount") && all;
    all = Find(procs.bytes, "QVImaging_RecordBytes") && all;
    all = Find(procs.glyphs, "QVImaging_RecordGlyphs") && all;
    all = Find(procs.append, "QVImaging_RecordAppend") && all;
    all = Find(procs.childCount, "QVImaging_RecordChildCount") && all;
    all = Find(procs.copyGroup, "QVImaging_RecordCopyGroup") && all;
    all = Find(procs.replace, "QVImaging_RecordReplace") && all;
    return all ? &procs : nullptr;
}

} // namespace

// Null is kept as well: after a failed load later calls do not search again, so callers must check
// the result before using it.
const RecordingProcs* Recording() {
    static const RecordingProcs* const procs = Load();   // once, thread-safe; reported then
    return procs;
}

} // namespace qvh::imaging
