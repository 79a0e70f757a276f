#pragma once
// A 3x3 single-precision matrix for the drawer's surface transforms: nine
// floats, row-major, points as row vectors (x' = x*m[0] + y*m[3] + m[6],
// y' = x*m[1] + y*m[4] + m[7]). Scale first, then translate, is
// Concat(Concat(identity, scale), translation).
#include <array>

using FloatMatrix3x3 = std::array<float, 9>;

constexpr FloatMatrix3x3 IdentityFloatMatrix3x3() { return {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f}; }

constexpr FloatMatrix3x3 ScaleFloatMatrix3x3(float sx, float sy) {
    return {sx, 0.0f, 0.0f, 0.0f, sy, 0.0f, 0.0f, 0.0f, 1.0f};
}

constexpr FloatMatrix3x3 TranslationFloatMatrix3x3(float tx, float ty) {
    return {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, tx, ty, 1.0f};
}

// Replaces m by the product m x n: element [i][j] = sum over k of m[i][k] * n[k][j].
// With row vectors, a point goes through m first, then through n.
constexpr void ConcatFloatMatrix3x3(FloatMatrix3x3& m, const FloatMatrix3x3& n) {
    FloatMatrix3x3 product{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 3; ++k) sum += m[i * 3 + k] * n[k * 3 + j];
            product[i * 3 + j] = sum;
        }
    m = product;
}
