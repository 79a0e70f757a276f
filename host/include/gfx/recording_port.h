#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The recording port (class kRecordingPortBoss): a port whose drawing is not painted but
// recorded into a graphic group of the graphics manager
// (imaging/imaging_record.h), which drawing ports later play back into
// pixels as often as needed (imaging/zeb_procs.h).
//
// The boss carries IRecordingPort, IViewPort, IGraphicsPort
// (IID_IGRAPHICSPORT, every operation recorded), IRasterPort (IID_IRASTERPORT: its resolution is
// what device-dependent decisions of the recording assume), the drawing
// manager (gfx/draw_manager.h: drawing a spread into this port records it,
// device-dependent parts such as hairlines, guides and greeking recorded so
// that playback decides them under its own device matrix), and
// IRecordingPortCache.
//
// Made with CreateObject (kRecordingPortBoss, IID_IRECORDINGPORT), then Init.
// Main thread only.
//
// The recording's space is the port's view units (the root
// group has the identity matrix; each leaf carries the current matrix as
// its user-to-group matrix). Clip and ClipToRect open a clip group that
// drawing goes into until the Restore or PopClip that takes the clip away;
// under an empty clip nothing is recorded. GetClipBounds answers the box of
// the recorded clips (without one, a box far larger than any drawing). The
// drawing manager's region (SetRegion) is not recorded. Refusals are the
// raster port's, with the same texts.
#include <cstdint>
#include <vector>


#include "doc/uid.h"
#include "ids/id_type.h"
#include "imaging/imaging_procs.h"
#include "om/unknown.h"
#include "runtime/geometry.h"

class IGraphicsContext;

constexpr ClassID kRecordingPortBoss{5654};
constexpr ZQIID IID_IRECORDINGPORT{5679};
constexpr ZQIID IID_IRECORDINGPORTCACHE{5681};

class IRecordingPort : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IRECORDINGPORT;
    // Starts an empty recording (what was recorded before is dropped).
    virtual void Init() = 0;
    // The recorded graphic: a finalised graphic group (kind 1) with a count
    // for the caller; nil before Init or when the library is missing.
    // Recording may go on afterwards only after another Init.
    virtual TYVObjectPtr GetRecordedGraphic() = 0;
};

// A graphic that a cache kept for what is about to be recorded: while one is
// given, drawing into the port records nothing and GetRecordedGraphic
// answers the given graphic.
class IRecordingPortCache : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IRECORDINGPORTCACHE;
    // `graphic` nil: record (the default). The port keeps its own count.
    virtual void UseCachedGraphic(TYVObjectPtr graphic) = 0;
    virtual bool16 IsUsingCachedGraphic() const = 0;
    // `keep` true: while a spread is drawn into the port, each page item of
    // its layers is recorded as a graphic of its own and kept in the item's
    // drawing cache (doc/item_drawing_cache.h) under `drawOptions`; an item
    // whose kept graphic is still valid is not recorded again, its graphic
    // is placed as it was. A change of one item then costs that item's
    // recording, not the spread's. Init turns it off.
    virtual void KeepItemGraphics(bool16 keep, uint64_t drawOptions) = 0;
    // While item graphics are kept: `spread`, when a recording of it that
    // kept them was made before (and its spread's cache still holds it),
    // recorded again from that recording and what changed since, without
    // walking the spread. Each item of its layers whose drawing read a
    // changed object (or whose cache was invalidated) is drawn again through
    // `context` with `viewDrawFlags` as a whole walk would draw it, and
    // takes its old graphic's place; everything else is shared with the old
    // recording, which stays as it was. The answer is the finalised new
    // recording (a count for the caller), or the old one when nothing it
    // shows changed. Nil when it cannot be done that way (none kept before;
    // a page, layer, master, the spread or anything else the walk itself
    // read changed; the change log does not reach back; items are excluded
    // from the drawing; `clip`, the rectangle the caller clips the spread's
    // drawing to, is not the one of that recording): the spread is then to
    // be drawn into the port as usual, which keeps what the next call needs.
    virtual TYVObjectPtr RecordChangedItems(IGraphicsContext* context, const UIDRef& spread, uint32 viewDrawFlags,
                                            const ZQRect& clip) = 0;
};
namespace qvh::gfx {
// When `recording` is the latest recording of `spread` under `drawOptions`
// and IRecordingPortCache::RecordChangedItems made it from the one before:
// that one (`*before`, not counted) and the graphics it put in place of
// that one's (`*placed`, not counted: the recording holds them), so that
// what was worked out on the one before need be worked out again on these
// alone. False otherwise.
__attribute__((visibility("default"))) bool GetRecordedAgainChanges(const UIDRef& spread, uint64_t drawOptions,
                                                                    TYVObjectPtr recording, TYVObjectPtr* before,
                                                                    std::vector<TYVObjectPtr>* placed);
} // namespace qvh::gfx
QVHOST_PUBLIC_END
