/*
 * Adds up time over start and stop pairs on one shared clock and turns it into text. Stopwatch
 * banks finished runs in elapsed_ and adds the current run only when read. TimeWatcher hands its
 * result back from End, while SSTimer starts on construction and logs on disposal.
 */
#include "host/timing/time_watcher.h"

#include "base/format.h"
#include "engine/log/log.h"
#include "engine/time/time.h"
#include "reflect/builder.h"

void Stopwatch::Start() {
  // A repeated Start must not move started_, or the time already run would be lost.
  if (running_) return;
  started_ = clock_->seconds();
  running_ = true;
}

void Stopwatch::Stop() {
  if (!running_) return;
  elapsed_ += clock_->seconds() - started_;
  running_ = false;
}

void Stopwatch::Reset() {
  elapsed_ = 0;
  // The current run is dropped without being banked, and Start in Restart takes effect only
  // because this flag is cleared.
  running_ = false;
}

void Stopwatch::Restart() {
  Reset();
  Start();
}

double Stopwatch::elapsed_milliseconds() const {
  // With 1.5 s banked and a run begun 0.25 s ago this gives 1750.
  return (elapsed_ + (running_ ? clock_->seconds() - started_ : 0.0)) * 1000.0;
}

std::string TimeWatcher::End() {
  stopwatch.Stop();
  return base::double_text(stopwatch.elapsed_milliseconds());
}

SSTimer::SSTimer(std::string tag_) : tag(std::move(tag_)) { stopWatch.Start(); }

SSTimer::~SSTimer() { Dispose(); }

void SSTimer::Dispose() {
  // The destructor calls Dispose too; the flag keeps an explicit call from being logged twice.
  if (disposed_) return;
  disposed_ = true;
  stopWatch.Stop();
  engine::Log::write(engine::LogType::Log,
                     base::compose("'{0}' exec time: {1:0.000} (ms)", tag, stopWatch.elapsed_milliseconds()));
}

reflect::Ref<TimeTracker> TimeTracker::Instance() {
  static const reflect::Ref<TimeTracker> instance = reflect::make<TimeTracker>();
  return instance;
}

void TimeTracker::TraceEvent(const std::string&) {}

void TimeTracker::DumpFile(const std::string&) {}

std::string TimeTracker::GetStartupSecondsString() {
  return base::compose("{0:0.000}", engine::Time::current().realtime_since_startup());
}

VUSK_CLASS(TimeWatcher, reflect::Object) {
  type.method("ConstructWatcher", &Self::ConstructWatcher);
  type.method("Start", &Self::Start);
  type.method("Reset", &Self::Reset);
  type.method("Restart", &Self::Restart);
  type.method("End", &Self::End);
}

VUSK_CLASS(SSTimer, reflect::Object) {
  type.constructor<std::string>();
  type.field("tag", &Self::tag);
  type.method("Dispose", &Self::Dispose);
}

VUSK_CLASS(TimeTracker, reflect::Object) {
  type.static_property("Instance", &Self::Instance);
  type.field("eventList", &Self::eventList);
  type.method("TraceEvent", &Self::TraceEvent);
  type.method("DumpFile", &Self::DumpFile);
  type.method("GetStartupSecondsString", &Self::GetStartupSecondsString);
}
