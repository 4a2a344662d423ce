// Envelope evaluation of the simulated scene.
#include "Scene.h"

#include <lwenvel.h>

namespace sim {

namespace {

// Kochanek-Bartels tangents of key i: the outgoing one towards key i + 1 and the incoming one
// from key i - 1, each scaled to the span it belongs to. An end key uses its one neighbour.
void Tangents(const std::vector<std::unique_ptr<Key>> &keys, size_t i, double &in, double &out) {
  const Key &k = *keys[i];
  const Key *prev = i > 0 ? keys[i - 1].get() : nullptr;
  const Key *next = i + 1 < keys.size() ? keys[i + 1].get() : nullptr;
  const double dPrev = prev ? k.value - prev->value : (next ? next->value - k.value : 0);
  const double dNext = next ? next->value - k.value : dPrev;
  const double t = k.tension, c = k.continuity, b = k.bias;
  out = (1 - t) * ((1 + c) * (1 + b) * dPrev + (1 - c) * (1 - b) * dNext) / 2;
  in = (1 - t) * ((1 - c) * (1 + b) * dPrev + (1 + c) * (1 - b) * dNext) / 2;
  if (prev && next) {
    const double spanPrev = k.time - prev->time, spanNext = next->time - k.time;
    const double sum = spanPrev + spanNext;
    if (sum > 0) {
      in *= 2 * spanPrev / sum;
      out *= 2 * spanNext / sum;
    }
  }
}

double Hermite(double p0, double m0, double p1, double m1, double s) {
  const double s2 = s * s, s3 = s2 * s;
  return (2 * s3 - 3 * s2 + 1) * p0 + (s3 - 2 * s2 + s) * m0 + (-2 * s3 + 3 * s2) * p1 +
         (s3 - s2) * m1;
}

} // namespace

double Envelope::Evaluate(double at) const {
  if (keys.empty())
    return value;
  if (at <= keys.front()->time)
    return keys.front()->value;
  if (at >= keys.back()->time)
    return keys.back()->value;
  size_t i = 0;
  while (keys[i + 1]->time < at)
    ++i;
  const Key &k0 = *keys[i], &k1 = *keys[i + 1];
  const double span = k1.time - k0.time;
  if (span <= 0)
    return k1.value;
  const double s = (at - k0.time) / span;
  // The shape of the key that ends a span decides how the span is drawn.
  switch (k1.shape) {
  case SHAPE_STEP:
    return k0.value;
  case SHAPE_TCB: {
    double in0, out0, in1, out1;
    Tangents(keys, i, in0, out0);
    Tangents(keys, i + 1, in1, out1);
    return Hermite(k0.value, out0, k1.value, in1, s);
  }
  default:
    return k0.value + (k1.value - k0.value) * s;
  }
}

} // namespace sim
