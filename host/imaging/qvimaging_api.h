#pragma once
// What libqvimaging.so exports: the address-lookup procedure and the test
// hooks. libqvhost finds them with dlsym; the host's public side is
// imaging/imaging_host.h.
#include <cstdint>

#include "imaging/imaging_procs.h"
#include "imaging/imaging_record.h"

#define QV_IMAGING_EXPORT __attribute__((visibility("default")))

extern "C" {

// getAddrProc: the procedure that the pair (short name, long name) names in
// table `tableName`; nil for an unknown table or name (or a name a test
// omitted). The long name decides when it is given (a pair with an unknown
// long name answers nil); the short name is used only when the long name is
// nil. The five entry procedures answer under
// table "TYV". Client classes are not tables: their methods answer only
// through the container's GetMethod.
QV_IMAGING_EXPORT void* QVImaging_GetAddrProc(const char* tableName, const char* shortName, const char* longName);

// Recording graphic trees (imaging_record.h, which states what each does).
QV_IMAGING_EXPORT TYVObjectPtr QVImaging_RecordNewGroup(const QVImagingMatrix* matrix);
QV_IMAGING_EXPORT TYVObjectPtr QVImaging_RecordClipGroup(TYVObjectPtr parent, const QVImagingPath* path,
                                                         const QVImagingMatrix* pathToGroup, int32_t evenOdd);
QV_IMAGING_EXPORT int32_t QVImaging_RecordFill(TYVObjectPtr group, const QVImagingPath* path,
                                               const QVImagingMatrix* userToGroup, const QVImagingColor* color,
                                               int32_t evenOdd);
QV_IMAGING_EXPORT int32_t QVImaging_RecordStroke(TYVObjectPtr group, const QVImagingPath* path,
                                                 const QVImagingMatrix* userToGroup, const QVImagingColor* color,
                                                 const QVImagingStroke* stroke);
QV_IMAGING_EXPORT int32_t QVImaging_RecordImage(TYVObjectPtr group, const void* pixels, int32_t width, int32_t height,
                                                int32_t rowBytes, const QVImagingMatrix* imageToGroup, double alpha);
QV_IMAGING_EXPORT int32_t QVImaging_RecordHairline(TYVObjectPtr group, const QVImagingPath* path,
                                                   const QVImagingMatrix* userToGroup, const QVImagingColor* color);
QV_IMAGING_EXPORT int32_t QVImaging_RecordHairlineFrame(TYVObjectPtr group, const double rect[4],
                                                        const QVImagingMatrix* userToGroup,
                                                        const QVImagingColor* color);
QV_IMAGING_EXPORT int32_t QVImaging_RecordGuide(TYVObjectPtr group, double x0, double y0, double x1, double y1,
                                                const QVImagingMatrix* userToGroup, const QVImagingColor* color);
QV_IMAGING_EXPORT int32_t QVImaging_RecordGreekable(TYVObjectPtr parent, double textSize,
                                                    const QVImagingMatrix* userToGroup, TYVObjectPtr* text,
                                                    TYVObjectPtr* greek);
QV_IMAGING_EXPORT int32_t QVImaging_RecordFinish(TYVObjectPtr group);
QV_IMAGING_EXPORT int32_t QVImaging_RecordAppend(TYVObjectPtr group, TYVObjectPtr graphic);
QV_IMAGING_EXPORT int32_t QVImaging_RecordChildCount(TYVObjectPtr group);
QV_IMAGING_EXPORT TYVObjectPtr QVImaging_RecordCopyGroup(TYVObjectPtr group);
QV_IMAGING_EXPORT int32_t QVImaging_RecordReplace(TYVObjectPtr group, int32_t index, TYVObjectPtr graphic);
QV_IMAGING_EXPORT int64_t QVImaging_RecordLeafCount(TYVObjectPtr group);
QV_IMAGING_EXPORT int64_t QVImaging_RecordBytes(TYVObjectPtr group);
QV_IMAGING_EXPORT int32_t QVImaging_RecordGlyphs(TYVObjectPtr group, void* face, double size,
                                                 const QVImagingGlyph* glyphs, int32_t count, const double ink[4],
                                                 const QVImagingMatrix* userToGroup, const QVImagingColor* color);

// Test hooks.
// The compositor's injected fault (imaging_host.h, qvh::test::CompositorFault).
QV_IMAGING_EXPORT void QVImaging_TestSetCompositorFault(int32_t fault);
// Nonzero: the compositors log their calls from now on (the log starts empty).
QV_IMAGING_EXPORT void QVImaging_TestSetCompositorRecording(int32_t on);
// The log, one call a line, into `buffer` (cut to `size` with its NUL);
// answers the size the whole log needs.
QV_IMAGING_EXPORT int32_t QVImaging_TestCompositorLog(char* buffer, int32_t size);
// Passes, presents, read-back nanoseconds, read-back bytes, upload
// nanoseconds, over every compositor; `reset` nonzero sets them to 0 after.
QV_IMAGING_EXPORT void QVImaging_TestCompositorStats(int64_t stats[5], int32_t reset);
// Changes the unregister count, as when the library unregisters an interface.
QV_IMAGING_EXPORT void QVImaging_TestBumpUnregisterCount(void);
// Nonzero: TYVGetUnregisterCountAddr answers nil from now on; 0: the counter again.
QV_IMAGING_EXPORT void QVImaging_TestSetUnregisterCountAddrNil(int32_t nil);
// Lookups of the entry `longName` of `tableName` (a table, a client class or
// "TYV") answer nil, by either name; 1 when there is such an entry, else 0.
QV_IMAGING_EXPORT int32_t QVImaging_TestOmitName(const char* tableName, const char* longName);
// Undoes the two hooks above. The unregister count keeps its value.
QV_IMAGING_EXPORT void QVImaging_TestRestoreHooks(void);
// A new library object (one count) of client class `className`; nil for a
// name that is not a client class.
QV_IMAGING_EXPORT TYVObjectPtr QVImaging_TestNewObject(const char* className);
// A new library object (one count) whose class-name text is nil.
QV_IMAGING_EXPORT TYVObjectPtr QVImaging_TestNewNamelessObject(void);
// Library objects alive now (the library's own permanent ones left out), and
// string atoms alive now.
QV_IMAGING_EXPORT int64_t QVImaging_TestLiveObjectCount(void);
QV_IMAGING_EXPORT int64_t QVImaging_TestLiveAtomCount(void);
// The value the colour engine's option `option` was last set to (NIVInterface2
// SetOption): 1 and `*value` (nil allowed) when it was set, else 0.
QV_IMAGING_EXPORT int32_t QVImaging_TestGetColorEngineOption(uint32_t option, int32_t* value);

} // extern "C"
