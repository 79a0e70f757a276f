#pragma once
// What keeps the selection tool's hover feedback true to the screen:
//
// - PointerToolEventWatcher, registered while the tool is active, follows the
//   Command key (a press with it held lends the selection tools to other
//   tools, so the hover starts and stops with it) and starts the tool's
//   observer; it is removed from the dispatcher as the very watcher that was
//   added, whatever it watches.
// - PointerToolObserver erases the hover feedback at once when the tool
//   changes, when the view's scroll or zoom changes, when the front view
//   changes (it then watches the new one) and when told to clear it (the
//   selection box appearing over the item); it ends the live-corner mode
//   when the selection changes.
#include "sel/active_selection_observer.h"
#include "widgets/tools.h"

class IControlView;

// The message that asks the observer to erase the hover feedback now.
constexpr ClassID kClearRolloverMessage{118997};

class PointerToolEventWatcher final : public CEventWatcher {
public:
    explicit PointerToolEventWatcher(IZQUnknown* boss);
    ~PointerToolEventWatcher() override;
    bool16 WatchEvent(IEvent* event) override;
    void StartWatching() override;
    void StopWatching() override;

private:
    bool16 fCommandDown = 0;
};

class PointerToolObserver final : public ActiveSelectionObserver {
public:
    explicit PointerToolObserver(IZQUnknown* boss);
    ~PointerToolObserver() override;
    void Update(const ClassID& message, ISubject* subject, const ZQIID& protocol, void* changedBy) override;
    void AutoAttach() override;
    void AutoDetach() override;

protected:
    void HandleSelectionChanged(ISelectionManager* manager) override;

private:
    // Follows the active context's layout view (its scroll and zoom).
    void WatchView();
    void EraseAndReset();
    IControlView* fView = nullptr;  // one reference while watched
    bool fAttached = false;
};
