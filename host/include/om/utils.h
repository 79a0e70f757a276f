#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
#include "om/unknown.h"

// The session-wide utilities boss: one interface per utility, host and plug-in alike.
namespace UtilsBoss {
// The utility interface with a reference added, or nil.
IZQUnknown* QueryUtils(ZQIID id);
} // namespace UtilsBoss

// A temporary holder on a utility: `Utils<ILayoutUIUtils>()->FrontView()`.
template <typename T>
class Utils {
public:
    Utils() : fPtr(static_cast<T*>(UtilsBoss::QueryUtils(T::kDefaultIID))) {}
    explicit Utils(ZQIID id) : fPtr(static_cast<T*>(UtilsBoss::QueryUtils(id))) {}
    T* operator->() const { return fPtr.get(); }
    T* get() const { return fPtr.get(); }
    explicit operator bool() const { return static_cast<bool>(fPtr); }

private:
    InterfacePtr<T> fPtr;
};
QVHOST_PUBLIC_END
