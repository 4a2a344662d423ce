// The blend of a clip set's poses onto one bound channel.
//
// A pose contributes (weight - base weight) percent of (scale x pose value - base), added to the
// channel's rest value (the binding's base when no rest values were captured). Weights are
// percent: 100 is the whole pose.
#pragma once

#include "PoseClipRecords.h"

#include <cstddef>

namespace lwp::poseclip {

// The blended value of channel i of the clip set, `map` being binding i of the clone that is
// blended.
double BlendedValue(const CClipSet &set, const CBindMap &map, size_t i);

// A typed weight as the integer slider takes it: clamped to the int range, then truncated toward
// zero; NaN gives 0.
int SliderWeight(double weight);

} // namespace lwp::poseclip
