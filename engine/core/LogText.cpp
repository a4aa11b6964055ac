/*
 * Turns a caught exception or an owner's life token into text for log messages.
 */
#include "engine/core/LogText.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::detail {

std::string ExceptionText(std::exception_ptr error) {
  if (!error) return "no exception";
  // An exception_ptr gives no direct access to its exception; rethrowing it lets the handlers pick
  // by type.
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}

std::string OwnerName(const std::shared_ptr<ObjectLife>& owner) {
  if (!owner || !owner->alive()) return "?";
  if (const auto* component = dynamic_cast<const Component*>(owner->object)) return component->name();
  return owner->object->name();
}

}  // namespace engine::detail
