#pragma once
// What every handle into a script state shares with it.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "reflect/type.h"

namespace reflect {
struct HotfixSlot;
class Callable;
}  // namespace reflect

struct lua_State;

namespace script {

struct StateLink {
  lua_State* L = nullptr;  ///< null once the state is closed
  std::thread::id main_thread = std::this_thread::get_id();
  std::mutex dropped_mutex;
  std::vector<int> dropped;  ///< registry references let go of off the main thread
  int object_cache = 0;      ///< registry reference of the weak object-to-userdata table
  std::unordered_map<const reflect::TypeInfo*, int> metatables;  ///< registry references
  std::function<std::optional<std::string>(std::string_view)> loader;
  bool loader_installed = false;
  uint64_t allocations = 0;
  /// Slots this state filled, with what it put there: they are emptied when the state closes,
  /// so that native callers go back to the native method rather than to a closed state.
  std::vector<std::pair<reflect::HotfixSlot*, const reflect::Callable*>> hotfixed;
  int rebuilt_observer = 0;  ///< the key of the observer that retypes rebuilt objects' userdata
  /// The script thread whose call into the host is under way (a coroutine's, when one called in);
  /// null between calls.
  lua_State* calling = nullptr;

  bool on_main_thread() const { return std::this_thread::get_id() == main_thread; }
  /// Where the host runs script code: on the calling thread during a call into the host, as a
  /// script's own call would run, so that a stack trace taken then is the caller's; else on the main one.
  lua_State* running() const { return calling ? calling : L; }
  /// Releases a registry reference now on the main thread, or at the next tick otherwise.
  void release(int ref);
  void release_dropped();
};

/// The link of a state, kept in the state's extra space.
StateLink& link_of(lua_State* L);
std::shared_ptr<StateLink> shared_link_of(lua_State* L);

/// Marks a script thread as the calling one for the guard's life; calls into the host nest.
class CallingThread {
 public:
  explicit CallingThread(lua_State* L) : link_(link_of(L)), outer_(std::exchange(link_.calling, L)) {}
  ~CallingThread() { link_.calling = outer_; }
  CallingThread(const CallingThread&) = delete;
  CallingThread& operator=(const CallingThread&) = delete;

 private:
  StateLink& link_;
  lua_State* outer_;
};

}  // namespace script
