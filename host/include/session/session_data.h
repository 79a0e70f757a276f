#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The session data store: small values under numeric keys that code far
// apart uses to tell each other what is running (16: skip item-cache
// invalidation; 20: a layout paint runs; 32: the panorama scrolls by pixels;
// 131: resize tracking; 137: a container drop). Thread-safe. The store is
// emptied when the session ends.
#include <mutex>
#include <string>
#include <unordered_map>
#include <boost/blank.hpp>
#include <boost/variant.hpp>
#include "ids/id_type.h"
#include "runtime/geometry.h"

using QuorvaneSessionDataStoreKeyType = uint32;
// The 16-bit boolean (and any uint16) is the fourth alternative
// (index 3); a missing key answers boost::blank, and boost::get of another
// alternative throws boost::bad_get.
using QuorvaneSessionDataValue = boost::variant<boost::blank, int32, double, uint16, UID, std::string>;

class QuorvaneSessionDataManager {
public:
    static QuorvaneSessionDataManager& Instance();

    QuorvaneSessionDataValue GetValue(QuorvaneSessionDataStoreKeyType key) const;
    // Replaces the key's value.
    void Insert(QuorvaneSessionDataStoreKeyType key, const QuorvaneSessionDataValue& value);
    // Nothing for a missing key.
    void RemoveKey(QuorvaneSessionDataStoreKeyType key);
    // Empties the store (the host does this when the session ends).
    void Clear();

private:
    QuorvaneSessionDataManager() = default;
    mutable std::mutex fMutex;
    std::unordered_map<QuorvaneSessionDataStoreKeyType, QuorvaneSessionDataValue> fValues;
};
QVHOST_PUBLIC_END
