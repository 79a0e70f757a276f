#pragma once
// Drops a cached focus when the document says its story's text model was
// replaced (message 513 on protocol 568).
#include "subj/observer.h"

class TextCacheFocusObserver : public CObserver {
public:
    explicit TextCacheFocusObserver(IZQUnknown* boss);
    void Update(const ClassID& message, ISubject* subject, const ZQIID& protocol, void* data) override;
    void AutoAttach() override;
    void AutoDetach() override;

private:
    ISubject* QueryDocumentSubject();
};
