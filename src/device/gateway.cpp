/*
 * Routes calls by class name to installed plug-ins and carries their answers back as messages to
 * scene objects. Gateway::call picks the plug-in under the lock and runs it outside; a MethodTable
 * then picks the handler by name, and the handler converts its arguments with unbox, which fails
 * with the given label when the kind is wrong. Answers do not return through the call: they are
 * posted to the world and delivered when it runs the job.
 */
#include "device/gateway.h"

#include <cmath>
#include <limits>

#include "base/failure.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace device {

// Registering a name again replaces its handler. Returning the table lets registrations be
// chained.
MethodTable& MethodTable::on(std::string name, Method method) {
  statics_[std::move(name)] = std::move(method);
  return *this;
}

MethodTable& MethodTable::on_instance(std::string name, Method method) {
  instance_[std::move(name)] = std::move(method);
  return *this;
}

reflect::Value MethodTable::call(std::string_view method, const Arguments& args, bool on_instance) {
  // Static and instance methods live in separate maps, so one name can have a different handler in
  // each.
  const auto& table = on_instance ? instance_ : statics_;
  const auto found = table.find(method);
  if (found == table.end())
    base::fail(base::FailureKind::NotFound, "the device class {} has no {}method {}", class_name_,
               on_instance ? "instance " : "", method);
  return found->second(args);
}

Gateway& Gateway::current() {
  static Gateway gateway;
  return gateway;
}

// Passing null uninstalls the class. The old plug-in goes back to the caller, who can reinstall it
// later, and is not destroyed under the lock.
std::shared_ptr<Plugin> Gateway::install(const std::string& class_name, std::shared_ptr<Plugin> plugin) {
  std::lock_guard guard(lock_);
  std::shared_ptr<Plugin> previous;
  if (const auto found = plugins_.find(class_name); found != plugins_.end()) {
    previous = std::move(found->second);
    // emplace() leaves an existing key untouched, so the old entry must go before the new one is
    // added.
    plugins_.erase(found);
  }
  if (plugin) plugins_.emplace(class_name, std::move(plugin));
  return previous;
}

bool Gateway::has(const std::string& class_name) const {
  std::lock_guard guard(lock_);
  return plugins_.count(class_name) > 0;
}

void Gateway::set_recorder(std::function<void(const Call&)> recorder) {
  std::lock_guard guard(lock_);
  recorder_ = std::move(recorder);
}

reflect::Value Gateway::call(const std::string& class_name, const std::string& method, const Arguments& args,
                             bool on_instance) {
  // These are copies: the shared pointer keeps the plug-in alive through the call even if
  // install() replaces it meanwhile.
  std::shared_ptr<Plugin> plugin;
  std::function<void(const Call&)> recorder;
  {
    std::lock_guard guard(lock_);
    if (const auto found = plugins_.find(class_name); found != plugins_.end()) plugin = found->second;
    recorder = recorder_;
  }
  // The recorder runs before the check for a plug-in, so calls to unknown classes are recorded
  // too.
  if (recorder) recorder(Call{class_name, method, args, on_instance});
  if (!plugin) base::fail(base::FailureKind::NotFound, "no device class {} (calling {})", class_name, method);
  // The plug-in runs outside the lock: it may call the gateway itself.
  return plugin->call(method, args, on_instance);
}

void Gateway::answer(std::string object, std::string method, std::string message) {
  engine::World::get().post(
      [object = std::move(object), method = std::move(method), message = std::move(message)] {
        // The object is looked up when the job runs, not when the answer is posted; if none has
        // that name by then, the message is dropped.
        if (auto target = engine::SceneObject::Find(object))
          target->SendMessage(method, reflect::Value(message));
      });
}

namespace {

[[noreturn]] void wrong(std::string_view what, std::string_view wanted) {
  base::fail(base::FailureKind::Argument, "{} gave no {}", what, wanted);
}

// Accepts both numeric kinds. A double holds integers exactly only up to 2^53, which is why
// unbox<int64_t> reads the Integer kind before it comes here.
double number(const reflect::Value& value, std::string_view what) {
  using Kind = reflect::Value::Kind;
  if (value.kind() == Kind::Integer) return static_cast<double>(value.as_int());
  if (value.kind() == Kind::Number) return value.as_number();
  wrong(what, "number");
}

}  // namespace

template <>
std::string unbox<std::string>(const reflect::Value& value, std::string_view what) {
  if (value.kind() != reflect::Value::Kind::Text) wrong(what, "text");
  return value.as_text();
}

template <>
bool unbox<bool>(const reflect::Value& value, std::string_view what) {
  if (value.kind() != reflect::Value::Kind::Bool) wrong(what, "bool");
  return value.as_bool();
}

template <>
int64_t unbox<int64_t>(const reflect::Value& value, std::string_view what) {
  if (value.kind() == reflect::Value::Kind::Integer) return value.as_int();
  const double n = number(value, what);
  // 3.0 passes as 3, while 3.5, NaN and the infinities fail.
  if (!std::isfinite(n) || n != std::trunc(n)) wrong(what, "integer");
  // Converting a double outside the int64_t range is undefined behaviour, so the value is clamped
  // just inside it: 1e300 becomes 9.2e18.
  return static_cast<int64_t>(std::clamp(n, -9.2e18, 9.2e18));
}

template <>
int32_t unbox<int32_t>(const reflect::Value& value, std::string_view what) {
  const int64_t n = unbox<int64_t>(value, what);
  // 3000000000 fails here instead of wrapping to a negative number.
  if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
    wrong(what, "32-bit integer");
  return static_cast<int32_t>(n);
}

template <>
double unbox<double>(const reflect::Value& value, std::string_view what) {
  return number(value, what);
}

template <>
float unbox<float>(const reflect::Value& value, std::string_view what) {
  return static_cast<float>(number(value, what));
}

}  // namespace device
