#pragma once
// Watches changes of page items in the document a layout view shows (19
// protocols on the document's subject, attached by the view's control data
// under IID_ILAYOUTPAGEITEMOBSERVER), and changes told by a page item's own
// subject: each changed item on a spread the view shows invalidates its area
// in the view through its shape, and every changed item's cached drawing is
// dropped. It draws nothing itself.
#include "doc/uid.h"
#include "subj/observer.h"

class IShape;
struct GraphicsData;

class CLayoutPageItemObserver : public CObserver {
public:
    explicit CLayoutPageItemObserver(IZQUnknown* boss);

    void Update(const ClassID& change, ISubject* subject, const ZQIID& protocol, void* changedBy) override;

private:
    // A command changed items of the document.
    void ItemsOfDocumentChanged(const ClassID& change, const ZQIID& protocol, void* changedBy, bool16 selectionFlag);
    // The page item whose subject is `subject` changed.
    void ItemChanged(const ClassID& change, ISubject* subject, const ZQIID& protocol, bool16 selectionFlag);
    // The selection handles of the items of `items` this view shows selected.
    void InvalidateSelectedHandles(const ClassID& change, const UIDList& items);
    // What the lock adornment of `shape`'s item paints.
    void InvalidateLockAdornment(IShape* shape, GraphicsData* data);
    // Whether the spread `spread` of the view's document is shown in the view.
    bool IsSpreadShown(IDataBase* db, UID spread);
    // Whether anything is selected in the view's selection.
    bool16 SelectionFlag();
};
