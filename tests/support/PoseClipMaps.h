// Bindings and poses of the pose clip library, made in one line for tests.
#pragma once

#include <poseclip/PoseClipRecords.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace kztest {

inline lwp::poseclip::CBindMap Map(const std::string &item, const std::string &channel,
                                   const std::string &object = "", double base = 0.0,
                                   double scale = 1.0) {
  lwp::poseclip::CBindMap map;
  map.item = item;
  map.channel = channel;
  map.object = object;
  map.base = base;
  map.scale = scale;
  return map;
}

inline lwp::poseclip::CClipData Pose(const std::string &name, std::vector<double> values) {
  lwp::poseclip::CClipData pose;
  pose.name = name;
  pose.values = std::move(values);
  return pose;
}

// Element i of a result; past its end a default element, and the test fails there, so that a
// short result reads as a failed expectation rather than ending the test program.
template <class T> T At(const std::vector<T> &items, size_t i) {
  if (i < items.size())
    return items[i];
  ADD_FAILURE() << "element " << i << " of a result of " << items.size();
  return T();
}

} // namespace kztest
