/*
 * Gives the skeleton tests one set of data in two forms: the JSON text, and that text run through
 * the engine's loader. The playback tests use the loaded form, while the error tests copy the
 * text, swap one fragment and expect the load to fail.
 */
#pragma once
// A small hand-written skeleton: a root with an arm, two slots, two regions on a 64 by 32 page,
// and animations that key the arm, the slots and an event.
#include <string>

#include "engine/skeleton/skeleton_data.h"

namespace skeleton_test {

// The error tests search for exact fragments, spaces included, and replace the first match, so a
// reworded line or an earlier duplicate changes what they break.
inline const char* kSkeleton = R"({
  "name": "hero",
  "page": {"width": 64, "height": 32},
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "x": 10, "rotation": 0}
  ],
  "regions": [
    {"name": "body", "rect": [0, 0, 32, 32]},
    {"name": "hand", "rect": [32, 0, 32, 32], "x": 5, "width": 10, "height": 10}
  ],
  "slots": [
    {"name": "body", "bone": "root", "attachment": "body"},
    {"name": "hand", "bone": "arm", "attachment": "hand", "color": "ff0000ff"}
  ],
  "events": [{"name": "hit", "int": 7, "string": "boom"}, {"name": "step"}],
  "animations": [
    {"name": "idle", "duration": 2,
     "bones": [{"bone": "arm", "rotate": [{"time": 0, "angle": 0}, {"time": 2, "angle": 90}]}]},
    {"name": "attack", "duration": 1,
     "bones": [{"bone": "arm", "translate": [{"time": 0, "x": 0}, {"time": 1, "x": 20}]}],
     "events": [{"time": 0.2, "name": "hit"}, {"time": 0.5, "name": "hit", "int": 8}, {"time": 0.8, "name": "hit"}]},
    {"name": "wave", "duration": 1,
     "bones": [{"bone": "arm", "rotate": [{"time": 0, "angle": 90, "curve": "stepped"}, {"time": 0.5, "angle": 180}]}],
     "slots": [{"slot": "hand", "attachment": [{"time": 0.5, "name": null}],
                "color": [{"time": 0, "color": "00ff00ff"}, {"time": 1, "color": "0000ff00"}]}],
     "events": [{"time": 0, "name": "step"}]}
  ]
})";

// Runs the loader on each call; the file name passed here is what load errors quote.
inline reflect::Ref<engine::SkeletonData> hero() {
  return engine::load_skeleton_data(std::string_view(kSkeleton), "hero.skeleton", {});
}

}  // namespace skeleton_test
