#include "reflect/rebuilt.h"

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace reflect {

namespace {

using List = std::vector<std::pair<int, std::function<void(Object&)>>>;

// Copied on change, so that an announcement walks a list nobody changes under it.
struct Observers {
  std::mutex lock;
  int next_key = 1;
  std::shared_ptr<const List> list = std::make_shared<List>();
};

// Never destroyed: a script state closed during the process's exit still forgets its observer.
Observers& observers() {
  static Observers* const instance = new Observers;
  return *instance;
}

}  // namespace

int observe_rebuilt(std::function<void(Object&)> observer) {
  Observers& all = observers();
  std::lock_guard hold(all.lock);
  auto list = std::make_shared<List>(*all.list);
  list->emplace_back(all.next_key, std::move(observer));
  all.list = std::move(list);
  return all.next_key++;
}

void forget_rebuilt_observer(int key) {
  Observers& all = observers();
  std::lock_guard hold(all.lock);
  auto list = std::make_shared<List>(*all.list);
  std::erase_if(*list, [key](const auto& entry) { return entry.first == key; });
  all.list = std::move(list);
}

void announce_rebuilt(Object& object) {
  std::shared_ptr<const List> list;
  {
    Observers& all = observers();
    std::lock_guard hold(all.lock);
    list = all.list;
  }
  for (const auto& [key, observer] : *list) observer(object);
}

}  // namespace reflect
