/*
 * Keeps a renderer's materials in slots, each marked as shared or as the renderer's own, and lists
 * every renderer in the registry from construction to destruction. The shared getters only read
 * the slots, while material and materials first pass them through MakeOwn, which may replace their
 * contents.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Transform.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSystems.h"

namespace engine {

Renderer::Renderer() {
  RenderSystems::EnsureInstalled();
  RenderRegistry<Renderer>::Add(this);
}

Renderer::~Renderer() { RenderRegistry<Renderer>::Remove(this); }

std::shared_ptr<Material> Renderer::sharedMaterial() const {
  return slots_.empty() ? nullptr : slots_.front().material;
}

void Renderer::set_sharedMaterial(std::shared_ptr<Material> material) {
  if (slots_.empty()) slots_.resize(1);
  // Clearing the mark means the next material() call makes a fresh copy. Slots after the first are
  // left alone.
  slots_.front() = Slot{std::move(material), false};
}

std::vector<std::shared_ptr<Material>> Renderer::sharedMaterials() const {
  std::vector<std::shared_ptr<Material>> out;
  out.reserve(slots_.size());
  for (const Slot& s : slots_) out.push_back(s.material);
  return out;
}

void Renderer::set_sharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  slots_.clear();
  for (auto& m : materials) slots_.push_back(Slot{std::move(m), false});
}

void Renderer::MakeOwn(Slot& slot) {
  // The mark prevents a second copy, so repeated calls return the same material. An empty slot
  // stays empty.
  if (slot.own || !slot.material) return;
  auto copy = std::make_shared<Material>(*slot.material);
  copy->set_name(slot.material->name() + " (Instance)");
  slot = Slot{std::move(copy), true};
}

std::shared_ptr<Material> Renderer::material() {
  if (slots_.empty()) return nullptr;
  MakeOwn(slots_.front());
  return slots_.front().material;
}

void Renderer::set_material(std::shared_ptr<Material> material) {
  if (slots_.empty()) slots_.resize(1);
  slots_.front() = Slot{std::move(material), true};
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
  for (Slot& s : slots_) MakeOwn(s);
  // After the loop the slots hold the copies, so the shared getter returns those.
  return sharedMaterials();
}

void Renderer::set_materials(std::vector<std::shared_ptr<Material>> materials) {
  slots_.clear();
  // Marked as own, so materials() later hands back these very objects.
  for (auto& m : materials) slots_.push_back(Slot{std::move(m), true});
}

// A box without size at the object's position, for renderers that do not override this.
Bounds Renderer::bounds() const { return Bounds(transform().position(), Vector3::zero()); }

}  // namespace engine
