/*
 * Links caller-owned records into two singly linked lists and later walks them to register their
 * contents with an object model. Nothing is allocated or copied here, so a record must stay alive
 * and in place as long as its list is used. Since each push goes to the front, the walk meets the
 * newest record first: pushing A, B, C hands over C, B, A.
 */
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"

namespace {
// Plain pointers: zero-initialised before any dynamic initialiser runs, so a
// registration of any priority finds its list.
ImplementationRegistration* gImplementationHead = nullptr;
BossFactoryRegistration* gBossFactoryHead = nullptr;
} // namespace

// Answers a reference to the head pointer itself, so a caller can push onto the list as well as
// walk it.
ImplementationRegistration*& ImplementationListHead() { return gImplementationHead; }
BossFactoryRegistration*& BossFactoryListHead() { return gBossFactoryHead; }

ImplementationRegistration* PushImplementation(ImplementationRegistration*& head, ImplementationRegistration* record,
                                               ImplementationID id, ImplCreateProc create, ImplDestroyProc destroy,
                                               ImplSizeProc size, ImplReadWriteProc readWrite,
                                               ImplStreamStateProc streamState, ImplResetProc reset) {
    record->fID = id;
    record->fCreate = create;
    record->fDestroy = destroy;
    record->fSize = size;
    record->fReadWrite = readWrite;
    record->fStreamState = streamState;
    record->fReset = reset;
    // The old head must be saved before it is replaced, or the rest of the list is lost. A record
    // goes in only once: pushing the current head again would make it its own successor and the
    // walk would never end.
    record->fNext = head;
    head = record;
    return record;
}

BossFactoryRegistration* PushBossFactory(BossFactoryRegistration*& head, BossFactoryRegistration* record,
                                         ClassID classID, BossFactoryProc factory) {
    record->fClass = classID;
    record->fFactory = factory;
    record->fNext = head;
    head = record;
    return record;
}

ImplementationRegistration* RegisterImplementation(ImplementationRegistration* record, ImplementationID id,
                                                   ImplCreateProc create, ImplDestroyProc destroy, ImplSizeProc size,
                                                   ImplReadWriteProc readWrite, ImplStreamStateProc streamState,
                                                   ImplResetProc reset) {
    return PushImplementation(gImplementationHead, record, id, create, destroy, size, readWrite, streamState, reset);
}

BossFactoryRegistration* RegisterBossFactory(BossFactoryRegistration* record, ClassID classID,
                                             BossFactoryProc factory) {
    return PushBossFactory(gBossFactoryHead, record, classID, factory);
}

void HandBossFactoriesTo(IObjectModel* objectModel, PluginID plugin, BossFactoryRegistration* head) {
    if (!objectModel) return;
    for (auto* record = head; record; record = record->fNext)
        if (record->fFactory) objectModel->RegisterBossFactory(plugin, record->fClass, record->fFactory);
}

// Unlike the boss factories, no record is skipped here: the read-write, stream-state and reset
// functions are optional and reach the object model as nil when none were given.
void HandImplementationsTo(IObjectModel* objectModel, PluginID plugin, ImplementationRegistration* head) {
    if (!objectModel) return;
    for (auto* record = head; record; record = record->fNext)
        objectModel->RegisterImplementation(plugin, record->fID, record->fCreate, record->fDestroy, record->fSize,
                                            record->fReadWrite, record->fStreamState, record->fReset);
}
