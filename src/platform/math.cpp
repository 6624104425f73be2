/*
 * Vector, quaternion and colour arithmetic that treats tiny differences as equality and tiny
 * lengths as zero. Rotations are meant to be unit quaternions: euler is built from angleAxis,
 * eulerAngles takes it apart again, and lookRotation goes through a rotation matrix. Degenerate
 * input, such as a zero direction or nearly equal rotations, is tested for before a division and
 * gets a defined result.
 */
#include "platform/math.h"

#include <algorithm>

namespace vz {

namespace {
// Compared with squared lengths, so vectors and colours less than 1e-5 apart are equal. Such
// equality does not chain: 0, 8e-6 and 1.6e-5 on one axis match neighbour to neighbour, but not
// end to end.
constexpr float kVecEpsilonSq = 1e-10f;
constexpr float kQuatDotEpsilon = 1e-6f;
}  // namespace

bool operator==(Vec2 a, Vec2 b) {
    Vec2 d = a - b;
    return d.x * d.x + d.y * d.y < kVecEpsilonSq;
}

bool operator==(Vec3 a, Vec3 b) {
    return (a - b).sqrMagnitude() < kVecEpsilonSq;
}

// Lengths up to 1e-5 give exactly zero, which lookRotation relies on when it compares with 0.
Vec3 Vec3::normalized() const {
    float m = magnitude();
    return m > 1e-5f ? *this / m : Vec3::zero();
}

float dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vec3 scale(Vec3 a, Vec3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}

Vec3 lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}

Quat Quat::angleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.normalized();
    float half = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::euler(Vec3 d) {
    // Roll about Z first, then pitch about X, then yaw about Y.
    return angleAxis(d.y, Vec3::up()) * angleAxis(d.x, Vec3::right()) *
           angleAxis(d.z, Vec3::forward());
}

// Pitch lies between -90 and 90 before wrapping, so other angles for the same orientation may come
// back: (100, 0, 0) returns about (80, 180, 180).
Vec3 Quat::eulerAngles() const {
    Quat q = normalized();
    // Rotation matrix terms of q = Ry * Rx * Rz.
    float m12 = 2 * (q.y * q.z - q.w * q.x);
    float m02 = 2 * (q.x * q.z + q.w * q.y);
    float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
    // atan2 rather than asin keeps the pitch accurate near the poles.
    float cosPitch = std::sqrt(m02 * m02 + m22 * m22);
    float pitch = std::atan2(-m12, cosPitch);
    float yaw, roll;
    if (cosPitch > 0.1f) {
        float m10 = 2 * (q.x * q.y + q.w * q.z);
        float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
        yaw = std::atan2(m02, m22);
        roll = std::atan2(m10, m11);
    } else if (cosPitch > 1e-4f) {
        // Near a pole the matrix terms of yaw and roll are small and noisy: take the roll as
        // what yaw and pitch leave over, so that it absorbs the yaw's rounding error.
        yaw = std::atan2(m02, m22);
        Quat rest =
            (angleAxis(yaw * kRad2Deg, Vec3::up()) * angleAxis(pitch * kRad2Deg, Vec3::right()))
                .inverse() *
            q;
        // What is left is a turn about Z alone, (0, 0, sin(roll/2), cos(roll/2)), hence twice the
        // arctangent.
        roll = 2 * std::atan2(rest.z, rest.w);
    } else {
        // Gimbal lock: fold the roll into the yaw.
        float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
        float m20 = 2 * (q.x * q.z - q.w * q.y);
        yaw = std::atan2(-m20, m00);
        roll = 0;
    }
    return {wrapDegrees(pitch * kRad2Deg), wrapDegrees(yaw * kRad2Deg),
            wrapDegrees(roll * kRad2Deg)};
}

Quat Quat::normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-12f) return identity();
    return {x / m, y / m, z / m, w / m};
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.normalized();
    if (f.sqrMagnitude() == 0) return identity();
    // When up is parallel to f the cross product vanishes: Z then stands in for up, and if f lies
    // along Z as well, X serves as the right axis.
    Vec3 r = cross(up, f).normalized();
    if (r.sqrMagnitude() == 0) r = cross(Vec3::forward(), f).normalized();
    if (r.sqrMagnitude() == 0) r = Vec3::right();
    Vec3 u = cross(f, r);
    // Columns r, u, f form the rotation matrix.
    float trace = r.x + u.y + f.z;
    Quat q;
    // Each branch takes one component from a square root and divides by s, four times that
    // component. The tests pick one that is not small: trace > 0, for example, means w above 0.5
    // and s above 2.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
    } else if (r.x > u.y && r.x > f.z) {
        float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2;
        q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
    } else if (u.y > f.z) {
        float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2;
        q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
    } else {
        float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2;
        q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
    }
    return q.normalized();
}

Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vec3 operator*(Quat q, Vec3 v) {
    Vec3 u{q.x, q.y, q.z};
    Vec3 t = cross(u, v) * 2.0f;
    return v + t * q.w + cross(u, t);
}

float dot(Quat a, Quat b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

bool operator==(Quat a, Quat b) {
    // For unit quaternions the dot is the cosine of half the angle between them, so equal means
    // within about 0.16 degrees.
    return std::abs(dot(a, b)) > 1.0f - kQuatDotEpsilon;
}

Quat slerp(Quat a, Quat b, float t) {
    float d = dot(a, b);
    if (d < 0) b = {-b.x, -b.y, -b.z, -b.w}, d = -d;
    // Above this the sine used as divisor below nears zero, so interpolate straight and
    // renormalise.
    if (d > 0.9995f) {
        Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
               a.w + (b.w - a.w) * t};
        return r.normalized();
    }
    float theta = std::acos(std::clamp(d, -1.0f, 1.0f));
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

Quat nlerp(Quat a, Quat b, float t) {
    t = clamp01(t);
    const float sign = dot(a, b) < 0 ? -1.0f : 1.0f;
    const float s = 1 - t;
    const float k = t * sign;
    return Quat{a.x * s + b.x * k, a.y * s + b.y * k, a.z * s + b.z * k, a.w * s + b.w * k}
        .normalized();
}

bool operator==(Color a, Color b) {
    float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da < kVecEpsilonSq;
}

Color lerp(Color a, Color b, float t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

float wrapDegrees(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    // fmod keeps the sign: -30 becomes 330. A tiny negative such as -1e-6 rounds to 360 in the
    // sum, which the return turns into 0.
    if (r < 0) r += 360.0f;
    return r >= 360.0f ? 0.0f : r;
}

float deltaAngle(float a, float b) {
    // From 350 to 10, -340 wraps to 20; from 10 to 350, 340 becomes -20.
    float d = wrapDegrees(b - a);
    return d > 180.0f ? d - 360.0f : d;
}

}  // namespace vz
