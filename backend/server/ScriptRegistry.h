#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "backend/server/ScriptContext.h"

namespace backend::server {

using ScriptHandler = std::function<ScriptReply(ScriptContext&)>;

// The server scripts by name. Register before the server starts; lookups are then read-only and
// safe from any request thread.
class ScriptRegistry {
 public:
  // Registering a name again replaces its handler.
  void Register(std::string name, ScriptHandler handler);
  const ScriptHandler* Find(std::string_view name) const;
  std::vector<std::string> Names() const;

 private:
  std::map<std::string, ScriptHandler, std::less<>> handlers_;
};

}  // namespace backend::server
