/*
 * Computes object placement and edits the hierarchy. Only local position, rotation and scale are
 * stored; world values are worked out on each call by climbing the parents, so there is no cache
 * to refresh, and the cost grows with depth. World setters convert back through the parent and
 * write the local fields. Parent links and child lists live in GameObject, where the sibling list
 * owns each object, so SetParent has to move that ownership, the link and the scene together.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {

// A divisor near zero gives 0 instead of infinity or NaN, so a child moved under a parent
// flattened on one axis gets local scale 0 on that axis.
float SafeDivide(float value, float by) { return std::fabs(by) < 1e-12f ? 0.f : value / by; }

}  // namespace

Transform::Transform() = default;

void Transform::CopyLocalValues(const Transform& from) {
  localPosition_ = from.localPosition_;
  localRotation_ = from.localRotation_;
  localScale_ = from.localScale_;
}

// ---- hierarchy ----

Transform* Transform::parent() const {
  GameObject* p = gameObject().parentObject();
  return p ? &p->transform() : nullptr;
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (Transform* p = t->parent()) t = p;
  return const_cast<Transform*>(t);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  GameObject& go = gameObject();
  GameObject* parentObject = newParent ? &newParent->gameObject() : nullptr;
  // Setting the same parent again returns early, which also leaves the sibling order as it was.
  if (parentObject == go.parent_) return;
  // IsChildOf is true for the object itself, so this also stops self-parenting. A loop in the
  // parent links would make every climb to the root endless.
  if (newParent && newParent->IsChildOf(*this)) {
    Debug::LogError("Can't make '" + newParent->name() + "' the parent of '" + go.name() +
                    "': it is the object itself or one of its children");
    return;
  }
  if (go.destroying_ || (parentObject && parentObject->destroying_)) {
    Debug::LogError("Can't re-parent '" + go.name() + "': an object being destroyed is involved");
    return;
  }
  // World values and the active state are read before any link changes, since they are derived
  // through the old parent.
  Vector3 worldPosition = position();
  Quaternion worldRotation = rotation();
  Vector3 worldScale = lossyScale();
  bool wasActive = go.activeInHierarchy();

  auto& from = go.Siblings();
  auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == &go; });
  // The list entry owns the object. It is moved out before the erase, which would otherwise delete
  // the object; the search relies on every object being in its own sibling list.
  std::unique_ptr<GameObject> owned = std::move(*it);
  from.erase(it);
  // With no new parent the object joins the roots of its current scene; a parent in another scene
  // takes the whole subtree there. Either way it becomes the last sibling.
  Scene& scene = parentObject ? *parentObject->scene_ : *go.scene_;
  go.parent_ = parentObject;
  (parentObject ? parentObject->children_ : scene.roots_).push_back(std::move(owned));
  if (&scene != go.scene_) go.SetSceneRecursive(scene);

  if (worldPositionStays) {
    SetPositionAndRotation(worldPosition, worldRotation);
    // Scale is divided per axis: world scale 6 under a parent of scale 3 gives local 2. Skew from
    // rotated, unevenly scaled parents can't be expressed this way.
    Vector3 parentScale = newParent ? newParent->lossyScale() : Vector3::one();
    localScale_ = {SafeDivide(worldScale.x, parentScale.x), SafeDivide(worldScale.y, parentScale.y),
                   SafeDivide(worldScale.z, parentScale.z)};
  }
  // Done last, so that whatever Sync runs finds the final parent and placement.
  if (go.activeInHierarchy() != wasActive) Lifecycle::Sync(go);
}

int Transform::childCount() const { return static_cast<int>(gameObject().children_.size()); }

Transform* Transform::GetChild(int index) const {
  const auto& children = gameObject().children_;
  if (index < 0 || index >= static_cast<int>(children.size())) {
    Debug::LogError("Transform '" + name() + "': child index " + std::to_string(index) + " out of range");
    return nullptr;
  }
  return &children[index]->transform();
}

int Transform::GetSiblingIndex() const {
  const auto& siblings = gameObject().Siblings();
  for (size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == &gameObject()) return static_cast<int>(i);
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  auto& siblings = gameObject().Siblings();
  int from = GetSiblingIndex();
  // The list holds at least this object, so the upper bound is never below 0.
  int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
  if (from < to) {
    // Rotating the range moves one entry and shifts those between by one place. In A B C D, moving
    // B from 1 to 3 gives A C D B; moving D from 3 to 1 takes the other branch and gives A D B C.
    std::rotate(siblings.begin() + from, siblings.begin() + from + 1, siblings.begin() + to + 1);
  } else if (from > to) {
    std::rotate(siblings.begin() + to, siblings.begin() + from, siblings.begin() + from + 1);
  }
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(gameObject().Siblings().size()) - 1); }

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent())
    if (t == &ancestor) return true;
  return false;
}

// Goes down one name per step and takes the first child that matches, without backtracking: if two
// children are called "a" and only the second has a "b", "a/b" gives null. After a trailing slash
// the last part is empty and matches only a child with an empty name.
Transform* Transform::Find(std::string_view path) const {
  if (path.empty()) return nullptr;
  const Transform* current = this;
  size_t start = 0;
  while (current && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    const Transform* next = nullptr;
    for (const auto& child : current->gameObject().children_)
      if (child->name() == part) {
        next = &child->transform();
        break;
      }
    current = next;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return const_cast<Transform*>(current);
}

void Transform::DetachChildren() {
  // Works from a copy of the list, because each SetParent erases an entry from children_.
  std::vector<Transform*> children;
  for (const auto& child : gameObject().children_) children.push_back(&child->transform());
  for (Transform* child : children) child->SetParent(nullptr, true);
}

// ---- world values ----

Vector3 Transform::position() const {
  const Transform* p = parent();
  return p ? p->localToWorldMatrix().MultiplyPoint3x4(localPosition_) : localPosition_;
}

void Transform::set_position(Vector3 value) {
  const Transform* p = parent();
  localPosition_ = p ? p->worldToLocalMatrix().MultiplyPoint3x4(value) : value;
}

Quaternion Transform::rotation() const {
  const Transform* p = parent();
  return p ? p->rotation() * localRotation_ : localRotation_;
}

// World rotation is parent times local, so the local one is the parent's inverse times the wanted
// value. Normalizing keeps rounding errors from building up over repeated turns.
void Transform::set_rotation(Quaternion value) {
  const Transform* p = parent();
  localRotation_ = (p ? Quaternion::Inverse(p->rotation()) * value : value).normalized();
}

// Multiplies axis by axis up the chain: a parent at (2, 2, 2) and a local scale of (1, 3, 1) give
// (2, 6, 2).
Vector3 Transform::lossyScale() const {
  const Transform* p = parent();
  return p ? Vector3::Scale(p->lossyScale(), localScale_) : localScale_;
}

void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
  set_rotation(rotation);
  set_position(position);
}

void Transform::SetLocalPositionAndRotation(Vector3 position, Quaternion rotation) {
  localPosition_ = position;
  set_localRotation(rotation);
}

bool Transform::HasIdentityLocal() const {
  // Exact comparisons: the engine's vector equality is approximate.
  const Vector3& p = localPosition_;
  // The quaternion (0, 0, 0, -1) is the same rotation but fails this test; it just takes the full
  // multiplication.
  const Quaternion& r = localRotation_;
  const Vector3& s = localScale_;
  return p.x == 0.f && p.y == 0.f && p.z == 0.f && r.x == 0.f && r.y == 0.f && r.z == 0.f && r.w == 1.f &&
         s.x == 1.f && s.y == 1.f && s.z == 1.f;
}

Matrix4x4 Transform::localToWorldMatrix() const {
  // Objects at their parent's origin with no rotation or scale (folders, pools) add nothing to
  // the chain: they are skipped instead of multiplied in, with the same result.
  const bool plain = HasIdentityLocal();
  const Transform* p = parent();
  const Matrix4x4 above = p ? p->localToWorldMatrix() : Matrix4x4::identity();
  if (plain) return above;
  const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  // The parent's matrix stands on the left, so a point passes through this object's placement
  // first and then through the ancestors'.
  return above.isIdentity() ? local : above * local;
}

Matrix4x4 Transform::worldToLocalMatrix() const {
  const Matrix4x4 toWorld = localToWorldMatrix();
  return toWorld.isIdentity() ? toWorld : toWorld.inverse();
}

// ---- movement ----

void Transform::Translate(Vector3 translation, Space relativeTo) {
  // In Self space the translation is turned by the rotation but not scaled: one unit stays one
  // world unit, even on an object of scale 5.
  set_position(position() + (relativeTo == Space::World ? translation : TransformDirection(translation)));
}

void Transform::Translate(Vector3 translation, const Transform& relativeTo) {
  set_position(position() + relativeTo.TransformDirection(translation));
}

void Transform::Rotate(Vector3 eulers, Space relativeTo) {
  Quaternion turn = Quaternion::Euler(eulers);
  if (relativeTo == Space::Self) {
    // Multiplied on the right, the turn is about the object's own axes; on the left, as in the
    // other branch, it is about the world axes.
    set_localRotation(localRotation_ * turn);
  } else {
    set_rotation(turn * rotation());
  }
}

void Transform::Rotate(Vector3 axis, float angle, Space relativeTo) {
  Quaternion turn = Quaternion::AngleAxis(angle, axis);
  if (relativeTo == Space::Self) {
    set_localRotation(localRotation_ * turn);
  } else {
    set_rotation(turn * rotation());
  }
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float angle) {
  Quaternion turn = Quaternion::AngleAxis(angle, axis);
  // The offset from the pivot is turned and added back: with the pivot at the origin, an object at
  // (1, 0, 0) turned 180 degrees about the up axis lands at (-1, 0, 0). The same turn then goes
  // into its rotation.
  set_position(point + turn * (position() - point));
  set_rotation(turn * rotation());
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) {
  Vector3 forward = worldPosition - position();
  // A target closer than about 0.00001 units gives no usable direction, so the rotation is left
  // alone.
  if (forward.sqrMagnitude() < 1e-10f) return;
  set_rotation(Quaternion::LookRotation(forward, worldUp));
}

// ---- conversions ----

Vector3 Transform::TransformPoint(Vector3 point) const { return localToWorldMatrix().MultiplyPoint3x4(point); }
Vector3 Transform::InverseTransformPoint(Vector3 point) const {
  return worldToLocalMatrix().MultiplyPoint3x4(point);
}
Vector3 Transform::TransformDirection(Vector3 direction) const { return rotation() * direction; }
Vector3 Transform::InverseTransformDirection(Vector3 direction) const {
  return Quaternion::Inverse(rotation()) * direction;
}
Vector3 Transform::TransformVector(Vector3 vector) const { return localToWorldMatrix().MultiplyVector(vector); }
Vector3 Transform::InverseTransformVector(Vector3 vector) const {
  return worldToLocalMatrix().MultiplyVector(vector);
}

}  // namespace engine
