#pragma once

#include "engine/math/color.h"
#include "engine/math/mat4.h"

/// The drawing aids of authoring tools: a current colour and matrix, lines, wire cubes and filled
/// spheres, all in the current matrix's space. The game itself draws none of it; it only counts
/// what was asked for, which tests read.
namespace vp::DebugDraw {

Color GetColor();
void SetColor(Color color);
const Mat4& GetMatrix();
void SetMatrix(const Mat4& matrix);

void Line(Vec3 from, Vec3 to);
void WireCube(Vec3 center, Vec3 size);
void Sphere(Vec3 center, float radius);

/// Shapes asked for since the start of the run.
int GetRequestCount();

}  // namespace vp::DebugDraw
