/*
 * Plays a scripted walk through the client and judges it. The constructor turns the tour file into
 * checked stages; after_frame, called once a frame, waits for the current stage's object, lets it
 * settle, saves a picture, taps and moves on. What must survive between frames, such as the stage
 * index, rounds, settle count and open touch, sits in members. Meanwhile a log listener keeps the
 * first error, which verdict weighs together with the progress made.
 */
#include "app/tour.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string_view>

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

// Empty names are dropped, so "/Canvas//Button/" gives Canvas and Button, and "/" gives an empty
// list, which the constructor refuses.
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

// Looks at direct children only and returns the first active match, or null. The pointer is
// borrowed from the scene.
engine::SceneObject* child_named(const engine::SceneObject& parent, const std::string& name) {
  for (const auto& child : parent.transform().children())
    if (child.alive() && child->activeInHierarchy() && (name == "*" || child->name() == name))
      return child.get();
  return nullptr;
}

/// The resident memory of this process in kB, 0 when unknown.
long resident_kb() {
  const std::string status = base::read_file_text("/proc/self/status");
  // The label is 6 characters long; atol then skips the blanks and stops before the unit, so
  // "VmRSS:   5120 kB" gives 5120.
  const size_t at = status.find("VmRSS:");
  return at == std::string::npos ? 0 : std::atol(status.c_str() + at + 6);
}

/// The value under `key`, or null when the object has none.
const base::Json* field(const base::Json& object, const char* key) {
  // The pointer refers into the object, so it must not outlive the parsed file.
  const auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

/// The tour file, whose values must each be of the kind the tour wants: anything else is a Failure
/// saying which value and what was expected.
class TourFile {
 public:
  explicit TourFile(const std::filesystem::path& file) : file_(file.string()) {
    try {
      root_ = base::parse_json(base::read_file_text(file));
    } catch (const std::exception& failure) {
      // The message goes in as an argument, so braces in it are not read as format fields.
      fault("{}", failure.what());
    }
    if (!root_.is_object()) fault("it is {}, where an object is expected", root_.dump());
  }
  const base::Json& root() const { return root_; }

  // It throws on each call, so the checks below can go on without an else branch once the value
  // has passed.
  template <class... Args>
  [[noreturn]] void fault(fmt::format_string<Args...> format, Args&&... args) const {
    base::fail(base::FailureKind::Format, "the tour \"{}\": {}", file_,
               fmt::format(format, std::forward<Args>(args)...));
  }
  // A number written as 3.0 is refused, because the parser stores it as a float. The upper limit
  // must not be negative, as it is also compared as unsigned.
  long whole(const base::Json& value, long low, long high, std::string_view what) const {
    // An unsigned value above the signed range would wrap when read as signed.
    if (value.is_number_integer() &&
        !(value.is_number_unsigned() && value.get<uint64_t>() > uint64_t(high))) {
      const int64_t number = value.get<int64_t>();
      if (number >= low && number <= high) return static_cast<long>(number);
    }
    fault("{} is {}, where a whole number from {} to {} is expected", what, value.dump(), low, high);
  }
  std::string text(const base::Json& value, std::string_view what) const {
    if (!value.is_string()) fault("{} is {}, where a text is expected", what, value.dump());
    return value.get<std::string>();
  }
  bool flag(const base::Json& value, std::string_view what) const {
    if (!value.is_boolean()) fault("{} is {}, where true or false is expected", what, value.dump());
    return value.get<bool>();
  }

 private:
  std::string file_;
  base::Json root_;
};

}  // namespace

// Pictures get an absolute path at once, so a later change of the working directory does not move
// them.
Tour::Tour(const std::filesystem::path& file, const std::filesystem::path& pictures)
    : pictures_(std::filesystem::absolute(pictures)) {
  constexpr long kFrameMax = std::numeric_limits<long>::max(), kCountMax = std::numeric_limits<int>::max();
  const TourFile tour(file);
  const base::Json& root = tour.root();
  // Without "frames" the budget keeps its default of 6000.
  if (const auto* frames = field(root, "frames")) budget_ = tour.whole(*frames, 1, kFrameMax, "\"frames\"");
  if (const auto* memory = field(root, "memory")) {
    if (!memory->is_array())
      tour.fault("\"memory\" is {}, where a list of frames is expected", memory->dump());
    for (const auto& frame : *memory)
      memory_at_.push_back(tour.whole(frame, 1, kFrameMax, "a frame of \"memory\""));
  }
  const auto* stages = field(root, "stages");
  // At least one stage is needed: with none, finished() would hold from the start and done() would
  // call back() on an empty list.
  if (!stages || !stages->is_array() || stages->empty()) tour.fault("it has no stages");
  for (const auto& entry : *stages) {
    // Counted from 1; the number serves as the stage's name until, or unless, the file gives one.
    const std::string number = "stage " + std::to_string(stages_.size() + 1);
    if (!entry.is_object()) tour.fault("{} is {}, where an object is expected", number, entry.dump());
    Stage stage;
    stage.name = number;
    if (const auto* name = field(entry, "name")) stage.name = tour.text(*name, number + "'s \"name\"");
    const std::string of = " of the stage \"" + stage.name + "\"";
    if (const auto* wait = field(entry, "wait")) stage.path = split_path(tour.text(*wait, "\"wait\"" + of));
    // find reads the first name of the path without a check, so an empty path has to stop here.
    if (stage.path.empty())
      base::fail(base::FailureKind::Format, "the tour's stage \"{}\" waits for nothing", stage.name);
    if (const auto* settle = field(entry, "settle"))
      stage.settle = static_cast<int>(tour.whole(*settle, 0, kCountMax, "\"settle\"" + of));
    if (const auto* tap = field(entry, "tap")) stage.tap = tour.flag(*tap, "\"tap\"" + of);
    if (const auto* repeat = field(entry, "repeat"))
      stage.repeat = static_cast<int>(tour.whole(*repeat, 0, kCountMax, "\"repeat\"" + of));
    stages_.push_back(std::move(stage));
  }
  // Endless replay hangs on finished(). Placed earlier in the list, such a stage would give way to
  // the next one with rounds_ above 0, and that one would get no picture.
  for (size_t i = 0; i + 1 < stages_.size(); ++i)
    if (stages_[i].repeat == 0)
      base::fail(base::FailureKind::Format, "only the tour's last stage may repeat for ever, not \"{}\"",
                 stages_[i].name);
  std::filesystem::create_directories(pictures_);
  // Registered last, after everything in the file has been checked: a constructor that throws runs
  // no destructor, and the log would keep a listener pointing at a dead object.
  listener_ = engine::Log::Listener(this, &Tour::on_log);
  engine::Log::add_listener(listener_);
}

Tour::~Tour() { engine::Log::remove_listener(listener_); }

// Plain messages and warnings are ignored; the other types count as errors. Only the first is
// kept, and an empty text means there was none.
void Tour::on_log(const std::string& text, const std::string&, engine::LogType type) {
  if (first_error_.empty() && type != engine::LogType::Log && type != engine::LogType::Warning)
    first_error_ = fmt::format("[{}] {}", engine::Log::type_name(type), text);
}

// Returns the first match over the live scenes, or null. Callers use the pointer within the same
// frame and search again on the next.
engine::SceneObject* Tour::find(const Stage& stage) const {
  engine::World* world = engine::World::current();
  if (!world) return nullptr;
  for (engine::Scene* scene : world->live_scenes()) {
    for (const auto& root : scene->GetRootGameObjects()) {
      if (!root.alive() || !root->activeInHierarchy() ||
          (stage.path[0] != "*" && root->name() != stage.path[0]))
        continue;
      engine::SceneObject* at = root.get();
      // At each level only the first matching child is followed. When the path breaks off below
      // it, the search goes on with the next root, not with a sibling further down.
      for (size_t i = 1; at && i < stage.path.size(); ++i) at = child_named(*at, stage.path[i]);
      if (at) return at;
    }
  }
  return nullptr;
}

// Presses at the middle of a rect, or at the position of an object without one as the main camera
// sees it. With neither a rect nor a camera there is no touch, though after_frame still counts the
// round.
void Tour::tap(engine::SceneObject& target) {
  engine::Vector2 point;
  const engine::Transform& transform = target.transform();
  if (const auto* rect = dynamic_cast<const engine::RectTransform*>(&transform)) {
    const glm::vec4 r = rect->rect();
    // The rect holds x, y, width and height in local space: (-50, -20, 100, 40) has its middle at
    // (0, 0).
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
  // Kept so that after_frame can lift the finger at the same point on its next call.
  touch_ = point;
  touching_ = true;
}

void Tour::after_frame() {
  // Counted first, so the first call is frame 1, the lowest number "memory" accepts.
  ++frames_;
  for (const long at : memory_at_)
    if (at == frames_) std::fprintf(stderr, "tour: memory at frame %ld: %ld kB\n", frames_, resident_kb());
  // Runs before the early returns below, so the wait for the last picture also goes on while a
  // touch is released or after the tour has finished.
  if (linger_ > 0) --linger_;
  // Releasing a touch takes up the whole call; stages are looked at again on the next one.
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
    // An object that vanishes while settling starts its full wait again when it returns.
    settling_ = -1;
    return;
  }
  if (settling_ < 0) settling_ = stage.settle;
  // With a settle of 2 the object is seen at 2 and at 1, both returning, and the third sighting
  // goes on. A settle of 0 acts on the first sighting.
  if (settling_-- > 0) return;
  settling_ = -1;
  // Only the first round of a stage is pictured; repeats just tap.
  if (rounds_ == 0) {
    const auto picture = pictures_ / fmt::format("{:02}-{}.png", at + 1, stage.name);
    engine::ScreenCapture::CaptureScreenshot(picture.string());
    // Keeps done() false for two more calls, so the run does not end before the picture is
    // written.
    linger_ = 2;
    std::fprintf(stderr, "tour: %s reached at frame %ld: %s\n", stage.name.c_str(), frames_, picture.c_str());
  }
  if (stage.tap) tap(*target);
  ++rounds_;
  // A repeat of 2 makes three rounds: the counts 1 and 2 are not above 2, but 3 is. Without a
  // repeat one round is enough.
  if (!stage.repeat || (*stage.repeat > 0 && rounds_ > *stage.repeat)) {
    rounds_ = 0;
    next_ = at + 1;
  } else if (stage.repeat == 0 && !finished()) {
    next_ = at + 1;  // reached once: the tour is through, and the stage goes on
  }
}

int Tour::verdict() const {
  // An unreached stage is reported ahead of a logged error. Indexing with next_ is valid only in
  // this branch, as it equals the list's size once the tour is finished.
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
