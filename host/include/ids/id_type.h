#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// One strong type per ID space. The same number means different things in
// different spaces (118785 is a plug-in, a boss class, an implementation, a
// widget, an inval handler and a service), so the compiler must catch a mix-up.
#include <compare>
#include <cstdint>
#include <functional>
#include <string>

template <typename Tag>
class IDType {
public:
    constexpr IDType() = default;
    explicit constexpr IDType(uint32_t value) : fValue(value) {}
    constexpr uint32_t Get() const { return fValue; }
    friend constexpr bool operator==(IDType, IDType) = default;
    friend constexpr auto operator<=>(IDType, IDType) = default;
    // "kind:number", for logs and reports.
    std::string ToString() const { return std::string(Tag::kName) + ":" + std::to_string(fValue); }

private:
    uint32_t fValue = 0;
};

template <typename Tag>
struct std::hash<IDType<Tag>> {
    size_t operator()(IDType<Tag> id) const noexcept { return std::hash<uint32_t>()(id.Get()); }
};

struct ClassIDTag { static constexpr const char* kName = "class"; };
struct ZQIIDTag { static constexpr const char* kName = "iid"; };
struct ImplementationIDTag { static constexpr const char* kName = "impl"; };
struct PluginIDTag { static constexpr const char* kName = "plugin"; };
struct WidgetIDTag { static constexpr const char* kName = "widget"; };
struct ActionIDTag { static constexpr const char* kName = "action"; };
struct ServiceIDTag { static constexpr const char* kName = "service"; };
struct InvalHandlerIDTag { static constexpr const char* kName = "invalhandler"; };
struct ScriptIDTag { static constexpr const char* kName = "script"; };
struct PerformanceMetricIDTag { static constexpr const char* kName = "metric"; };
struct RsrcIDTag { static constexpr const char* kName = "rsrc"; };
struct UIDTag { static constexpr const char* kName = "uid"; };

// Messages are ClassIDs and protocols are ZQIIDs, as the callers' signatures have them.
using ClassID = IDType<ClassIDTag>;
using ZQIID = IDType<ZQIIDTag>;
using ImplementationID = IDType<ImplementationIDTag>;
using PluginID = IDType<PluginIDTag>;
using WidgetID = IDType<WidgetIDTag>;
using ActionID = IDType<ActionIDTag>;
using ServiceID = IDType<ServiceIDTag>;
using InvalHandlerID = IDType<InvalHandlerIDTag>;
using ScriptID = IDType<ScriptIDTag>;
using PerformanceMetricID = IDType<PerformanceMetricIDTag>;
using RsrcID = IDType<RsrcIDTag>;
using UID = IDType<UIDTag>;
QVHOST_PUBLIC_END
