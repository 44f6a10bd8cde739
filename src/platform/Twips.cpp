#include "platform/Twips.h"

#include <cmath>
#include <limits>

namespace qor {

int RoundHalfEven(double value) {
  // The default floating-point rounding mode is to nearest, ties to even.
  const double rounded = std::nearbyint(value);
  // Converting a value outside int's range is undefined, and settings files can hold anything.
  if (std::isnan(rounded)) return 0;
  if (rounded >= static_cast<double>(std::numeric_limits<int>::max())) {
    return std::numeric_limits<int>::max();
  }
  if (rounded <= static_cast<double>(std::numeric_limits<int>::min())) {
    return std::numeric_limits<int>::min();
  }
  return static_cast<int>(rounded);
}

}  // namespace qor
