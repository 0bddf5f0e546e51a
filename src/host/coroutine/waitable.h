#pragma once
// Conditions a cooperative routine waits on.
#include <memory>
#include <string>

#include "reflect/object.h"

class IWaitable {
 public:
  virtual ~IWaitable() = default;
  virtual bool IsReady() = 0;
};
using Waitable = std::shared_ptr<IWaitable>;

/// Ready when m_A is and then m_B is; m_B is not asked while m_A is not ready.
class WaitableAnd : public IWaitable {
 public:
  WaitableAnd(Waitable a, Waitable b) : m_A(std::move(a)), m_B(std::move(b)) {}
  bool IsReady() override { return m_A->IsReady() && m_B->IsReady(); }
  Waitable m_A, m_B;
};

/// Ready when m_A is, otherwise when m_B is.
class WaitableOr : public IWaitable {
 public:
  WaitableOr(Waitable a, Waitable b) : m_A(std::move(a)), m_B(std::move(b)) {}
  bool IsReady() override { return m_A->IsReady() || m_B->IsReady(); }
  Waitable m_A, m_B;
};

inline Waitable operator*(const Waitable& a, const Waitable& b) {
  return std::make_shared<WaitableAnd>(a, b);
}
inline Waitable operator+(const Waitable& a, const Waitable& b) { return std::make_shared<WaitableOr>(a, b); }

class CommonWait : public IWaitable {
 public:
  bool IsReady() override { return m_Ready; }
  bool get_Ready() const { return m_Ready; }
  void set_Ready(bool ready) { m_Ready = ready; }
  bool m_Ready = false;
};

/// The first question after construction or Reset answers false, every later one true.
class WaitForNextUpdate : public IWaitable {
 public:
  bool IsReady() override {
    const bool ready = m_Ready;
    m_Ready = true;
    return ready;
  }
  void Reset() { m_Ready = false; }
  bool m_Ready = false;
};

/// A wait for an asset by path; subclasses decide readiness.
class WaitForResourceLoad : public IWaitable {
 public:
  explicit WaitForResourceLoad(std::string path) : Path(std::move(path)) {}
  std::string Path;
  reflect::Ref<reflect::Object> Resource;
};

/// A routine's handle; waiting on it waits for the routine to end or be cancelled.
class CCoroutine : public IWaitable {
 public:
  bool Cancelled = false;
};
