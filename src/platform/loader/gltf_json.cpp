/*
 * Turns glTF JSON text into a Document, or a small piece of JSON into a Value, with simdjson's
 * on-demand parser. readJson hands the text to parse, where readRoot sends each known root member
 * to its reader while the text is being walked. Faults go two ways: a reader adds a problem and
 * the walk goes on, while broken JSON is put into the JsonWalker with fail, and intact() then
 * turns false. So parse looks at the asset version only after the whole text has proved readable.
 */
#include "platform/loader/gltf_json.h"

#include <algorithm>

#include "platform/loader/gltf_json_readers.h"
#include "platform/loader/gltf_json_walker.h"

namespace vz::gltf {

namespace {

static_assert(Blob::kFileSlack >= simdjson::SIMDJSON_PADDING, "the parser reads past the text");

void readAsset(JsonWalker& w, od::value& v, Asset& a) {
    w.members(v, [&](std::string_view k, od::value& f) {
        if (k == "version")
            w.text(f, a.version);
        else if (k == "minVersion")
            w.text(f, a.minVersion);
        else if (k == "generator")
            w.text(f, a.generator);
        else if (k == "copyright")
            w.text(f, a.copyright);
    });
}

// Of the extensions only punctual lights and clear coats are implemented, so a file that cannot
// be shown without another says so.
void readRequiredExtensions(JsonWalker& w, od::value& v) {
    w.elements(v, [&](od::value& e) {
        std::string name;
        if (w.text(e, name) && name != kLightsExtension && name != kClearcoatExtension)
            w.problem("extension " + name + " is not supported");
    });
}

void readRoot(JsonWalker& w, od::object root, Document& doc, bool& hasAsset) {
    w.members(root, [&](std::string_view k, od::value& f) {
        if (k == "asset") {
            hasAsset = true;
            readAsset(w, f, doc.asset);
        } else if (k == "scene") {
            w.index(f, doc.scene);
        } else if (k == "scenes") {
            // json::list appends an element before reading it, so a faulty one keeps its place and
            // the indices written in the file still match positions in the vector. A repeated key
            // clears the list and fills it anew.
            json::list(w, f, doc.scenes, json::readScene);
        } else if (k == "nodes") {
            json::list(w, f, doc.nodes, json::readNode);
        } else if (k == "meshes") {
            json::list(w, f, doc.meshes, json::readMesh);
        } else if (k == "materials") {
            json::list(w, f, doc.materials, json::readMaterial);
        } else if (k == "textures") {
            json::list(w, f, doc.textures, json::readTexture);
        } else if (k == "images") {
            json::list(w, f, doc.images, json::readImage);
        } else if (k == "samplers") {
            json::list(w, f, doc.samplers, json::readSampler);
        } else if (k == "accessors") {
            json::list(w, f, doc.accessors, json::readAccessor);
        } else if (k == "bufferViews") {
            json::list(w, f, doc.bufferViews, json::readBufferView);
        } else if (k == "buffers") {
            json::list(w, f, doc.buffers, json::readBuffer);
        } else if (k == "animations") {
            json::list(w, f, doc.animations, json::readAnimation);
        } else if (k == "cameras") {
            json::list(w, f, doc.cameras, json::readCamera);
        } else if (k == "extensionsRequired") {
            readRequiredExtensions(w, f);
        } else if (k == "extensions") {
            json::readRootExtensions(w, f, doc);
        }
    });
}

// "<line>, column <column>" of at in the text from start, both counted from 1; a column counts
// bytes.
std::string lineAndColumn(const char* start, const char* at) {
    std::string_view before(start, size_t(at - start));
    size_t line = 1 + size_t(std::count(before.begin(), before.end(), '\n'));
    size_t lineStart = before.rfind('\n');
    size_t column =
        lineStart == std::string_view::npos ? before.size() + 1 : before.size() - lineStart;
    return std::to_string(line) + ", column " + std::to_string(column);
}

std::string jsonFailure(simdjson::error_code e, od::document* json, const char* start) {
    std::string text = std::string("invalid JSON: ") + simdjson::error_message(e);
    const char* at = nullptr;
    if (json && !json->current_location().get(at) && at > start)
        text += " (near line " + lineAndColumn(start, at) + ")";
    return text;
}

// One pass over the JSON; the document lives only inside, as the parser must outlive it.
bool parse(od::parser& parser, simdjson::padded_string_view json, Document& doc,
           Problems& problems) {
    od::document document;
    // iterate only does the first stage, such as indexing the text and checking its UTF-8; errors
    // such as a missing comma show up when the walk reaches them.
    if (simdjson::error_code e = parser.iterate(json).get(document)) {
        problems.add(jsonFailure(e, nullptr, json.data()));
        return false;
    }
    od::object root;
    JsonWalker w(problems);
    simdjson::error_code e = document.get_object().get(root);
    if (e == simdjson::INCORRECT_TYPE) {
        problems.add("the JSON is no object");
        return false;
    }
    if (e) w.fail(e);
    bool hasAsset = false;
    if (w.intact()) readRoot(w, root, doc, hasAsset);
    const char* rest = nullptr;
    // The on-demand parser does not itself look past the root's closing brace. A location still to
    // be had there means more text follows, as in "{} {}".
    if (w.intact() && !document.current_location().get(rest)) w.fail(simdjson::TRAILING_CONTENT);
    if (!w.intact()) {
        problems.add(jsonFailure(w.error(), &document, json.data()));
        return false;
    }
    if (!hasAsset) {
        problems.add("asset: missing");
        return false;
    }
    if (doc.asset.version.empty()) {
        problems.add("asset.version: missing");
        return false;
    }
    // "2.0" and "2.1" pass; "2" and "20.0" do not, because the dot is part of the test.
    if (!doc.asset.version.starts_with("2.")) {
        problems.add("asset.version: \"" + doc.asset.version + "\" is not glTF 2");
        return false;
    }
    return true;
}

// Kept per thread: allocating and faulting in its buffers costs about as much as a parse. One
// grown for an unusually large text is given back.
template <typename F>
auto withParser(F&& use) {
    // Each lambda type makes its own instantiation, so a thread has one parser for readJson and
    // another for readValue.
    static thread_local od::parser parser;
    constexpr size_t kKeptCapacity = size_t(16) << 20;
    auto result = use(parser);
    // use has returned by now, so no document refers to the parser when it is replaced; a result
    // must not point into the parser's buffers. A capacity of exactly 16 MiB is kept.
    if (parser.capacity() > kKeptCapacity) parser = od::parser();
    return result;
}

}  // namespace

bool readJson(std::string_view json, Document& doc, Problems& problems) {
    if (json.empty()) {
        problems.add("empty JSON");
        return false;
    }
    simdjson::padded_string_view padded(json.data(), json.size(),
                                        json.size() + simdjson::SIMDJSON_PADDING);
    return withParser([&](od::parser& parser) { return parse(parser, padded, doc, problems); });
}

Value readValue(std::string_view json, std::string_view where, Problems& problems) {
    // In brackets, so that a scalar is read as an element and text after the value is caught.
    std::string text;
    text.reserve(json.size() + 2 + simdjson::SIMDJSON_PADDING);
    text.append(1, '[').append(json).append(1, ']');
    // The length is taken before the padding is added: "5" becomes "[5]" with length 3, and the
    // bytes after it count only as capacity.
    const size_t length = text.size();
    text.resize(length + simdjson::SIMDJSON_PADDING);
    simdjson::padded_string_view padded(text.data(), length, text.size());
    JsonWalker w(problems, where);
    Value value = withParser([&](od::parser& parser) {
        Value read;
        od::document document;
        od::array array;
        simdjson::error_code e = parser.iterate(padded).get(document);
        if (!e) e = document.get_array().get(array);
        if (e) return w.fail(e), read;
        size_t count = 0;
        for (auto element : array) {
            od::value v;
            if ((e = element.get(v))) return w.fail(e), read;
            // Only the first element is the value. "1,2" becomes "[1,2]", whose second element is
            // an error, and empty text becomes "[]", caught by the count below.
            if (count++ == 0)
                read = w.toValue(v);
            else
                w.fail(simdjson::TAPE_ERROR);
            if (!w.intact()) return read;
        }
        const char* rest = nullptr;
        if (count == 0) w.fail(simdjson::TAPE_ERROR);
        // Text such as "1] [2" closes the added bracket early; what remains after the array is
        // then found here.
        if (!document.current_location().get(rest)) w.fail(simdjson::TRAILING_CONTENT);
        return read;
    });
    // A value read in part before the error is dropped for an empty one.
    if (w.intact()) return value;
    problems.add(std::string(where) + ": invalid JSON: " + simdjson::error_message(w.error()));
    return {};
}

}  // namespace vz::gltf
