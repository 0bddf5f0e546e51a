/*
 * Queues dirty layouts and graphics and rebuilds them together in a pass run from a render
 * callback of the current world. PerformUpdate scales and places the root canvases first, so that
 * layout works on their new rectangles, then runs layouts, then graphics; a graphic queued by a
 * layout is therefore still caught in the same pass. The queues, the root list and the phase flags
 * sit in one static state shared by all callers, with no lock around it.
 */
#include "engine/canvas/canvas_update_registry.h"

#include <algorithm>
#include <memory>

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_scaler.h"
#include "engine/canvas/layout_rebuilder.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace engine {

namespace {

constexpr int kBeforeRendering = -100;

struct RegistryState {
  World* world = nullptr;  // the world the rebuild is registered with
  std::vector<reflect::Ref<RectTransform>> layouts, later_layouts;
  std::vector<reflect::Ref<Graphic>> graphics, later_graphics;
  std::vector<Canvas*> roots;
  bool rebuilding_layout = false;
  bool rebuilding_graphics = false;
  uint64_t pass = 0;
  uint64_t rebuilt = 0;
};

RegistryState& registry_state() {
  static RegistryState s;
  return s;
}

// Lives in the world's render callback: when the world goes, the registry lets go of its objects.
struct WorldGuard {
  // Clearing `world` as well lets attach() register with the next world.
  ~WorldGuard() {
    RegistryState& s = registry_state();
    s.world = nullptr;
    s.layouts.clear(), s.later_layouts.clear(), s.graphics.clear(), s.later_graphics.clear();
    s.roots.clear();
  }
};

// Depth below the top: 0 for a root transform, 1 for its child. Sorting by it puts parents before
// children.
int parent_count(const Transform& t) {
  int n = 0;
  for (const Transform* p = t.parent(); p; p = p->parent()) ++n;
  return n;
}

}  // namespace

void CanvasUpdateRegistry::attach() {
  RegistryState& s = registry_state();
  World* world = World::current();
  if (!world || s.world == world) return;
  s.world = world;
  auto guard = std::make_shared<WorldGuard>();
  // The callback holds the only lasting reference to the guard, so the guard dies with the
  // callback.
  world->add_render_callback([guard] { PerformUpdate(); }, kBeforeRendering);
}

void CanvasUpdateRegistry::queue_layout(RectTransform& root) {
  RegistryState& s = registry_state();
  // While layouts run, new roots go to the second list, which keeps the one being walked
  // unchanged.
  auto& list = s.rebuilding_layout ? s.later_layouts : s.layouts;
  for (const auto& r : list) {
    if (r.get() == &root) return;
  }
  list.emplace_back(&root);
}

void CanvasUpdateRegistry::queue_graphic(Graphic& graphic) {
  registry_state().graphics.emplace_back(&graphic);
}

bool CanvasUpdateRegistry::IsRebuildingLayout() { return registry_state().rebuilding_layout; }
bool CanvasUpdateRegistry::IsRebuildingGraphics() { return registry_state().rebuilding_graphics; }
uint64_t CanvasUpdateRegistry::graphics_rebuilt() { return registry_state().rebuilt; }

void CanvasUpdateRegistry::add_root_canvas(Canvas& canvas) {
  auto& roots = registry_state().roots;
  if (std::find(roots.begin(), roots.end(), &canvas) == roots.end()) roots.push_back(&canvas);
}

void CanvasUpdateRegistry::remove_root_canvas(Canvas& canvas) { std::erase(registry_state().roots, &canvas); }

void CanvasUpdateRegistry::PerformUpdate() {
  RegistryState& s = registry_state();
  if (s.rebuilding_layout || s.rebuilding_graphics) return;  // a rebuild asked for from inside one
  ++s.pass;
  Canvas::reset_sequence();
  for (size_t i = 0; i < s.roots.size(); ++i) {
    Canvas* canvas = s.roots[i];
    if (auto scaler = canvas->object()->GetComponent<CanvasScaler>(); scaler && scaler->isActiveAndEnabled())
      scaler->Handle();
    canvas->place();
  }

  s.rebuilding_layout = true;
  std::sort(s.layouts.begin(), s.layouts.end(),
            [](const auto& a, const auto& b) { return parent_count(*a) < parent_count(*b); });
  for (size_t i = 0; i < s.layouts.size(); ++i) {
    const reflect::Ref<RectTransform> root = s.layouts[i];
    if (root && root->object() && root->object()->activeInHierarchy()) LayoutRebuilder::Rebuild(*root);
  }
  s.layouts.clear();
  // Roots held back during the loop become the next pass's queue.
  std::swap(s.layouts, s.later_layouts);
  s.rebuilding_layout = false;

  // Graphics dirtied while this pass rebuilds them are rebuilt in it too, each at most once.
  s.rebuilding_graphics = true;
  // Walked by index with a copied reference, since Rebuild can queue more graphics and make the
  // vector reallocate.
  for (size_t i = 0; i < s.graphics.size(); ++i) {
    const reflect::Ref<Graphic> g = s.graphics[i];
    if (!g) continue;
    if (g->rebuilt_pass_ == s.pass) {
      s.later_graphics.push_back(g);
      continue;
    }
    // Cleared before Rebuild, so a change made during it can queue the graphic again.
    g->queued_ = false;
    if (!g->isActiveAndEnabled()) continue;
    g->rebuilt_pass_ = s.pass;
    const uint64_t before = g->rebuilds_;
    g->Rebuild(CanvasUpdate::PreRender);
    // Adds only what Rebuild itself counted, so a call that filled no mesh leaves the total alone.
    s.rebuilt += g->rebuilds_ - before;
  }
  s.graphics.clear();
  std::swap(s.graphics, s.later_graphics);
  s.rebuilding_graphics = false;
}

}  // namespace engine
