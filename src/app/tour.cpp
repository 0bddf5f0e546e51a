#include "app/tour.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>

#include "base/failure.h"
#include "base/file.h"
#include "base/json.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/rect_transform_utility.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/screen_capture.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/world.h"

namespace app {

namespace {

std::vector<std::string> split_path(const std::string& path) {
  std::vector<std::string> names;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t slash = path.find('/', start);
    const size_t end = slash == std::string::npos ? path.size() : slash;
    if (end > start) names.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

engine::SceneObject* child_named(const engine::SceneObject& parent, const std::string& name) {
  for (const auto& child : parent.transform().children())
    if (child.alive() && child->activeInHierarchy() && (name == "*" || child->name() == name))
      return child.get();
  return nullptr;
}

/// The resident memory of this process in kB, 0 when unknown.
long resident_kb() {
  const std::string status = base::read_file_text("/proc/self/status");
  const size_t at = status.find("VmRSS:");
  return at == std::string::npos ? 0 : std::atol(status.c_str() + at + 6);
}

}  // namespace

Tour::Tour(const std::filesystem::path& file, const std::filesystem::path& pictures)
    : pictures_(std::filesystem::absolute(pictures)) {
  const base::Json tour = base::parse_json(base::read_file_text(file));
  budget_ = tour.value("frames", budget_);
  if (tour.contains("memory")) memory_at_ = tour["memory"].get<std::vector<long>>();
  if (!tour.contains("stages") || !tour["stages"].is_array() || tour["stages"].empty())
    base::fail(base::FailureKind::Format, "the tour \"{}\" has no stages", file.string());
  for (const auto& entry : tour["stages"]) {
    Stage stage;
    stage.name = entry.value("name", "stage " + std::to_string(stages_.size() + 1));
    stage.path = split_path(entry.value("wait", std::string()));
    if (stage.path.empty())
      base::fail(base::FailureKind::Format, "the tour's stage \"{}\" waits for nothing", stage.name);
    stage.settle = entry.value("settle", 0);
    stage.tap = entry.value("tap", false);
    if (entry.contains("repeat")) stage.repeat = entry["repeat"].get<int>();
    if (stage.settle < 0 || (stage.repeat && *stage.repeat < 0))
      base::fail(base::FailureKind::Format, "the tour's stage \"{}\" has a negative count", stage.name);
    stages_.push_back(std::move(stage));
  }
  for (size_t i = 0; i + 1 < stages_.size(); ++i)
    if (stages_[i].repeat == 0)
      base::fail(base::FailureKind::Format, "only the tour's last stage may repeat for ever, not \"{}\"",
                 stages_[i].name);
  std::filesystem::create_directories(pictures_);
  listener_ = engine::Log::Listener(this, &Tour::on_log);
  engine::Log::add_listener(listener_);
}

Tour::~Tour() { engine::Log::remove_listener(listener_); }

void Tour::on_log(const std::string& text, const std::string&, engine::LogType type) {
  if (first_error_.empty() && type != engine::LogType::Log && type != engine::LogType::Warning)
    first_error_ = fmt::format("[{}] {}", engine::Log::type_name(type), text);
}

engine::SceneObject* Tour::find(const Stage& stage) const {
  engine::World* world = engine::World::current();
  if (!world) return nullptr;
  for (engine::Scene* scene : world->live_scenes()) {
    for (const auto& root : scene->GetRootGameObjects()) {
      if (!root.alive() || !root->activeInHierarchy() ||
          (stage.path[0] != "*" && root->name() != stage.path[0]))
        continue;
      engine::SceneObject* at = root.get();
      for (size_t i = 1; at && i < stage.path.size(); ++i) at = child_named(*at, stage.path[i]);
      if (at) return at;
    }
  }
  return nullptr;
}

void Tour::tap(engine::SceneObject& target) {
  engine::Vector2 point;
  const engine::Transform& transform = target.transform();
  if (const auto* rect = dynamic_cast<const engine::RectTransform*>(&transform)) {
    const glm::vec4 r = rect->rect();
    const glm::vec3 centre = rect->TransformPoint({r.x + r.z / 2, r.y + r.w / 2, 0});
    const auto canvas = target.GetComponentInParent<engine::Canvas>();
    point = engine::RectTransformUtility::WorldToScreenPoint(canvas ? canvas->eventCamera() : nullptr,
                                                             engine::Vector3(centre));
  } else if (const auto camera = engine::Camera::main()) {
    const engine::Vector3 screen = camera->WorldToScreenPoint(engine::Vector3(transform.position()));
    point = engine::Vector2(screen.x, screen.y);
  } else {
    return;
  }
  engine::Input::inject_touch(1, engine::TouchPhase::Began, point);
  touch_ = point;
  touching_ = true;
}

void Tour::after_frame() {
  ++frames_;
  for (const long at : memory_at_)
    if (at == frames_) std::fprintf(stderr, "tour: memory at frame %ld: %ld kB\n", frames_, resident_kb());
  if (linger_ > 0) --linger_;
  if (touching_) {
    engine::Input::inject_touch(1, engine::TouchPhase::Ended, touch_);
    touching_ = false;
    return;
  }
  if (finished() && !(next_ > 0 && stages_[next_ - 1].repeat == 0)) return;
  // A stage that repeats for ever keeps being played after the tour counts as finished.
  const size_t at = finished() ? next_ - 1 : next_;
  const Stage& stage = stages_[at];
  engine::SceneObject* target = find(stage);
  if (!target) {
    settling_ = -1;
    return;
  }
  if (settling_ < 0) settling_ = stage.settle;
  if (settling_-- > 0) return;
  settling_ = -1;
  if (rounds_ == 0) {
    const auto picture = pictures_ / fmt::format("{:02}-{}.png", at + 1, stage.name);
    engine::ScreenCapture::CaptureScreenshot(picture.string());
    linger_ = 2;
    std::fprintf(stderr, "tour: %s reached at frame %ld: %s\n", stage.name.c_str(), frames_, picture.c_str());
  }
  if (stage.tap) tap(*target);
  ++rounds_;
  if (!stage.repeat || (*stage.repeat > 0 && rounds_ > *stage.repeat)) {
    rounds_ = 0;
    next_ = at + 1;
  } else if (stage.repeat == 0 && !finished()) {
    next_ = at + 1;  // reached once: the tour is through, and the stage goes on
  }
}

int Tour::verdict() const {
  if (!finished()) {
    std::fprintf(stderr, "tour: the stage \"%s\" was not reached in %ld frames\n",
                 stages_[next_].name.c_str(), frames_);
    return 1;
  }
  if (!first_error_.empty()) {
    std::fprintf(stderr, "tour: every stage was reached, but the log has an error: %s\n",
                 first_error_.c_str());
    return 1;
  }
  return 0;
}

}  // namespace app
