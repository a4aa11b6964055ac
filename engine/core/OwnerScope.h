#pragma once

#include <memory>

#include "engine/core/ObjectFwd.h"

namespace engine {

// Names the component whose code is running. The engine opens one around every callback it
// makes into a component; a task created inside binds to that component's life.
class OwnerScope {
 public:
  explicit OwnerScope(std::shared_ptr<ObjectLife> owner);
  ~OwnerScope();
  OwnerScope(const OwnerScope&) = delete;
  OwnerScope& operator=(const OwnerScope&) = delete;

  static const std::shared_ptr<ObjectLife>& Current();

 private:
  std::shared_ptr<ObjectLife> previous_;
};

}  // namespace engine
