#pragma once

#include <string_view>
#include <vector>

namespace backend::server {

// The database schema as a list of migrations: entry i brings a database from user_version i to
// i + 1. Entries are only ever appended.
class Schema {
 public:
  static const std::vector<std::string_view>& Migrations();
};

}  // namespace backend::server
