/*
 * Keeps the handlers in a map by name. Find returns a pointer into that map, or null for an
 * unknown name, so the registry must outlive its use.
 */
#include "backend/server/ScriptRegistry.h"

namespace backend::server {

void ScriptRegistry::Register(std::string name, ScriptHandler handler) { handlers_[std::move(name)] = std::move(handler); }

const ScriptHandler* ScriptRegistry::Find(std::string_view name) const {
  const auto it = handlers_.find(name);
  return it == handlers_.end() ? nullptr : &it->second;
}

std::vector<std::string> ScriptRegistry::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, handler] : handlers_) names.push_back(name);
  return names;
}

}  // namespace backend::server
