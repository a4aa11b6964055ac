/*
 * Keeps one current owner per thread; each scope puts back the owner it replaced, so nested scopes
 * must close innermost first.
 */
#include "engine/core/OwnerScope.h"

#include "engine/core/Object.h"

namespace engine {

namespace {
thread_local std::shared_ptr<ObjectLife> currentOwner;
}

OwnerScope::OwnerScope(std::shared_ptr<ObjectLife> owner) : previous_(std::move(currentOwner)) {
  currentOwner = std::move(owner);
}

OwnerScope::~OwnerScope() { currentOwner = std::move(previous_); }

const std::shared_ptr<ObjectLife>& OwnerScope::Current() { return currentOwner; }

}  // namespace engine
