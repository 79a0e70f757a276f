#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The base of an observer that follows the selection the user works on: the
// selection of the session's active context. AutoAttach attaches it to the
// active context (protocol 290) and to the context's selection manager
// (IID_ISELECTIONCHANGEDPROTOCOL); when the context's selection changes the
// observer moves to the new one and HandleSelectionChanged runs for it; each
// broadcast change of the selection runs HandleSelectionChanged too.
// AutoDetach undoes both attachments. Update passes other protocols on to
// HandleOtherChange.
//
// Main thread only.
#include "sel/selection.h"
#include "subj/observer.h"

class ActiveSelectionObserver : public CObserver {
public:
    explicit ActiveSelectionObserver(IZQUnknown* boss, const ZQIID& observerIID = IID_IOBSERVER);
    ~ActiveSelectionObserver() override;

    void Update(const ClassID& message, ISubject* subject, const ZQIID& protocol, void* changedBy) override;
    void AutoAttach() override;
    void AutoDetach() override;

protected:
    // The selection changed (or the context now has another selection);
    // `manager` may be nil when the context has none.
    virtual void HandleSelectionChanged(ISelectionManager* manager) = 0;
    virtual void HandleOtherChange(const ClassID&, ISubject*, const ZQIID&, void*) {}
    // The selection manager followed now, no reference added; nil when none.
    ISelectionManager* GetSelectionManager() const { return fManager; }

private:
    void Follow(ISelectionManager* manager);
    ISelectionManager* fManager = nullptr;  // one reference while followed
    bool fAttached = false;
};
QVHOST_PUBLIC_END
