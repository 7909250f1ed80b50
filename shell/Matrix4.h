// Float 3-vector and 4 by 4 matrix for the display's and the items'
// transforms.  Row-major, points are row vectors multiplied from the left and
// the translation sits in the last row (m30, m31, m32).
#pragma once

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float vx, float vy, float vz) : x(vx), y(vy), z(vz) {}
};

struct Matrix4 {
    float m[4][4] = {};

    void Set(float m00, float m01, float m02, float m03,
             float m10, float m11, float m12, float m13,
             float m20, float m21, float m22, float m23,
             float m30, float m31, float m32, float m33);
    void SetIdentity();
    // out = this x other: applying out applies this first, then other.
    Matrix4& Multiply(Matrix4& out, const Matrix4& other) const;

    // The inverse by the adjugate; the identity when |determinant| < 0.0001.
    static Matrix4& Inverse(Matrix4& out, const Matrix4& source);
    static Matrix4& Translation(Matrix4& out, const Vector3& offset);
    static Matrix4& Scaling(Matrix4& out, const Vector3& scale);
    // Applies the affine part; no division by w.
    static Vector3& TransformPoint(Vector3& out, const Vector3& point, const Matrix4& matrix);
    // The left-handed orthographic projection of the display.
    static Matrix4& Orthographic(Matrix4& out, float width, float height, float nearZ, float farZ);
};
