#pragma once
// A walk through the client without a player: it waits for named objects to show, saves a picture
// of each stage and taps what a player would tap. Used to check the whole road headless.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/scene/maths.h"

namespace engine {
class SceneObject;
}

namespace app {

class Tour {
 public:
  struct Stage {
    std::string name;
    std::vector<std::string> path;  ///< object names from a scene root; "*" is the first active child
    int settle = 0;                 ///< frames between the object showing and the picture and tap
    bool tap = false;
    std::optional<int> repeat;  ///< further rounds after the first; 0 is for ever (last stage only)
  };

  /// Reads the tour file; a fault in it is a base::Failure naming the stage.
  Tour(const std::filesystem::path& file, const std::filesystem::path& pictures);
  ~Tour();
  Tour(const Tour&) = delete;
  Tour& operator=(const Tour&) = delete;

  /// Runs after each frame: checks the current stage, saves its picture, injects taps.
  void after_frame();
  /// Every stage was reached (a stage that repeats for ever counts once reached).
  bool finished() const { return next_ == stages_.size(); }
  /// Finished, its last picture written, and no stage goes on for ever: the run may end.
  bool done() const { return finished() && linger_ == 0 && stages_.back().repeat != 0; }
  /// The frame budget of the file is spent.
  bool out_of_frames() const { return frames_ >= budget_; }
  /// 0 when every stage was reached and nothing was logged as an error; else 1, with one line on
  /// standard error saying why.
  int verdict() const;

 private:
  engine::SceneObject* find(const Stage& stage) const;
  void tap(engine::SceneObject& target);
  void on_log(const std::string& text, const std::string& stack, engine::LogType type);

  std::vector<Stage> stages_;
  std::vector<long> memory_at_;  ///< frames at which to report the resident memory
  std::filesystem::path pictures_;
  engine::Log::Listener listener_;
  size_t next_ = 0;    ///< the stage waited for
  int rounds_ = 0;     ///< rounds of the current stage done
  int settling_ = -1;  ///< frames left before the picture; -1 while waiting
  long frames_ = 0, budget_ = 6000;
  int linger_ = 0;  ///< frames until the last picture is written
  bool touching_ = false;
  engine::Vector2 touch_;
  std::string first_error_;
};

}  // namespace app
