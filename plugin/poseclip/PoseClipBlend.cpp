/*
 * Turns pose weights into channel values and typed weights into slider positions. Bindings, pose
 * values and rest values share one index, so the three lists have to stay in step.
 */
#include "PoseClipBlend.h"

#include "../common/lwtool2.h"

#include <climits>
#include <cmath>

namespace lwp::poseclip {

double BlendedValue(const CClipSet &set, const CBindMap &map, size_t i) {
  const std::vector<double> &rest = set.restPose.values;
  double v = rest.empty() ? map.base : (i < rest.size() ? rest[i] : map.base);
  for (const CClipData &pose : set.poses) {
    const double value = i < pose.values.size() ? pose.values[i] : 0.0;
    // With base 1.0, scale 1.0, pose value 3.0, weight 50 and base weight 0 this adds 50 * 2.0 *
    // 0.01 = 1.0.
    v = v + ((pose.weight - pose.baseWeight) * (map.scale * value - map.base)) * 0.01;
  }
  return v;
}

int SliderWeight(double weight) {
  // NaN would pass both range tests below and reach the cast, which is undefined for it.
  if (std::isnan(weight))
    return 0;
  if (weight >= static_cast<double>(INT_MAX))
    return INT_MAX;
  if (weight <= static_cast<double>(INT_MIN))
    return INT_MIN;
  return static_cast<int>(weight);
}

void CClipSet::CaptureRestValues(size_t k) {
  if (k >= cloneMaps.size())
    return;
  restPose.values.clear();
  // Unresolved bindings still push 0.0, which keeps later indices aligned.
  for (const CBindMap &map : cloneMaps[k])
    restPose.values.push_back(
        map.channelId && map.itemId ? lw::GetChannelValue(map.channelId, map.itemId) : 0.0);
}

} // namespace lwp::poseclip
