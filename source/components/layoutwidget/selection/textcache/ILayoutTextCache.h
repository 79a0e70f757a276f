#pragma once
// The text focuses of the selected text frames, kept on the layout concrete
// selection for the host's text suites: one focus per text container of each
// selected item, over the container's whole story. The layout selection
// suite rebuilds it after each change of the selection (from the target's
// own lists of added and removed items, never from the whole selection).
#include "doc/uid.h"
#include "om/unknown.h"
#include "public/ids/LayoutUIInterfaceIDs.h"

class ITextFocus;

class ILayoutTextCache : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ILAYOUTTEXTCACHE;
    virtual void Rebuild() = 0;
    virtual void RefreshItems(const UIDList& items) = 0;
    virtual void Clear() = 0;
    // The focus at `index` across the entries, a reference added; nil
    // at or beyond the number of focuses.
    virtual ITextFocus* GetTextAt(uint32_t index) = 0;
    virtual void RemoveFocusesOfModel(IZQUnknown* model) = 0;
    // The number of entries and of focuses held.
    virtual int32_t CountEntries() const = 0;
    virtual int32_t CountFocuses() const = 0;
};
