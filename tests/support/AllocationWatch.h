#pragma once
// Watches the heap while it lives: the largest single block anyone in the process asked for.
// Tests use it to show that a refusal comes before the memory it is meant to save is taken,
// which the error alone cannot tell.

#include <cstddef>

namespace qor::test {

class AllocationWatch {
 public:
  AllocationWatch();
  ~AllocationWatch();
  AllocationWatch(const AllocationWatch&) = delete;
  AllocationWatch& operator=(const AllocationWatch&) = delete;

  // The largest block allocated since the watch started, in bytes.
  std::size_t Largest() const;
};

}  // namespace qor::test
