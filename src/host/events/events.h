#pragma once
// A second bus keyed by the class of the event object. Main thread only. A failing listener's
// failure reaches the caller of Raise, and the listeners after it are not called.
#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

/// Base of the events of the type-keyed bus.
class GameEvent {
 public:
  virtual ~GameEvent() = default;
};

class Events {
 public:
  /// A listener; the same listener is the same handler object.
  template <class T>
  using Handler = std::shared_ptr<const std::function<void(T&)>>;
  template <class T, class F>
  static Handler<T> MakeHandler(F&& f) {
    return std::make_shared<const std::function<void(T&)>>(std::forward<F>(f));
  }

  static Events& Instance() {
    static Events instance;
    return instance;
  }

  template <class T>
  void AddListener(const Handler<T>& del) {
    static_assert(std::is_base_of_v<GameEvent, T>);
    if (find(del)) return;
    auto wrapper = std::make_shared<Wrapper>([del](GameEvent& e) { (*del)(dynamic_cast<T&>(e)); });
    delegateLookup.push_back({std::make_shared<Listener<T>>(del), wrapper});
    delegates[typeid(T)].push_back(std::move(wrapper));
  }

  template <class T>
  void RemoveListener(const Handler<T>& del) {
    auto* entry = find(del);
    if (!entry) return;
    auto it = delegates.find(typeid(T));
    if (it != delegates.end()) {
      std::erase(it->second, entry->wrapper);
      if (it->second.empty()) delegates.erase(it);
    }
    std::erase_if(delegateLookup, [&](const Lookup& l) { return &l == entry; });
  }

  /// Reaches the listeners of T, the class named here, not of the object's own class.
  template <class T>
  void Raise(T& e) {
    auto it = delegates.find(typeid(T));
    if (it == delegates.end()) return;
    const auto combined = it->second;  // a listener may add or remove others
    for (const auto& wrapper : combined) (*wrapper)(e);
  }

 private:
  using Wrapper = std::function<void(GameEvent&)>;
  struct ListenerBase {
    virtual ~ListenerBase() = default;
  };
  template <class T>
  struct Listener final : ListenerBase {
    explicit Listener(Handler<T> d) : del(std::move(d)) {}
    Handler<T> del;
  };
  struct Lookup {
    std::shared_ptr<ListenerBase> listener;
    std::shared_ptr<Wrapper> wrapper;
  };
  template <class T>
  Lookup* find(const Handler<T>& del) {
    for (auto& l : delegateLookup) {
      auto* typed = dynamic_cast<Listener<T>*>(l.listener.get());
      if (typed && typed->del == del) return &l;
    }
    return nullptr;
  }

  std::map<std::type_index, std::vector<std::shared_ptr<Wrapper>>> delegates;
  std::vector<Lookup> delegateLookup;
};
