#include "platform/Twips.h"

#include <cmath>

namespace qor {

int RoundHalfEven(double value) {
  // The default floating-point rounding mode is to nearest, ties to even.
  return static_cast<int>(std::nearbyint(value));
}

}  // namespace qor
