/*
 * Checks the order and failure handling of shutdown steps, the exit code, the effect of SIGTERM on
 * the main loop's stop flag, and that core classes can be found by the names scripts use. Shutdown
 * steps are plain closures that append to a list, so their order can be compared as a whole.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "engine/app/application.h"
#include "reflect/registry.h"
#include "support.h"

namespace {

TEST(ApplicationTest, ShutdownRunsOnceInOrderPastAFailingStep) {
  core_test::LogCapture log;
  engine::Application app;
  std::vector<std::string> order;
  app.on_shutdown(30, [&] { order.push_back("script state"); });
  app.on_shutdown(10, [&] { order.push_back("quit notice"); });
  app.on_shutdown(20, [&] {
    order.push_back("ui");
    // Added from inside step 20 with the number 25, it still runs ahead of step 30, so the order
    // is not fixed when shutdown begins. The throw that follows ends this step alone and is logged
    // once; the other step numbered 20 runs next.
    app.on_shutdown(25, [&] { order.push_back("added while shutting down"); });
    throw std::runtime_error("ui failed");
  });
  app.on_shutdown(20, [&] { order.push_back("main object"); });
  app.shutdown();
  app.shutdown();
  EXPECT_EQ(order, (std::vector<std::string>{"quit notice", "ui", "main object", "added while shutting down",
                                             "script state"}));
  EXPECT_EQ(log.count(engine::LogType::Exception), 1u);
}

TEST(ApplicationTest, FirstQuitCodeIsKept) {
  engine::Application app;
  EXPECT_FALSE(app.is_quitting());
  app.quit(3);
  app.quit(0);
  EXPECT_TRUE(app.is_quitting());
  EXPECT_TRUE(app.should_stop());
  EXPECT_EQ(app.exit_code(), 3);
}

// In a child, as the flag a signal leaves is process-wide.
TEST(ApplicationTest, SignalOnlyAsksTheLoopToStop) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child reports through its exit status: 10 if a stop was asked for before the signal, 11 if
  // the signal did not just ask for one, otherwise exit_code() - 128, so 143 becomes 15 for
  // SIGTERM. Using _exit keeps the child from running the parent's test teardown.
  if (child == 0) {
    engine::Application app;
    engine::Application::install_signal_handlers();
    if (app.should_stop()) ::_exit(10);
    ::raise(SIGTERM);
    ::_exit(app.should_stop() && !app.is_quitting() ? app.exit_code() - 128 : 11);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // Fails if the signal killed the child outright, which is what happens when no handler is in
  // place.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), SIGTERM);
}

}  // namespace

namespace {

TEST(EngineRegistrationTest, ScriptsFindTheCoreClassesUnderEngine) {
  const std::pair<const char*, const char*> members[] = {
      {"Engine.Debug", "LogError"},
      {"Engine.Log", "AddListener"},
      {"Engine.Time", "timeScale"},
      {"Engine.Time", "realtimeSinceStartup"},
      {"Engine.StepHandle", "Stop"},
      {"Engine.WaitForSeconds", "seconds"},
      {"Engine.Preferences", "GetString"},
      {"Engine.Application", "Quit"},
      {"Engine.Application", "persistentDataPath"},
  };
  for (const auto& [type_name, member] : members) {
    SCOPED_TRACE(std::string(type_name) + "." + member);
    const reflect::TypeInfo* type = reflect::Registry::get().find(type_name);
    ASSERT_NE(type, nullptr);
    EXPECT_NE(type->find(member), nullptr);
  }
  EXPECT_EQ(reflect::Registry::get().find("Engine.LogType")->enum_values().size(), 5u);
}

}  // namespace
