#pragma once

/// An object that a pool may hand out again once it has been reset.
class IPoolable {
 public:
  virtual ~IPoolable() = default;
  virtual void ResetObject() = 0;
};
