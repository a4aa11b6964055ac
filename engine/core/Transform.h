#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class Space { World, Self };

// Position, rotation and scale of a GameObject, and its place in the hierarchy: a parent and an
// ordered list of children. World values are derived from the local ones up the parent chain.
class Transform : public Component {
 public:
  Transform();

  // Hierarchy
  Transform* parent() const;
  Transform* root() const;
  void set_parent(Transform* parent) { SetParent(parent, true); }
  // worldPositionStays keeps the world position, rotation and (as far as it can) scale;
  // otherwise the local values are kept. A parent that is this object or one of its
  // descendants logs an error and changes nothing.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const;
  Transform* GetChild(int index) const;  // null (and an error) when out of range
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);  // clamped to the valid range
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform& ancestor) const;  // true for itself too
  // A child by name, or a path of names through direct children ("a/b/c"); null when absent.
  Transform* Find(std::string_view path) const;
  // Makes every child a root object, keeping its world placement.
  void DetachChildren();

  // Local values (relative to the parent)
  Vector3 localPosition() const { return localPosition_; }
  void set_localPosition(Vector3 value) { localPosition_ = value; }
  Quaternion localRotation() const { return localRotation_; }
  void set_localRotation(Quaternion value) { localRotation_ = value.normalized(); }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void set_localEulerAngles(Vector3 value) { localRotation_ = Quaternion::Euler(value); }
  Vector3 localScale() const { return localScale_; }
  void set_localScale(Vector3 value) { localScale_ = value; }

  // World values
  Vector3 position() const;
  void set_position(Vector3 value);
  Quaternion rotation() const;
  void set_rotation(Quaternion value);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void set_eulerAngles(Vector3 value) { set_rotation(Quaternion::Euler(value)); }
  // The world scale, exact without rotated, non-uniformly scaled ancestors.
  Vector3 lossyScale() const;
  void SetPositionAndRotation(Vector3 position, Quaternion rotation);
  void SetLocalPositionAndRotation(Vector3 position, Quaternion rotation);

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  void set_forward(Vector3 value) { set_rotation(Quaternion::LookRotation(value)); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  void set_right(Vector3 value) { set_rotation(Quaternion::FromToRotation(Vector3::right(), value)); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  void set_up(Vector3 value) { set_rotation(Quaternion::FromToRotation(Vector3::up(), value)); }

  Matrix4x4 localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const;

  // Movement
  void Translate(Vector3 translation, Space relativeTo = Space::Self);
  void Translate(Vector3 translation, const Transform& relativeTo);
  void Rotate(Vector3 eulers, Space relativeTo = Space::Self);
  void Rotate(Vector3 axis, float angle, Space relativeTo = Space::Self);
  void RotateAround(Vector3 point, Vector3 axis, float angle);
  void LookAt(const Transform& target, Vector3 worldUp = Vector3::up()) { LookAt(target.position(), worldUp); }
  void LookAt(Vector3 worldPosition, Vector3 worldUp = Vector3::up());

  // Conversions between local and world space
  Vector3 TransformPoint(Vector3 point) const;
  Vector3 InverseTransformPoint(Vector3 point) const;
  Vector3 TransformDirection(Vector3 direction) const;  // rotation only
  Vector3 InverseTransformDirection(Vector3 direction) const;
  Vector3 TransformVector(Vector3 vector) const;  // rotation and scale
  Vector3 InverseTransformVector(Vector3 vector) const;

 private:
  // Local position zero, rotation identity and scale one.
  bool HasIdentityLocal() const;
  friend class GameObject;
  void CopyLocalValues(const Transform& from);

  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::one();
};

}  // namespace engine
