/*
 * Creates the concrete selection for a layout view: a request for the layout owner class gets a
 * new boss, which is bound to its manager and owner before it is handed out.
 */
#include "selection/LayoutSelectionFactory.h"

#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "om/object_model.h"
#include "runtime/assert.h"

QV_REGISTER_IMPLEMENTATION(LayoutSelectionFactory, kLayoutSelectionFactoryImpl)

LayoutSelectionFactory::LayoutSelectionFactory(IZQUnknown* boss) : CZQUnknown(boss) {}

IConcreteSelection* LayoutSelectionFactory::QueryConcreteSelection(ISelectionManager* manager, const UIDRef& owner,
                                                                   const ClassID& ownerClass) {
    // Another owner class is an ordinary refusal, so it returns null without the assertion that a
    // failed creation raises.
    if (ownerClass != kLayoutSelectionOwnerClass) return nullptr;
    auto* csb = static_cast<IConcreteSelection*>(
        CreateObject(kConcreteLayoutSelectionBoss, IID_ICONCRETESELECTION, GetObjectModelInstance()));
    if (!csb) {
        QV_ASSERT_FAIL("Unable to create concrete selection boss %x.", kConcreteLayoutSelectionBoss.Get());
        return nullptr;
    }
    csb->Init(manager, owner);
    return csb;
}
