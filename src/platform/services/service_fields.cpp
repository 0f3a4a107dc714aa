/*
 * Keeps a process-wide map from service name to reader function and answers field queries through
 * it.
 */
#include "platform/services/service_fields.h"

#include <map>

namespace platform {
namespace {
std::map<std::string, ServiceFieldReader, std::less<>>& Readers() {
  // Built on first use, so registering from a static initialiser works in any order.
  static std::map<std::string, ServiceFieldReader, std::less<>> readers;
  return readers;
}
}  // namespace

void RegisterServiceFields(std::string service, ServiceFieldReader reader) {
  // Registering a name again replaces its reader.
  Readers()[std::move(service)] = std::move(reader);
}

std::optional<Value> ReadServiceField(std::string_view service, std::string_view field, bool* serviceKnown) {
  auto& readers = Readers();
  auto it = readers.find(service);
  if (serviceKnown) *serviceKnown = it != readers.end();
  if (it == readers.end()) return std::nullopt;
  return it->second(field);
}

}  // namespace platform
