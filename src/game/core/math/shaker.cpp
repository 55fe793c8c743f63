/*
 * Walks outward from the noise origin along one random direction per channel. Update moves the
 * shared time, the getters sample it, and whichever runs first triggers Reset.
 */
#include "game/core/math/shaker.h"

#include "engine/content/describe.h"
#include "engine/math/random.h"
#include "game/core/math/perlin.h"

namespace vp {

VP_DESCRIBE(Shaker) { VP_FIELDS(frequency, amount, octave); }

void Shaker::Update(float delta) {
  if (!vectors) Reset();
  // Frequency is applied per step, so changing it alters the pace without a jump.
  time += frequency * delta;
}

void Shaker::Reset() {
  constexpr float kLatestStart = 10.0f;
  time = kLatestStart * Random::Value();
  for (Vec2& direction : vectors.emplace()) {
    const float angle = Math::kTwoPi * Random::Value();
    direction = {Math::Cos(angle), Math::Sin(angle)};
  }
}

float Shaker::GetScalar() { return Sample(0); }

Vec3 Shaker::GetPosition() { return {Sample(0), Sample(1), Sample(2)}; }

Quat Shaker::GetYawPitch() {
  return Quat::AngleAxis(Sample(0), Vec3::Up()) * Quat::AngleAxis(Sample(1), Vec3::Right());
}

float Shaker::Sample(int channel) {
  if (!vectors) Reset();
  // Doubling offsets the 0.5 weight of Fbm's first octave.
  return 2.0f * amount * Perlin::Fbm((*vectors)[channel] * time, octave);
}

}  // namespace vp
