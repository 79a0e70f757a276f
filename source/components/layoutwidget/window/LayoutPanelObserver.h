#pragma once
// Follows the session's active context for a layout pane: when the
// context's view changes, the pane is activated (the view is its layout
// widget) or deactivated (any other view).
#include "subj/observer.h"

class IControlView;

class LayoutPanelObserver : public CObserver {
public:
    explicit LayoutPanelObserver(IZQUnknown* boss);
    ~LayoutPanelObserver() override;

    void Update(const ClassID& message, ISubject* subject, const ZQIID& protocol, void* data) override;
    // Attaches to the session context's subject and remembers the pane's
    // layout widget.
    void AutoAttach() override;
    // Detaches; when the window keeps another visible layout view, that view
    // becomes the context's view.
    void AutoDetach() override;

    IControlView* GetLayoutView() const { return fLayoutView; }

private:
    IControlView* fLayoutView = nullptr;  // not owned
};
