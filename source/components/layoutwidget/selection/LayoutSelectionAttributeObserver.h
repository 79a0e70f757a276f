#pragma once
// The layout concrete selection's observer of its document while it is the
// active one: items that are about to be deleted or taken out of the
// document leave the selection, and selected text frames whose text
// changed get their focuses anew.
#include "doc/uid.h"
#include "subj/observer.h"

class LayoutSelectionAttributeObserver : public CObserver {
public:
    explicit LayoutSelectionAttributeObserver(IZQUnknown* boss);
    void AutoAttach() override;
    void AutoDetach() override;
    void Update(const ClassID& message, ISubject* subject, const ZQIID& protocol, void* changedBy) override;

private:
    ISubject* QueryDocumentSubject();
    void RefreshTextCache(const UIDList& changed);
    void Deselect(const UIDList& changed);
};
