// Text focuses, the focus manager of a story, the text selection target of
// selections and focuses, and the text container of text frames.
#include "sel/text_focus.h"

#include <algorithm>
#include <vector>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "doc/page_item.h"
#include "ids/host_class_ids.h"
#include "om/object_model.h"
#include "runtime/alloc.h"

namespace qvh::detail {
namespace {

// Keeps a story's text focuses and answers which story a text frame shows. The manager on the
// story's boss makes each focus, gives it the story and a range, and clears both when the focus is
// deleted or the manager goes. Apart from that, change counters serve as a selection target, and
// the frame's container finds its story through the frame's children on each call, so it holds no
// story of its own.
class TextFocus : public CZQUnknown<ITextFocus>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    // The caller owns the reference it gets; once the manager has let the focus go, the answer is
    // nil.
    IZQUnknown* QueryTextModel() const override {
        if (fModel) fModel->AddRef();
        return fModel;
    }
    void GetRange(RangeData* range) const override {
        if (range) *range = fRange;
    }
    void Set(IZQUnknown* model, const RangeData& range) {
        fModel = model;
        fRange = range;
    }

private:
    IZQUnknown* fModel = nullptr;  // uncounted: the story's manager clears it before the story goes
    RangeData fRange;
};

class TextFocusManager : public CZQUnknown<ITextFocusManager>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    ~TextFocusManager() override {
        for (ITextFocus* focus : fFocuses) Forget(focus);
    }
    ITextFocus* NewFocus(const RangeData& range, int32_t) override {
        auto* focus = CreateObject2<ITextFocus>(kTextFocusBoss);
        auto* host = dynamic_cast<TextFocus*>(focus);
        if (!host) {
            if (focus) focus->Release();
            return nullptr;
        }
        // The manager and the story share a boss, so the story is found there. This pointer's
        // reference ends with the call, and the focus keeps the bare address.
        InterfacePtr<IZQUnknown> model(fBoss, IID_ITEXTSTORY);
        host->Set(model.get(), range);
        // Two references are now out: the one from creation goes to the caller, this one belongs
        // to the list.
        focus->AddRef();
        fFocuses.push_back(focus);
        return focus;
    }
    void DeleteFocus(ITextFocus* focus) override {
        // Matched by address alone, so a focus of another manager, or one already deleted, is left
        // untouched.
        auto it = std::find(fFocuses.begin(), fFocuses.end(), focus);
        if (it == fFocuses.end()) return;
        fFocuses.erase(it);
        Forget(focus);
    }
    int32_t CountFocuses() const override { return static_cast<int32_t>(fFocuses.size()); }

private:
    static void Forget(ITextFocus* focus) {
        // Emptied before the release because a caller may still hold the focus: it then lives on
        // with no model and a default range instead of pointing at a story that may go.
        if (auto* host = dynamic_cast<TextFocus*>(focus)) host->Set(nullptr, {});
        focus->Release();
    }
    std::vector<ITextFocus*> fFocuses;  // one reference each
};

class TextSelectionTarget : public CZQUnknown<ITextSelectionTarget>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    // A focus change raises both counts, a text change just the general one: two focus changes and
    // one text change give 3 and 2.
    void FocusesChanged() override {
        ++fCount;
        ++fFocusChanges;
    }
    void TextChanged() override { ++fCount; }
    uint32_t GetChangeCount() const override { return fCount; }
    int32_t CountFocusChanges() const override { return fFocusChanges; }

private:
    uint32_t fCount = 0;
    int32_t fFocusChanges = 0;
};

class ObjectRefData : public CZQUnknown<IObjectRefData>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    // No reference is taken here and none is added by Get, so whoever sets the object must keep it
    // alive or set nil first.
    void Set(IZQUnknown* object) override { fObject = object; }
    IZQUnknown* Get() const override { return fObject; }

private:
    IZQUnknown* fObject = nullptr;
};

// A text frame's story through its multi-column item.
class FrameTextContainer : public CZQUnknown<ITextContainer>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    // A frame with no story and a frame whose story is empty both answer 0, and both have length
    // 0.
    bool16 HasTextToFocus() const override {
        InterfacePtr<ITextStory> story(Story());
        return story && !story->GetText().empty() ? 1 : 0;
    }
    IZQUnknown* QueryTextModel() const override { return Story(); }
    int32_t GetTextLength() const override {
        InterfacePtr<ITextStory> story(Story());
        return story ? static_cast<int32_t>(story->GetText().size()) : 0;
    }

private:
    // Looks at the frame's direct children in order and returns the story of the first that is a
    // multi-column item with a valid story UID. If child 0 has no such interface and child 1 names
    // a story, child 1 decides. The reference returned is the caller's, which is why the queries
    // above wrap it in an InterfacePtr.
    ITextStory* Story() const {
        UIDRef frame = ::GetUIDRef(fBoss);
        InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
        for (int32_t i = 0; hierarchy && i < hierarchy->GetChildCount(); ++i) {
            InterfacePtr<IMultiColumnTextFrame> columns(UIDRef(frame.GetDataBase(), hierarchy->GetChildUID(i)),
                                                        IID_IMULTICOLUMNTEXTFRAME);
            if (columns && columns->GetStoryUID() != kInvalidUID)
                return static_cast<ITextStory*>(InstantiateRef(UIDRef(frame.GetDataBase(), columns->GetStoryUID()), IID_ITEXTSTORY));
        }
        return nullptr;
    }
};

class FrameTextContainerSource : public CZQUnknown<IMainItemTOPData>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    // Neither UID is ever valid here, whatever the frame; the text container is the one real
    // answer.
    UID GetTOPFrameUID() const override { return kInvalidUID; }
    UID GetTOPUID() const override { return kInvalidUID; }
    ITextContainer* QueryTextContainer() const override {
        // Relies on the container being on the same boss, so the two are added to the text frame's
        // boss together below.
        return static_cast<ITextContainer*>(fBoss->QueryInterface(IID_ITEXTCONTAINER));
    }
};

constexpr ImplementationID kFrameTextContainerSourceImpl{0xF0503D};

void Contribute(HostBossContribution& all) {
    RegisterHostImplementation<TextFocus>(kTextFocusImpl);
    RegisterHostImplementation<TextFocusManager>(kTextFocusManagerImpl);
    RegisterHostImplementation<TextSelectionTarget>(kHostTextSelectionTargetImpl);
    RegisterHostImplementation<ObjectRefData>(kObjectRefDataImpl);
    RegisterHostImplementation<FrameTextContainer>(kFrameTextContainerImpl);
    RegisterHostImplementation<FrameTextContainerSource>(kFrameTextContainerSourceImpl);
    all.bosses.push_back({kTextFocusBoss,
                          std::nullopt,
                          {{IID_ITEXTFOCUS, kTextFocusImpl},
                           {IID_IOBJECTREFDATA, kObjectRefDataImpl},
                           {IID_ITEXTSELECTIONTARGET, kHostTextSelectionTargetImpl}}});
    // The manager must sit on the story's boss, as NewFocus asks its own boss for the story.
    all.addIns.push_back({kTextStoryBoss, {{IID_ITEXTFOCUSMANAGER, kTextFocusManagerImpl}}});
    all.addIns.push_back({kTextFrameBoss,
                          {{IID_IMAINITEMTOPDATA, kFrameTextContainerSourceImpl},
                           {IID_ITEXTCONTAINER, kFrameTextContainerImpl}}});
}
HostBossContributorRegistrar gRegistrar(&Contribute);

} // namespace
} // namespace qvh::detail
