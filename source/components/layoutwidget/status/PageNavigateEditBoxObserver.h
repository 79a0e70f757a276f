#pragma once
// Carries out a page typed or picked in the page box: the box shows it, then
// the view goes there (set-spread and centring for a master spread, set-page
// for a page; a skipped page only when the host's prompt lets it). An entry
// that names nothing puts the view's page back in the box.
#include "om/unknown.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "subj/observer.h"

class PageNavigateEditBoxObserver : public CObserver {
public:
    explicit PageNavigateEditBoxObserver(IZQUnknown* boss) : CObserver(boss, IID_IPAGENAVIGATEEDITBOXOBSERVER) {}
    ~PageNavigateEditBoxObserver() override;
    void Update(const ClassID& message, ISubject* subject, const ZQIID& protocol, void* changedBy) override;
    void AutoAttach() override;
    void AutoDetach() override;
};
