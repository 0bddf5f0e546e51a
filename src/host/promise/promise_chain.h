/*
 * Then and Catch take one of two routes. On a settled promise the handler runs before the call
 * returns and nothing is attached; on a pending one a new result promise is made and a pair of
 * handlers is stored through ActionHandlers. The result is passed along as the rejectable, which
 * is how a handler's throw becomes its rejection. The joins keep a counter on the heap, shared by
 * the handlers of their inputs, and check that their result is still Pending before settling it,
 * because settling twice throws.
 */
#pragma once
// The chaining and joining operations of Promise; included by promise.h.

template <class T>
std::shared_ptr<Promise<>> Promise<T>::Resolved() {
  // One instance exists per T, built by the constructor instead of Create, so it never enters
  // PendingPromises. Callers share the object: a name set on it, or a reset, shows for every
  // holder.
  static const std::shared_ptr<Promise<>> shared =
      std::make_shared<Promise<>>(Promise<>::Tag{}, PromiseState::Resolved);
  return shared;
}

// The handler's return type picks the form at compile time: void, a promise pointer or another
// value. On a Promise<int> resolved with 3, a callback yields an untyped promise, a function
// returning a promise yields that promise, and a transform v * 2 yields a new Promise<int>
// resolved with 6.
template <class T>
template <class F, class R>
auto Promise<T>::Then(F onResolved, R onRejected) {
  constexpr bool has_reject = !std::is_same_v<R, promise_detail::NoHandler>;
  auto call_reject = [onRejected](PromiseFailure f) {
    if constexpr (has_reject) onRejected(f);
  };
  using Out = typename promise_detail::out_of<kTyped, F, Value>::type;
  // Gives typed and untyped promises one call shape; an untyped one passes a placeholder that is
  // dropped here.
  auto invoke = [onResolved](const Value& v) -> decltype(auto) {
    if constexpr (kTyped) {
      return onResolved(v);
    } else {
      (void)v;
      return onResolved();
    }
  };
  if constexpr (std::is_void_v<Out>) {
    // A callback: the result settles after it.
    using Result = Untyped;
    if (CurState == PromiseState::Resolved) {
      try {
        invoke(resolveValue);
      } catch (const std::exception&) {
        return Result(Promise<>::Rejected(std::current_exception()));
      }
      if constexpr (kTyped) {
        return Promise<>::Resolved();
      } else {
        return Result(self());
      }
    }
    if (CurState == PromiseState::Rejected) {
      if constexpr (has_reject) {
        try {
          onRejected(rejectionException);
        } catch (const std::exception&) {
          // RejectedStatic hands out one object per type and overwrites its failure, so a holder
          // reads whichever failure was stored last.
          return Promise<>::RejectedStatic(std::current_exception());
        }
        if constexpr (!kTyped) return Promise<>::Resolved();
      }
      return Promise<>::RejectedStatic(rejectionException);
    }
    auto result = ResultPromise<void>();
    ResolveCallback on_resolve;
    if constexpr (kTyped) {
      // The callback must come before the resolve: if it throws, result is still pending and Guard
      // can reject it.
      on_resolve = [invoke, result](const Value& v) {
        invoke(v);
        result->Resolve();
      };
    } else {
      on_resolve = [invoke, result] {
        invoke(0);
        result->Resolve();
      };
    }
    ActionHandlers(result, std::move(on_resolve), [call_reject, result](PromiseFailure f) {
      if constexpr (has_reject) {
        // A reject handler that returns counts as recovery, so result resolves. If it throws, the
        // resolve is skipped and result is rejected with the new failure.
        call_reject(f);
        result->Resolve();
      } else {
        result->Reject(f);
      }
    });
    return result;
  } else if constexpr (promise_detail::is_promise_ptr<Out>::value) {
    // A function returning a promise: the result follows that promise.
    using U = typename promise_detail::is_promise_ptr<Out>::settles_with;
    using Result = std::shared_ptr<Promise<U>>;
    // A function that answers no promise fails as if it had thrown: nothing would settle the result.
    auto follow = [invoke](const Value& v) {
      Out next = invoke(v);
      if (!next) throw PromiseException("The chained function returned no promise");
      return next;
    };
    if (CurState == PromiseState::Resolved) {
      try {
        // The function's own promise is returned without a wrapper, so it may still be pending.
        return Result(follow(resolveValue));
      } catch (const std::exception&) {
        return Promise<U>::Rejected(std::current_exception());
      }
    }
    if (CurState == PromiseState::Rejected) {
      if constexpr (has_reject) {
        try {
          onRejected(rejectionException);
        } catch (const std::exception&) {
          return Promise<U>::RejectedStatic(std::current_exception());
        }
      }
      return Promise<U>::RejectedStatic(rejectionException);
    }
    auto result = ResultPromise<U>();
    // Ties the inner promise to result. An inner promise that has already settled is answered at
    // once, so result then settles within this call.
    auto forward = [result](const Out& next) {
      if constexpr (std::is_void_v<U>) {
        next->ActionHandlers(
            result, [result] { result->Resolve(); }, [result](PromiseFailure f) { result->Reject(f); });
      } else {
        next->ActionHandlers(
            result, [result](const U& v) { result->Resolve(v); },
            [result](PromiseFailure f) { result->Reject(f); });
      }
    };
    ResolveCallback on_resolve;
    if constexpr (kTyped) {
      on_resolve = [follow, forward](const Value& v) { forward(follow(v)); };
    } else {
      on_resolve = [follow, forward] { forward(follow(0)); };
    }
    // Unlike in the callback form, result is rejected even after the handler has run, since there
    // is no inner promise to follow. A throwing handler replaces the failure.
    ActionHandlers(result, std::move(on_resolve), [call_reject, result](PromiseFailure f) {
      call_reject(f);
      result->Reject(f);
    });
    return result;
  } else {
    // A transform of a typed value.
    static_assert(kTyped, "an untyped promise has no value to transform");
    using Result = std::shared_ptr<Promise<Out>>;
    if (CurState == PromiseState::Resolved) {
      try {
        return Promise<Out>::Resolved(invoke(resolveValue));
      } catch (const std::exception&) {
        return Promise<Out>::Rejected(std::current_exception());
      }
    }
    if (CurState == PromiseState::Rejected) {
      call_reject(rejectionException);
      return Result(Promise<Out>::RejectedStatic(rejectionException));
    }
    auto result = ResultPromise<Out>();
    ActionHandlers(
        result, [invoke, result](const Value& v) { result->Resolve(invoke(v)); },
        [call_reject, result](PromiseFailure f) {
          call_reject(f);
          result->Reject(f);
        });
    return result;
  }
}

// A handler returning void gives an untyped promise that resolves once the failure is handled, and
// drops the value of a typed promise that resolved. A handler returning a value keeps the type: a
// rejected Promise<int> whose handler returns 0 becomes a Promise<int> resolved with 0.
template <class T>
template <class F>
auto Promise<T>::Catch(F onRejected) {
  using Out = promise_detail::result_of<F, PromiseFailure>;
  if constexpr (std::is_void_v<Out>) {
    if (CurState == PromiseState::Resolved) {
      if constexpr (kTyped) {
        return Promise<>::Resolved();
      } else {
        return self();
      }
    }
    if (CurState == PromiseState::Rejected) {
      try {
        onRejected(rejectionException);
      } catch (const std::exception&) {
        return Promise<>::RejectedStatic(std::current_exception());
      }
      return Promise<>::Resolved();
    }
    auto result = ResultPromise<void>();
    ResolveCallback on_resolve = Resolving(result);
    ActionHandlers(result, std::move(on_resolve), [onRejected, result](PromiseFailure f) {
      onRejected(f);
      result->Resolve();
    });
    return result;
  } else {
    static_assert(kTyped && std::is_convertible_v<Out, Value>,
                  "a recovering catch gives the promise's value");
    if (CurState == PromiseState::Resolved) return self();
    if (CurState == PromiseState::Rejected) {
      try {
        return Resolved(onRejected(rejectionException));
      } catch (const std::exception&) {
        return Rejected(std::current_exception());
      }
    }
    auto result = ResultPromise<T>();
    // A resolution passes through unchanged; if the handler throws, Resolve is never reached and
    // Guard rejects result.
    ActionHandlers(
        result, [result](const Value& v) { result->Resolve(v); },
        [onRejected, result](PromiseFailure f) { result->Resolve(onRejected(f)); });
    return result;
  }
}

// The outcome survives the callback: a rejection stays a rejection with its own failure, unless
// the callback throws and its failure takes over. The result is untyped, so a typed promise's
// value is not passed on.
template <class T>
template <class F>
std::shared_ptr<Promise<>> Promise<T>::Finally(F callback) {
  if constexpr (!kTyped) {
    if (CurState != PromiseState::Pending) {
      try {
        callback();
      } catch (const std::exception&) {
        return Promise<>::Rejected(std::current_exception());
      }
      return self();
    }
  }
  auto result = ResultPromise<void>();
  ResolveCallback on_resolve = Resolving(result);
  std::shared_ptr<bool> ran = std::make_shared<bool>(false);
  // The callback is run here because the Then below has no reject handler and would skip it on a
  // rejection.
  ActionHandlers(result, std::move(on_resolve), [callback, result, ran](PromiseFailure f) {
    *ran = true;
    try {
      callback();
    } catch (const std::exception&) {
      result->Reject(std::current_exception());
      // Without this return the Reject below would hit a promise that has already settled and
      // throw.
      return;
    }
    result->Reject(f);
  });
  // Covers the resolved route: result resolves first, then the callback runs, and its throw
  // rejects the promise returned here.
  return result->Then([callback, ran] {
    if (!*ran) callback();  // once either way
  });
}

// Both outcomes are turned into a resolution of result, so the function runs either way. It takes
// no arguments and learns neither the value nor the failure.
template <class T>
template <class F>
auto Promise<T>::ContinueWith(F function) {
  auto result = ResultPromise<void>();
  ResolveCallback on_resolve = Resolving(result);
  ActionHandlers(result, std::move(on_resolve), [result](PromiseFailure) { result->Resolve(); });
  return result->Then(std::move(function));
}

// The joins after a resolution: the function's sequence goes to All, Race or Sequence.
template <class T>
template <class F>
std::shared_ptr<Promise<>> Promise<T>::ThenAll(F function) {
  // The pack holds the value for a typed promise and nothing for an untyped one, so one lambda
  // fits both.
  return Then([function](const auto&... v) { return Promise<>::All(function(v...)); });
}

template <class T>
template <class F>
auto Promise<T>::ThenRace(F function) {
  return Then([function](const auto&... v) {
    auto list = function(v...);
    // The promise type is read from the list's elements, so the race may be between typed promises
    // and keep the winner's value.
    return std::decay_t<decltype(list)>::value_type::element_type::Race(list);
  });
}

template <class T>
template <class F>
std::shared_ptr<Promise<>> Promise<T>::ThenSequence(F function) {
  return Then([function](const auto&... v) { return Promise<>::Sequence(function(v...)); });
}

template <class T>
auto Promise<T>::All(const std::vector<Ptr>& promises) {
  if constexpr (kTyped) {
    using Result = std::shared_ptr<Promise<std::vector<T>>>;
    // With no inputs there is no handler to settle a result, so it has to be resolved here.
    if (promises.empty()) return Result(Promise<std::vector<T>>::Resolved(std::vector<T>{}));
    auto result = Promise<std::vector<T>>::Create();
    result->WithName("All");
    // Presized so that each handler fills its own slot: values follow input order, whatever order
    // the inputs resolve in. A promise listed twice is counted twice and fills both slots.
    auto values = std::make_shared<std::vector<T>>(promises.size());
    auto remaining = std::make_shared<size_t>(promises.size());
    auto on_reject = [result](PromiseFailure f) {
      // The first rejection wins; later ones find result settled and are ignored.
      if (result->State() == PromiseState::Pending) result->Reject(f);
    };
    for (size_t i = 0; i < promises.size(); ++i) {
      promises[i]->ActionHandlers(
          result,
          [result, values, remaining, i](const T& v) {
            (*values)[i] = v;
            // Counts resolutions only. With three inputs it goes 3, 2, 1, 0, and the last one
            // resolves result; after a rejection it cannot reach 0.
            if (--*remaining == 0 && result->State() == PromiseState::Pending) result->Resolve(*values);
          },
          on_reject);
    }
    return result;
  } else {
    if (promises.empty()) return Resolved();
    auto result = Create();
    result->WithName("All");
    auto remaining = std::make_shared<size_t>(promises.size());
    auto on_resolve = [result, remaining] {
      if (--*remaining == 0 && result->State() == PromiseState::Pending) result->Resolve();
    };
    auto on_reject = [result](PromiseFailure f) {
      if (result->State() == PromiseState::Pending) result->Reject(f);
    };
    for (const auto& p : promises) p->ActionHandlers(result, on_resolve, on_reject);
    return result;
  }
}

// The first input to settle decides, by value or by failure. Among inputs already settled on
// entry, the earliest in the list wins, as its handler runs during the loop.
template <class T>
std::shared_ptr<Promise<T>> Promise<T>::Race(const std::vector<Ptr>& promises) {
  if (promises.empty())
    throw base::Failure(base::FailureKind::InvalidOperation,
                        "At least 1 input promise must be provided for Race");
  auto result = Create();
  result->WithName("Race");
  auto on_reject = [result](PromiseFailure f) {
    if (result->State() == PromiseState::Pending) result->Reject(f);
  };
  for (const auto& p : promises) {
    if constexpr (kTyped) {
      p->ActionHandlers(
          result,
          [result](const T& v) {
            if (result->State() == PromiseState::Pending) result->Resolve(v);
          },
          on_reject);
    } else {
      p->ActionHandlers(
          result,
          [result] {
            if (result->State() == PromiseState::Pending) result->Resolve();
          },
          on_reject);
    }
  }
  return result;
}

template <class T>
std::shared_ptr<Promise<>> Promise<T>::Sequence(const std::vector<std::function<Untyped()>>& functions) {
  auto result = Promise<>::Create();
  Untyped chain = Promise<>::Resolved();
  // Starting from a resolved promise makes the first function run during this call. If its promise
  // is pending, the next function waits for it; if it is rejected, the remaining functions are not
  // called and the failure travels down the chain.
  for (const auto& f : functions) chain = chain->Then(f);
  // The last link may be one of the shared promises, so its outcome is copied into a result of the
  // caller's own. An empty list resolves it at once.
  chain->ActionHandlers(
      result, [result] { result->Resolve(); }, [result](PromiseFailure f) { result->Reject(f); });
  return result;
}

template <class T>
std::shared_ptr<Promise<>> PromiseUtilities::WaitAll(
    const std::vector<std::shared_ptr<Promise<T>>>& promises) {
  if (promises.empty()) return Promise<>::Resolved();
  auto result = Promise<>::Create();
  auto remaining = std::make_shared<size_t>(promises.size());
  // Runs once per input on either outcome. The counter starts at the full size, so inputs already
  // settled cannot resolve result before the last one is attached.
  auto completed = [result, remaining] {
    if (--*remaining == 0 && result->State() == PromiseState::Pending) result->Resolve();
  };
  // Finally keeps an input's rejection, and Done then reports it to the unhandled-rejection event,
  // while result itself still resolves.
  for (const auto& p : promises) p->Finally(completed)->Done();
  return result;
}
