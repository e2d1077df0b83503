// The number display format: a sign position, at most seven significant
// digits rounded from the exact binary32 value with ties away from zero, no
// zero before the point, and the exponent form beyond seven places.
#pragma once

#include <string>

namespace legwise {

std::string formatNumber(float value);

}  // namespace legwise
