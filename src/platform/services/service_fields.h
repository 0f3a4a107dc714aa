#pragma once
// Readable values of the game's static services, by service name, so that a
// scenario can check `expect field @Service.NAME == VALUE` as it checks a
// component's fields. A service registers a reader once; the reader answers
// nothing (std::nullopt) for names it does not declare.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/value.h"

namespace platform {

using ServiceFieldReader = std::function<std::optional<Value>(std::string_view field)>;

void RegisterServiceFields(std::string service, ServiceFieldReader reader);
// Empty when the service is unknown; otherwise what its reader says.
std::optional<Value> ReadServiceField(std::string_view service, std::string_view field, bool* serviceKnown = nullptr);

}  // namespace platform
