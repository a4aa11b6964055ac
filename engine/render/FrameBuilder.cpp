/*
 * Builds a frame in passes: renderers append their records to the frame's shared lists, immediate
 * draws follow, then each camera picks the records it sees, and the canvas sources run last. An
 * Entry remembers which stretch of each list one renderer filled, which lets a camera's finds be
 * traced back to that renderer's isVisible_. Cameras store indices into the lists, so the lists
 * themselves are never reordered; only each view's index vectors are sorted.
 */
#include "engine/render/FrameBuilder.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/WorldBend.h"

namespace engine {

namespace {

constexpr int kTransparentQueue = 2500;

// Where one renderer's records sit in the frame's lists.
struct Span {
  // Half-open: end is one past the last record, and begin == end means the renderer added none.
  // Indices stay valid when a list reallocates as it grows; pointers to records would not.
  std::size_t begin = 0;
  std::size_t end = 0;
};

struct Entry {
  Renderer* renderer = nullptr;  // null for an immediate draw
  Span meshes, sprites, particles, trails, lines;
  // Points into the vector given to Build, which must stay unchanged while the entries are in use.
  const ImmediateMeshDraw* immediate = nullptr;
};

template <class List>
Span Extend(const List& list, std::size_t before) {
  return {before, list.size()};
}

CameraView ViewOf(const Camera& camera) {
  CameraView view;
  view.name = camera.gameObject().name();
  view.depth = camera.depth();
  view.position = camera.transform().position();
  view.worldToCamera = camera.worldToCameraMatrix();
  view.projection = camera.projectionMatrix();
  view.pixelRect = camera.pixelRect();
  view.cullingMask = camera.cullingMask();
  view.clearFlags = camera.clearFlags();
  view.backgroundColor = camera.backgroundColor();
  view.targetTexture = camera.targetTexture();
  return view;
}

// Opaque queues keep their order; transparent draws go back to front.
void SortMeshes(const FrameDrawList& frame, CameraView& view) {
  auto key = [&](std::size_t i) { return frame.meshes[i].renderQueue; };
  // Squared distance from the camera to the box's centre: it sorts like the true distance and
  // saves a square root.
  auto distance = [&](std::size_t i) { return (frame.meshes[i].worldBounds.center - view.position).sqrMagnitude(); };
  std::stable_sort(view.meshes.begin(), view.meshes.end(), [&](std::size_t a, std::size_t b) {
    if (key(a) != key(b)) return key(a) < key(b);
    // Two draws in queue 2000 compare as equal here, so the stable sort leaves them as collected.
    // Two in queue 3000 at squared distances 4 and 9 swap to 9, 4.
    return key(a) > kTransparentQueue && distance(a) > distance(b);
  });
}

void SortSprites(const FrameDrawList& frame, CameraView& view) {
  auto order = [&](std::size_t i) { return frame.sprites[i].sortingOrder; };
  auto distance = [&](std::size_t i) { return (frame.sprites[i].worldBounds.center - view.position).sqrMagnitude(); };
  std::stable_sort(view.sprites.begin(), view.sprites.end(), [&](std::size_t a, std::size_t b) {
    if (order(a) != order(b)) return order(a) < order(b);
    // Unlike meshes, sprites have no opaque range: within any one sortingOrder the farther sprite
    // goes first.
    return distance(a) > distance(b);
  });
}

std::vector<Entry> CollectRenderers(FrameDrawList& frame) {
  std::vector<Entry> entries;
  for (const Ref<Renderer>& ref : RenderRegistry<Renderer>::Snapshot()) {
    Renderer* renderer = ref.get();
    if (!renderer || !renderer->isActiveAndEnabled()) continue;
    Entry entry;
    entry.renderer = renderer;
    // Sizes before the call mark where this renderer's records begin. The spans hold only if
    // CollectDraws appends and never removes or reorders.
    const std::size_t m = frame.meshes.size(), s = frame.sprites.size(), p = frame.particles.size(),
                      t = frame.trails.size(), l = frame.lines.size();
    renderer->CollectDraws(frame);
    entry.meshes = Extend(frame.meshes, m);
    entry.sprites = Extend(frame.sprites, s);
    entry.particles = Extend(frame.particles, p);
    entry.trails = Extend(frame.trails, t);
    entry.lines = Extend(frame.lines, l);
    entries.push_back(entry);
  }
  return entries;
}

void CollectCanvases(FrameDrawList& frame, const FrameBuilder::Sources& sources) {
  for (const auto& [id, source] : sources) {
    // One failing source costs only its own canvases: the error is logged and the next source
    // still runs. Canvases it had added before throwing stay in the frame.
    try {
      source(frame.canvases);
    } catch (const std::exception& e) {
      Debug::LogError(std::string("A canvas draw source threw: ") + e.what());
    }
  }
  std::stable_sort(frame.canvases.begin(), frame.canvases.end(),
                   [](const CanvasDraw& a, const CanvasDraw& b) { return a.sortingOrder < b.sortingOrder; });
}

}  // namespace

FrameDrawList FrameBuilder::Build(const std::vector<ImmediateMeshDraw>& immediates, const Sources& sources,
                                  bool markVisibility) {
  FrameDrawList frame;
  frame.frameCount = Time::frameCount;
  frame.time = Time::time;
  frame.screenWidth = Screen::width();
  frame.screenHeight = Screen::height();
  frame.bend = WorldBend::state();

  std::vector<Entry> entries = CollectRenderers(frame);
  for (const ImmediateMeshDraw& immediate : immediates) {
    Entry entry;
    entry.immediate = &immediate;
    // Taken before the push, so begin is the index the draw is about to get: with 12 meshes
    // present the span is {12, 13}.
    entry.meshes = {frame.meshes.size(), frame.meshes.size() + 1};
    frame.meshes.push_back(immediate.draw);
    entries.push_back(entry);
  }
  // Reset before the camera loop, which only ever sets the flag to true. Disabled renderers have
  // no entry, so this pass is what clears a value left from an earlier frame.
  if (markVisibility)
    for (const Ref<Renderer>& r : RenderRegistry<Renderer>::Snapshot()) r->isVisible_ = false;

  for (Camera* camera : Camera::allCameras()) {
    CameraView view = ViewOf(*camera);
    for (const Entry& entry : entries) {
      // everyCamera is a flag of its own so that an empty camera reference matches no camera,
      // rather than standing for all of them.
      if (entry.immediate && !entry.immediate->everyCamera && entry.immediate->camera.get() != camera) continue;
      bool seen = false;
      // Keeps the indices that pass the layer mask and then the visibility test. seen gathers over
      // all five lists, so a single visible record marks the whole renderer.
      auto take = [&](Span span, std::vector<std::size_t>& into, auto layerOf, auto visible) {
        for (std::size_t i = span.begin; i < span.end; ++i) {
          if (!camera->SeesLayer(layerOf(i)) || !visible(i)) continue;
          into.push_back(i);
          seen = true;
        }
      };
      // Particle, trail and line records carry no bounds, so the culling mask alone decides for
      // them.
      auto always = [](std::size_t) { return true; };
      take(entry.sprites, view.sprites, [&](std::size_t i) { return frame.sprites[i].layer; },
           [&](std::size_t i) { return camera->CanSee(frame.sprites[i].worldBounds); });
      take(entry.meshes, view.meshes, [&](std::size_t i) { return frame.meshes[i].layer; },
           [&](std::size_t i) { return camera->CanSee(frame.meshes[i].worldBounds); });
      take(entry.particles, view.particles, [&](std::size_t i) { return frame.particles[i].layer; }, always);
      take(entry.trails, view.trails, [&](std::size_t i) { return frame.trails[i].layer; }, always);
      take(entry.lines, view.lines, [&](std::size_t i) { return frame.lines[i].layer; }, always);
      if (seen && markVisibility && entry.renderer) entry.renderer->isVisible_ = true;
    }
    SortMeshes(frame, view);
    SortSprites(frame, view);
    frame.cameras.push_back(std::move(view));
  }
  CollectCanvases(frame, sources);
  return frame;
}

}  // namespace engine
