#pragma once

#include "engine/math/vector.h"

/// Aims throws and plans jumps. Gravity is a positive magnitude that pulls along -y.
namespace vp::BallisticSolver {

constexpr bool IsZero(double d) { return d > -1e-9 && d < 1e-9; }

/// The real roots of a polynomial whose highest coefficient is `c0`. Each returns how many there
/// are; the outputs beyond that count are NaN.
int SolveQuadric(double c0, double c1, double c2, double& s0, double& s1);
int SolveCubic(double c0, double c1, double c2, double c3, double& s0, double& s1, double& s2);
int SolveQuartic(double c0, double c1, double c2, double c3, double c4, double& s0, double& s1,
                 double& s2, double& s3);

/// How far a shot at 45 degrees flies from `initial_height` above the landing plane.
float ballistic_range(float speed, float gravity, float initial_height);

/// The 0 to 2 launch velocities that hit a fixed target: `s0` the low arc, `s1` the high one.
/// Unused outputs are zero.
int solve_ballistic_arc(Vec3 proj_pos, float proj_speed, Vec3 target, float gravity, Vec3& s0,
                        Vec3& s1);
/// The same against a target at constant velocity; `s0` hits earlier.
int solve_ballistic_arc(Vec3 proj_pos, float proj_speed, Vec3 target_pos, Vec3 target_velocity,
                        float gravity, Vec3& s0, Vec3& s1);

/// The launch, and the gravity, with which a flight at a given ground speed is at the world height
/// `max_height` half way. False, with a NaN gravity, for a target straight above or below.
bool solve_ballistic_arc_lateral(Vec3 proj_pos, float lateral_speed, Vec3 target_pos,
                                 float max_height, Vec3& fire_velocity, float& gravity);
/// The same against a moving target, `max_height_offset` above the higher end of the flight.
/// False, with all outputs zero, if the target cannot be caught.
bool solve_ballistic_arc_lateral(Vec3 proj_pos, float lateral_speed, Vec3 target,
                                 Vec3 target_velocity, float max_height_offset, Vec3& fire_velocity,
                                 float& gravity, Vec3& impact_point);

}  // namespace vp::BallisticSolver
