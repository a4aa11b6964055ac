#pragma once

#include <exception>
#include <memory>
#include <string>

#include "engine/core/ObjectFwd.h"

namespace engine::detail {

// The message of a caught exception ("unknown exception" when it has none).
std::string ExceptionText(std::exception_ptr error);
// The name of the object behind `owner` (a component's is its object's), "?" once destroyed.
std::string OwnerName(const std::shared_ptr<ObjectLife>& owner);

}  // namespace engine::detail
