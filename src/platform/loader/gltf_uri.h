#pragma once
// URIs of a package: files only inside the package's folder, and base64 data: URIs.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vz::gltf {

struct FileRef {
    std::filesystem::path path;
    std::string error;  // empty when path names an existing file inside the folder
};

// Percent-decodes a relative URI and resolves it inside folder. Absolute paths, schemes, drive
// letters, backslashes, ".." segments and links leading out of the folder are refused, and so is
// every file without a folder (a package read from memory).
FileRef resolveUri(const std::filesystem::path& folder, std::string_view uri);

bool isDataUri(std::string_view uri);
// The bytes of a base64 data: URI; false with error set for anything else.
bool decodeDataUri(std::string_view uri, std::vector<uint8_t>& out, std::string& error);

}  // namespace vz::gltf
