#pragma once

#include <array>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

// A 4x4 matrix acting on column vectors (M * v), stored column-major: values[col * 4 + row].
// A default-constructed matrix is the identity. == compares elements exactly.
// Projections follow the OpenGL clip conventions (camera looks down -z in view space,
// depth -1..1).
struct Matrix4x4 {
  std::array<float, 16> values{1.f, 0.f, 0.f, 0.f,  //
                               0.f, 1.f, 0.f, 0.f,  //
                               0.f, 0.f, 1.f, 0.f,  //
                               0.f, 0.f, 0.f, 1.f};

  constexpr Matrix4x4() = default;
  constexpr Matrix4x4(Vector4 column0, Vector4 column1, Vector4 column2, Vector4 column3)
      : values{column0.x, column0.y, column0.z, column0.w, column1.x, column1.y,
               column1.z, column1.w, column2.x, column2.y, column2.z, column2.w,
               column3.x, column3.y, column3.z, column3.w} {}

  static constexpr Matrix4x4 identity() { return {}; }
  static constexpr Matrix4x4 zero() {
    return {Vector4::zero(), Vector4::zero(), Vector4::zero(), Vector4::zero()};
  }

  // Element at row, col (0..3 each); out of range throws std::out_of_range.
  float& m(int row, int col);
  float m(int row, int col) const;
  float& operator()(int row, int col) { return m(row, col); }
  float operator()(int row, int col) const { return m(row, col); }
  // Column-major index 0..15; out of range throws std::out_of_range.
  float& operator[](int index);
  float operator[](int index) const;

  Vector4 GetColumn(int index) const;
  void SetColumn(int index, Vector4 column);
  Vector4 GetRow(int index) const;
  void SetRow(int index, Vector4 row);

  // The translation part (last column).
  Vector3 GetPosition() const { return {values[12], values[13], values[14]}; }
  // The rotation of a TRS matrix (from its z and y columns).
  Quaternion rotation() const;
  // Lengths of the first three columns.
  Vector3 lossyScale() const;
  bool isIdentity() const { return *this == identity(); }
  float determinant() const;
  // The zero matrix when this one is singular.
  Matrix4x4 inverse() const;
  Matrix4x4 transpose() const;

  // Transforms a point with the projective divide by w (w of 0 leaves it undivided).
  Vector3 MultiplyPoint(Vector3 point) const;
  // Transforms a point by the affine part only (fast path for TRS matrices).
  Vector3 MultiplyPoint3x4(Vector3 point) const;
  // Transforms a direction: rotation and scale, no translation.
  Vector3 MultiplyVector(Vector3 vector) const;
  void SetTRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    *this = TRS(position, rotation, scale);
  }

  // Translate(pos) * Rotate(q) * Scale(s): scales first, then rotates, then moves.
  static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
  static Matrix4x4 Translate(Vector3 vector);
  static Matrix4x4 Rotate(Quaternion rotation);
  static Matrix4x4 Scale(Vector3 vector);
  // fov is the vertical field of view in degrees.
  static Matrix4x4 Perspective(float fov, float aspect, float zNear, float zFar);
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
  // Placement of an object at `from` looking at `to` (its +z towards `to`), i.e.
  // TRS(from, LookRotation(to - from, up), one). Invert it for a view matrix.
  static Matrix4x4 LookAt(Vector3 from, Vector3 to, Vector3 up);
  static Matrix4x4 Inverse(const Matrix4x4& m) { return m.inverse(); }
  static Matrix4x4 Transpose(const Matrix4x4& m) { return m.transpose(); }

  friend bool operator==(const Matrix4x4& a, const Matrix4x4& b) { return a.values == b.values; }
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& m, Vector4 v);

}  // namespace engine
