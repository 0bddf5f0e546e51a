#pragma once
// Promises that settle once, run their handlers in registration order, and can be reset and handed
// out again by a pool. Promise<> settles without a value, Promise<T> with a T. Main thread only.
//
// A handler's failure goes to its rejectable: the result promise of the chaining call that made it.
// While a promise runs its handlers it keeps itself alive, so a handler may drop or reuse it.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "base/failure.h"
#include "host/pools/poolable.h"

enum class PromiseState : int32_t { Pending = 0, Rejected = 1, Resolved = 2 };
const char* PromiseStateName(PromiseState state);

class PromiseException : public base::Failure {
 public:
  PromiseException() : base::Failure("") {}
  explicit PromiseException(const std::string& message) : base::Failure(message) {}
  PromiseException(const std::string& message, std::exception_ptr inner)
      : base::Failure(message), inner_(inner) {}
  std::exception_ptr inner() const { return inner_; }

 private:
  std::exception_ptr inner_;
};
class PromiseStateException : public PromiseException {
 public:
  using PromiseException::PromiseException;
};

using PromiseFailure = std::exception_ptr;

class IPromiseInfo {
 public:
  virtual ~IPromiseInfo() = default;
  virtual int32_t Id() const = 0;
  virtual const std::optional<std::string>& Name() const = 0;
};

class IRejectable {
 public:
  virtual ~IRejectable() = default;
  virtual void Reject(PromiseFailure failure) = 0;
};

template <class T = void>
class Promise;

/// What the handlers of an unhandled rejection receive beside the promise.
struct ExceptionEventArgs {
  PromiseFailure Exception;
};

/// Handlers of unhandled rejections, called in the order they subscribed. Subscribing or
/// unsubscribing during a call takes effect after it.
class PromiseEvent {
 public:
  using Handler = std::function<void(IPromiseInfo&, const ExceptionEventArgs&)>;
  /// Returns the subscription that Unsubscribe takes.
  int Subscribe(Handler handler) {
    handlers_.emplace_back(++next_, std::move(handler));
    return next_;
  }
  void Unsubscribe(int subscription) {
    std::erase_if(handlers_, [&](const auto& h) { return h.first == subscription; });
  }
  void operator()(IPromiseInfo& promise, const ExceptionEventArgs& args) const {
    const auto snapshot = handlers_;
    for (const auto& [subscription, handler] : snapshot) handler(promise, args);
  }

 private:
  std::vector<std::pair<int, Handler>> handlers_;
  int next_ = 0;
};

/// What all promises share: ids, tracking, the unhandled-rejection event.
struct PromiseShared {
  static inline bool EnablePromiseTracking = false;
  static inline int32_t nextPromiseId = 0;
  static inline std::set<IPromiseInfo*> PendingPromises;
  /// Offered the rejections that reach Done unhandled; nothing in the client subscribes.
  static inline PromiseEvent UnhandledException;

  static int32_t NextId() { return ++nextPromiseId; }
  static const std::set<IPromiseInfo*>& GetPendingPromises() { return PendingPromises; }
  static void PropagateUnhandledException(IPromiseInfo& promise, PromiseFailure failure) {
    UnhandledException(promise, ExceptionEventArgs{failure});
  }
};

namespace promise_detail {
template <class T>
struct is_promise_ptr : std::false_type {};
template <class U>
struct is_promise_ptr<std::shared_ptr<Promise<U>>> : std::true_type {
  using settles_with = U;
};
template <bool Typed, class F, class V>
struct out_of {
  using type = std::invoke_result_t<F, const V&>;
};
template <class F, class V>
struct out_of<false, F, V> {
  using type = std::invoke_result_t<F>;
};
template <class F, class... A>
using result_of = std::invoke_result_t<F, A...>;
struct NoHandler {};
}  // namespace promise_detail

template <class T>
class Promise final : public IPromiseInfo,
                      public IRejectable,
                      public IPoolable,
                      public std::enable_shared_from_this<Promise<T>> {
  static constexpr bool kTyped = !std::is_void_v<T>;
  using Value = std::conditional_t<kTyped, T, char>;
  using Ptr = std::shared_ptr<Promise>;
  using Untyped = std::shared_ptr<Promise<>>;
  struct Tag {};

 public:
  using ResolveCallback =
      std::conditional_t<kTyped, std::function<void(const Value&)>, std::function<void()>>;
  using RejectCallback = std::function<void(PromiseFailure)>;

  explicit Promise(Tag, PromiseState state = PromiseState::Pending)
      : id(PromiseShared::NextId()), CurState(state) {}
  ~Promise() override { PromiseShared::PendingPromises.erase(this); }

  /// A new pending promise (tracked when tracking is on).
  static Ptr Create() {
    auto p = std::make_shared<Promise>(Tag{});
    if (PromiseShared::EnablePromiseTracking) PromiseShared::PendingPromises.insert(p.get());
    return p;
  }
  /// Runs the resolver at once with this promise's resolve and reject; its failure rejects.
  template <class Resolver>
  static Ptr Create(Resolver&& resolver) {
    auto p = Create();
    try {
      if constexpr (kTyped) {
        resolver([p](const Value& v) { p->Resolve(v); }, [p](PromiseFailure f) { p->Reject(f); });
      } else {
        resolver([p] { p->Resolve(); }, [p](PromiseFailure f) { p->Reject(f); });
      }
    } catch (const std::exception&) {
      p->Reject(std::current_exception());
    }
    return p;
  }

  int32_t Id() const override { return id; }
  const std::optional<std::string>& Name() const override { return name_; }
  PromiseState State() const { return CurState; }
  PromiseFailure RejectionException() const { return rejectionException; }
  const Value& ResolveValue() const { return resolveValue; }
  Ptr WithName(std::optional<std::string> name) {
    name_ = std::move(name);
    return self();
  }

  // Settling.
  template <class V = Value>
  void Resolve(const V& value) requires kTyped {
    CheckPending("Attempt to resolve a promise that is already in state: ",
                 ", a promise can only be resolved when it is still in state: ");
    resolveValue = value;
    Settle(PromiseState::Resolved);
  }
  void Resolve() requires(!kTyped) {
    CheckPending("Attempt to resolve a promise that is already in state: ",
                 ", a promise can only be resolved when it is still in state: ");
    Settle(PromiseState::Resolved);
  }
  void Reject(PromiseFailure failure) override {
    CheckPending("Attempt to reject a promise that is already in state: ",
                 ", a promise can only be rejected when it is still in state: ");
    rejectionException = failure;
    Settle(PromiseState::Rejected);
  }

  /// Attaches a resolve and a reject handler with no result promise; they must not fail.
  void OnPromiseEvent(ResolveCallback onResolved, RejectCallback onRejected) {
    ActionHandlers(nullptr, std::move(onResolved), std::move(onRejected));
  }

  // Chaining. On a settled promise the handler runs at once and an existing promise is answered.
  /// Then(callback [, onRejected]), Then(function returning a promise [, onRejected]), and for a
  /// typed promise Then(transform to another value).
  template <class F, class R = promise_detail::NoHandler>
  auto Then(F onResolved, R onRejected = {});
  template <class F>
  auto Catch(F onRejected);
  template <class F>
  Untyped Finally(F callback);
  template <class F>
  Untyped ThenAll(F function);
  template <class F>
  auto ThenRace(F function);
  template <class F>
  Untyped ThenSequence(F function);
  template <class F>
  auto ContinueWith(F function);
  void Done() {
    if (CurState == PromiseState::Rejected) {
      PromiseShared::PropagateUnhandledException(*this, rejectionException);
    } else if (CurState == PromiseState::Pending) {
      Catch([this_ = this->weak_from_this()](PromiseFailure f) {
        if (auto p = this_.lock()) PromiseShared::PropagateUnhandledException(*p, f);
      });
    }
  }
  template <class F, class R = promise_detail::NoHandler>
  void Done(F onResolved, R onRejected = {}) {
    auto report = [this_ = this->weak_from_this()](PromiseFailure f) {
      if (auto p = this_.lock()) PromiseShared::PropagateUnhandledException(*p, f);
    };
    Then(std::move(onResolved), std::move(onRejected))->Catch(report);
  }

  /// Back to Pending with a new id, empty handler lists and no name; refuses a pending promise.
  void ResetObject() override {
    if (CurState == PromiseState::Pending) throw base::Failure("Reset CurState == Pending");
    if (CurState != PromiseState::Resolved && CurState != PromiseState::Rejected)
      throw base::Failure(std::string("Invalid CurState: ") + PromiseStateName(CurState));
    rejectionException = nullptr;
    resolveValue = Value{};
    resolveHandlers.clear();
    rejectHandlers.clear();
    name_.reset();
    CurState = PromiseState::Pending;
    id = PromiseShared::NextId();
  }

  // Statics.
  static Untyped Resolved();
  static Ptr Resolved(const Value& value) requires kTyped {
    auto p = Create();
    p->Resolve(value);
    return p;
  }
  static Ptr Rejected(PromiseFailure failure) {
    auto p = Create();
    p->Reject(failure);
    return p;
  }
  /// The shared rejected promise, now carrying `failure`.
  static Ptr RejectedStatic(PromiseFailure failure) {
    static const Ptr shared = std::make_shared<Promise>(Tag{}, PromiseState::Rejected);
    shared->rejectionException = failure;
    return shared;
  }
  static auto All(const std::vector<Ptr>& promises);
  static Ptr Race(const std::vector<Ptr>& promises);
  /// Each function runs once the previous one's promise has resolved.
  static Untyped Sequence(const std::vector<std::function<Untyped()>>& functions);

  size_t HandlerCount() const { return resolveHandlers.size() + rejectHandlers.size(); }

 private:
  template <class>
  friend class Promise;
  friend struct PromiseUtilities;

  Ptr self() { return this->shared_from_this(); }
  void CheckPending(const char* attempt, const char* only) {
    if (CurState != PromiseState::Pending)
      throw PromiseStateException(attempt + std::string(PromiseStateName(CurState)) + only + "Pending");
  }
  IRejectable& RejectableOr(const std::shared_ptr<IRejectable>& r) { return r ? *r : *this; }

  void Settle(PromiseState state) {
    const Ptr keep = self();  // handlers may release or reuse this promise
    CurState = state;
    if (PromiseShared::EnablePromiseTracking) PromiseShared::PendingPromises.erase(this);
    // The lists leave the promise for the loop, so that a handler that resets it and attaches anew
    // neither stops this loop nor is run by it; their storage comes back afterwards.
    auto resolves = std::move(resolveHandlers);
    auto rejects = std::move(rejectHandlers);
    resolveHandlers.clear();
    rejectHandlers.clear();
    if (state == PromiseState::Resolved) {
      const Value value = resolveValue;
      for (auto& [handler, rejectable] : resolves) {
        Guard(rejectable, [&] {
          if constexpr (kTyped) {
            handler(value);
          } else {
            handler();
          }
        });
      }
    } else {
      const auto failure = rejectionException;
      for (auto& [handler, rejectable] : rejects) Guard(rejectable, [&] { handler(failure); });
    }
    resolves.clear();
    rejects.clear();
    if (resolveHandlers.empty()) resolveHandlers.swap(resolves);
    if (rejectHandlers.empty()) rejectHandlers.swap(rejects);
  }
  template <class F>
  void Guard(const std::shared_ptr<IRejectable>& rejectable, const F& call) {
    try {
      call();
    } catch (const PromiseStateException&) {
      if (!rejectable) throw;  // an OnPromiseEvent handler failed on a settled promise: the settler hears it
      RejectableOr(rejectable).Reject(std::current_exception());
    } catch (const std::exception&) {
      RejectableOr(rejectable).Reject(std::current_exception());
    }
  }
  void ActionHandlers(std::shared_ptr<IRejectable> rejectable, ResolveCallback onResolved,
                      RejectCallback onRejected) {
    if (CurState == PromiseState::Resolved) {
      const Ptr keep = self();
      Guard(rejectable, [&] {
        if constexpr (kTyped) {
          onResolved(resolveValue);
        } else {
          onResolved();
        }
      });
    } else if (CurState == PromiseState::Rejected) {
      const Ptr keep = self();
      const auto failure = rejectionException;
      Guard(rejectable, [&] { onRejected(failure); });
    } else {
      resolveHandlers.emplace_back(std::move(onResolved), rejectable);
      rejectHandlers.emplace_back(std::move(onRejected), std::move(rejectable));
    }
  }
  /// A resolve handler of this promise that resolves an untyped `result`, whatever the value.
  static ResolveCallback Resolving(std::shared_ptr<Promise<>> result) {
    if constexpr (kTyped) {
      return [result](const Value&) { result->Resolve(); };
    } else {
      return [result] { result->Resolve(); };
    }
  }
  template <class U>
  std::shared_ptr<Promise<U>> ResultPromise() {
    auto result = Promise<U>::Create();
    result->name_ = name_;
    return result;
  }

  int32_t id;
  std::optional<std::string> name_;
  PromiseState CurState;
  PromiseFailure rejectionException;
  Value resolveValue{};
  std::vector<std::pair<ResolveCallback, std::shared_ptr<IRejectable>>> resolveHandlers;
  std::vector<std::pair<RejectCallback, std::shared_ptr<IRejectable>>> rejectHandlers;
};

/// Joins promises: the result resolves when every input has settled, either way, and never rejects.
struct PromiseUtilities {
  template <class T>
  static std::shared_ptr<Promise<>> WaitAll(const std::vector<std::shared_ptr<Promise<T>>>& promises);
};

/// Calls the action with each element and its index.
struct EnumerableExt {
  template <class Seq, class F>
  static void Each(const Seq& sequence, F action) {
    int32_t index = 0;
    for (const auto& element : sequence) action(element, index++);
  }
};

#include "host/promise/promise_chain.h"
