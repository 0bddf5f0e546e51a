#pragma once
// The UI rebuild: once a frame, before rendering, root canvases are placed, dirty layouts are
// rebuilt, then dirty graphics. A frame with nothing dirty rebuilds nothing and allocates nothing.
#include <cstdint>
#include <vector>

#include "engine/canvas/graphic.h"

namespace engine {

class Canvas;
class World;

class CanvasUpdateRegistry {
 public:
  /// Layout roots are rebuilt parents first; a root marked during the layout pass waits a frame.
  static void queue_layout(RectTransform& root);
  static void queue_graphic(Graphic& graphic);
  static bool IsRebuildingLayout();
  static bool IsRebuildingGraphics();

  /// The rebuild, as the frame runs it (also Canvas.ForceUpdateCanvases).
  static void PerformUpdate();
  /// Registers the rebuild with the current world's render callbacks, once per world.
  static void attach();

  static void add_root_canvas(Canvas& canvas);
  static void remove_root_canvas(Canvas& canvas);

  /// Graphics whose meshes were filled anew, since the process started.
  static uint64_t graphics_rebuilt();
};

}  // namespace engine
