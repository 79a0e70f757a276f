/*
 * Creates two kinds of objects for page selections: the concrete selection that a layout view's
 * selection manager works with, and a separate target that holds a copy of a selection's page
 * list. Both factories return a new reference, or nil when the request does not apply or the
 * object cannot be made.
 */
#include "pages/SpreadSelectionFactory.h"

#include "om/object_model.h"
#include "pages/PageSelectionCommon.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "runtime/assert.h"
#include "sel/selection_ids.h"

QV_REGISTER_IMPLEMENTATION(SpreadSelectionFactory, kSpreadSelectionFactoryImpl)
QV_REGISTER_IMPLEMENTATION(SpreadUniformTargetFactory, kSpreadUniformTargetFactoryImpl)

SpreadSelectionFactory::SpreadSelectionFactory(IZQUnknown* boss) : CZQUnknown(boss) {}

IConcreteSelection* SpreadSelectionFactory::QueryConcreteSelection(ISelectionManager* manager, const UIDRef& owner,
                                                                   const ClassID& ownerClass) {
    if (ownerClass != kLayoutSelectionOwnerClass) return nullptr;
    auto* csb = static_cast<IConcreteSelection*>(
        CreateObject(kConcreteSpreadSelectionBoss, IID_ICONCRETESELECTION, GetObjectModelInstance()));
    if (!csb) {
        QV_ASSERT_FAIL("Unable to create concrete selection boss %x.", kConcreteSpreadSelectionBoss.Get());
        return nullptr;
    }
    // The selection learns its manager and owner here, before the caller receives it.
    csb->Init(manager, owner);
    return csb;
}

SpreadUniformTargetFactory::SpreadUniformTargetFactory(IZQUnknown* boss) : CZQUnknown(boss) {}

IZQUnknown* SpreadUniformTargetFactory::QueryUniformTarget(IZQUnknown* source) {
    InterfacePtr<ILayoutTarget> from = pageselection::QueryPageTarget(source);
    if (!from) {
        QV_ASSERT_FAIL("A Layout target interface was not found on the targeting boss.");
        return nullptr;
    }
    const UIDList pages = from->GetItemList(0, 0);
    // An empty selection is an ordinary case, so it returns without a report and before a boss is
    // created.
    if (pages.IsEmpty()) return nullptr;
    InterfacePtr<IZQUnknown> copy(CreateObject(kUniformLayoutTargetBoss, IID_IZQUNKNOWN, GetObjectModelInstance()));
    InterfacePtr<ILayoutTarget> to = pageselection::QueryPageTarget(copy.get());
    if (!copy || !to) {
        QV_ASSERT_FAIL("Unable to create uniform layout targeting boss.");
        return nullptr;
    }
    to->SetItemList(pages);
    // Passes the reference on to the caller; on the failure return above, the smart pointer
    // releases the copy instead.
    return copy.forget();
}
