/*
 * Ties the imaging glue to the plug-in's lifetime; the base class goes first both ways.
 */
#include "public/libs/publiclib/plugins/PelkoClientPlugIn.h"

#include "private/imaging/TYVGlue.h"
#include "gfx/gruser.h"
#include "runtime/assert.h"

bool16 PelkoClientPlugIn::Load(ISession* session) {
    PlugIn::Load(session);
    TYVGetAddrProc getAddrProc = nullptr;
    if (GRUser* user = GRUser::Instance()) getAddrProc = user->GetAddrProc();
    // Without a GRUser the procedure stays nil, which is reported; the binding's answer still
    // decides the result.
    QV_ASSERT_MSG(getAddrProc != nullptr, "getAddrProc != nil");
    return TYV_NT_MT::LoadImagingGlue(getAddrProc) != 0 ? 1 : 0;
}

bool16 PelkoClientPlugIn::Unload() {
    PlugIn::Unload();
    TYV_NT_MT::UnloadImagingGlue();
    return 1;
}
