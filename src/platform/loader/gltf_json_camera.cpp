// The reader of the package's cameras. A camera is checked once it is read whole (members come in
// any order): the first fault that keeps it from being drawn through is its one problem line,
// and it is left out; the nodes that name it load without it.
#include <numbers>
#include <optional>

#include "platform/loader/gltf_json_readers.h"
#include "platform/parse.h"

namespace vz::gltf::json {

namespace {

constexpr std::string_view kLeftOut = "; the camera is left out";

struct Projection {
    bool present = false;
    bool unreadable = false;  // a member of the wrong type, already reported
    std::optional<float> yfov, aspectRatio, znear, zfar;
};

void readNumber(JsonWalker& w, od::value& v, std::optional<float>& out, bool& unreadable) {
    float f;
    if (w.real(v, f))
        out = f;
    else
        unreadable = true;
}

void readPerspective(JsonWalker& w, od::value& v, Projection& p) {
    p.present = true;
    bool isObject = w.members(v, [&](std::string_view k, od::value& f) {
        if (k == "yfov")
            readNumber(w, f, p.yfov, p.unreadable);
        else if (k == "aspectRatio")
            readNumber(w, f, p.aspectRatio, p.unreadable);
        else if (k == "znear")
            readNumber(w, f, p.znear, p.unreadable);
        else if (k == "zfar")
            readNumber(w, f, p.zfar, p.unreadable);
    });
    if (!isObject) p.unreadable = true;
}

struct Fault {
    std::string_view member;  // empty: none
    std::string why;
};

// The first fault of a perspective projection. Written as "not above", so that a NaN fails too.
Fault perspectiveFault(const Projection& p) {
    if (!p.yfov) return {"perspective.yfov", "missing"};
    if (!(*p.yfov > 0 && *p.yfov < std::numbers::pi_v<float>))
        return {"perspective.yfov", formatFloat(*p.yfov) + " is not between 0 and pi radians"};
    if (p.aspectRatio && !(*p.aspectRatio > 0))
        return {"perspective.aspectRatio", formatFloat(*p.aspectRatio) + " is not above 0"};
    if (!p.znear) return {"perspective.znear", "missing"};
    if (!(*p.znear > 0)) return {"perspective.znear", formatFloat(*p.znear) + " is not above 0"};
    if (p.zfar && !(*p.zfar > *p.znear))
        return {"perspective.zfar",
                formatFloat(*p.zfar) + " is not above znear (" + formatFloat(*p.znear) + ")"};
    return {};
}

}  // namespace

void readCamera(JsonWalker& w, od::value& v, Camera& c) {
    bool typed = false, typeRead = false;
    Projection perspective;
    bool isObject = w.members(v, [&](std::string_view k, od::value& f) {
        if (k == "name") {
            w.text(f, c.name);
        } else if (k == "type") {
            typed = true;
            typeRead = w.named(f, c.type,
                               {{"perspective", Camera::Type::Perspective},
                                {"orthographic", Camera::Type::Orthographic}});
        } else if (k == "perspective") {
            readPerspective(w, f, perspective);
        }
    });
    if (!isObject || (typed && !typeRead)) return;
    if (!typed) return w.problemAt("type", std::string("missing").append(kLeftOut));
    if (c.type == Camera::Type::Orthographic)
        return w.problem(std::string("orthographic cameras are not supported").append(kLeftOut));
    if (!perspective.present)
        return w.problemAt("perspective", std::string("missing").append(kLeftOut));
    if (perspective.unreadable) return;
    if (Fault fault = perspectiveFault(perspective); !fault.member.empty())
        return w.problemAt(fault.member, fault.why.append(kLeftOut));
    c.yfov = *perspective.yfov;
    c.aspectRatio = perspective.aspectRatio.value_or(0);
    c.znear = *perspective.znear;
    c.zfar = perspective.zfar.value_or(0);
    c.usable = true;
}

}  // namespace vz::gltf::json
