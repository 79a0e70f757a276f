#pragma once
// The pages' concrete selection's observer of its document while it is the
// active one: the pages of spreads (or master spreads) about to be deleted
// leave the selection before they go.
#include "doc/uid.h"
#include "subj/observer.h"

class SpreadSelectionAttributeObserver : public CObserver {
public:
    explicit SpreadSelectionAttributeObserver(IZQUnknown* boss);
    void AutoAttach() override;
    void AutoDetach() override;
    void Update(const ClassID& message, ISubject* subject, const ZQIID& protocol, void* changedBy) override;

    // Whether a change of the spread lists takes pages away: the deletion of
    // document spreads or master spreads, told before it is done.
    static bool RemovesSpreads(const ClassID& message, const ZQIID& protocol);

private:
    ISubject* QueryDocumentSubject();
    void DeselectPagesOfChangedSpreads(void* changedBy);
};
