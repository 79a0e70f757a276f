// The object model as callers that name it reach it.
#include "om/object_model.h"
#include "om/session.h"

IObjectModel* GetObjectModelInstance() {
    ISession* session = GetExecutionContextSession();
    if (!session) return nullptr;
    InterfacePtr<IObjectModel> om(session, IID_IOBJECTMODEL);
    return om.get();  // the session keeps it
}

IZQUnknown* CreateObject(ClassID classID, ZQIID id, IObjectModel* objectModel) {
    return objectModel ? CreateObject(classID, id) : nullptr;
}
