/*
 * Turns a value tree into JSON text, either on a single line or laid out over several. The layout
 * works by trial: each value is first rendered flat, and only if that is too long for the rest of
 * the line is it broken up and its children treated the same way. Arrays of scalars are packed
 * into full lines instead.
 */
#include "json_text.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "platform/parse.h"

namespace samples {
namespace {

// The widest line in columns. A single long scalar may exceed it, and the comma after a value that
// appendValue keeps flat is not counted.
constexpr size_t kWidth = 100;

// Every number of a sample is an integer or was a float, so printing through float is exact.
void appendNumber(std::string& out, double n) {
    // Below 2^53 a double holds every integer exactly and the cast cannot overflow. Negative zero
    // takes this branch too and prints as 0.
    if (n == std::trunc(n) && std::fabs(n) < 9007199254740992.0)
        out += std::to_string(static_cast<int64_t>(n));
    else
        out += vz::formatFloat(static_cast<float>(n));
}

void appendString(std::string& out, const std::string& s) {
    out += '"';
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

bool isScalar(const vz::Value& v) {
    return !v.isArray() && !v.isObject();
}

void appendInline(std::string& out, const vz::Value& v) {
    if (v.isNull()) {
        out += "null";
    } else if (auto* b = v.asBool()) {
        out += *b ? "true" : "false";
    } else if (auto* n = v.asNumber()) {
        appendNumber(out, *n);
    } else if (auto* s = v.asString()) {
        appendString(out, *s);
    } else if (auto* a = v.asArray()) {
        out += '[';
        for (size_t i = 0; i < a->size(); ++i) {
            if (i) out += ", ";
            appendInline(out, (*a)[i]);
        }
        out += ']';
    } else {
        const auto& members = *v.asObject();
        out += '{';
        for (size_t i = 0; i < members.size(); ++i) {
            if (i) out += ", ";
            appendString(out, members[i].first);
            out += ": ";
            appendInline(out, members[i].second);
        }
        out += '}';
    }
}

void appendValue(std::string& out, const vz::Value& v, size_t indent, size_t lead);

// Long lists of plain values fill their lines instead of taking one line each.
void appendPackedArray(std::string& out, const vz::Value::Array& a, size_t indent) {
    const std::string pad(indent + 2, ' ');
    out += "[\n" + pad;
    size_t column = pad.size();
    for (size_t i = 0; i < a.size(); ++i) {
        std::string item;
        appendInline(item, a[i]);
        if (i + 1 < a.size()) item += ',';
        // The 1 is the space before the item. The first item of a line is placed whatever its
        // length, so no line stays empty. With indent 0 and items such as "0.25," a line takes 16
        // of them and ends at column 97.
        if (column > pad.size() && column + 1 + item.size() > kWidth) {
            out += "\n" + pad;
            column = pad.size();
        } else if (column > pad.size()) {
            out += ' ';
            ++column;
        }
        out += item;
        column += item.size();
    }
    out += "\n" + std::string(indent, ' ') + "]";
}

// indent places the closing bracket, while lead is the number of columns already taken on the
// current line, key included.
void appendValue(std::string& out, const vz::Value& v, size_t indent, size_t lead) {
    std::string flat;
    appendInline(flat, v);
    if (isScalar(v) || lead + flat.size() <= kWidth) {
        out += flat;
        return;
    }
    const std::string pad(indent + 2, ' ');
    if (auto* a = v.asArray()) {
        bool plain = true;
        for (auto& e : *a) plain = plain && isScalar(e);
        if (plain) return appendPackedArray(out, *a, indent);
        out += "[\n";
        for (size_t i = 0; i < a->size(); ++i) {
            out += pad;
            appendValue(out, (*a)[i], indent + 2, pad.size());
            out += i + 1 < a->size() ? ",\n" : "\n";
        }
        out += std::string(indent, ' ') + "]";
        return;
    }
    const auto& members = *v.asObject();
    out += "{\n";
    for (size_t i = 0; i < members.size(); ++i) {
        out += pad;
        appendString(out, members[i].first);
        out += ": ";
        // The 4 covers two quotes, the colon and the space. For the key "nodes" at the top level
        // lead is 2 + 5 + 4 = 11, which leaves 89 columns for a flat value.
        appendValue(out, members[i].second, indent + 2, pad.size() + members[i].first.size() + 4);
        out += i + 1 < members.size() ? ",\n" : "\n";
    }
    out += std::string(indent, ' ') + "}";
}

}  // namespace

std::string jsonText(const vz::Value& value) {
    std::string out;
    appendValue(out, value, 0, 0);
    out += '\n';
    return out;
}

std::string jsonLine(const vz::Value& value) {
    std::string out;
    appendInline(out, value);
    return out;
}

}  // namespace samples
