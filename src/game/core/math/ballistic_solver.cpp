/*
 * Finds launch velocities by turning each aiming question into a polynomial or a parabola. A
 * quartic leads to a cubic and, unless its reduced form has zero as a root, to two quadratics, so
 * the solvers call each other downwards. Against a moving target, the solver with a fixed launch
 * speed takes flight times from the quartic. The lateral solvers know the ground speed, so the
 * time follows from a distance or a quadratic, and FitArc then derives the gravity.
 */
#include "game/core/math/ballistic_solver.h"

#include <algorithm>
#include <array>
#include <numbers>

namespace vp::BallisticSolver {
namespace {

// NaN fails each comparison with zero, so an unused root drops out of the callers' tests for a
// positive time.
constexpr double kNoRoot = std::numeric_limits<double>::quiet_NaN();

/// Cardano's formula for y^3 + 3py + 2q = 0, in its trigonometric form for three real roots.
int SolveDepressedCubic(double p, double q, double& s0, double& s1, double& s2) {
  // The sign gives the number of distinct real roots: three if negative, one if positive, and at
  // zero two, or one if q is zero as well.
  const double discriminant = q * q + p * p * p;
  if (IsZero(discriminant)) {
    if (IsZero(q)) {
      s0 = 0.0;
      return 1;
    }
    // One root is double here: p = -1 and q = 1 give u = -1, hence the roots -2 and 1.
    const double u = std::cbrt(-q);
    s0 = 2.0 * u;
    s1 = -u;
    return 2;
  }
  if (discriminant < 0.0) {
    constexpr double kSixthTurn = std::numbers::pi / 3.0;
    // p is negative here, so both square roots are real. Rounding can push the quotient just past
    // 1 or -1, where acos gives NaN, hence the clamp. The roots come out in descending order.
    const double phi = std::acos(std::clamp(-q / std::sqrt(-p * p * p), -1.0, 1.0)) / 3.0;
    const double t = 2.0 * std::sqrt(-p);
    s0 = t * std::cos(phi);
    s1 = -t * std::cos(phi + kSixthTurn);
    s2 = -t * std::cos(phi - kSixthTurn);
    return 3;
  }
  const double root = std::sqrt(discriminant);
  s0 = std::cbrt(root - q) - std::cbrt(root + q);
  return 1;
}

/// Ferrari's method for y^4 + py^2 + qy + r = 0.
int SolveDepressedQuartic(double p, double q, double r, std::array<double, 4>& roots) {
  if (IsZero(r)) {
    // Without a constant term y factors out: the cubic yields the other roots and 0 goes behind
    // them.
    const int count = SolveCubic(1.0, 0.0, p, q, roots[0], roots[1], roots[2]);
    roots[count] = 0.0;
    return count + 1;
  }
  // A root z of this cubic splits the quartic into (y^2 + vy + z - u)(y^2 - vy + z + u).
  // Multiplied out, that needs u^2 = z^2 - r, v^2 = 2z - p and 2uv = q. As u is not negative, v
  // must carry the sign of q.
  std::array<double, 3> resolvent{};
  SolveCubic(1.0, -p / 2.0, -r, r * p / 2.0 - q * q / 8.0, resolvent[0], resolvent[1],
             resolvent[2]);
  const double z = resolvent[0];
  // A value that rounding left just below zero counts as zero; a clearly negative one becomes NaN
  // and ends in no roots.
  const auto squareRoot = [](double x) { return IsZero(x) ? 0.0 : std::sqrt(x); };
  const double u = squareRoot(z * z - r);
  const double v = squareRoot(2.0 * z - p) * (q < 0.0 ? -1.0 : 1.0);
  if (std::isnan(u) || std::isnan(v)) return 0;
  const int count = SolveQuadric(1.0, v, z - u, roots[0], roots[1]);
  // Writes directly behind the first factor's roots, so that the found ones stay contiguous.
  return count + SolveQuadric(1.0, -v, z + u, roots[count], roots[count + 1]);
}

/// Fits the parabola through the start's height, `midHeight` and the end's height.
void FitArc(Vec3 start, Vec3 end, float midHeight, float groundSpeed, float time, Vec3& velocity,
            float& gravity) {
  velocity = (end - start).WithY(0.0f).Normalized() * groundSpeed;
  // Heights 0, 5 and 0 over 2 seconds give an upward speed of 20 / 2 = 10 and a gravity of 40 / 4
  // = 10. Gravity is positive only if `midHeight` lies above the mean of both ends.
  velocity.y = -(3.0f * start.y - 4.0f * midHeight + end.y) / time;
  gravity = -4.0f * (start.y - 2.0f * midHeight + end.y) / (time * time);
}

}  // namespace

int SolveQuadric(double c0, double c1, double c2, double& s0, double& s1) {
  s0 = s1 = kNoRoot;
  const double p = c1 / (2.0 * c0);
  const double discriminant = p * p - c2 / c0;
  if (IsZero(discriminant)) {
    s0 = -p;
    return 1;
  }
  if (discriminant < 0.0) return 0;
  // The larger root must come first: the lateral solver reads the pair as later and earlier. For
  // x^2 - 5x + 6, p is -2.5 and the discriminant 0.25, which gives 3 and 2.
  s0 = std::sqrt(discriminant) - p;
  s1 = -std::sqrt(discriminant) - p;
  return 2;
}

int SolveCubic(double c0, double c1, double c2, double c3, double& s0, double& s1, double& s2) {
  s0 = s1 = s2 = kNoRoot;
  const double a = c1 / c0;
  const double b = c2 / c0;
  const double c = c3 / c0;
  // Substituting x = y - a/3 removes the square term, and the loop below shifts the roots back;
  // NaN stays NaN. For x^3 - 6x^2 + 11x - 6 the reduced roots 1, 0 and -1 become 3, 2 and 1.
  const double p = (b - a * a / 3.0) / 3.0;
  const double q = (2.0 / 27.0 * a * a * a - a * b / 3.0 + c) / 2.0;
  const int count = SolveDepressedCubic(p, q, s0, s1, s2);
  for (double* root : {&s0, &s1, &s2}) *root -= a / 3.0;
  return count;
}

int SolveQuartic(double c0, double c1, double c2, double c3, double c4, double& s0, double& s1,
                 double& s2, double& s3) {
  const double a = c1 / c0;
  const double b = c2 / c0;
  const double c = c3 / c0;
  const double d = c4 / c0;
  const double p = -3.0 / 8.0 * a * a + b;
  const double q = a * a * a / 8.0 - a * b / 2.0 + c;
  const double r = -3.0 / 256.0 * a * a * a * a + a * a * b / 16.0 - a * c / 4.0 + d;
  std::array roots{kNoRoot, kNoRoot, kNoRoot, kNoRoot};
  const int count = SolveDepressedQuartic(p, q, r, roots);
  s0 = roots[0] - a / 4.0;
  s1 = roots[1] - a / 4.0;
  s2 = roots[2] - a / 4.0;
  s3 = roots[3] - a / 4.0;
  return count;
}

float ballistic_range(float speed, float gravity, float initial_height) {
  // Sine and cosine agree at 45 degrees, so one value serves as both ground speed and climb. Speed
  // 10 and gravity 10 from height 0 reach 10.
  constexpr float kCos45 = 0.70710677f;
  const float along = speed * kCos45;
  return along / gravity * (along + Math::Sqrt(along * along + 2.0f * gravity * initial_height));
}

int solve_ballistic_arc(Vec3 proj_pos, float proj_speed, Vec3 target, float gravity, Vec3& s0,
                        Vec3& s1) {
  s0 = s1 = Vec3::Zero();
  if (gravity <= 0.0f || proj_speed <= 0.0f || proj_pos == target) return 0;
  const Vec3 offset = target - proj_pos;
  const Vec3 ground = offset.WithY(0.0f);
  const float range = ground.Length();
  const float speedSquared = proj_speed * proj_speed;
  const float reach = speedSquared * speedSquared -
                      gravity * (gravity * range * range + 2.0f * offset.y * speedSquared);
  // No elevation reaches the target at this speed.
  if (reach < 0.0f) return 0;

  // Atan2 needs no division, so a target straight above, with a range of 0, gets 90 degrees for
  // both arcs and counts as one solution.
  const float low = Math::Atan2(speedSquared - Math::Sqrt(reach), gravity * range);
  const float high = Math::Atan2(speedSquared + Math::Sqrt(reach), gravity * range);
  const auto launchAt = [&](float elevation) {
    return (ground.Normalized() * Math::Cos(elevation) + Vec3::Up() * Math::Sin(elevation)) *
           proj_speed;
  };
  s0 = launchAt(low);
  if (low == high) return 1;
  s1 = launchAt(high);
  return 2;
}

int solve_ballistic_arc(Vec3 proj_pos, float proj_speed, Vec3 target_pos, Vec3 target_velocity,
                        float gravity, Vec3& s0, Vec3& s1) {
  s0 = s1 = Vec3::Zero();
  const double x = double{target_pos.x} - proj_pos.x;
  const double y = double{target_pos.y} - proj_pos.y;
  const double z = double{target_pos.z} - proj_pos.z;
  const double vx = target_velocity.x;
  const double vy = target_velocity.y;
  const double vz = target_velocity.z;
  const double drop = -0.5 * gravity;
  const double speed = proj_speed;

  // A launch that hits after t has the velocity offset / t + target velocity, plus gravity * t / 2
  // upwards. Setting its length to the launch speed and multiplying by t^2 gives this quartic in
  // t.
  std::array<double, 4> times{};
  SolveQuartic(drop * drop, -2.0 * vy * drop,
               vy * vy - 2.0 * y * drop - speed * speed + vx * vx + vz * vz,
               2.0 * (x * vx + y * vy + z * vz), x * x + y * y + z * z, times[0], times[1],
               times[2], times[3]);
  // Moves past hits and NaN behind `end`, because NaN would break the ordering that the sort
  // relies on.
  const auto end = std::partition(times.begin(), times.end(), [](double t) { return t > 0.0; });
  std::sort(times.begin(), end);

  const auto launchFor = [&](double t) {
    return Vec3(static_cast<float>(x / t + vx), static_cast<float>(y / t + vy - drop * t),
                static_cast<float>(z / t + vz));
  };
  const int count = std::min(static_cast<int>(end - times.begin()), 2);
  if (count > 0) s0 = launchFor(times[0]);
  if (count > 1) s1 = launchFor(times[1]);
  return count;
}

bool solve_ballistic_arc_lateral(Vec3 proj_pos, float lateral_speed, Vec3 target_pos,
                                 float max_height, Vec3& fire_velocity, float& gravity) {
  fire_velocity = Vec3::Zero();
  gravity = Math::kNaN;
  const float range = Distance(proj_pos.XZ(), target_pos.XZ());
  if (range == 0.0f) return false;
  FitArc(proj_pos, target_pos, max_height, lateral_speed, range / lateral_speed, fire_velocity,
         gravity);
  return true;
}

bool solve_ballistic_arc_lateral(Vec3 proj_pos, float lateral_speed, Vec3 target,
                                 Vec3 target_velocity, float max_height_offset, Vec3& fire_velocity,
                                 float& gravity, Vec3& impact_point) {
  fire_velocity = impact_point = Vec3::Zero();
  gravity = 0.0f;
  const Vec2 drift = target_velocity.XZ();
  const Vec2 offset = (target - proj_pos).XZ();
  double later = 0.0;
  double earlier = 0.0;
  SolveQuadric(Dot(drift, drift) - lateral_speed * lateral_speed, 2.0f * Dot(offset, drift),
               Dot(offset, offset), later, earlier);
  // A target slower than the shot gives one negative and one positive time, so the later one is
  // used. With speed 10 and a resting target 20 away, the times are 2 and -2.
  const auto time = static_cast<float>(earlier > 0.0 ? earlier : later);
  // Written as a negation so that NaN, from a quadratic without roots, is refused too.
  if (!(time > 0.0f)) return false;

  impact_point = target + target_velocity * time;
  // This is the height at half time. Between ends of unequal height the true apex lies a little
  // higher.
  const float peak = Math::Max(proj_pos.y, impact_point.y) + max_height_offset;
  FitArc(proj_pos, impact_point, peak, lateral_speed, time, fire_velocity, gravity);
  return true;
}

}  // namespace vp::BallisticSolver
