#pragma once

#include "engine/math/quat.h"

namespace vp {

/// A column-major matrix that acts on column vectors: `a * b` applies `b` first.
struct Mat4 {
  Vec4 columns[4] = {{1.0f, 0.0f, 0.0f, 0.0f},
                     {0.0f, 1.0f, 0.0f, 0.0f},
                     {0.0f, 0.0f, 1.0f, 0.0f},
                     {0.0f, 0.0f, 0.0f, 1.0f}};

  constexpr Mat4() = default;
  constexpr Mat4(Vec4 c0, Vec4 c1, Vec4 c2, Vec4 c3) : columns{c0, c1, c2, c3} {}

  static constexpr Mat4 Identity() { return {}; }
  static constexpr Mat4 Zero() { return {Vec4(), Vec4(), Vec4(), Vec4()}; }
  /// Scales, then rotates, then translates.
  static constexpr Mat4 TRS(Vec3 position, Quat q, Vec3 scale) {
    const float xx = 2.0f * q.x * q.x, yy = 2.0f * q.y * q.y, zz = 2.0f * q.z * q.z;
    const float xy = 2.0f * q.x * q.y, xz = 2.0f * q.x * q.z, yz = 2.0f * q.y * q.z;
    const float wx = 2.0f * q.w * q.x, wy = 2.0f * q.w * q.y, wz = 2.0f * q.w * q.z;
    return {Vec4(1.0f - yy - zz, xy + wz, xz - wy, 0.0f) * scale.x,
            Vec4(xy - wz, 1.0f - xx - zz, yz + wx, 0.0f) * scale.y,
            Vec4(xz + wy, yz - wx, 1.0f - xx - yy, 0.0f) * scale.z, Vec4(position, 1.0f)};
  }
  static constexpr Mat4 Translation(Vec3 offset) { return TRS(offset, Quat(), Vec3::One()); }
  static constexpr Mat4 Rotation(Quat rotation) { return TRS(Vec3(), rotation, Vec3::One()); }
  static constexpr Mat4 Scaling(Vec3 scale) { return TRS(Vec3(), Quat(), scale); }
  /// The pose at `from` whose +z points at `to`. Its inverse is the view matrix.
  static Mat4 LookAt(Vec3 from, Vec3 to, Vec3 up = Vec3::Up());

  /// Projections look along +z of view space and map depth to -1 (near) .. 1 (far).
  static Mat4 Perspective(float verticalFovDegrees, float aspect, float nearPlane, float farPlane);
  /// An off-centre perspective; the four sides are measured on the near plane.
  static Mat4 PerspectiveOffCenter(float left, float right, float bottom, float top,
                                   float nearPlane, float farPlane);
  static Mat4 Orthographic(float left, float right, float bottom, float top, float nearPlane,
                           float farPlane);

  constexpr float& At(int row, int column) { return columns[column][row]; }
  constexpr float At(int row, int column) const { return columns[column][row]; }
  constexpr Vec4 GetRow(int row) const { return {At(row, 0), At(row, 1), At(row, 2), At(row, 3)}; }
  constexpr void SetRow(int row, Vec4 values) {
    for (int column = 0; column < 4; ++column) At(row, column) = values[column];
  }
  /// Sixteen floats, column by column.
  const float* Data() const { return &columns[0].x; }

  constexpr Vec4 operator*(Vec4 v) const {
    const Vec4* c = columns;
    return {c[0].x * v.x + c[1].x * v.y + c[2].x * v.z + c[3].x * v.w,
            c[0].y * v.x + c[1].y * v.y + c[2].y * v.z + c[3].y * v.w,
            c[0].z * v.x + c[1].z * v.y + c[2].z * v.z + c[3].z * v.w,
            c[0].w * v.x + c[1].w * v.y + c[2].w * v.z + c[3].w * v.w};
  }
  constexpr Mat4 operator*(const Mat4& m) const {
    return {*this * m.columns[0], *this * m.columns[1], *this * m.columns[2], *this * m.columns[3]};
  }
  constexpr Mat4& operator*=(const Mat4& m) { return *this = *this * m; }
  /// Column by column, with the tolerance of vectors.
  constexpr bool operator==(const Mat4&) const = default;

  /// Rotates and scales.
  constexpr Vec3 TransformVector(Vec3 v) const {
    const Vec4* c = columns;
    return {c[0].x * v.x + c[1].x * v.y + c[2].x * v.z, c[0].y * v.x + c[1].y * v.y + c[2].y * v.z,
            c[0].z * v.x + c[1].z * v.y + c[2].z * v.z};
  }
  /// Ignores the last row: through a projection use ProjectPoint.
  constexpr Vec3 TransformPoint(Vec3 point) const { return TransformVector(point) + GetPosition(); }
  /// With the perspective division.
  constexpr Vec3 ProjectPoint(Vec3 point) const {
    const Vec4 clip = *this * Vec4(point, 1.0f);
    return clip.XYZ() / clip.w;
  }

  /// Always finite. Of a pose with a zero scale, the axes that are left are undone and the
  /// collapsed ones map to 0.
  Mat4 Inverse() const;
  constexpr Mat4 Transposed() const { return {GetRow(0), GetRow(1), GetRow(2), GetRow(3)}; }
  float Determinant() const;

  constexpr Vec3 GetPosition() const { return columns[3].XYZ(); }
  constexpr void SetPosition(Vec3 position) { columns[3] = Vec4(position, columns[3].w); }
  /// Has w >= 0. Scale, also zero, and shear are dropped; a mirror counts as a negative x scale.
  Quat GetRotation() const;
  /// The lengths of the axes, x negative for a mirror.
  Vec3 GetScale() const;
};

}  // namespace vp
