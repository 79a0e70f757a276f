#pragma once
// Watches the document a layout view shows (the layout widget's boss,
// observer IID IID_IPAGEITEMDESELECTOBSERVER) for items that are locked or
// hidden: a hidden item, and a locked one while the session keeps locked
// items out of the selection, leaves the view's selection with everything
// inside it. The whole view is drawn again after such a change, so that the
// items' handles and badges follow. Attached and detached with the view.
#include "subj/observer.h"

class IDocument;
class ISubject;
class UIDList;

class PageItemDeselectObserver : public CObserver {
public:
    explicit PageItemDeselectObserver(IZQUnknown* boss);
    ~PageItemDeselectObserver() override;

    void AutoAttach() override;
    void AutoDetach() override;
    void Update(const ClassID& message, ISubject* subject, const ZQIID& protocol, void* changedBy) override;

private:
    // The subject of the view's document, a reference added; nil without one.
    ISubject* QueryDocumentSubject();
    // Takes the items, and every item inside them, out of the view's selection.
    void DeselectItems(const UIDList& items);
    // Draws the whole view again and lets the items' drawings go.
    void RedrawItems(const UIDList& items);
};
