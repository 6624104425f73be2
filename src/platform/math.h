#pragma once
// Vectors, orientations and colours in the glTF frame (right-handed, +Y up, metres).
// Euler angles are degrees, applied roll (Z), then pitch (X), then yaw (Y).
#include <cmath>

namespace vz {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2 a, Vec2 b);
};

struct Vec3 {
    float x = 0, y = 0, z = 0;

    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }

    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    Vec3& operator+=(Vec3 o) {
        x += o.x, y += o.y, z += o.z;
        return *this;
    }
    Vec3& operator-=(Vec3 o) {
        x -= o.x, y -= o.y, z -= o.z;
        return *this;
    }
    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend Vec3 operator*(float s, Vec3 a) { return a * s; }
    friend Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    // Equal when the squared length of the difference is below 1e-10.
    friend bool operator==(Vec3 a, Vec3 b);

    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vec3 normalized() const;
};

float dot(Vec3 a, Vec3 b);
Vec3 cross(Vec3 a, Vec3 b);
Vec3 scale(Vec3 a, Vec3 b);  // component-wise product
Vec3 lerp(Vec3 a, Vec3 b, float t);

// A half-line: the points origin + direction * t for t >= 0; direction of unit length.
struct Ray {
    Vec3 origin;
    Vec3 direction = Vec3::forward();
};

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    static constexpr Quat identity() { return {0, 0, 0, 1}; }
    static Quat euler(Vec3 degrees);
    static Quat angleAxis(float degrees, Vec3 axis);
    static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up());

    // Euler angles in degrees, each in [0, 360).
    Vec3 eulerAngles() const;
    Quat inverse() const { return {-x, -y, -z, w}; }
    Quat normalized() const;

    friend Quat operator*(Quat a, Quat b);
    friend Vec3 operator*(Quat q, Vec3 v);
    // Equal when |dot| > 0.999999: q and -q are the same orientation.
    friend bool operator==(Quat a, Quat b);
};

float dot(Quat a, Quat b);
Quat slerp(Quat a, Quat b, float t);
// Normalised linear interpolation along the shorter arc, t clamped to [0, 1].
Quat nlerp(Quat a, Quat b, float t);

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    friend bool operator==(Color a, Color b);
};

Color lerp(Color a, Color b, float t);

float lerp(float a, float b, float t);
float clamp01(float v);
// Angle in [0, 360).
float wrapDegrees(float degrees);
// Signed shortest difference from a to b, in (-180, 180].
float deltaAngle(float a, float b);

}  // namespace vz
