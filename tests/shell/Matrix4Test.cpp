// Matrices: row vectors with the translation in the last row.
#include <gtest/gtest.h>

#include "shell/Matrix4.h"

namespace {

// A failure names the row and column of the element. A tolerance of 0 asks for equal values.
void ExpectNear(const Matrix4& a, const Matrix4& b, float tol) {
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(a.m[i][j], b.m[i][j], tol) << i << "," << j;
    }
}

Matrix4 Identity() {
    Matrix4 m;
    m.SetIdentity();
    return m;
}

TEST(Matrix4, TransformOfKnownPoints) {
    Matrix4 scale, move, both;
    Matrix4::Scaling(scale, Vector3(2, 3, 4));
    Matrix4::Translation(move, Vector3(10, 20, 30));
    // The result goes into the first argument, and the matrix the method is called on acts first.
    // For (1, 1, 1) that is (2, 3, 4) after scaling and (12, 23, 34) after the move.
    scale.Multiply(both, move);  // scale first, then move

    struct Case { Vector3 in, out; } cases[] = {
        {{0, 0, 0}, {10, 20, 30}},
        {{1, 1, 1}, {12, 23, 34}},
        {{-5, 2, 0.5f}, {0, 26, 32}},
    };
    for (const Case& c : cases) {
        Vector3 r;
        Matrix4::TransformPoint(r, c.in, both);
        EXPECT_FLOAT_EQ(r.x, c.out.x);
        EXPECT_FLOAT_EQ(r.y, c.out.y);
        EXPECT_FLOAT_EQ(r.z, c.out.z);
    }
    // The other order moves first, then scales.
    Matrix4 other;
    // Moving first scales the offset too: (1 + 10) * 2 = 22, (1 + 20) * 3 = 63 and (1 + 30) * 4 =
    // 124.
    move.Multiply(other, scale);
    Vector3 r;
    Matrix4::TransformPoint(r, Vector3(1, 1, 1), other);
    EXPECT_FLOAT_EQ(r.x, 22);
    EXPECT_FLOAT_EQ(r.y, 63);
    EXPECT_FLOAT_EQ(r.z, 124);
}

TEST(Matrix4, MultiplyIntoOperand) {
    Matrix4 a, t;
    Matrix4::Translation(a, Vector3(1, 2, 3));
    Matrix4::Translation(t, Vector3(4, 5, 6));
    // The destination is also the left operand, so the product must not overwrite elements that
    // are still to be read. Two moves add up: 1 + 4, 2 + 5 and 3 + 6.
    a.Multiply(a, t);
    EXPECT_FLOAT_EQ(a.m[3][0], 5);
    EXPECT_FLOAT_EQ(a.m[3][1], 7);
    EXPECT_FLOAT_EQ(a.m[3][2], 9);
    EXPECT_FLOAT_EQ(a.m[0][0], 1);
}

TEST(Matrix4, InverseRoundTrip) {
    Matrix4 general;
    general.Set(2, 1, 0, 0,
                -1, 3, 0.5f, 0,
                0, 0.25f, 4, 0,
                7, -3, 2, 1);
    Matrix4 full;  // no zero pattern at all
    // The last column is 3, 9, 2, 5 instead of 0, 0, 0, 1, so an inverse that took an affine
    // matrix for granted would fail on this one.
    full.Set(4, 7, 2, 3,
             0, 5, 1, 9,
             8, 1, 6, 2,
             3, 4, 2, 5);
    Matrix4 scaled, moved, scaledMoved;
    Matrix4::Scaling(scaled, Vector3(0.5f, 8, 2));
    Matrix4::Translation(moved, Vector3(-400, 300, 1));
    scaled.Multiply(scaledMoved, moved);

    // The inverse is multiplied from both sides, and the small tolerance allows for the rounding
    // of single precision.
    for (const Matrix4& m : {general, full, scaledMoved}) {
        Matrix4 inv, product, productOther;
        Matrix4::Inverse(inv, m);
        m.Multiply(product, inv);
        inv.Multiply(productOther, m);
        ExpectNear(product, Identity(), 1e-4f);
        ExpectNear(productOther, Identity(), 1e-4f);
    }
    // A point goes there and back through an affine transform.
    Matrix4 inv;
    Matrix4::Inverse(inv, general);
    Vector3 p(3, -2, 5), q, back;
    Matrix4::TransformPoint(q, p, general);
    Matrix4::TransformPoint(back, q, inv);
    EXPECT_NEAR(back.x, 3, 1e-4);
    EXPECT_NEAR(back.y, -2, 1e-4);
    EXPECT_NEAR(back.z, 5, 1e-4);
}

TEST(Matrix4, InverseOfNearSingularIsIdentity) {
    Matrix4 tiny;  // determinant 0.00005
    Matrix4::Scaling(tiny, Vector3(0.00005f, 1, 1));
    Matrix4 out;
    // Filling the result with nines shows that the identity is really written, not that the matrix
    // was left alone.
    out.Set(9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9);
    Matrix4::Inverse(out, tiny);
    ExpectNear(out, Identity(), 0);

    Matrix4 small;  // determinant 0.0002: inverted
    Matrix4::Scaling(small, Vector3(0.0002f, 1, 1));
    Matrix4::Inverse(out, small);
    // 1 / 0.0002 is 5000. The limit below which a matrix is not inverted therefore lies between
    // the two determinants tried here.
    EXPECT_NEAR(out.m[0][0], 5000, 0.5);
}

TEST(Matrix4, Orthographic) {
    Matrix4 o;
    Matrix4::Orthographic(o, 800, 600, 0, 1);
    // The scales are 2 / width and 2 / height, so 2 / 800 = 0.0025 and 2 / 600 = 1 / 300.
    EXPECT_FLOAT_EQ(o.m[0][0], 0.0025f);
    EXPECT_FLOAT_EQ(o.m[1][1], 1.0f / 300);
    EXPECT_FLOAT_EQ(o.m[2][2], 1);
    EXPECT_FLOAT_EQ(o.m[3][2], 0);
    EXPECT_FLOAT_EQ(o.m[3][3], 1);
    EXPECT_FLOAT_EQ(o.m[3][0], 0);
    Matrix4::Orthographic(o, 2, 2, 1, 3);
    // Depth 1 to 3 is mapped to 0 to 1: the scale is 1 / (3 - 1) = 0.5 and the offset -1 / (3 - 1)
    // = -0.5.
    EXPECT_FLOAT_EQ(o.m[2][2], 0.5f);
    EXPECT_FLOAT_EQ(o.m[3][2], -0.5f);
}

}  // namespace
