#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "backend/SigningKey.h"
#include "backend/server/Database.h"
#include "backend/server/ProfileStore.h"
#include "backend/server/ScriptRegistry.h"
#include "backend/server/ServerContent.h"
#include "backend/server/ServerOptions.h"

namespace backend::server {

// What the request handlers share while the server runs. Everything but the database (which has
// its own lock) and the profile store (its own too) is read-only then.
struct ServerState {
  ServerOptions options;
  ScriptRegistry scripts;
  std::unique_ptr<Database> db;
  ProfileStore profiles;  // used inside the database's work only
  std::unique_ptr<const ServerContent> content;
  std::optional<SigningKey> receiptKey;
  std::optional<SigningKey> identityKey;
  // Tests: runs after a request's work has committed and before its reply is sent.
  std::function<void(const std::string& path)> beforeReply;

  std::int64_t Now() const;
  // "_" + the backend version: the suffix of the title data's versioned keys.
  std::string versionSuffix() const {
    std::string suffix = "_";  // not "_" + text: g++ 12 warns falsely (-Wrestrict) on that at -O2 and up
    return suffix.append(std::to_string(options.backendVersion));
  }
};

}  // namespace backend::server
