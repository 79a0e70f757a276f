#include "private/imaging/ZEBCCOKeys.h"

#include "private/imaging/TYVBaseCalls.h"

namespace TYV_NT_MT {

ZEB_CCO_keys::~ZEB_CCO_keys() {
    for (std::size_t i = kKeyCount; i-- > 0;) fKeys[i].Release();
}

bool ZEB_CCO_keys::Initialize() {
    for (std::size_t i = 0; i < kKeyCount; ++i) {
        const TYVStringAtomRef interned(kKeyTexts[i]);   // the temporary count
        fKeys[i] = interned;                             // a count of its own; the previous value released
    }
    return true;
}

void ZEB_CCO_keys::Terminate() {
    for (TYVStringAtomRef& key : fKeys)
        if (TYVAtomPtr atom = key.Forget()) base::StringDeleteAtom(atom);
}

void ZEB_CCO_keys::Forget() {
    for (TYVStringAtomRef& key : fKeys) key.Forget();
}

} // namespace TYV_NT_MT
