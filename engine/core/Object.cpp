/*
 * Gives each object an increasing id, starting at 1, and a life token that its destructor sets to
 * null.
 */
#include "engine/core/Object.h"

namespace engine {

namespace {
int nextInstanceId = 1;
}

Object::Object(std::string name)
    : name_(std::move(name)), instanceId_(nextInstanceId++), life_(std::make_shared<ObjectLife>()) {
  life_->object = this;
}

Object::~Object() { life_->object = nullptr; }

int Object::lastInstanceId() { return nextInstanceId - 1; }

}  // namespace engine
