/*
 * Walks the text cache of the same boss by flat index and reports each focus's story and range.
 * GetFirstFocus restarts the walk and GetNextFocus advances it. The focus is looked up afresh on
 * each call, so a cache that changes in between shifts what the next index means.
 */
#include "selection/textcache/LayoutTextFocusList.h"

#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "doc/database.h"
#include "selection/textcache/ILayoutTextCache.h"

QV_REGISTER_IMPLEMENTATION(LayoutTextFocusList, kLayoutTextFocusListImpl)

LayoutTextFocusList::LayoutTextFocusList(IZQUnknown* boss) : CZQUnknown(boss) {}

bool16 LayoutTextFocusList::GetFirstFocus(UIDRef* model, int32_t* start, int32_t* end, bool16* lean) {
    fNext = 1;
    return Report(0, model, start, end, lean);
}

bool16 LayoutTextFocusList::GetNextFocus(UIDRef* model, int32_t* start, int32_t* end, bool16* lean) {
    // The position moves on even when nothing is reported, so a caller should stop at the first 0.
    return Report(fNext++, model, start, end, lean);
}

bool16 LayoutTextFocusList::Report(uint32_t index, UIDRef* model, int32_t* start, int32_t* end, bool16* lean) {
    InterfacePtr<ILayoutTextCache> cache(fBoss, IID_ILAYOUTTEXTCACHE);
    InterfacePtr<ITextFocus> focus(cache ? cache->GetTextAt(index) : nullptr);
    if (!focus) return 0;
    // A focus whose story let it go names no text: reported as none, the
    // outputs untouched.
    InterfacePtr<IZQUnknown> text(focus->QueryTextModel());
    if (!text) return 0;
    if (model) *model = ::GetUIDRef(text.get());
    RangeData range;
    focus->GetRange(&range);
    if (start) *start = range.start;
    if (end) *end = range.end;
    // A lean of 1 is reported as 1 and any other value as 0.
    if (lean) *lean = range.lean == 1 ? 1 : 0;
    return 1;
}
