#pragma once
// A checksum list by file name that remembers the order its records came in: the patch run meets
// the needed files, and so fetches their packages, in the published list's order.
#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

#include "base/failure.h"
#include "launch/checksum_data.h"

namespace VUSK::Engine {

class ChecksumMap {
 public:
  using value_type = std::pair<const std::string, CheckSumData>;
  using iterator = std::list<value_type>::iterator;
  using const_iterator = std::list<value_type>::const_iterator;

  ChecksumMap() = default;
  ChecksumMap(const ChecksumMap& other) : records_(other.records_) { index_all(); }
  ChecksumMap& operator=(const ChecksumMap& other) {
    if (this != &other) {
      std::list<value_type> copy(other.records_);  // the names are const: new nodes, not assigned ones
      records_.swap(copy);
      index_all();
    }
    return *this;
  }
  // Moving a list hands its nodes over, so the index's iterators stay true.
  ChecksumMap(ChecksumMap&&) noexcept = default;
  ChecksumMap& operator=(ChecksumMap&&) noexcept = default;

  iterator begin() { return records_.begin(); }
  iterator end() { return records_.end(); }
  const_iterator begin() const { return records_.begin(); }
  const_iterator end() const { return records_.end(); }
  std::size_t size() const { return records_.size(); }
  bool empty() const { return records_.empty(); }
  void clear() {
    index_.clear();
    records_.clear();
  }

  iterator find(const std::string& name) {
    const auto found = index_.find(name);
    return found == index_.end() ? records_.end() : found->second;
  }
  const_iterator find(const std::string& name) const {
    const auto found = index_.find(name);
    return found == index_.end() ? records_.end() : const_iterator(found->second);
  }
  std::size_t count(const std::string& name) const { return index_.count(name); }
  bool contains(const std::string& name) const { return index_.count(name) > 0; }
  const CheckSumData& at(const std::string& name) const {
    const auto found = index_.find(name);
    if (found == index_.end()) base::fail(base::FailureKind::NotFound, "no record of {}", name);
    return found->second->second;
  }

  /// A new name goes last; a known one keeps its place and its record.
  std::pair<iterator, bool> emplace(const std::string& name, CheckSumData record) {
    if (const auto found = index_.find(name); found != index_.end()) return {found->second, false};
    records_.emplace_back(name, std::move(record));
    const iterator added = std::prev(records_.end());
    index_.emplace(name, added);
    return {added, true};
  }
  /// A new name goes last; a known one keeps its place.
  CheckSumData& operator[](const std::string& name) { return emplace(name, CheckSumData{}).first->second; }
  std::size_t erase(const std::string& name) {
    const auto found = index_.find(name);
    if (found == index_.end()) return 0;
    records_.erase(found->second);
    index_.erase(found);
    return 1;
  }

  /// The same records under the same names, in any order.
  friend bool operator==(const ChecksumMap& a, const ChecksumMap& b) {
    if (a.size() != b.size()) return false;
    for (const auto& [name, record] : a) {
      const auto found = b.find(name);
      if (found == b.end() || !(found->second == record)) return false;
    }
    return true;
  }

 private:
  void index_all() {
    index_.clear();
    index_.reserve(records_.size());
    for (auto it = records_.begin(); it != records_.end(); ++it) index_.emplace(it->first, it);
  }

  std::list<value_type> records_;
  std::unordered_map<std::string, iterator> index_;
};

}  // namespace VUSK::Engine
