#pragma once
// Objects with identity and Ref<T>, the counted handle scripts and the engine hold them by.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "base/failure.h"

namespace reflect {

class TypeInfo;

/// Base of every class with reference semantics. Counted intrusively; created through make<T>().
/// Destroying leaves a husk: the memory stays valid while handles exist, the object reads as
/// destroyed, and on_destroyed() drops its own references so that cycles end.
class Object {
 public:
  Object();
  Object(const Object&);  // a copy is a new object with its own identity
  Object& operator=(const Object&) { return *this; }
  virtual ~Object();

  /// Never reused within a process.
  uint64_t instance_id() const { return id_; }
  bool destroyed() const { return destroyed_.load(std::memory_order_relaxed); }
  /// Marks the object destroyed at once and runs on_destroyed() the first time.
  void destroy();
  /// The registered class of the dynamic type (or of its nearest registered ancestor).
  const TypeInfo& type_info() const;
  /// The object's text form, as logs and scripts show it; the class's full name unless overridden.
  virtual std::string text() const;

  void retain() const { refs_.fetch_add(1, std::memory_order_relaxed); }
  void release() const {
    if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }
  uint32_t ref_count() const { return refs_.load(std::memory_order_relaxed); }

 protected:
  /// Runs once, on the thread that destroys; drop handles to other objects here.
  virtual void on_destroyed() {}

  /// For a class that rebuilds itself in place as a subclass so that existing handles stay valid:
  /// the successor constructed at the same address assumes the predecessor's identity and handle
  /// count. Only while no other thread can retain or release the object.
  struct Identity {
    uint64_t id;
    uint32_t refs;
  };
  Identity identity() const { return {id_, ref_count()}; }
  void assume(const Identity& identity) {
    id_ = identity.id;
    refs_.store(identity.refs, std::memory_order_relaxed);
  }

 private:
  mutable std::atomic<uint32_t> refs_{0};
  std::atomic<bool> destroyed_{false};
  uint64_t id_;
  mutable std::atomic<const TypeInfo*> type_{nullptr};
};

/// A handle with three states: none, destroyed (a husk) and alive. Compares and hashes by identity,
/// so a destroyed object still serves as a map key.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  explicit Ref(T* object) : p_(object) {
    if (p_) p_->retain();
  }
  Ref(const Ref& other) : Ref(other.p_) {}
  Ref(Ref&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}
  ~Ref() {
    if (p_) p_->release();
  }
  Ref& operator=(Ref other) noexcept {
    std::swap(p_, other.p_);
    return *this;
  }

  T* get() const { return p_; }
  /// Throws NullReference on a none handle; a destroyed object is still reachable as a husk.
  T* operator->() const {
    if (!p_) [[unlikely]]
      throw base::Failure(base::FailureKind::NullReference,
                          "Object reference not set to an instance of an object");
    return p_;
  }
  T& operator*() const { return *operator->(); }

  bool none() const { return p_ == nullptr; }
  bool destroyed() const { return p_ && p_->destroyed(); }
  bool alive() const { return p_ && !p_->destroyed(); }
  /// As the engine's own null test: a destroyed object reads as missing.
  explicit operator bool() const { return alive(); }

  /// The object, or throws: NullReference for none, Destroyed for a husk.
  T& live() const {
    if (!p_)
      throw base::Failure(base::FailureKind::NullReference,
                          "Object reference not set to an instance of an object");
    if (p_->destroyed())
      throw base::Failure(base::FailureKind::Destroyed,
                          "The object has been destroyed but you are still trying to access it");
    return *p_;
  }

  template <class U>
  Ref<U> as() const {
    return Ref<U>(dynamic_cast<U*>(p_));
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.p_ == b.p_; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.p_ == nullptr; }

 private:
  T* p_ = nullptr;
};

template <class T, class... Args>
Ref<T> make(Args&&... args) {
  return Ref<T>(new T(std::forward<Args>(args)...));
}

}  // namespace reflect

template <class T>
struct std::hash<reflect::Ref<T>> {
  size_t operator()(const reflect::Ref<T>& ref) const noexcept { return std::hash<const void*>()(ref.get()); }
};
