#pragma once

namespace vp {

/// Beats and seconds at a tempo in beats per minute.
namespace QMTempoHelper {

inline float SecondsPerBeat(float tempo) { return 60.0f / tempo; }
inline float ElapsedBeats(float elapsedTimeSeconds, float tempo) {
  return elapsedTimeSeconds / (60.0f / tempo);
}
inline float ElapsedSeconds(float elapsedTimeBeats, float tempo) {
  return (60.0f / tempo) * elapsedTimeBeats;
}

}  // namespace QMTempoHelper
}  // namespace vp
