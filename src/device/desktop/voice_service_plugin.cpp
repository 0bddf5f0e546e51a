#include "device/desktop/voice_service_plugin.h"

#include <fmt/format.h>
#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "base/failure.h"
#include "base/file.h"
#include "device/facts.h"
#include "engine/assets/async_operation.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_engine.h"
#include "engine/audio/microphone.h"
#include "engine/log/log.h"
#include "engine/scene/component.h"
#include "engine/scene/world.h"
#include "engine/storage/folders.h"
#include "reflect/builder.h"

namespace device {

namespace {

constexpr const char* kVoiceListener = "VoiceListener";
constexpr const char* kNoSaveFileAnswer = "noSaveFileCondition";
constexpr int kVoiceRate = engine::Microphone::kRate;
constexpr int64_t kLoudnessWindow = kVoiceRate / 10;  // a loudness report every 0.1 s
constexpr int64_t kLongestRecording = 60LL * kVoiceRate;
constexpr int64_t kLongestPlaySeconds = 300;

struct VoiceAnswer {
  std::string method, argument;
};

void tell_listener(const std::string& method, std::string argument) {
  Gateway::answer(kVoiceListener, method, std::move(argument));
}

/// One recording: its microphone and, when it keeps one, its file. Background jobs take the
/// microphone's frames, measure and encode them, one job at a time, up to what the main thread last
/// asked for; what they report waits in the mail for the main thread to send, in order.
class VoiceRecording {
 public:
  enum class Ending { None, Stop, Longest, Cancel, Drop };

  VoiceRecording(std::unique_ptr<engine::Microphone> microphone, SNDFILE* file, std::string path)
      : microphone_(std::move(microphone)),
        file_(file),
        keeps_file_(file != nullptr),
        path_(std::move(path)) {}
  ~VoiceRecording() { discard(); }
  VoiceRecording(const VoiceRecording&) = delete;

  bool keeps_file() const { return keeps_file_; }
  int64_t captured() const {
    const int64_t frames = microphone_->captured();
    return keeps_file_ ? std::min(frames, kLongestRecording) : frames;
  }
  /// Ended: finished, failed or cancelled.
  bool done() const { return done_.load(std::memory_order_acquire); }
  /// Ended, and every report sent.
  bool over() const { return done() && !has_mail_.load(std::memory_order_acquire); }

  /// Main thread: the next run takes the frames up to `until` and then ends as `ending` says (an
  /// ending, once asked for, stays).
  void request(int64_t until, Ending ending = Ending::None) {
    std::lock_guard guard(request_lock_);
    until_ = std::max(until_, until);
    if (ending_ == Ending::None) ending_ = ending;
  }
  /// A background job does what was last asked for.
  static void run_later(const std::shared_ptr<VoiceRecording>& recording) {
    engine::run_in_background([recording] { recording->run(); });
  }

  /// Any thread, one run at a time; also the main thread's, to settle a recording at once.
  void run() {
    std::lock_guard work(work_lock_);
    if (done()) return;
    int64_t until;
    Ending ending;
    {
      std::lock_guard guard(request_lock_);
      until = until_;
      ending = ending_;
    }
    if (ending == Ending::Cancel || ending == Ending::Drop) {
      discard();
      if (ending == Ending::Cancel) post("OnRecordCancel", path_);
      return end();
    }
    while (taken_ < until) {
      const int want =
          static_cast<int>(std::min<int64_t>(until - taken_, static_cast<int64_t>(buffer_.size())));
      const int got = microphone_->read(buffer_.data(), want);
      if (got <= 0) break;
      measure(got);
      if (file_ && sf_writef_float(file_, buffer_.data(), got) != got)
        return fail(fmt::format("the recording cannot be written: {}", sf_strerror(file_)));
      taken_ += got;
    }
    if (ending == Ending::None) return;
    if (ending == Ending::Longest)
      post("OnRecordReachedMaxTime", std::to_string(kLongestRecording / kVoiceRate));
    if (!keeps_file_) {
      post("OnRecordSuccess", kNoSaveFileAnswer);
      return end();
    }
    const int closed = sf_close(std::exchange(file_, nullptr));
    if (closed != 0) {
      std::error_code ignored;
      std::filesystem::remove(path_, ignored);
      post("OnRecordFailed", fmt::format("the recording cannot be finished: {}", sf_error_number(closed)));
    } else {
      post("OnRecordSuccess", fmt::format("{},{:.3f}", path_, static_cast<double>(taken_) / kVoiceRate));
    }
    end();
  }

  /// Main thread.
  std::vector<VoiceAnswer> take_mail() {
    if (!has_mail_.load(std::memory_order_acquire)) return {};
    std::lock_guard guard(mail_lock_);
    has_mail_.store(false, std::memory_order_release);
    return std::exchange(mail_, {});
  }

 private:
  /// Linear RMS of each whole 0.1 s since the start, 0..1.
  void measure(int count) {
    for (int i = 0; i < count; ++i) {
      window_sum_ += static_cast<double>(buffer_[i]) * buffer_[i];
      if (++window_count_ < kLoudnessWindow) continue;
      const double rms = std::min(1.0, std::sqrt(window_sum_ / static_cast<double>(window_count_)));
      post("OnUpdateRecordVolume", fmt::format("{:.4f}", rms));
      window_sum_ = 0;
      window_count_ = 0;
    }
  }
  void fail(const std::string& reason) {
    discard();
    engine::Log::write(engine::LogType::Warning, "voice recording failed: " + reason);
    post("OnRecordFailed", keeps_file_ ? reason : kNoSaveFileAnswer);
    end();
  }
  /// Closes and removes an unfinished file.
  void discard() {
    if (!file_) return;
    sf_close(std::exchange(file_, nullptr));
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
  void end() { done_.store(true, std::memory_order_release); }
  void post(const char* method, std::string argument) {
    std::lock_guard guard(mail_lock_);
    mail_.push_back({method, std::move(argument)});
    has_mail_.store(true, std::memory_order_release);
  }

  std::unique_ptr<engine::Microphone> microphone_;
  SNDFILE* file_;
  const bool keeps_file_;
  const std::string path_;

  std::mutex work_lock_;  // held by the run that takes frames
  int64_t taken_ = 0;
  double window_sum_ = 0;
  int64_t window_count_ = 0;
  std::vector<float> buffer_ = std::vector<float>(kLoudnessWindow);
  std::atomic<bool> done_{false};

  std::mutex request_lock_;
  int64_t until_ = 0;
  Ending ending_ = Ending::None;

  std::mutex mail_lock_;
  std::vector<VoiceAnswer> mail_;
  std::atomic<bool> has_mail_{false};
};

/// A voice file decoded off the main thread; none, with the reason, for one the service does not play.
struct LoadedVoice {
  std::mutex lock;
  bool ready = false;
  reflect::Ref<engine::AudioClip> clip;
  std::string failure;
};

reflect::Ref<engine::AudioClip> load_voice(const std::string& path, std::string& failure) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) {
    failure = fmt::format("does not open as sound: {}", sf_strerror(nullptr));
    return {};
  }
  sf_close(file);
  const int container = info.format & SF_FORMAT_TYPEMASK, codec = info.format & SF_FORMAT_SUBMASK;
  if (!(container == SF_FORMAT_OGG && codec == SF_FORMAT_OPUS) && container != SF_FORMAT_WAV &&
      container != SF_FORMAT_WAVEX) {
    failure = "is neither Ogg Opus nor WAV";
    return {};
  }
  if (info.samplerate <= 0 || info.frames > kLongestPlaySeconds * info.samplerate) {
    failure = fmt::format("is longer than {} s", kLongestPlaySeconds);
    return {};
  }
  try {
    const base::Bytes bytes = base::read_file_bytes(path);
    auto clip = engine::AudioClip::parse(base::ByteView(bytes), path);
    if (clip && (clip->format == "wav" || clip->format == "opus")) return clip;
    failure = "does not decode";
  } catch (const base::Failure& error) {
    failure = error.what();
  }
  return {};
}

class VoiceServiceHost;

class VoiceService : public std::enable_shared_from_this<VoiceService> {
 public:
  ~VoiceService() {
    settle(VoiceRecording::Ending::Drop, false);
    end_play();
  }

  void init() { send_permission(); }

  void start_record(bool to_file) {
    host();  // first: without a world nothing could be answered
    stop_play();
    settle(VoiceRecording::Ending::Cancel, true);
    const bool permitted = send_permission();
    auto fail = [to_file](const std::string& reason) {
      engine::Log::write(engine::LogType::Warning, "voice recording does not start: " + reason);
      tell_listener("OnRecordFailed", to_file ? reason : kNoSaveFileAnswer);
    };
    if (!permitted) return fail("the microphone permission is not held");
    std::unique_ptr<engine::Microphone> microphone;
    try {
      const std::string file = Facts::current().text("microphone_file");
      microphone = file.empty() ? engine::Microphone::open_device() : engine::Microphone::open_file(file);
    } catch (const base::Failure& error) {
      return fail(error.what());
    }
    SNDFILE* file = nullptr;
    std::string path;
    if (to_file) {
      // The client reads "path,seconds" back: a comma in the path would cut it short.
      const std::string folder = engine::Folders::current().temporary_cache() + "/voice_record";
      if (folder.find(',') != std::string::npos)
        return fail("the recording folder " + folder + " holds a comma");
      try {
        base::create_folders(folder);
      } catch (const base::Failure& error) {
        return fail(error.what());
      }
      do path = folder + "/" + std::to_string(next_file_++) + ".opus";
      while (base::path_exists(path));
      SF_INFO info{};
      info.samplerate = kVoiceRate;
      info.channels = 1;
      info.format = SF_FORMAT_OGG | SF_FORMAT_OPUS;
      file = sf_open(path.c_str(), SFM_WRITE, &info);
      if (!file)
        return fail(fmt::format("the recording {} cannot be written: {}", path, sf_strerror(nullptr)));
    }
    recording_ = std::make_shared<VoiceRecording>(std::move(microphone), file, path);
    live_ = true;
    reported_windows_ = 0;
    tell_listener("OnRecordStart", to_file ? path : kNoSaveFileAnswer);
  }

  /// A stop of the other kind of recording, or while idle, says nothing.
  void stop_record(bool to_file) {
    if (!live_ || recording_->keeps_file() != to_file) return;
    end_recording(VoiceRecording::Ending::Stop);
  }

  void cancel_record() {
    if (live_) end_recording(VoiceRecording::Ending::Cancel);
  }

  void start_play(const std::string& path) {
    host();
    if (play_) {
      const std::string interrupted = play_->path;
      end_play();
      tell_listener("OnPlayInterrupt", interrupted);
    }
    auto loaded = std::make_shared<LoadedVoice>();
    play_ = Playback{path, loaded, {}, -1};
    auto load = [loaded, path] {
      std::string failure;
      auto clip = load_voice(path, failure);
      std::lock_guard guard(loaded->lock);
      loaded->clip = std::move(clip);
      loaded->failure = std::move(failure);
      loaded->ready = true;
    };
    // On the frame clock the sound written must not depend on how fast a worker decodes.
    if (engine::AudioEngine::instance().frame_clock()) {
      load();
    } else {
      engine::run_in_background(std::move(load));
    }
  }

  void stop_play() { end_play(); }

  /// Once a frame, on the main thread.
  void step() {
    step_recording();
    step_play();
  }

  /// The world that stepped the service is going: everything stops, silently.
  void detach(const VoiceServiceHost* host) {
    if (host != host_) return;
    host_ = nullptr;
    settle(VoiceRecording::Ending::Drop, false);
    end_play();
  }

 private:
  struct Playback {
    std::string path;
    std::shared_ptr<LoadedVoice> loading;
    reflect::Ref<engine::AudioClip> clip;  // outlives the voice that plays its frames
    int voice = -1;
  };

  void host();

  bool send_permission() {
    bool held = false;
    try {
      held = Gateway::current().call_as<bool>("com.corvane.tools.PermissionProvider", "HasPermission",
                                              {reflect::Value(1)});
    } catch (const base::Failure& error) {
      engine::Log::write(engine::LogType::Warning,
                         std::string("the microphone permission is unknown: ") + error.what());
    }
    tell_listener("OnUpdateRecordPermission", held ? "Permitted" : "Denied");
    return held;
  }

  void end_recording(VoiceRecording::Ending ending) {
    recording_->request(recording_->captured(), ending);
    VoiceRecording::run_later(recording_);
    live_ = false;
  }

  /// Ends the recording there is at once, on this thread, and sends what it has to say (when
  /// `tell`), so that nothing of it arrives after what comes next.
  void settle(VoiceRecording::Ending ending, bool tell) {
    if (!recording_) return;
    if (live_) recording_->request(recording_->captured(), ending);
    live_ = false;
    recording_->run();
    if (tell) deliver();
    recording_.reset();
  }

  void deliver() {
    for (auto& answer : recording_->take_mail()) tell_listener(answer.method, std::move(answer.argument));
  }

  void step_recording() {
    if (!recording_) return;
    if (live_ && recording_->done()) live_ = false;  // it failed on its own
    if (live_) {
      const int64_t due = recording_->captured();
      if (recording_->keeps_file() && due >= kLongestRecording) {
        end_recording(VoiceRecording::Ending::Longest);
      } else if (due / kLoudnessWindow > reported_windows_) {
        reported_windows_ = due / kLoudnessWindow;
        recording_->request(due);
        VoiceRecording::run_later(recording_);
      }
    }
    deliver();
    if (!live_ && recording_->over()) recording_.reset();
  }

  void step_play() {
    if (!play_) return;
    engine::AudioEngine& audio = engine::AudioEngine::instance();
    if (play_->voice < 0) {
      reflect::Ref<engine::AudioClip> clip;
      std::string failure;
      {
        std::lock_guard guard(play_->loading->lock);
        if (!play_->loading->ready) return;
        clip = std::move(play_->loading->clip);
        failure = play_->loading->failure;
      }
      const int voice = clip ? audio.add_voice() : -1;
      if (voice < 0) {
        const std::string path = play_->path;
        engine::Log::write(engine::LogType::Warning, "voice " + path + " does not play: " +
                                                         (clip ? "no voice of the mixer is free" : failure));
        play_.reset();
        return tell_listener("OnPlayError", path);
      }
      if (clip->streamed())
        audio.set_stream(voice, clip->open_stream());
      else
        audio.set_frames(voice, &clip->frames());
      audio.set_bus(voice, audio.voice_bus());
      audio.play(voice, 0);
      play_->clip = std::move(clip);
      play_->voice = voice;
      return tell_listener("OnPlayPrepare", play_->path);
    }
    if (audio.playing(play_->voice) || audio.paused(play_->voice)) return;
    const std::string path = play_->path;
    end_play();
    tell_listener("OnPlayCompletion", path);
  }

  void end_play() {
    if (!play_) return;
    if (play_->voice >= 0) engine::AudioEngine::instance().remove_voice(play_->voice);
    play_.reset();
  }

  std::shared_ptr<VoiceRecording> recording_;  // the live one, or the last one until it has said all
  bool live_ = false;
  int64_t reported_windows_ = 0;  // loudness windows handed to the recording's jobs
  int next_file_ = 1;
  std::optional<Playback> play_;
  VoiceServiceHost* host_ = nullptr;
};

/// Steps the service once a frame from the world's persistent scene.
class VoiceServiceHost : public engine::Component {
 public:
  std::weak_ptr<VoiceService> service;

  void Update() override {
    if (auto alive = service.lock()) alive->step();
  }
  void OnDestroy() override {
    if (auto alive = service.lock()) alive->detach(this);
  }
};

void VoiceService::host() {
  if (host_) return;
  auto& world = engine::World::get();
  auto object = world.create_object("DesktopVoiceService");
  world.dont_destroy_on_load(*object);
  auto made = object->AddComponent<VoiceServiceHost>();
  made->service = weak_from_this();
  host_ = made.get();
}

}  // namespace

std::shared_ptr<Plugin> make_voice_service_plugin() {
  auto service = std::make_shared<VoiceService>();
  auto table = std::make_shared<MethodTable>(kVoiceServiceClass);
  // None answers a value. The activity every Android call carries is of no use here.
  const auto serve = [&](const char* name, void (*work)(VoiceService&, const Arguments&)) {
    table->on(name, [service, work](const Arguments& args) {
      work(*service, args);
      return reflect::Value();
    });
  };
  serve("InitRecordMgr", [](VoiceService& voice, const Arguments&) { voice.init(); });
  serve("StartRecord", [](VoiceService& voice, const Arguments&) { voice.start_record(true); });
  serve("StartRecordNoSaveFile", [](VoiceService& voice, const Arguments&) { voice.start_record(false); });
  serve("StopRecord", [](VoiceService& voice, const Arguments&) { voice.stop_record(true); });
  serve("StopRecordNoSaveFile", [](VoiceService& voice, const Arguments&) { voice.stop_record(false); });
  serve("CancelRecord", [](VoiceService& voice, const Arguments&) { voice.cancel_record(); });
  serve("StartPlay", [](VoiceService& voice, const Arguments& args) {
    if (args.empty())
      base::fail(base::FailureKind::Argument, "{}.StartPlay takes the file's path", kVoiceServiceClass);
    voice.start_play(unbox<std::string>(args[0], "StartPlay"));
  });
  serve("StopPlay", [](VoiceService& voice, const Arguments&) { voice.stop_play(); });
  return table;
}

}  // namespace device

VUSK_CLASS(device::VoiceServiceHost, engine::Component) {}
