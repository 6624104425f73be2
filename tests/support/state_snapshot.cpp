/*
 * Flattens the state of a viewer into a sorted map from a key to a line of text, and compares two
 * such maps. The constructor and every watch call capture the whole state again, so the baseline
 * dates from the last of them, and changes made before it are part of it. unchanged() captures
 * once more and reports the differences key by key. The snapshot keeps pointers to the viewer, the
 * watched materials and the values watched by reference, so all of these must outlive it.
 */
#include "support/state_snapshot.h"

#include <charconv>
#include <cmath>
#include <initializer_list>
#include <set>
#include <type_traits>
#include <variant>

#include "platform/engine.h"
#include "platform/mesh_renderer.h"
#include "platform/scene.h"

namespace vztest {

namespace {

// Four decimals: what a command leaves alone reads the same, whatever rounding a harmless
// rewrite of the same value brings.
// Sweeps take a snapshot per command, so this avoids printf.
std::string numbers(std::initializer_list<float> values) {
    std::string out = "(";
    for (float v : values) {
        char text[64];
        // The longest float in this form has 39 digits, a sign, a point and four decimals, 45
        // characters in all, so 64 are enough and the error code needs no check.
        const auto end =
            std::to_chars(text, text + sizeof text, double(v), std::chars_format::fixed, 4);
        const std::string_view number(text, size_t(end.ptr - text));
        if (out.size() > 1) out += ", ";
        // A value such as -0.00001 rounds to "-0.0000"; without its sign it reads the same as
        // zero.
        out += number == "-0.0000" ? "0.0000" : number;
    }
    return out + ")";
}

// q and -q are one orientation: the first component that is not zero is made positive.
std::string orientation(vz::Quat q) {
    for (float c : {q.w, q.x, q.y, q.z}) {
        // The sign of a component this close to zero may be rounding noise and must not decide:
        // with w = -0.00001 and y = 1, w is passed over and y keeps the signs as they are.
        if (std::fabs(c) < 1e-4f) continue;
        if (c < 0) q = {-q.x, -q.y, -q.z, -q.w};
        break;
    }
    return numbers({q.x, q.y, q.z, q.w});
}

std::string property(const vz::Material::Property& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, vz::Color>)
                return numbers({v.r, v.g, v.b, v.a});
            else if constexpr (std::is_same_v<T, float>)
                return numbers({v});
            else
                return v ? "texture " + v->name() : "no texture";
        },
        value);
}

std::string properties(const vz::Material& m) {
    std::string out;
    for (const auto& [name, value] : m.properties())
        out += (out.empty() ? "" : " ") + name + "=" + property(value);
    return out;
}

// Adds value under key, numbering keys met before (" #2", " #3", ...).
void add(std::map<std::string, std::string>& entries, const std::string& key, std::string value) {
    // Two siblings of one name share a path: the first keeps "object S:A", the second becomes
    // "object S:A #2". Without the number, emplace would drop the second and its changes would go
    // unseen. The numbers follow the order of the calls.
    std::string unique = key;
    for (int n = 2; entries.contains(unique); ++n) unique = key + " #" + std::to_string(n);
    entries.emplace(std::move(unique), std::move(value));
}

}  // namespace

StateSnapshot::StateSnapshot(vz::Viewer& viewer) : viewer_(&viewer), taken_(capture()) {}

StateSnapshot& StateSnapshot::watch(const vz::Material& material) {
    materials_.push_back(&material);
    // The baseline is taken again because the new material's entry would otherwise be missing from
    // it and be reported as new.
    taken_ = capture();
    return *this;
}

StateSnapshot& StateSnapshot::watchText(std::string name, std::function<std::string()> read) {
    values_.emplace_back(std::move(name), std::move(read));
    taken_ = capture();
    return *this;
}

StateSnapshot::Entries StateSnapshot::capture() const {
    Entries entries;
    // A copy, so that materials found on renderers below count for this capture only and the
    // watched list stays as the test set it.
    std::vector<const vz::Material*> materials = materials_;
    for (const auto& scene : viewer_->engine().scenes())
        scene->forEachObject([&](vz::Object& o) {
            std::string state = o.activeSelf() ? "active=1" : "active=0";
            state += " position=" +
                     numbers({o.localPosition().x, o.localPosition().y, o.localPosition().z}) +
                     " rotation=" + orientation(o.localRotation()) +
                     " scale=" + numbers({o.localScale().x, o.localScale().y, o.localScale().z});
            state += " components=[";
            for (const auto& c : o.components())
                state += c->typeInfo().name + (c->enabled() ? "" : " (disabled)") + ";";
            state += "]";
            for (const vz::MeshRenderer* r : o.getComponents<vz::MeshRenderer>()) {
                state += " materials=[";
                for (const auto& m : r->materials) {
                    state += (m ? m->name : "-") + ";";
                    if (m) materials.push_back(m.get());
                }
                state += "]";
            }
            add(entries, "object " + scene->name() + ":" + o.path(), std::move(state));
        });
    std::set<const vz::Material*> seen;
    // A material shown by several renderers is written once; different materials of one name each
    // get an entry, numbered by add().
    for (const vz::Material* m : materials)
        if (seen.insert(m).second) add(entries, "material " + m->name, properties(*m));
    const auto& calls = viewer_->hostCalls();
    for (size_t i = 0; i < calls.size(); ++i) {
        const vz::HostCall& c = calls[i];
        // The position is part of the key, so a repeated call has an entry of its own and one more
        // call shows up as new.
        add(entries, "host call " + std::to_string(i + 1),
            (c.kind == vz::HostCall::Kind::Static ? c.className + "." : "activity.") + c.method +
                "(" + c.text + ")");
    }
    for (const auto& [name, read] : values_) add(entries, "value " + name, read());
    return entries;
}

::testing::AssertionResult StateSnapshot::unchanged() const {
    const Entries now = capture();
    std::string changes;
    for (const auto& [key, before] : taken_) {
        auto it = now.find(key);
        if (it == now.end())
            changes += "\n  gone: " + key + ": " + before;
        else if (it->second != before)
            changes += "\n  " + key + ":\n    was " + before + "\n    now " + it->second;
    }
    // The first loop walks the old keys and cannot meet one that exists only now, such as an
    // object just created.
    for (const auto& [key, value] : now)
        if (!taken_.contains(key)) changes += "\n  new: " + key + ": " + value;
    if (changes.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the state changed:" << changes;
}

::testing::AssertionResult StateSnapshot::unchangedThrough(
    int steps, const std::function<void()>& step) const {
    for (int i = 1; i <= steps; ++i) {
        step();
        // Each step is compared with the same baseline, not with the step before, and the first
        // difference ends the run. With zero steps nothing is called and the result is success.
        if (::testing::AssertionResult same = unchanged(); !same)
            return same << "\n  after step " << i << " of " << steps;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace vztest
