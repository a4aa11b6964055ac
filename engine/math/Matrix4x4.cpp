/*
 * Builds, reads, inverts and applies 4x4 float transforms held as sixteen column-major values. The
 * placement and projection builders fill such a matrix, the products at the end combine matrices
 * or apply one to a vector, and the point and direction helpers go through the matrix-vector
 * product. Access by row and column goes through one checked index function, while the two
 * products index the array directly. Determinant and inverse copy the floats into a double grid
 * and eliminate there, so the source matrix stays untouched.
 */
#include "engine/math/Matrix4x4.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

namespace engine {

namespace {

using Grid = std::array<std::array<double, 4>, 4>;  // [row][col]

// The grid is indexed row first, unlike the matrix itself, so elimination can exchange two whole
// rows with one swap.
Grid ToGrid(const Matrix4x4& m) {
  Grid g{};
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) g[row][col] = m.m(row, col);
  }
  return g;
}

int CheckedIndex(int row, int col) {
  if (row < 0 || row > 3 || col < 0 || col > 3) {
    throw std::out_of_range("Matrix4x4 element out of range: (" + std::to_string(row) + ", " +
                            std::to_string(col) + ")");
  }
  // Columns lie one after another: row 1, column 3 gives 13, the y of the translation.
  return col * 4 + row;
}

// Row with the largest magnitude in column col, from row col down.
int PivotRow(const Grid& g, int col) {
  // Rows above the diagonal already served as pivots, so the search must not pick them again.
  int best = col;
  for (int row = col + 1; row < 4; ++row) {
    if (std::fabs(g[row][col]) > std::fabs(g[best][col])) best = row;
  }
  return best;
}

double LargestMagnitude(const Grid& g) {
  double largest = 0.0;
  for (const auto& row : g) {
    for (double v : row) largest = std::max(largest, std::fabs(v));
  }
  return largest;
}

}  // namespace

float& Matrix4x4::m(int row, int col) { return values[CheckedIndex(row, col)]; }

float Matrix4x4::m(int row, int col) const { return values[CheckedIndex(row, col)]; }

float& Matrix4x4::operator[](int index) {
  if (index < 0 || index > 15) {
    throw std::out_of_range("Matrix4x4 index out of range: " + std::to_string(index));
  }
  return values[index];
}

// The cast lets the const reader share the bounds check above; the element is only read and
// returned by value.
float Matrix4x4::operator[](int index) const { return const_cast<Matrix4x4&>(*this)[index]; }

Vector4 Matrix4x4::GetColumn(int index) const {
  return {m(0, index), m(1, index), m(2, index), m(3, index)};
}

void Matrix4x4::SetColumn(int index, Vector4 column) {
  for (int row = 0; row < 4; ++row) m(row, index) = column[row];
}

Vector4 Matrix4x4::GetRow(int index) const {
  return {m(index, 0), m(index, 1), m(index, 2), m(index, 3)};
}

void Matrix4x4::SetRow(int index, Vector4 row) {
  for (int col = 0; col < 4; ++col) m(index, col) = row[col];
}

// LookRotation normalizes the z column and rebuilds x from y and z, so positive scale factors drop
// out.
Quaternion Matrix4x4::rotation() const {
  return Quaternion::LookRotation(GetColumn(2).xyz(), GetColumn(1).xyz());
}

Vector3 Matrix4x4::lossyScale() const {
  return {GetColumn(0).xyz().magnitude(), GetColumn(1).xyz().magnitude(),
          GetColumn(2).xyz().magnitude()};
}

float Matrix4x4::determinant() const {
  // Gaussian elimination with partial pivoting, in double.
  Grid g = ToGrid(*this);
  double det = 1.0;
  for (int col = 0; col < 4; ++col) {
    const int pivot = PivotRow(g, col);
    // The pivot is the largest candidate, so zero here means the whole rest of the column is zero:
    // the matrix is singular, and the division below must not run.
    if (g[pivot][col] == 0.0) return 0.f;
    if (pivot != col) {
      std::swap(g[pivot], g[col]);
      // Exchanging two rows flips the sign of a determinant.
      det = -det;
    }
    // Subtracting multiples of a row leaves the determinant unchanged, so it is the product of the
    // pivots with the swap signs.
    det *= g[col][col];
    for (int row = col + 1; row < 4; ++row) {
      const double factor = g[row][col] / g[col][col];
      for (int k = col; k < 4; ++k) g[row][k] -= factor * g[col][k];
    }
  }
  return static_cast<float>(det);
}

Matrix4x4 Matrix4x4::inverse() const {
  // Gauss-Jordan elimination with partial pivoting, in double.
  Grid g = ToGrid(*this);
  Grid inv{};
  for (int i = 0; i < 4; ++i) inv[i][i] = 1.0;
  // The singularity limit follows the size of the entries, so a matrix of uniformly small values
  // is not taken for singular. With a largest entry of 1000 the limit is 1e-9.
  const double tiny = 1e-12 * LargestMagnitude(g);
  for (int col = 0; col < 4; ++col) {
    const int pivot = PivotRow(g, col);
    // Written as a negated comparison so that a NaN pivot also ends in the zero matrix, as does an
    // all-zero matrix, where the limit itself is 0.
    if (!(std::fabs(g[pivot][col]) > tiny)) return zero();
    std::swap(g[pivot], g[col]);
    // Every row operation on g must be repeated on inv; that is what turns the identity into the
    // inverse.
    std::swap(inv[pivot], inv[col]);
    const double scale = 1.0 / g[col][col];
    for (int k = 0; k < 4; ++k) {
      g[col][k] *= scale;
      inv[col][k] *= scale;
    }
    // Clearing the column above the pivot as well as below leaves g as the identity, so no
    // back-substitution is needed.
    for (int row = 0; row < 4; ++row) {
      if (row == col) continue;
      // Saved before the inner loop, which overwrites this very element when k reaches col.
      const double factor = g[row][col];
      for (int k = 0; k < 4; ++k) {
        g[row][k] -= factor * g[col][k];
        inv[row][k] -= factor * inv[col][k];
      }
    }
  }
  Matrix4x4 result;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) result.m(row, col) = static_cast<float>(inv[row][col]);
  }
  return result;
}

Matrix4x4 Matrix4x4::transpose() const {
  Matrix4x4 result;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) result.m(row, col) = m(col, row);
  }
  return result;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 point) const {
  const Vector4 v = *this * Vector4(point, 1.f);
  return v.w != 0.f ? v.xyz() / v.w : v.xyz();
}

// Matches MultiplyPoint when the bottom row is (0, 0, 0, 1); with a projection matrix the results
// differ, because w is ignored.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 point) const {
  return MultiplyVector(point) + GetPosition();
}

Vector3 Matrix4x4::MultiplyVector(Vector3 vector) const {
  return (*this * Vector4(vector, 0.f)).xyz();
}

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
  const Matrix4x4 r = Rotate(rotation);
  // Scaling the rotation's columns equals multiplying by Scale on the right, without two full
  // matrix products.
  return {r.GetColumn(0) * scale.x, r.GetColumn(1) * scale.y, r.GetColumn(2) * scale.z,
          Vector4(position, 1.f)};
}

Matrix4x4 Matrix4x4::Translate(Vector3 vector) {
  Matrix4x4 result;
  result.SetColumn(3, Vector4(vector, 1.f));
  return result;
}

Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
  const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  // Each Vector4 is a column, so the text reads as the transposed matrix. The formulas need a unit
  // quaternion. For 90 degrees about y, yy and wy are both 0.5, and the first column becomes (0,
  // 0, -1).
  return {Vector4(1.f - 2.f * (yy + zz), 2.f * (xy + wz), 2.f * (xz - wy), 0.f),
          Vector4(2.f * (xy - wz), 1.f - 2.f * (xx + zz), 2.f * (yz + wx), 0.f),
          Vector4(2.f * (xz + wy), 2.f * (yz - wx), 1.f - 2.f * (xx + yy), 0.f),
          Vector4(0.f, 0.f, 0.f, 1.f)};
}

Matrix4x4 Matrix4x4::Scale(Vector3 vector) {
  Matrix4x4 result;
  result.m(0, 0) = vector.x;
  result.m(1, 1) = vector.y;
  result.m(2, 2) = vector.z;
  return result;
}

Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float zNear, float zFar) {
  const float focal = 1.f / std::tan(fov * Mathf::Deg2Rad * 0.5f);
  const float depth = zNear - zFar;
  Matrix4x4 result = zero();
  result.m(0, 0) = focal / aspect;
  result.m(1, 1) = focal;
  result.m(2, 2) = (zFar + zNear) / depth;
  result.m(2, 3) = 2.f * zFar * zNear / depth;
  // Puts -z into w, so the later divide shrinks distant points. With zNear 1 and zFar 3 the z row
  // holds -2 and -3: z = -1 gives -1 / 1 = -1, and z = -3 gives 3 / 3 = 1.
  result.m(3, 2) = -1.f;
  return result;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar) {
  // Starting from the identity keeps w at 1, so no perspective divide takes effect. With left 0
  // and right 800, x is scaled by 0.0025 and shifted by -1, taking 0 to -1 and 800 to 1.
  Matrix4x4 result;
  result.m(0, 0) = 2.f / (right - left);
  result.m(1, 1) = 2.f / (top - bottom);
  result.m(2, 2) = -2.f / (zFar - zNear);
  result.m(0, 3) = -(right + left) / (right - left);
  result.m(1, 3) = -(top + bottom) / (top - bottom);
  result.m(2, 3) = -(zFar + zNear) / (zFar - zNear);
  return result;
}

Matrix4x4 Matrix4x4::LookAt(Vector3 from, Vector3 to, Vector3 up) {
  return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one());
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 result = Matrix4x4::zero();
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      float sum = 0.f;
      // Sums a(row, k) * b(k, col), so the product applies b to a vector first and a second.
      for (int k = 0; k < 4; ++k) sum += a.values[k * 4 + row] * b.values[col * 4 + k];
      result.values[col * 4 + row] = sum;
    }
  }
  return result;
}

Vector4 operator*(const Matrix4x4& m, Vector4 v) {
  const auto& e = m.values;
  return {e[0] * v.x + e[4] * v.y + e[8] * v.z + e[12] * v.w,
          e[1] * v.x + e[5] * v.y + e[9] * v.z + e[13] * v.w,
          e[2] * v.x + e[6] * v.y + e[10] * v.z + e[14] * v.w,
          e[3] * v.x + e[7] * v.y + e[11] * v.z + e[15] * v.w};
}

}  // namespace engine
