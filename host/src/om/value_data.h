#pragma once
// Private: the shape of the host's one-value interfaces (a preference, the
// data a widget or a tracker keeps for its callers): one value, kept until
// it is set again. The interface names its getter and setter; the
// implementation answers them from here.
#include <utility>

#include "om/unknown.h"
#include "runtime/alloc.h"
#include "runtime/geometry.h"

namespace qvh::detail {

template <typename I, typename T>
class ValueData : public CZQUnknown<I>, public HostAllocated {
public:
    explicit ValueData(IZQUnknown* boss, T initial = T{}) : CZQUnknown<I>(boss), fValue(std::move(initial)) {}

protected:
    const T& Value() const { return fValue; }
    void SetValue(T value) { fValue = std::move(value); }

private:
    T fValue;
};

// A yes/no preference: on until it is set; any value but 0 sets it on.
template <typename I>
class BooleanPreference : public ValueData<I, bool16> {
public:
    explicit BooleanPreference(IZQUnknown* boss) : ValueData<I, bool16>(boss, 1) {}

protected:
    void SetOn(bool16 on) { this->SetValue(on ? 1 : 0); }
};

} // namespace qvh::detail
