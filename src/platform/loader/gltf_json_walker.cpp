/*
 * Reads scalars, number lists and nested values from the on-demand parser and turns misfits into
 * problem lines that name their path. A getter that meets an error hands it to wrongType, which
 * separates two cases: a value of the wrong kind is reported and the walk goes on, while a broken
 * structure goes to fail, whose stored error makes intact() false and ends the loops. Problem
 * texts take their place from path_, which Scope objects lengthen and shorten as the walk enters
 * and leaves members and elements.
 */
#include "platform/loader/gltf_json_walker.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <optional>
#include <span>

namespace vz::gltf {

namespace {

using simdjson::error_code;

// Errors after which the walk can go on: the value was not consumed, or consumed whole.
bool recoverable(error_code e) {
    return e == simdjson::INCORRECT_TYPE || e == simdjson::NUMBER_OUT_OF_RANGE ||
           e == simdjson::NUMBER_ERROR || e == simdjson::STRING_ERROR;
}

// Raw texts run on over the white space before the next token.
std::string_view trimEnd(std::string_view text) {
    // The cast is needed: std::isspace is undefined for a negative char, which a byte of UTF-8
    // text can be.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// The value as found, for problem texts: scalars as written (shortened), else their kind.
std::string describe(od::value& v) {
    od::json_type type;
    if (v.type().get(type)) return "invalid JSON";
    if (type == od::json_type::object) return "an object";
    if (type == od::json_type::array) return "an array";
    std::string_view token = trimEnd(v.raw_json_token());
    constexpr size_t kShown = 24;
    // A token of 30 characters is shown as its first 24 and "...", so one long string cannot swell
    // the report.
    if (token.size() > kShown) return std::string(token.substr(0, kShown)) + "...";
    return std::string(token);
}

}  // namespace

void JsonWalker::fail(error_code e) {
    // The first error wins; later ones may only follow from it.
    if (intact()) error_ = e;
}

bool JsonWalker::indexOutOfRange(int64_t n) {
    problem("index " + std::to_string(n) + " out of range");
    return false;
}

bool JsonWalker::wrongType(od::value& v, error_code e, const char* expected) {
    // Both outcomes return false, so a getter can return this call directly; a broken structure
    // adds no problem line here, as the caller finds it in error().
    if (!recoverable(e)) return fail(e), false;
    if (e == simdjson::STRING_ERROR)
        problem("invalid string escape in " + describe(v));
    else if (e != simdjson::INCORRECT_TYPE)
        problem("unreadable number " + describe(v));
    else
        problem(std::string("expected ") + expected + ", found " + describe(v));
    return false;
}

bool JsonWalker::integer(od::value& v, int& out) {
    int64_t n;
    if (error_code e = v.get_int64().get(n)) return wrongType(v, e, "an integer");
    // Read as 64 bits first, so that 2147483648 arrives whole and is reported instead of wrapping
    // to a negative int.
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) {
        problem("integer " + std::to_string(n) + " out of range");
        return false;
    }
    out = static_cast<int>(n);
    return true;
}

bool JsonWalker::real(od::value& v, float& out) {
    double d = 0;
    if (!number(v, d)) return false;
    // 1e39 is a finite double but turns infinite as a float, so it is refused before out is
    // touched; a tiny 1e-60 passes and becomes 0.
    if (!fitsFloat(d)) return problem(kPastFloat), false;
    out = static_cast<float>(d);
    return true;
}

bool JsonWalker::flag(od::value& v, bool& out) {
    if (error_code e = v.get_bool().get(out)) return wrongType(v, e, "true or false");
    return true;
}

// The number lists hold most of a package's numbers: their elements are read in one loop here,
// each(i, d) getting nullopt for an element that is no number. Nothing of an element leaves the
// loop but for a problem, so that it stays in registers.
template <typename F>
bool JsonWalker::eachNumber(od::value& v, F&& each) {
    od::array array;
    if (error_code e = v.get_array().get(array)) return wrongType(v, e, "an array");
    size_t i = 0;
    for (auto element : array) {
        double d = 0;
        // An error of the iteration itself also comes out of get_double, so this one check covers
        // broken structure and wrong types alike.
        error_code e = element.get_double().get(d);
        if (e) [[unlikely]] {
            if (!notANumber(element, e, i)) return false;
        }
        each(i++, e ? std::optional<double>() : d);
    }
    // True means the array was walked to its end, not that each element was a number: those
    // failures reached the callback as nullopt.
    return intact();
}

bool JsonWalker::notANumber(simdjson::simdjson_result<od::value> element, error_code e, size_t i) {
    od::value value;
    if (!recoverable(e) || element.get(value)) return fail(e), false;
    // eachNumber pushes no path segment per element, so the index is added only here, where a
    // problem text needs it.
    Scope scope(*this, {{}, i});
    wrongType(value, e, "a number");
    return true;
}

void JsonWalker::elementProblem(size_t i, std::string_view text) {
    Scope scope(*this, {{}, i});
    problem(text);
}

bool JsonWalker::reals(od::value& v, float* out, size_t n) {
    float read[16];
    size_t count = 0;
    bool valid = true;
    bool isArray = eachNumber(v, [&](size_t i, std::optional<double> d) {
        // One bad element keeps valid false to the end, yet the loop goes on so that further bad
        // elements are reported too.
        valid = d && fitsFloat(*d) && valid;
        const float f = elementFloat(i, d);
        // Elements past n are counted but not stored: with n = 3 and four numbers, three are kept
        // and count reaches 4 for the message below.
        if (count < n && count < std::size(read)) read[count] = f;
        ++count;
    });
    // Bad elements already have their own problem lines, so a wrong count is not reported on top
    // of them.
    if (!isArray || !valid) return false;
    if (count != n) {
        problem("expected " + std::to_string(n) + " numbers, found " + std::to_string(count));
        return false;
    }
    // Copied only after all checks, so a failed read leaves the caller's defaults in out. An n
    // above 16 would read past the buffer.
    std::copy(read, read + n, out);
    return true;
}

void JsonWalker::realList(od::value& v, std::vector<float>& out) {
    out.clear();
    // A bad element becomes 0 instead of being dropped, so later numbers keep their positions.
    eachNumber(v, [&](size_t i, std::optional<double> d) { out.push_back(elementFloat(i, d)); });
}

void JsonWalker::numberList(od::value& v, std::vector<double>& out) {
    out.clear();
    // Doubles are kept at full range, without the float check of realList.
    eachNumber(v, [&](size_t, std::optional<double> d) { out.push_back(d.value_or(0)); });
}

void JsonWalker::indexList(od::value& v, std::vector<Index>& out) {
    out.clear();
    elements(v, [&](od::value& e) {
        Index i = kNone;
        // Dropping an entry moves the later ones forward, so positions in out may differ from
        // those in the JSON.
        if (index(e, i)) out.push_back(i);
    });
}

Value JsonWalker::toValue(od::value& v, int depth) {
    od::json_type type;
    if (error_code e = v.type().get(type)) return fail(e), Value();
    switch (type) {
        case od::json_type::object:
        case od::json_type::array:
            // The outermost value has depth 0, so containers at depths 0 to 63 are read and one at
            // depth 64 becomes null with a problem. This also bounds the recursion; scalars at
            // depth 64 are still kept.
            if (depth >= kMaxValueDepth) {
                problem("nested deeper than " + std::to_string(kMaxValueDepth) + " levels");
                return {};
            }
            if (type == od::json_type::array) {
                Value::Array array;
                elements(v, [&](od::value& e) { array.push_back(toValue(e, depth + 1)); });
                return array;
            } else {
                Value::Members fields;
                members(v, [&](std::string_view key, od::value& e) {
                    // Members are appended in document order, and a repeated key gives a second
                    // entry rather than replacing the first.
                    fields.emplace_back(std::string(key), toValue(e, depth + 1));
                });
                return fields;
            }
        case od::json_type::number: {
            double d = 0;
            return number(v, d) ? Value(d) : Value();
        }
        case od::json_type::string: {
            std::string s;
            return text(v, s) ? Value(std::move(s)) : Value();
        }
        case od::json_type::boolean: {
            bool b = false;
            return flag(v, b) ? Value(b) : Value();
        }
        case od::json_type::null:
            break;
    }
    return {};
}

std::string_view JsonWalker::rawJson(od::value& v) {
    od::json_type type;
    if (error_code e = v.type().get(type)) return fail(e), std::string_view();
    std::string_view raw;
    error_code e = simdjson::SUCCESS;
    // Containers must be opened to find their matching end, while a scalar is a single token that
    // can be taken as it stands.
    if (type == od::json_type::object) {
        od::object object;
        e = v.get_object().get(object);
        if (!e) e = object.raw_json().get(raw);
    } else if (type == od::json_type::array) {
        od::array array;
        e = v.get_array().get(array);
        if (!e) e = array.raw_json().get(raw);
    } else {
        raw = v.raw_json_token();
    }
    if (e) return fail(e), std::string_view();
    return trimEnd(raw);
}

void JsonWalker::problem(std::string_view text) {
    std::string where = pathText();
    problems_.add(where.empty() ? std::string(text) : where + ": " + std::string(text));
}

void JsonWalker::problemAt(std::string_view key, std::string_view text) {
    // The key is added to the path just for this text, so a member that is absent can be named as
    // well.
    Scope scope(*this, {key, 0});
    problem(text);
}

std::string JsonWalker::pathText() const {
    std::string text;
    // depth_ counts on past the array's end when nesting is deeper than kMaxPath, so it is capped
    // before path_ is read.
    for (const Segment& s : std::span(path_, std::min(depth_, kMaxPath))) {
        // The null pointer, not the length, marks an array element: a member whose key is "" has a
        // pointer and is still written as a member. Segments nodes, 3 and mesh give
        // "nodes[3].mesh".
        if (s.key.data() == nullptr) {
            text += '[' + std::to_string(s.index) + ']';
        } else {
            if (!text.empty()) text += '.';
            text += s.key;
        }
    }
    return text;
}

}  // namespace vz::gltf
