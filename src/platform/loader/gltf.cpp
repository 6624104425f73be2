/*
 * Reads a .gltf or .glb package into a Document. Both load() overloads pass through loadWith(),
 * which turns exceptions into problems, to parse(). That tells the container by its first bytes,
 * gets the JSON, fills the document from it, attaches a source to each buffer it can, checks image
 * names and validates. Faults gather in one Problems list: without readable JSON there is no
 * document, while a bad buffer or image name leaves one with problems. fetchImage() gets an
 * image's bytes later, from the loaded document.
 */
#include "platform/loader/gltf.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <system_error>

#include "platform/loader/gltf_accessor.h"
#include "platform/loader/gltf_json.h"
#include "platform/loader/gltf_problems.h"
#include "platform/loader/gltf_uri.h"
#include "platform/loader/gltf_validate.h"

namespace vz::gltf {

namespace {

constexpr uint32_t kGlbMagic = 0x46546C67;  // "glTF"
constexpr uint32_t kChunkJson = 0x4E4F534A;
constexpr uint32_t kChunkBin = 0x004E4942;
constexpr size_t kGlbHeader = 12;
constexpr size_t kChunkHeader = 8;

uint32_t u32(std::span<const uint8_t> bytes, size_t offset) {
    uint32_t v;
    // Copied because the offset need not be aligned for a uint32_t. Nothing is checked here: four
    // bytes must remain at offset.
    std::memcpy(&v, bytes.data() + offset, sizeof v);
    return v;
}

bool isGlb(std::span<const uint8_t> file) {
    return file.size() >= 4 && u32(file, 0) == kGlbMagic;
}

// A glTF file's JSON starts with an object (a list is JSON too, and told wrong by the parser),
// after an optional byte-order mark and blanks; an image or an archive passed by mistake is told
// apart before it is parsed.
bool looksLikeJson(std::span<const uint8_t> file) {
    std::string_view text(reinterpret_cast<const char*>(file.data()), file.size());
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    size_t first = text.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && (text[first] == '{' || text[first] == '[');
}

struct Glb {
    Bytes json;
    std::shared_ptr<const Source> bin;
};

// Header, JSON chunk, then the first BIN chunk; other chunk types are skipped. Only the headers
// and the JSON are read: the BIN chunk is read when it is used.
bool splitGlb(const Source& file, const std::filesystem::path& path, Glb& out, Problems& problems) {
    auto readable = [&](const Bytes& bytes) {
        if (!bytes.ok()) problems.add(path.string() + ": " + bytes.error);
        return bytes.ok();
    };
    // The comma expression reports the problem and then yields false; parse() does the same with
    // std::nullopt.
    if (file.size() < kGlbHeader) return problems.add("GLB header truncated"), false;
    Bytes header = file.read(0, kGlbHeader);
    if (!readable(header)) return false;
    if (uint32_t version = u32(header.data, 4); version != 2)
        return problems.add("GLB version " + std::to_string(version) + " is not 2"), false;
    uint32_t length = u32(header.data, 8);
    // The length counts the header too. One below 12 would make length - offset in the loop wrap
    // round to a huge number; bytes of the file past length are ignored.
    if (length > file.size() || length < kGlbHeader)
        return problems.add("GLB length " + std::to_string(length) + " does not fit the file's " +
                            std::to_string(file.size()) + " bytes"),
               false;
    uint64_t offset = kGlbHeader;
    // Fewer than 8 bytes left cannot hold another chunk header and end the loop without a problem.
    for (int chunk = 0; length - offset >= kChunkHeader; ++chunk) {
        Bytes chunkHeader = file.read(offset, kChunkHeader);
        if (!readable(chunkHeader)) return false;
        uint32_t size = u32(chunkHeader.data, 0);
        uint32_t type = u32(chunkHeader.data, 4);
        offset += kChunkHeader;
        // Ends the walk but does not fail by itself: if the JSON chunk was already read, the
        // package still loads, with this problem listed.
        if (size > length - offset) {
            problems.add("GLB chunk " + std::to_string(chunk) + ": length " + std::to_string(size) +
                         " exceeds the " + std::to_string(length - offset) + " bytes left");
            break;
        }
        const uint64_t at = offset;
        // Moved on before the type is looked at, so skipped chunks are passed as well. A JSON
        // chunk of 100 bytes has its header at 12 and its data at 20, and the next header is at
        // 120.
        offset += size;
        // Leaves out.json without storage, which is reported after the loop.
        if (chunk == 0 && type != kChunkJson) break;
        if (chunk == 0) {
            out.json = file.read(at, size);
            if (!readable(out.json)) return false;
        } else if (type == kChunkBin && !out.bin) {
            out.bin = file.slice(at, size);
        }
    }
    if (!out.json.storage) return problems.add("GLB has no JSON chunk first"), false;
    return true;
}

std::filesystem::path folderOf(const std::filesystem::path& file) {
    std::error_code ec;
    // Made absolute first, since a bare file name has an empty parent path. The second call
    // overwrites ec, so the return value depends on canonical() alone; if that fails, the absolute
    // folder is used with its links unresolved.
    std::filesystem::path folder = std::filesystem::absolute(file, ec).parent_path();
    std::filesystem::path canonical = std::filesystem::canonical(folder, ec);
    return ec ? folder : canonical;
}

std::string shown(std::string_view uri) {
    constexpr size_t kShown = 80;
    // Keeps a long URI from flooding the problem text: past 80 bytes it is cut and marked with
    // dots.
    if (uri.size() > kShown) return '"' + std::string(uri.substr(0, kShown)) + "...\"";
    return '"' + std::string(uri) + '"';
}

// Where the bytes a URI names are: decoded from a data: URI, or in a file of the package, opened
// but not read.
std::shared_ptr<const Source> sourceOf(const Document& doc, std::string_view uri,
                                       std::string& error) {
    if (isDataUri(uri)) {
        std::vector<uint8_t> bytes;
        // A data: URI is decoded in full at once, so its source is in memory from the start.
        if (!decodeDataUri(uri, bytes, error)) return nullptr;
        return Source::inMemory(Blob::own(std::move(bytes)));
    }
    FileRef ref = resolveUri(doc.folder, uri);
    if (!ref.error.empty()) {
        error = shown(uri) + ": " + ref.error;
        return nullptr;
    }
    auto source = Source::open(ref.path, error);
    if (!source) error = shown(uri) + ": " + error;
    return source;
}

void loadBuffers(Document& doc, const Glb& glb, Problems& problems) {
    for (size_t i = 0; i < doc.buffers.size(); ++i) {
        Buffer& b = doc.buffers[i];
        std::string where = "buffers[" + std::to_string(i) + "]";
        if (b.uri.empty()) {
            // Only the first buffer may go without a uri, as it alone can stand for the GLB's
            // binary chunk.
            if (i != 0 || !glb.bin) {
                problems.add(where + ": no uri, and no GLB binary chunk for it");
                continue;
            }
            b.source = glb.bin;
        } else {
            std::string error;
            b.source = sourceOf(doc, b.uri, error);
            if (!b.source) {
                problems.add(where + ".uri: " + error);
                // The buffer stays in the list without a source and with present at 0, so that the
                // indices of later buffers still hold.
                continue;
            }
        }
        if (b.source->size() < b.byteLength)
            problems.add(where + ": byteLength " + std::to_string(b.byteLength) + " exceeds the " +
                         std::to_string(b.source->size()) + " bytes of its data");
        // With byteLength 100, data of 60 bytes is reported and gives present 60, while data of
        // 103 bytes gives 100 and no problem, as a GLB chunk may be padded.
        b.present = std::min(b.source->size(), b.byteLength);
    }
}

// Image files are read when used; a name that cannot be resolved is reported now.
void checkImageUris(const Document& doc, Problems& problems) {
    for (size_t i = 0; i < doc.images.size(); ++i) {
        const std::string& uri = doc.images[i].uri;
        // An empty uri has no name to resolve, and a data: URI is decoded only in fetchImage(),
        // which reports its faults.
        if (uri.empty() || isDataUri(uri)) continue;
        if (FileRef ref = resolveUri(doc.folder, uri); !ref.error.empty())
            problems.add("images[" + std::to_string(i) + "].uri: " + shown(uri) + ": " + ref.error);
    }
}

std::optional<Document> parse(const std::shared_ptr<const Source>& file,
                              const std::filesystem::path& path, std::filesystem::path folder,
                              Problems& problems) {
    if (file->size() == 0) return problems.add(path.string() + ": empty file"), std::nullopt;
    auto unreadable = [&](const Bytes& bytes) {
        if (!bytes.ok()) problems.add(path.string() + ": " + bytes.error);
        return !bytes.ok();
    };
    // The minimum keeps a file shorter than the magic number from being read past its end; isGlb()
    // then turns it down by its size.
    Bytes start = file->read(0, std::min<uint64_t>(file->size(), sizeof kGlbMagic));
    if (unreadable(start)) return std::nullopt;
    Glb glb;
    if (isGlb(start.data)) {
        if (!splitGlb(*file, path, glb, problems)) return std::nullopt;
    } else {
        glb.json = file->read(0, file->size());
        if (unreadable(glb.json)) return std::nullopt;
        if (!looksLikeJson(glb.json.data))
            return problems.add(path.string() +
                                ": not a glTF or GLB file (it starts neither with a JSON object "
                                "nor with the GLB header)"),
                   std::nullopt;
    }
    Document doc;
    // Set before loadBuffers() and checkImageUris(), which resolve file names against it.
    doc.folder = std::move(folder);
    // Bytes read from a file have Blob::kFileSlack bytes after them; a package in memory has them
    // after its end, which also follows a GLB's JSON chunk.
    const auto& json = glb.json.data;
    if (!readJson({reinterpret_cast<const char*>(json.data()), json.size()}, doc, problems))
        return std::nullopt;
    // The nodes' vz texts are views into the JSON bytes, so the document must share ownership of
    // them. When no node has such a text, the document does not hold on to the JSON.
    if (std::any_of(doc.nodes.begin(), doc.nodes.end(),
                    [](const Node& n) { return !n.vz.empty(); }))
        doc.json = glb.json.storage;
    loadBuffers(doc, glb, problems);
    checkImageUris(doc, problems);
    validate(doc, problems);
    return doc;
}

std::optional<Document> read(const std::filesystem::path& path, Problems& problems) {
    std::string error;
    std::shared_ptr<const Source> file = Source::open(path, error);
    if (!file) return problems.add(path.string() + ": " + error), std::nullopt;
    return parse(file, path, folderOf(path), problems);
}

// Runs read once with a fresh list and packs the outcome into a Result. After an exception the
// document is absent, but problems found before it are kept, with the exception's text added last.
template <typename Read>
Result loadWith(const std::filesystem::path& path, Read&& read) {
    Result result;
    Problems problems;
    try {
        result.document = read(problems);
    } catch (const std::exception& e) {
        // Only allocation can throw here; a package too large for memory is one more problem.
        result.document.reset();
        problems.add(path.string() + ": " + e.what());
    }
    result.problems = problems.take();
    return result;
}

}  // namespace

Index Primitive::attribute(std::string_view name) const {
    // Names must match exactly, and the first match wins.
    for (const Attribute& a : attributes)
        if (a.name == name) return a.accessor;
    return kNone;
}

Result load(const std::filesystem::path& path) {
    return loadWith(path, [&](Problems& problems) { return read(path, problems); });
}

Result load(std::shared_ptr<const Blob> file, const std::filesystem::path& name) {
    return loadWith(name, [&](Problems& problems) {
        // The file is moved out of the capture, which works because loadWith() calls this only
        // once.
        return parse(Source::inMemory(std::move(file)), name, {}, problems);
    });
}

Bytes fetchImage(const Document& doc, Index image) {
    Bytes out;
    // The sign is tested before the cast to size_t, so kNone (-1) is reported as out of range too.
    if (image < 0 || static_cast<size_t>(image) >= doc.images.size()) {
        out.error = "image " + std::to_string(image) + " out of range";
        return out;
    }
    const Image& im = doc.images[static_cast<size_t>(image)];
    std::string where = "images[" + std::to_string(image) + "]";
    // A buffer view takes precedence: the uri is not looked at when both are set.
    if (im.bufferView != kNone) {
        BufferRange range;
        if (std::string why = viewRange(doc, im.bufferView, range); !why.empty())
            out.error = where + ".bufferView " + std::to_string(im.bufferView) + ": " + why;
        else if (out = bytesOf(doc, range); !out.ok())
            out.error = where + ".bufferView " + std::to_string(im.bufferView) + ": " + out.error;
        return out;
    }
    std::string error;
    // Nothing is cached here: each call decodes the data: URI or opens the file again.
    if (auto source = sourceOf(doc, im.uri, error)) {
        out = source->read(0, source->size());
        if (!out.ok()) out.error = where + ".uri: " + shown(im.uri) + ": " + out.error;
    } else {
        // For a file, sourceOf() has already put the URI into its error, so it is not added again
        // as it is for a failed read.
        out.error = where + ".uri: " + error;
    }
    return out;
}

}  // namespace vz::gltf
