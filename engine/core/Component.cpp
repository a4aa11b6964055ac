/*
 * Forwards a component's transform, name and tag calls to its GameObject, so renaming a component
 * renames the whole object.
 */
#include "engine/core/Component.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

// The owner is taken from the ConstructionScope its GameObject has open at that moment; with none
// open, the constructor throws.
Component::Component() : gameObject_(GameObject::ConstructionScope::Current()) {
  if (!gameObject_) throw std::logic_error("components are made with GameObject::AddComponent");
}

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }
void Component::set_name(std::string name) { gameObject_->set_name(std::move(name)); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

}  // namespace engine
