#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Window-title providers: bosses that provide the service kWindowTitleProviderService in the
// session's service registry (288) and carry IWindowTitleProvider.
// A document window that builds its titles hands them to every provider, in
// registry order, which may change them.
#include "ids/id_type.h"
#include "om/unknown.h"

class IDocumentPresentation;
class ZQString;

constexpr ServiceID kWindowTitleProviderService{3615};
constexpr ZQIID IID_IWINDOWTITLEPROVIDER{91192};

class IWindowTitleProvider : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IWINDOWTITLEPROVIDER;
    // The short and the full title the window is about to take.
    virtual void AdjustTitles(IDocumentPresentation* window, ZQString& shortTitle, ZQString& fullTitle) = 0;
};
QVHOST_PUBLIC_END
