#pragma once
// Typed callbacks that may be host functions or script functions, compared by (function, target).
#include <cstring>
#include <functional>
#include <memory>
#include <tuple>
#include <vector>

#include "reflect/codec.h"
#include "reflect/value_stack.h"

namespace reflect {

template <class Signature>
class Delegate;

template <class R, class... A>
class Delegate<R(A...)> {
 public:
  Delegate() = default;
  Delegate(std::nullptr_t) {}
  /// A script (or any) callable.
  explicit Delegate(Ref<Callable> callable) : callable_(std::move(callable)) {
    if (callable_) identity_ = {callable_->identity(), nullptr};
  }
  /// A free function; equal to another delegate of the same function.
  Delegate(R (*function)(A...))
      : function_(function), identity_{reinterpret_cast<const void*>(function), nullptr} {}
  /// A method of a target; equal to another delegate of the same method and target.
  template <class C>
  Delegate(C* target, R (C::*method)(A...))
      : function_([target, method](A... a) -> R { return (target->*method)(std::forward<A>(a)...); }),
        identity_{target, nullptr} {
    static_assert(sizeof(method) <= sizeof(method_key_));
    std::memcpy(method_key_, &method, sizeof(method));
  }
  /// Any function object; equal only to copies of this delegate.
  template <class F>
  static Delegate from(F&& function) {
    Delegate d;
    d.function_ = std::forward<F>(function);
    d.unique_ = std::make_shared<char>();
    d.identity_ = {d.unique_.get(), nullptr};
    return d;
  }

  bool empty() const { return !function_ && !callable_; }
  explicit operator bool() const { return !empty(); }
  const Ref<Callable>& callable() const { return callable_; }

  R operator()(A... args) const {
    if (function_) return function_(std::forward<A>(args)...);
    if (!callable_) throw base::Failure(base::FailureKind::NullReference, "Delegate is empty");
    return call_script(std::forward<A>(args)...);
  }

  friend bool operator==(const Delegate& a, const Delegate& b) {
    return a.identity_ == b.identity_ &&
           std::memcmp(a.method_key_, b.method_key_, sizeof(a.method_key_)) == 0 && a.empty() == b.empty();
  }

  /// A stable integer for tables keyed by callbacks: equal delegates give equal keys.
  size_t key() const { return std::hash<const void*>()(identity_.first) ^ (method_key_[0] * 31u); }

  /// The delegate as a callable, to hand to a script.
  Ref<Callable> to_callable() const;

 private:
  R call_script(A... args) const {
    struct Call final : CallArgs {
      std::tuple<const Bare<A>&...> in;
      std::conditional_t<std::is_void_v<R>, char, std::optional<Bare<R>>> result{};
      explicit Call(const Bare<A>&... a) : in(a...) {}
      int push(Stack& s) override {
        std::apply([&](const auto&... a) { (Codec<Bare<decltype(a)>>::push(s, a), ...); }, in);
        return static_cast<int>(sizeof...(A));
      }
      void read(Stack& s, int first, int count) override {
        if constexpr (!std::is_void_v<R>) {
          if (count < 1) {
            s.push_nil();
            result.emplace(Codec<Bare<R>>::get(s, s.top()));
            s.pop();
          } else {
            result.emplace(Codec<Bare<R>>::get(s, first));
          }
        }
      }
    } call(args...);
    callable_->call(call);
    if constexpr (!std::is_void_v<R>) return std::move(*call.result);
  }

  std::function<R(A...)> function_;
  Ref<Callable> callable_;
  std::shared_ptr<char> unique_;
  std::pair<const void*, const void*> identity_{nullptr, nullptr};
  unsigned char method_key_[2 * sizeof(void*)] = {};
};

/// A callable that runs a host function with arguments read from a stack.
template <class R, class... A>
class NativeCallable final : public Callable {
 public:
  explicit NativeCallable(Delegate<R(A...)> delegate) : delegate_(std::move(delegate)) {}

  void call(CallArgs& args) override {
    ValueStack stack;
    const int argc = args.push(stack);
    const int results = invoke(stack, 1, argc);
    args.read(stack, stack.top() - results + 1, results);
  }
  int invoke(Stack& s, int first, int argc) override {
    return invoke_indexed(s, first, argc, std::index_sequence_for<A...>());
  }

 private:
  template <size_t... I>
  int invoke_indexed(Stack& s, int first, int argc, std::index_sequence<I...>) {
    [[maybe_unused]] auto arg = [&](int k) {
      if (k < argc) return first + k;
      s.push_nil();  // a missing argument reads as nil
      return s.top();
    };
    std::tuple<Bare<A>...> values{Bare<A>(Codec<Bare<A>>::get(s, arg(static_cast<int>(I))))...};
    if constexpr (std::is_void_v<R>) {
      delegate_(std::get<I>(values)...);
      return 0;
    } else {
      Codec<Bare<R>>::push(s, delegate_(std::get<I>(values)...));
      return 1;
    }
  }
  Delegate<R(A...)> delegate_;
};

template <class R, class... A>
Ref<Callable> Delegate<R(A...)>::to_callable() const {
  if (callable_) return callable_;
  if (!function_) return {};
  return Ref<Callable>(new NativeCallable<R, A...>(*this));
}

template <class R, class... A>
struct Codec<Delegate<R(A...)>> {
  static ArgSpec spec() { return {ArgKind::Function}; }
  static Delegate<R(A...)> get(Stack& s, int i) { return Delegate<R(A...)>(s.to_callable(i)); }
  static void push(Stack& s, const Delegate<R(A...)>& v) { s.push_callable(v.to_callable()); }
};

/// Several delegates called in the order they were added. Adding or removing during a call takes
/// effect after it.
template <class... A>
class Multicast {
 public:
  using Handler = Delegate<void(A...)>;
  void add(Handler handler) {
    if (!handler.empty()) handlers_.push_back(std::move(handler));
  }
  /// Removes the last handler equal to `handler`.
  void remove(const Handler& handler) {
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
      if (*it == handler) {
        handlers_.erase(std::next(it).base());
        return;
      }
    }
  }
  void clear() { handlers_.clear(); }
  bool empty() const { return handlers_.empty(); }
  size_t size() const { return handlers_.size(); }
  void operator()(const Bare<A>&... args) const {
    const auto snapshot = handlers_;
    for (const auto& handler : snapshot) handler(args...);
  }

 private:
  std::vector<Handler> handlers_;
};

/// A script sets a multicast by assigning one function, which replaces the handlers.
template <class... A>
struct Codec<Multicast<A...>> {
  static ArgSpec spec() { return {ArgKind::Function}; }
  static Multicast<A...> get(Stack& s, int i) {
    Multicast<A...> m;
    m.add(Delegate<void(A...)>(s.to_callable(i)));
    return m;
  }
  static void push(Stack& s, const Multicast<A...>& v) {
    s.push_callable(Delegate<void(A...)>::from([v](A... a) { v(a...); }).to_callable());
  }
};

}  // namespace reflect
