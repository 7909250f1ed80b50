/*
 * Builds, combines and inverts 4 by 4 transforms and applies them to points. Apart from Set and
 * SetIdentity, each operation fills an object supplied by the caller and returns a reference to
 * it, so calls can be nested. Multiply, Inverse and TransformPoint finish their arithmetic before
 * they write, so that object may also be one of their inputs.
 */
#include "shell/Matrix4.h"

#include <cmath>

void Matrix4::Set(float m00, float m01, float m02, float m03,
                  float m10, float m11, float m12, float m13,
                  float m20, float m21, float m22, float m23,
                  float m30, float m31, float m32, float m33) {
    const float v[16] = {m00, m01, m02, m03, m10, m11, m12, m13,
                         m20, m21, m22, m23, m30, m31, m32, m33};
    // The row is i / 4 and the column i % 4, so the seventh argument (i = 6) lands in m[1][2].
    for (int i = 0; i < 16; ++i) m[i / 4][i % 4] = v[i];
}

void Matrix4::SetIdentity() {
    // Every item's draw context starts from it: plain stores, no loop.
    *this = Matrix4();
    m[0][0] = m[1][1] = m[2][2] = m[3][3] = 1.0f;
}

Matrix4& Matrix4::Multiply(Matrix4& out, const Matrix4& other) const {
    Matrix4 result;  // out may be this or other
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            // Order matters: a scaling by 2 times a translation by 5 sends x = 1 to 7, while the
            // reverse product sends it to 12.
            for (int k = 0; k < 4; ++k) sum += m[i][k] * other.m[k][j];
            result.m[i][j] = sum;
        }
    }
    out = result;
    return out;
}

Matrix4& Matrix4::Inverse(Matrix4& out, const Matrix4& source) {
    const auto& a = source.m;
    // 2 by 2 sub-determinants of the lower two rows and of the upper two
    // rows, each rounded to float.
    const float s0 = a[0][0] * a[1][1] - a[1][0] * a[0][1];
    // s0 to s5 take the column pairs 01, 02, 03, 12, 13 and 23 of rows 0 and 1, and c0 to c5 the
    // same pairs of rows 2 and 3. Columns 0 and 1 of the result are built from the c values,
    // columns 2 and 3 from the s values.
    const float s1 = a[0][0] * a[1][2] - a[1][0] * a[0][2];
    const float s2 = a[0][0] * a[1][3] - a[1][0] * a[0][3];
    const float s3 = a[0][1] * a[1][2] - a[1][1] * a[0][2];
    const float s4 = a[0][1] * a[1][3] - a[1][1] * a[0][3];
    const float s5 = a[0][2] * a[1][3] - a[1][2] * a[0][3];
    const float c5 = a[2][2] * a[3][3] - a[3][2] * a[2][3];
    const float c4 = a[2][1] * a[3][3] - a[3][1] * a[2][3];
    const float c3 = a[2][1] * a[3][2] - a[3][1] * a[2][2];
    const float c2 = a[2][0] * a[3][3] - a[3][0] * a[2][3];
    const float c1 = a[2][0] * a[3][2] - a[3][0] * a[2][2];
    const float c0 = a[2][0] * a[3][1] - a[3][0] * a[2][1];

    // Cofactors of the first row (the 3 by 3 minors of the lower rows).
    const float k00 = a[1][1] * c5 - a[1][2] * c4 + a[1][3] * c3;
    const float k01 = a[1][0] * c5 - a[1][2] * c2 + a[1][3] * c1;
    const float k02 = a[1][0] * c4 - a[1][1] * c2 + a[1][3] * c0;
    const float k03 = a[1][0] * c3 - a[1][1] * c1 + a[1][2] * c0;
    const float det = a[0][0] * k00 - a[0][1] * k01 + a[0][2] * k02 - a[0][3] * k03;

    // A small scale counts as singular too: 0.02 on all three axes gives a determinant of
    // 0.000008, so the identity comes back and the caller gets no other sign of it.
    if (std::fabs(det) < 0.0001f) {
        out.SetIdentity();
        return out;
    }
    const float inv = 1.0f / det;
    Matrix4 r;
    r.m[0][0] = k00 * inv;
    r.m[0][1] = (-a[0][1] * c5 + a[0][2] * c4 - a[0][3] * c3) * inv;
    r.m[0][2] = (a[3][1] * s5 - a[3][2] * s4 + a[3][3] * s3) * inv;
    r.m[0][3] = (-a[2][1] * s5 + a[2][2] * s4 - a[2][3] * s3) * inv;
    r.m[1][0] = -k01 * inv;
    r.m[1][1] = (a[0][0] * c5 - a[0][2] * c2 + a[0][3] * c1) * inv;
    r.m[1][2] = (-a[3][0] * s5 + a[3][2] * s2 - a[3][3] * s1) * inv;
    r.m[1][3] = (a[2][0] * s5 - a[2][2] * s2 + a[2][3] * s1) * inv;
    r.m[2][0] = k02 * inv;
    r.m[2][1] = (-a[0][0] * c4 + a[0][1] * c2 - a[0][3] * c0) * inv;
    r.m[2][2] = (a[3][0] * s4 - a[3][1] * s2 + a[3][3] * s0) * inv;
    r.m[2][3] = (-a[2][0] * s4 + a[2][1] * s2 - a[2][3] * s0) * inv;
    r.m[3][0] = -k03 * inv;
    r.m[3][1] = (a[0][0] * c3 - a[0][1] * c1 + a[0][2] * c0) * inv;
    r.m[3][2] = (-a[3][0] * s3 + a[3][1] * s1 - a[3][2] * s0) * inv;
    r.m[3][3] = (a[2][0] * s3 - a[2][1] * s1 + a[2][2] * s0) * inv;
    // Stored only now, because a still refers to source, which may be the same object as out.
    out = r;
    return out;
}

Matrix4& Matrix4::Translation(Matrix4& out, const Vector3& offset) {
    out.SetIdentity();
    out.m[3][0] = offset.x;
    out.m[3][1] = offset.y;
    out.m[3][2] = offset.z;
    return out;
}

Matrix4& Matrix4::Scaling(Matrix4& out, const Vector3& scale) {
    out = Matrix4();
    out.m[0][0] = scale.x;
    out.m[1][1] = scale.y;
    out.m[2][2] = scale.z;
    out.m[3][3] = 1.0f;
    return out;
}

Vector3& Matrix4::TransformPoint(Vector3& out, const Vector3& p, const Matrix4& matrix) {
    const auto& a = matrix.m;
    // The fourth coordinate is taken as 1, which adds the last row whole: with an offset of (5, 0,
    // 0) the point (1, 2, 3) becomes (6, 2, 3).
    const Vector3 r(p.x * a[0][0] + p.y * a[1][0] + p.z * a[2][0] + a[3][0],
                    p.x * a[0][1] + p.y * a[1][1] + p.z * a[2][1] + a[3][1],
                    p.x * a[0][2] + p.y * a[1][2] + p.z * a[2][2] + a[3][2]);
    out = r;
    return out;
}

Matrix4& Matrix4::Orthographic(Matrix4& out, float width, float height, float nearZ, float farZ) {
    out = Matrix4();
    // The range from -width / 2 to width / 2 maps to -1 to 1, so with width 800 an x of 400 gives
    // 1. Neither width nor height may be 0.
    out.m[0][0] = 2.0f / width;
    out.m[1][1] = 2.0f / height;
    // Together with m[3][2] this maps nearZ to 0 and farZ to 1: for 1 and 101, z = 51 gives 0.51 -
    // 0.01 = 0.5. The two distances must differ.
    out.m[2][2] = 1.0f / (farZ - nearZ);
    out.m[3][2] = nearZ / (nearZ - farZ);
    out.m[3][3] = 1.0f;
    return out;
}
