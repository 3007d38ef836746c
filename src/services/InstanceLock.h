#pragma once
// A held single-instance lock; destroying it lets the next copy of the program start.
class InstanceLock {
 public:
  virtual ~InstanceLock() = default;
};
