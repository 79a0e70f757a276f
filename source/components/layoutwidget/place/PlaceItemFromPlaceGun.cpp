/*
 * Gives callers that hold only a document access to its place gun. The gun is queried anew for
 * each call and kept no longer than that call; questions go straight to it, while the advancing
 * calls pass through Advance to IPlaceGunUtils. A missing document or gun is reported by an
 * assertion and answered with 0 or kInvalidUID.
 */
#include "place/PlaceItemFromPlaceGun.h"

#include "doc/document.h"
#include "doc/place_gun.h"
#include "om/utils.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "runtime/assert.h"

QV_REGISTER_IMPLEMENTATION(PlaceItemFromPlaceGun, kPlaceItemFromPlaceGunImpl)

namespace {

// The document's gun, with a reference; nil (reported) without a document
// or a gun.
IPlaceGun* QueryGun(IDocument* doc) {
    if (!doc) {
        QV_ASSERT_FAIL("No active document to get placegun from");
        return nullptr;
    }
    auto* gun = static_cast<IPlaceGun*>(doc->QueryInterface(IID_IPLACEGUN));
    if (!gun) QV_ASSERT_FAIL("No placegun!!");
    return gun;
}

// Shared frame of the four advancing calls: `operation` runs only with both gun and utilities at
// hand, so it need not test its pointers. InterfacePtr takes over the reference from QueryGun and
// releases it on return. Missing utilities give 0 without a report.
template <typename Operation>
int32 Advance(IDocument* doc, Operation operation) {
    InterfacePtr<IPlaceGun> gun(QueryGun(doc));
    Utils<IPlaceGunUtils> utils;
    return gun && utils ? operation(utils.get(), gun.get()) : 0;
}

} // namespace

UID PlaceItemFromPlaceGun::GetFirstPlaceItem(IDocument* doc) {
    InterfacePtr<IPlaceGun> gun(QueryGun(doc));
    return gun ? gun->GetFirstPlaceItem() : kInvalidUID;
}

bool16 PlaceItemFromPlaceGun::IsGunLoaded(IDocument* doc) {
    InterfacePtr<IPlaceGun> gun(QueryGun(doc));
    return gun ? gun->IsLoaded() : 0;
}

int32 PlaceItemFromPlaceGun::CountPlaceItems(IDocument* doc) {
    InterfacePtr<IPlaceGun> gun(QueryGun(doc));
    return gun ? gun->CountItems() : 0;
}

int32 PlaceItemFromPlaceGun::AdvanceGun(IDocument* doc) {
    return Advance(doc, [](IPlaceGunUtils* u, IPlaceGun* g) { return u->AdvanceGun(g, 0); });
}

int32 PlaceItemFromPlaceGun::AdvanceGunAlt(IDocument* doc) {
    return Advance(doc, [](IPlaceGunUtils* u, IPlaceGun* g) { return u->AdvanceGun(g, 1); });
}

int32 PlaceItemFromPlaceGun::AdvanceGunText(IDocument* doc) {
    return Advance(doc, [](IPlaceGunUtils* u, IPlaceGun* g) { return u->AdvanceGunText(g, 0); });
}

int32 PlaceItemFromPlaceGun::AdvanceGunTextAlt(IDocument* doc) {
    return Advance(doc, [](IPlaceGunUtils* u, IPlaceGun* g) { return u->AdvanceGunText(g, 1); });
}
