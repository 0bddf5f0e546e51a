#pragma once
// Warm lists for walks that must not see the changes their own callbacks make: a walk copies what
// it visits into a lease, one list per nesting depth, so that once warm no walk allocates.
#include <cstddef>
#include <deque>
#include <vector>

namespace engine {

template <class T>
class ScratchLists {
 public:
  /// The list of one depth, empty when taken and cleared when given back.
  class Lease {
   public:
    explicit Lease(ScratchLists& owner) : owner_(owner) {
      if (owner_.lists_.size() <= owner_.depth_) owner_.lists_.emplace_back();
      list_ = &owner_.lists_[owner_.depth_++];  // a deque keeps the outer depths' lists in place
    }
    ~Lease() {
      list_->clear();
      --owner_.depth_;
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    std::vector<T>& operator*() const { return *list_; }
    std::vector<T>* operator->() const { return list_; }

   private:
    ScratchLists& owner_;
    std::vector<T>* list_;
  };

 private:
  std::deque<std::vector<T>> lists_;
  size_t depth_ = 0;
};

}  // namespace engine
