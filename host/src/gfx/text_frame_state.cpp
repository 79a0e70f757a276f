// The state of a text frame's text (see doc/text_frame_state.h).
#include "doc/text_frame_state.h"

#include <cctype>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "doc/database.h"
#include "doc/page_item.h"
#include "draw_manager_internal.h"
#include "ids/host_class_ids.h"
#include "om/object_model.h"
#include "runtime/alloc.h"

namespace qvh::detail {
namespace {

// Counts the bytes that are not white space, so "a b\n" gives 2. Leaving blanks out lets a story's
// text be compared with its laid-out lines, which may lack the blanks at a break. The unsigned
// char keeps bytes above 127 in the range isspace accepts.
size_t Printed(const std::string& text) {
    size_t n = 0;
    for (unsigned char c : text) n += std::isspace(c) ? 0 : 1;
    return n;
}

class TextFrameStateUtils final : public CZQUnknown<ITextFrameStateUtils>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    // Returns 0, with the flags already cleared, for a null item, an item without a database or
    // one of another boss class. A null flags pointer is allowed.
    bool16 GetTextFrameState(IZQUnknown* item, uint32* flags) override {
        if (flags) *flags = 0;
        const UIDRef ref = item ? GetUIDRef(item) : UIDRef{};
        IDataBase* db = ref.GetDataBase();
        if (!db || db->GetClass(ref.GetUID()) != kTextFrameBoss) return 0;
        InterfacePtr<IHierarchy> frame(static_cast<IHierarchy*>(db->Instantiate(ref.GetUID(), IID_IHIERARCHY)));
        const UID columnsUID = frame && frame->GetChildCount() > 0 ? frame->GetChildUID(0) : kInvalidUID;
        InterfacePtr<IMultiColumnTextFrame> columns(
            static_cast<IMultiColumnTextFrame*>(db->Instantiate(columnsUID, IID_IMULTICOLUMNTEXTFRAME)));
        InterfacePtr<ITextStory> story(
            columns ? static_cast<ITextStory*>(db->Instantiate(columns->GetStoryUID(), IID_ITEXTSTORY)) : nullptr);
        uint32 state = 0;
        // A frame without columns or story has nothing to show, so it is reported as empty and the
        // call still succeeds.
        const size_t wanted = story ? Printed(story->GetText()) : 0;
        if (wanted == 0) state |= kTextFrameEmpty;
        else {
            size_t shown = 0;
            // The lines of all columns returned for the story are summed, so the answer concerns
            // the whole story, not this frame's share: 10 printed bytes with 7 in the lines give
            // overset.
            for (const auto& [column, lines] : qvh::gfx::detail::LayoutStory(db, columns->GetStoryUID()))
                for (const auto& line : lines) shown += Printed(line.text);
            if (shown < wanted) state |= kTextFrameOverset;
        }
        if (flags) *flags = state;
        return 1;
    }
};

void Contribute(HostBossContribution& all) {
    RegisterHostImplementation<TextFrameStateUtils>(kTextFrameStateUtilsImpl);
    all.addIns.push_back({kUtilsBoss, {{IID_ITEXTFRAMESTATEUTILS, kTextFrameStateUtilsImpl}}});
}
HostBossContributorRegistrar gRegistrar(&Contribute);

} // namespace
} // namespace qvh::detail
