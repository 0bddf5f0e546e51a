/*
 * Lookups and defaults for timeline data: a name or index that matches nothing gives an empty Ref,
 * and an asset without its own CreatePlayable yields a clip whose hooks do nothing.
 */
#include "engine/timeline/playable.h"

#include <fmt/format.h>

#include "engine/scene/scene_object.h"
#include "engine/timeline/playable_director.h"

namespace engine {

reflect::Ref<SceneObject> ExposedReference::Resolve(const PlayableGraph& graph) const {
  if (exposedName.empty()) return {};
  return graph.GetReferenceValue(exposedName);
}

std::string Playable::text() const {
  return fmt::format("{} (Playable {:.3f}/{:.3f})", name.empty() ? "clip" : name, time_, duration_);
}

reflect::Ref<Playable> PlayableAsset::CreatePlayable(PlayableGraph&, const reflect::Ref<SceneObject>&) {
  return carrying(reflect::make<PlayableBehaviour>());
}

// Sets only the behaviour; PlayableGraph::build writes name, duration, time and graph afterwards,
// over whatever a CreatePlayable override put there.
reflect::Ref<Playable> PlayableAsset::carrying(reflect::Ref<PlayableBehaviour> behaviour) {
  auto playable = reflect::make<Playable>();
  playable->set_behaviour(std::move(behaviour));
  return playable;
}

reflect::Ref<TrackAsset> TimelineAsset::GetOutputTrack(int32_t index) const {
  if (index < 0 || index >= outputTrackCount()) return {};
  return tracks[static_cast<size_t>(index)];
}

reflect::Ref<TrackAsset> TimelineAsset::FindTrack(const std::string& wanted) const {
  // The list may hold null entries, which the search skips.
  for (const auto& track : tracks)
    if (track && track->name == wanted) return track;
  return {};
}

}  // namespace engine
