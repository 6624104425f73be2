/*
 * Turns the URIs of a package into either a file path below the package folder or the bytes of a
 * base64 data URI. For a file, resolveUri removes the percent escapes, refuses unsuitable texts,
 * then resolves links and checks that the result still lies below the folder; each step relies on
 * the one before. Data URIs take a separate path through decodeDataUri, which isDataUri lets a
 * caller choose beforehand. Failures come back as text, not as exceptions made here.
 */
#include "platform/loader/gltf_uri.h"

#include <array>
#include <cctype>
#include <system_error>

namespace vz::gltf {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool percentDecode(std::string_view in, std::string& out) {
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '%') {
            out += in[i];
            continue;
        }
        // Both digits must exist: "%41" gives 4 * 16 + 1 = 65, 'A', while "%4" at the end of the
        // text is malformed.
        int hi = i + 2 < in.size() ? hexDigit(in[i + 1]) : -1;
        int lo = hi >= 0 ? hexDigit(in[i + 2]) : -1;
        if (lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return true;
}

// Why the decoded relative path may not be used; empty when it may.
std::string refusal(std::string_view path) {
    if (path.empty()) return "empty URI";
    if (path.front() == '/') return "absolute path";
    for (char c : path) {
        if (c == '\0') return "NUL character";
        if (c == '\\') return "backslash";
        if (c == ':') return "scheme or drive letter";
    }
    size_t start = 0;
    // Whole segments are compared, so "a..b" passes and "a/.." does not. The <= also lets the
    // empty segment after a trailing slash through; start then moves past the size and ends the
    // loop.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..") return "'..' segment";
        start = end + 1;
    }
    return {};
}

bool isInside(const std::filesystem::path& file, const std::filesystem::path& folder) {
    const std::string& f = file.native();
    const std::string& d = folder.native();
    if (f.size() <= d.size() || f.compare(0, d.size(), d) != 0) return false;
    // A common prefix is not enough: "/a/bc" starts with "/a/b", but the next character is 'c',
    // not a slash. A folder that ends in a slash, such as the root, has its separator inside the
    // prefix already.
    return d.back() == '/' || f[d.size()] == '/';
}

// Only text is lowered, so prefix must be given in lower case.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

constexpr std::array<int8_t, 256> kBase64 = [] {
    std::array<int8_t, 256> t{};
    // -1 marks characters outside the alphabet, among them white space, '%' and a '=' that is not
    // trailing padding.
    t.fill(-1);
    constexpr std::string_view kAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (size_t i = 0; i < kAlphabet.size(); ++i)
        t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
    return t;
}();

bool decodeBase64(std::string_view text, std::vector<uint8_t>& out) {
    size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=')
        ++padding;
    text.remove_suffix(padding);
    // One leftover character carries only 6 bits, too few for a byte. Padding may be missing, but
    // where present it must fill the last group of four.
    if (text.size() % 4 == 1 || (padding && (text.size() + padding) % 4 != 0)) return false;
    out.reserve(text.size() / 4 * 3 + 2);
    uint32_t acc = 0;
    int bits = 0;
    for (char c : text) {
        int v = kBase64[static_cast<unsigned char>(c)];
        if (v < 0) return false;
        acc = (acc << 6) | static_cast<uint32_t>(v);
        bits += 6;
        // For "QQ==", each Q adds 16: after two, acc is 1040 with 12 bits, so 1040 >> 4 gives 65,
        // 'A'. The 4 bits left at the end are dropped.
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>(acc >> bits));
            acc &= (1u << bits) - 1;
        }
    }
    return true;
}

}  // namespace

FileRef resolveUri(const std::filesystem::path& folder, std::string_view uri) {
    std::string decoded;
    if (!percentDecode(uri, decoded)) return {{}, "malformed percent escape"};
    // Checked after decoding, so that "%2e%2e/x" is refused just like "../x".
    if (std::string why = refusal(decoded); !why.empty()) return {{}, why};
    if (folder.empty()) return {{}, "no package folder: the package was read from a descriptor"};
    std::error_code ec;
    // The folder is made canonical too, since isInside compares texts and a link in the folder's
    // own path would make them differ.
    std::filesystem::path base = std::filesystem::canonical(folder, ec);
    if (ec) return {{}, "package folder: " + ec.message()};
    // canonical fails for a path that does not exist, so a missing file is reported here with the
    // system's message.
    std::filesystem::path file = std::filesystem::canonical(base / decoded, ec);
    if (ec) return {{}, ec.message()};
    // A link inside the folder may still lead out of it.
    if (!isInside(file, base)) return {{}, "leads out of the package folder"};
    return {file, {}};
}

bool isDataUri(std::string_view uri) {
    return startsWithNoCase(uri, "data:");
}

bool decodeDataUri(std::string_view uri, std::vector<uint8_t>& out, std::string& error) {
    size_t comma = uri.find(',');
    if (!isDataUri(uri) || comma == std::string_view::npos) {
        error = "malformed data URI";
        return false;
    }
    std::string_view header = uri.substr(0, comma);
    // 7 is the length of ";base64", which must stand directly before the first comma; a media type
    // ahead of it is not looked at.
    if (header.size() < 7 || !startsWithNoCase(header.substr(header.size() - 7), ";base64")) {
        error = "data URI is not base64";
        return false;
    }
    // Bytes are appended to out, and those decoded before a bad character stay there on failure.
    if (!decodeBase64(uri.substr(comma + 1), out)) {
        error = "invalid base64 in data URI";
        return false;
    }
    return true;
}

}  // namespace vz::gltf
