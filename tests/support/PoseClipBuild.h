// Building pose clip records in tests.
#pragma once

#include <poseclip/PoseClipRecords.h>

#include <string>

namespace kztest {

// A binding by its three names; the other fields keep their defaults.
inline lwp::poseclip::CBindMap Map(const std::string &item, const std::string &channel,
                                   const std::string &object = "") {
  lwp::poseclip::CBindMap map;
  map.item = item;
  map.channel = channel;
  map.object = object;
  return map;
}

} // namespace kztest
