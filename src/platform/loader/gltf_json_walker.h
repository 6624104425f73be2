#pragma once
// One forward pass over JSON with simdjson's on-demand API, reading values into structs. A value
// of the wrong type becomes a problem naming its path ("nodes[3].mesh: expected an index, found
// "x"") and is skipped; a broken structure stops the walk.
// Values are passed on by reference, and members and elements used where the iteration made
// them: a copy reads a value back whole right after the iterator wrote it in parts, and that load
// waits for the stores, on every member of a large package.
#include <simdjson.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/loader/gltf.h"
#include "platform/loader/gltf_problems.h"
#include "platform/value.h"

namespace vz::gltf {

namespace od = simdjson::ondemand;

class JsonWalker {
  public:
    // Problem paths start at root when it is given ("extras.vz.components[0]: ...").
    explicit JsonWalker(Problems& problems, std::string_view root = {}) : problems_(problems) {
        if (!root.empty()) path_[depth_++] = {root, 0};
    }

    // False once the structure was found broken; every walk then stops.
    bool intact() const { return error_ == simdjson::SUCCESS; }
    simdjson::error_code error() const { return error_; }
    void fail(simdjson::error_code e);

    // each(key, value) for every member; false (with a problem) when v is no object.
    template <typename F>
    bool members(od::value& v, F&& each) {
        od::object object;
        if (simdjson::error_code e = v.get_object().get(object))
            return wrongType(v, e, "an object");
        return members(object, each);
    }
    template <typename F>
    bool members(od::object object, F&& each) {
        for (auto member : object) {
            if (simdjson::error_code e = member.error()) return fail(e), false;
            od::field&& field = std::move(member).value_unsafe();
            std::string_view key;
            if (simdjson::error_code e = keyOf(field, key)) return fail(e), false;
            Scope scope(*this, {key, 0});
            each(key, field.value());
            if (!intact()) return false;
        }
        return true;
    }
    // each(value) for every element; false (with a problem) when v is no array.
    template <typename F>
    bool elements(od::value& v, F&& each) {
        od::array array;
        if (simdjson::error_code e = v.get_array().get(array)) return wrongType(v, e, "an array");
        size_t i = 0;
        for (auto element : array) {
            if (simdjson::error_code e = element.error()) return fail(e), false;
            od::value&& value = std::move(element).value_unsafe();
            Scope scope(*this, {{}, i++});
            each(value);
            if (!intact()) return false;
        }
        return true;
    }

    // Scalars: false (with a problem) when v holds something else; out is then unchanged. The
    // common ones are inline: a package holds hundreds of thousands of them.
    bool index(od::value& v, Index& out) {
        int64_t n;
        if (simdjson::error_code e = v.get_int64().get(n)) return wrongType(v, e, "an index");
        if (n < 0 || n > std::numeric_limits<Index>::max()) return indexOutOfRange(n);
        out = static_cast<Index>(n);
        return true;
    }
    // A non-negative integer.
    bool size(od::value& v, uint64_t& out) {
        simdjson::error_code e = v.get_uint64().get(out);
        return !e || wrongType(v, e, "a non-negative integer");
    }
    bool number(od::value& v, double& out) {
        simdjson::error_code e = v.get_double().get(out);
        return !e || wrongType(v, e, "a number");
    }
    // The view lasts as long as the walk.
    bool text(od::value& v, std::string_view& out) {
        simdjson::error_code e = v.get_string().get(out);
        return !e || wrongType(v, e, "a string");
    }
    bool text(od::value& v, std::string& out) {
        std::string_view s;
        if (!text(v, s)) return false;
        out = s;
        return true;
    }
    bool integer(od::value& v, int& out);
    bool real(od::value& v, float& out);  // finite in float range
    bool flag(od::value& v, bool& out);
    // Exactly n reals, n at most 16.
    bool reals(od::value& v, float* out, size_t n);
    void realList(od::value& v, std::vector<float>& out);
    void numberList(od::value& v, std::vector<double>& out);
    // Entries that are no index are left out.
    void indexList(od::value& v, std::vector<Index>& out);
    template <typename E>
    bool named(od::value& v, E& out, std::initializer_list<std::pair<std::string_view, E>> names) {
        std::string_view word;
        if (!text(v, word)) return false;
        for (auto& [name, value] : names)
            if (word == name) return out = value, true;
        problem("unknown value \"" + std::string(word) + "\"");
        return false;
    }
    // Any JSON value, nested at most kMaxValueDepth deep.
    Value toValue(od::value& v) { return toValue(v, 0); }
    // The value's JSON text as written, skipped without being read: its structure is not checked
    // beyond nesting.
    std::string_view rawJson(od::value& v);
    static constexpr int kMaxValueDepth = 64;

    // A problem at the current path, or at its member key.
    void problem(std::string_view text);
    void problemAt(std::string_view key, std::string_view text);

  private:
    struct Segment {
        std::string_view key;  // empty for an array element
        size_t index;
    };
    // The path lives in a fixed array: it is pushed for every member read. Segments deeper than
    // the array (only in values nested too deeply to be kept) are left out of problem texts.
    class Scope {
      public:
        Scope(JsonWalker& w, Segment s) : w_(w) {
            if (w_.depth_ < kMaxPath) w_.path_[w_.depth_] = s;
            ++w_.depth_;
        }
        ~Scope() { --w_.depth_; }

      private:
        JsonWalker& w_;
    };
    static constexpr size_t kMaxPath = kMaxValueDepth + 16;

    // A key without escapes is read where it is written: unescaping a copy costs more than the
    // rest of a member.
    static simdjson::error_code keyOf(od::field& field, std::string_view& key) {
        const char* start = field.key().raw();
        const char* end = quoteOrEscape(start);
        if (*end == '\\') return field.unescaped_key().get(key);
        key = {start, size_t(end - start)};
        return simdjson::SUCCESS;
    }
    // The first '"' or '\\' from p on, eight bytes at a time: the text is padded, and a string
    // ends in a quote.
    static const char* quoteOrEscape(const char* p) {
        static_assert(std::endian::native == std::endian::little);
        constexpr uint64_t kOnes = 0x0101010101010101, kHighs = 0x8080808080808080;
        for (;; p += 8) {
            uint64_t word;
            std::memcpy(&word, p, sizeof word);
            const uint64_t quote = word ^ (kOnes * '"'), escape = word ^ (kOnes * '\\');
            // The lowest high bit set marks the first zero byte exactly.
            const uint64_t hit =
                ((quote - kOnes) & ~quote & kHighs) | ((escape - kOnes) & ~escape & kHighs);
            if (hit) return p + std::countr_zero(hit) / 8;
        }
    }
    bool wrongType(od::value& v, simdjson::error_code e, const char* expected);
    bool indexOutOfRange(int64_t n);
    static bool fitsFloat(double d) { return std::isfinite(static_cast<float>(d)); }
    static constexpr std::string_view kPastFloat = "number out of float range";
    template <typename F>
    bool eachNumber(od::value& v, F&& each);
    // False when the structure is broken; else the problem is reported.
    [[gnu::cold]] bool notANumber(simdjson::simdjson_result<od::value> element,
                                  simdjson::error_code e, size_t i);
    [[gnu::cold]] void elementProblem(size_t i, std::string_view text);
    // Out-of-range elements read as 0, with a problem. Inline: a call per number costs more
    // than reading it.
    float elementFloat(size_t i, std::optional<double> d) {
        if (d && fitsFloat(*d)) [[likely]]
            return static_cast<float>(*d);
        if (d) elementProblem(i, kPastFloat);
        return 0;
    }
    Value toValue(od::value& v, int depth);
    std::string pathText() const;

    Problems& problems_;
    Segment path_[kMaxPath];
    size_t depth_ = 0;
    simdjson::error_code error_ = simdjson::SUCCESS;
};

}  // namespace vz::gltf
