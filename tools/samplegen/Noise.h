#pragma once
// A fixed linear congruential sequence for the generated pictures, so they come out the same
// on every machine.

#include <cstdint>

namespace qor::samplegen {

class Noise {
 public:
  explicit Noise(std::uint32_t seed) : m_state(seed) {}
  std::uint32_t Next() {
    m_state = m_state * 1664525u + 1013904223u;
    return m_state >> 8;
  }
  // A value in [0, 1).
  double Unit() { return (Next() % 10000) / 10000.0; }
  // A value in [-range, range].
  int Grain(int range) {
    return static_cast<int>(Next() % static_cast<std::uint32_t>(2 * range + 1)) - range;
  }

 private:
  std::uint32_t m_state;
};

}  // namespace qor::samplegen
