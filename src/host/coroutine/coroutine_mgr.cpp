/*
 * Steps each routine until it waits, spends the frame budget or ends. Unfinished routines sit in
 * m_CoroutineList, which OnUpdate empties and refills on each call, keeping their order.
 */
#include "host/coroutine/coroutine_mgr.h"

#include "host/core/performance_mgr.h"
#include "host/logging/d.h"

bool CCoroutineMgr::Routine::MoveNext() {
  if (!frame_ || frame_.done()) return false;
  // Drops the finished wait before resuming, so a routine that ends without another yield does not
  // keep hold of it.
  frame_.promise().current = nullptr;
  frame_.resume();
  // The exchange clears the stored failure, so it is thrown once; the frame is then done and the
  // next call returns false.
  if (auto failure = std::exchange(frame_.promise().failure, nullptr)) std::rethrow_exception(failure);
  return !frame_.done();
}

CCoroutineMgr::Outcome CCoroutineMgr::Run(CCoroutineInternal& routine) {
  auto& perf = CPerformanceMgr::Inst();
  for (;;) {
    const Waitable& waiting = routine.Enumerator.Current();
    if (waiting && !waiting->IsReady()) return Outcome::Waiting;
    bool more = false;
    try {
      more = routine.Enumerator.MoveNext();
    } catch (const std::exception& e) {
      D::LogException(e);
      routine.ended = true;
      return Outcome::Busy;  // carried over; ends at its next resumption
    }
    if (!more) return Outcome::Finished;
    // Tested after the step, so a single step may overrun the budget but a routine that is ready
    // advances at least once per Run.
    if (perf.IsBusy()) return Outcome::Busy;
  }
}

std::shared_ptr<CCoroutine> CCoroutineMgr::StartCoroutine(Routine routine) {
  auto handle = std::make_shared<CCoroutineInternal>(std::move(routine));
  if (CPerformanceMgr::Inst().IsBusy()) {
    m_CoroutineList.push_back(handle);
    return handle;
  }
  const Outcome outcome = Run(*handle);
  if (outcome == Outcome::Finished || handle->ended) {
    handle->Ready = true;  // a failure while starting ends the routine there
  } else {
    m_CoroutineList.push_back(handle);
  }
  return handle;
}

void CCoroutineMgr::OnUpdate() {
  std::vector<std::shared_ptr<CCoroutineInternal>> taken;
  // Routines started while this loop runs go into the other list, so they neither disturb the walk
  // nor get a second turn in this update.
  taken.swap(m_CoroutineList);
  m_CoroutineList.swap(m_CoroutineList_Back);
  const size_t n = taken.size();
  for (size_t i = 0; i < n; ++i) {
    auto handle = taken[i];
    // A cancelled routine leaves the list here; its Ready flag was already set by CancelCoroutine.
    if (handle->Cancelled) continue;
    if (CPerformanceMgr::Inst().IsBusy()) {
      m_CoroutineList.push_back(handle);
      continue;
    }
    if (handle->ended || Run(*handle) == Outcome::Finished) {
      handle->Ready = true;
      continue;
    }
    m_CoroutineList.push_back(handle);
  }
  // Cleared before the swap so that the back list is empty for the next update while its storage
  // is reused.
  taken.clear();
  m_CoroutineList_Back.swap(taken);
}

void CCoroutineMgr::CancelCoroutine(const std::shared_ptr<CCoroutine>& handle) {
  auto* internal = dynamic_cast<CCoroutineInternal*>(handle.get());
  if (!internal || internal->Ready) return;
  internal->Cancelled = true;
  internal->Ready = true;
}
