#pragma once
// Watches the panorama of one layout view (the layout widget's boss, observer
// IID IID_ILAYOUTVIEWOBSERVER, protocol IID_IPANORAMA, immediate and lazy):
// - a scroll or zoom of the panorama (its change messages) records the state
//   of the document's windows with the document;
// - after the view was scrolled to a point, a view that keeps a fit mode is
//   fitted again;
// - lazily, after the panorama zoomed or followed its primary panorama, the
//   document's windows are brought up to date by the host's document-window
//   utility.
#include "runtime/geometry.h"
#include "subj/observer.h"
#include "widgets/panorama.h"

class IDocument;

class LayoutViewObserver : public CObserver {
public:
    explicit LayoutViewObserver(IZQUnknown* boss);
    ~LayoutViewObserver() override;

    void Update(const ClassID& message, ISubject* subject, const ZQIID& protocol, void* changedBy) override;
    void AutoAttach() override;
    void AutoDetach() override;
    void LazyUpdate(ISubject* subject, const ZQIID& protocol, const LazyNotificationData* data) override;

private:
    // The document the view shows, or nil.
    IDocument* GetViewDocument();
    // Processes the command that records the state of the document's windows.
    void SaveDocumentUIState();
    // Fits the view again after a scroll to a point; `sender` made the scroll.
    void RefitAfterScroll(void* sender);
    // Hands the document to the document-window utility's update.
    void UpdateDocumentWindows(IDocument* document);
};
