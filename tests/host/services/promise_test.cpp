// Promises: settling, chaining on settled and pending promises, joins and reuse.
#include <gtest/gtest.h>

#include "host/pools/simple_object_pool.h"
#include "host/promise/promise.h"

namespace {

using P = Promise<>;
using PI = Promise<int>;

PromiseFailure failure(const std::string& text) { return std::make_exception_ptr(base::Failure(text)); }
// An exception_ptr can be read only by throwing it again, so `f` must not be null. Exceptions
// outside std::exception are not caught here.
std::string text_of(PromiseFailure f) {
  try {
    std::rethrow_exception(f);
  } catch (const std::exception& e) {
    return e.what();
  }
}

TEST(Promises, SettledPromisesAnswerWithExistingObjects) {
  auto resolved = P::Create();
  resolved->Resolve();
  bool called = false;
  // On a promise that is already resolved the handler runs inside Then, and the promise itself
  // comes back instead of a new one.
  EXPECT_EQ(resolved->Then([&] { called = true; }), resolved);
  EXPECT_TRUE(called);

  auto rejected = P::Rejected(failure("F"));
  // A handled rejection of the untyped kind answers with the shared resolved promise, so the
  // comparison is by pointer.
  EXPECT_EQ(rejected->Then([] {}, [](PromiseFailure) {}), P::Resolved());
  auto typed = PI::Rejected(failure("F"));
  bool handled = false;
  auto r = typed->Then([](const int&) {}, [&](PromiseFailure) { handled = true; });
  EXPECT_TRUE(handled);
  EXPECT_EQ(r->State(), PromiseState::Rejected);  // a handled typed rejection still rejects

  auto a = P::RejectedStatic(failure("A"));
  auto b = P::RejectedStatic(failure("B"));
  // RejectedStatic reuses one object, and the second call overwrites the first reason: `a` now
  // reads "B". Its result must be used before the next call.
  EXPECT_EQ(a, b);
  EXPECT_EQ(text_of(a->RejectionException()), "B");
}

TEST(Promises, PendingChainsCarryTheNameAndFailingHandlersRejectTheirResult) {
  auto source = PI::Create();
  // The name is set before the chaining, since the chained promises take it over from the source.
  source->WithName("load");
  int seen = 0;
  auto first = source->Then([](const int&) { throw base::Failure("handler broke"); });
  auto second = source->Then([&](const int& v) { seen = v; });
  auto doubled = source->Then([](const int& v) { return v * 2; });
  EXPECT_EQ(first->Name(), std::optional<std::string>("load"));
  source->Resolve(21);
  // The throwing handler rejects the promise that its own Then returned. The source goes on to the
  // other two, which see 21 and give 21 * 2 = 42.
  EXPECT_EQ(first->State(), PromiseState::Rejected);
  EXPECT_EQ(text_of(first->RejectionException()), "handler broke");
  EXPECT_EQ(seen, 21);
  EXPECT_EQ(doubled->ResolveValue(), 42);

  std::string caught;
  auto chained = P::Create();
  // The function returns a rejected promise, and that reason travels through the chain to Catch.
  // Having handled it, Catch leaves `end` resolved.
  auto end = chained->Then([] { return P::Rejected(failure("inner")); })->Catch([&](PromiseFailure f) {
    caught = text_of(f);
  });
  chained->Resolve();
  EXPECT_EQ(caught, "inner");
  EXPECT_EQ(end->State(), PromiseState::Resolved);
}

TEST(Promises, AFunctionThatAnswersNoPromiseRejectsTheResult) {
  const auto none = [] { return std::shared_ptr<PI>(); };
  auto pending = P::Create();
  auto later = pending->Then(none);
  pending->Resolve();
  auto typed = PI::Create();
  auto typedLater = typed->Then([](const int&) { return std::shared_ptr<P>(); });
  typed->Resolve(1);
  // The first entry takes the path of a settled source, where the function runs inside Then;
  // `later` takes the path of a pending one. A null promise must reject on both, or the result
  // would stay pending.
  for (const auto& result : {P::Resolved()->Then(none), later}) {
    ASSERT_EQ(result->State(), PromiseState::Rejected);
    EXPECT_EQ(text_of(result->RejectionException()), "The chained function returned no promise");
  }
  EXPECT_EQ(typedLater->State(), PromiseState::Rejected);
}

TEST(Promises, SettlingTwiceAndResettingFollowTheStates) {
  auto p = P::Create();
  p->Resolve();
  try {
    p->Resolve();
    // Reached only if the second Resolve does not throw.
    FAIL();
  } catch (const PromiseStateException& e) {
    EXPECT_STREQ(
        e.what(),
        "Attempt to resolve a promise that is already in state: Resolved, a promise can only be resolved "
        "when it is still in state: Pending");
  }
  // Read before the reset, so that the comparison below shows a new id being drawn for the reused
  // object.
  const int before = PromiseShared::nextPromiseId;
  p->WithName("x");
  p->ResetObject();
  EXPECT_EQ(p->State(), PromiseState::Pending);
  EXPECT_GT(p->Id(), before);
  EXPECT_FALSE(p->Name());
  EXPECT_EQ(p->HandlerCount(), 0u);
  try {
    p->ResetObject();
    FAIL();
  } catch (const base::Failure& e) {
    EXPECT_STREQ(e.what(), "Reset CurState == Pending");
  }
}

TEST(Promises, AHandlerMayReleaseAndReuseThePromiseItIsSettledBy) {
  SimpleObjectPool<PI> pool([] { return PI::Create(); });
  auto p = pool.Get();
  std::vector<int> seen;
  // A second owner, which the first handler moves into the pool while the promise is still
  // settling.
  std::shared_ptr<PI> held = p;
  p->Then([&](const int& v) {
    seen.push_back(v);
    pool.Return(std::move(held));  // reset and pooled while its own loop runs
  });
  // Runs after the reset made by the first handler and must still receive 5, giving 6. The loop
  // therefore cannot rely on the handler list or the value kept in the promise.
  p->Then([&](const int& v) { seen.push_back(v + 1); });
  // Once `p` is dropped, `held` is the test's remaining owner, and it changes hands during
  // Resolve. The raw pointer starts the call and later shows that the pool returned the same
  // object.
  PI* raw = p.get();
  p.reset();
  raw->Resolve(5);
  EXPECT_EQ(seen, (std::vector<int>{5, 6}));
  auto again = pool.Get();
  EXPECT_EQ(again.get(), raw);
  EXPECT_EQ(again->State(), PromiseState::Pending);
  EXPECT_EQ(again->HandlerCount(), 0u);
}

TEST(Promises, JoinsKeepInputOrderAndTheFirstFailure) {
  auto a = PI::Create(), b = PI::Create();
  auto all = PI::All({a, b});
  // Resolved in reverse, so the expected {1, 2} shows results placed by input position and not by
  // time.
  b->Resolve(2);
  a->Resolve(1);
  EXPECT_EQ(all->ResolveValue(), (std::vector<int>{1, 2}));

  auto x = P::Rejected(failure("first")), y = P::Create();
  auto joined = P::All({x, y});
  // One input is rejected beforehand; resolving the other must not turn the join into a success.
  y->Resolve();
  EXPECT_EQ(joined->State(), PromiseState::Rejected);
  EXPECT_EQ(text_of(joined->RejectionException()), "first");

  // With no inputs there could be no winner, so the empty race is refused at once.
  EXPECT_THROW(P::Race({}), base::Failure);
  auto slow = PI::Create(), fast = PI::Create();
  auto race = PI::Race({slow, fast});
  fast->Resolve(7);
  // The late input still settles normally, and the race keeps the 7 it already has.
  slow->Resolve(8);
  EXPECT_EQ(race->ResolveValue(), 7);

  std::vector<std::string> unhandled;
  const int sub = PromiseShared::UnhandledException.Subscribe(
      [&](IPromiseInfo&, const ExceptionEventArgs& args) { unhandled.push_back(text_of(args.Exception)); });
  // WaitAll hands the rejection to the unhandled-exception event and resolves all the same, so
  // callers learn of a failure through that event.
  auto waited = PromiseUtilities::WaitAll<void>({P::Resolved(), P::Rejected(failure("r"))});
  PromiseShared::UnhandledException.Unsubscribe(sub);
  // The subscription has already ended, so "after" does not join the list, which holds just "r".
  P::Rejected(failure("after"))->Done();
  EXPECT_EQ(waited->State(), PromiseState::Resolved);
  EXPECT_EQ(unhandled, std::vector<std::string>{"r"});
  EXPECT_EQ(PromiseUtilities::WaitAll<void>({}), P::Resolved());

  std::vector<int> order;
  auto gate = P::Create();
  auto seq = P::Sequence({[&] {
                            order.push_back(1);
                            return gate;
                          },
                          [&] {
                            order.push_back(2);
                            return P::Resolved();
                          }});
  // The second function is not called until the promise returned by the first has resolved;
  // opening the gate starts it.
  EXPECT_EQ(order, std::vector<int>{1});
  gate->Resolve();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_EQ(seq->State(), PromiseState::Resolved);
}

TEST(Promises, FinallyRunsOnceEitherWay) {
  for (bool resolve : {true, false}) {
    auto p = P::Create();
    int runs = 0;
    auto end = p->Finally([&] { ++runs; });
    resolve ? p->Resolve() : p->Reject(failure("no"));
    EXPECT_EQ(runs, 1);
    // Finally passes on the way the source settled: a rejection stays a rejection after the
    // callback has run.
    EXPECT_EQ(end->State(), resolve ? PromiseState::Resolved : PromiseState::Rejected);
  }
}

}  // namespace

namespace {

TEST(Promises, ThenJoinsRunAfterTheSource) {
  auto source = PI::Create();
  auto inner = P::Create();
  auto joined = source->ThenAll([&](const int&) { return std::vector<std::shared_ptr<P>>{inner}; });
  // The source is resolved already, so the race is set up and won within this line. An untyped
  // source can lead to a typed result.
  auto raced = P::Resolved()->ThenRace([] { return std::vector<std::shared_ptr<PI>>{PI::Resolved(3)}; });
  source->Resolve(1);
  // Resolving the source only calls the function; the join then waits for the promises that
  // function returned.
  EXPECT_EQ(joined->State(), PromiseState::Pending);
  inner->Resolve();
  EXPECT_EQ(joined->State(), PromiseState::Resolved);
  EXPECT_EQ(raced->ResolveValue(), 3);
}

}  // namespace
