/*
 * Holds the current colour and matrix and counts the shapes asked for, in one state that is made
 * on first use and shared by all callers; the shapes' own arguments are dropped.
 */
#include "engine/render/debug_draw.h"

namespace vp::DebugDraw {
namespace {

struct State {
  Color color = Color::White();
  Mat4 matrix = Mat4::Identity();
  int requests = 0;
};

State& GetState() {
  static State state;
  return state;
}

}  // namespace

Color GetColor() { return GetState().color; }
void SetColor(Color color) { GetState().color = color; }
const Mat4& GetMatrix() { return GetState().matrix; }
void SetMatrix(const Mat4& matrix) { GetState().matrix = matrix; }

void Line(Vec3, Vec3) { ++GetState().requests; }
void WireCube(Vec3, Vec3) { ++GetState().requests; }
void Sphere(Vec3, float) { ++GetState().requests; }

int GetRequestCount() { return GetState().requests; }

}  // namespace vp::DebugDraw
