#pragma once

namespace vp {

/// A flap of 4 s each way between 10 and 6 m up, on a network without switches, as the scene
/// objects that a test boots.
inline constexpr const char* kRoroFlapScene = R"(
    {"name": "Up", "position": [0, 10, 0]}, {"name": "Down", "position": [0, 6, 0]},
    {"name": "Network", "components": {"KnifeSwitchNetwork": {}}},
    {"name": "Flap", "components": {
      "RoroFlapController": {"knifeSwitchNetwork": "../Network", "turntable": "Turntable",
        "targetDownPos": "../Down", "targetUpPos": "../Up", "FlapLowerMotionCurve": "Linear",
        "FlapRotateMotionCurve": "Linear", "lowerAudioPitchCurve": 1}},
     "children": [{"name": "Turntable", "tag": "Floor",
                   "components": {"BoxCollider": {"size": [4, 0.2, 4]}}}]})";

}  // namespace vp
