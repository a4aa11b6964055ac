#pragma once

#include <memory>
#include <string>

namespace engine {

class Object;

// Shared by an object and every handle to it; `object` turns null when the object is destroyed.
struct ObjectLife {
  Object* object = nullptr;
  bool alive() const { return object != nullptr; }
};

// Base of everything the engine owns: scene objects and components.
class Object {
 public:
  explicit Object(std::string name = {});
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }
  int GetInstanceID() const { return instanceId_; }
  // The id of the newest object so far: every object made later has a greater one.
  static int lastInstanceId();

  // The token that handles and bound tasks watch.
  const std::shared_ptr<ObjectLife>& life() const { return life_; }
  bool destroyed() const { return !life_->alive(); }

 protected:
  // Called by the engine when the object is destroyed: handles read null from here on.
  void MarkDestroyed() { life_->object = nullptr; }

 private:
  std::string name_;
  int instanceId_;
  std::shared_ptr<ObjectLife> life_;
};

// Handle to an engine object kept across frames. Reads as null once its target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : ptr_(target) {
    if (target) life_ = static_cast<const Object*>(target)->life();
  }
  Ref(T& target) : Ref(&target) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  T* get() const { return life_ && life_->alive() ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  std::shared_ptr<ObjectLife> life_;
  T* ptr_ = nullptr;
};

}  // namespace engine
