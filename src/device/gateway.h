#pragma once
// The one door to the device's native classes: a class name, a method name and boxed arguments in,
// a boxed result or a failure out. Each class is a plug-in that can be swapped (tests put their own
// in) and every call can be recorded. Answers that a device class gives later arrive as messages to
// named scene objects, at the start of a frame, on the main thread.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "reflect/value.h"

namespace device {

/// Boxed values: text, bool, 32-bit integer, float or double; a void result is nil.
using Arguments = std::vector<reflect::Value>;

/// One native class.
class Plugin {
 public:
  virtual ~Plugin() = default;
  /// A static method, or one of the object the class's `getInst()` gives. Throws base::Failure
  /// (NotFound) for a method it does not have; what the method raises reaches the caller.
  virtual reflect::Value call(std::string_view method, const Arguments& args, bool on_instance) = 0;
};

/// A plug-in made of named methods; what most desktop classes are.
class MethodTable : public Plugin {
 public:
  using Method = std::function<reflect::Value(const Arguments&)>;
  explicit MethodTable(std::string class_name) : class_name_(std::move(class_name)) {}
  /// A static method; a later one of the same name replaces it.
  MethodTable& on(std::string name, Method method);
  /// A method of the class's instance.
  MethodTable& on_instance(std::string name, Method method);
  reflect::Value call(std::string_view method, const Arguments& args, bool on_instance) override;

 private:
  std::string class_name_;
  std::map<std::string, Method, std::less<>> statics_, instance_;
};

class Gateway {
 public:
  struct Call {
    std::string class_name;
    std::string method;
    Arguments args;
    bool on_instance = false;
  };

  /// The process's gateway.
  static Gateway& current();

  /// Puts `plugin` in place of whatever served `class_name`; none removes the class. Gives back the
  /// plug-in it replaced (none when there was none), so that a test can put it back.
  std::shared_ptr<Plugin> install(const std::string& class_name, std::shared_ptr<Plugin> plugin);
  bool has(const std::string& class_name) const;
  /// Throws base::Failure (NotFound) for a class that no plug-in serves.
  reflect::Value call(const std::string& class_name, const std::string& method, const Arguments& args,
                      bool on_instance = false);
  /// The result converted to T (std::string, bool, int32_t, int64_t, float, double); a result of
  /// another kind is a failure (Argument).
  template <class T>
  T call_as(const std::string& class_name, const std::string& method, const Arguments& args,
            bool on_instance = false);
  /// Sees every call before it runs, unknown classes included; none stops recording.
  void set_recorder(std::function<void(const Call&)> recorder);

  /// Delivers a device answer: `method` of every component of the scene object named `object`
  /// gets `message` at the start of the next frame. Any thread.
  static void answer(std::string object, std::string method, std::string message);

 private:
  mutable std::mutex lock_;
  std::map<std::string, std::shared_ptr<Plugin>, std::less<>> plugins_;
  std::function<void(const Call&)> recorder_;
};

/// Reads a boxed value as T; throws base::Failure (Argument) naming `what` when it is not one.
template <class T>
T unbox(const reflect::Value& value, std::string_view what);
template <>
std::string unbox<std::string>(const reflect::Value& value, std::string_view what);
template <>
bool unbox<bool>(const reflect::Value& value, std::string_view what);
template <>
int32_t unbox<int32_t>(const reflect::Value& value, std::string_view what);
template <>
int64_t unbox<int64_t>(const reflect::Value& value, std::string_view what);
template <>
float unbox<float>(const reflect::Value& value, std::string_view what);
template <>
double unbox<double>(const reflect::Value& value, std::string_view what);

template <class T>
T Gateway::call_as(const std::string& class_name, const std::string& method, const Arguments& args,
                   bool on_instance) {
  return unbox<T>(call(class_name, method, args, on_instance), class_name + "." + method);
}

}  // namespace device
