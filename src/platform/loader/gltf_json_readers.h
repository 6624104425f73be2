#pragma once
// The readers of the package JSON's objects, one per kind, for the pass in gltf_json.cpp: what
// the scenes show in gltf_json_scene.cpp, the binary data and animations in gltf_json_data.cpp.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/loader/gltf.h"
#include "platform/loader/gltf_json_walker.h"

namespace vz::gltf::json {

// Objects that are no JSON object were reported; their required members are not asked for.
inline void require(JsonWalker& w, bool isObject, bool present, std::string_view key) {
    if (isObject && !present) w.problemAt(key, "missing");
}

template <typename T, typename F>
void list(JsonWalker& w, od::value& v, std::vector<T>& out, F read) {
    out.clear();
    w.elements(v, [&](od::value& e) { read(w, e, out.emplace_back()); });
}

// An integer GL enum that must be one of the allowed values.
inline void glEnum(JsonWalker& w, od::value& v, int& out, std::initializer_list<int> allowed) {
    int n;
    if (!w.integer(v, n)) return;
    for (int a : allowed)
        if (n == a) return void(out = n);
    w.problem("unknown value " + std::to_string(n));
}

void readScene(JsonWalker& w, od::value& v, Scene& s);
void readNode(JsonWalker& w, od::value& v, Node& n);
void readMesh(JsonWalker& w, od::value& v, Mesh& m);
void readMaterial(JsonWalker& w, od::value& v, Material& m);
void readTexture(JsonWalker& w, od::value& v, Texture& t);
void readImage(JsonWalker& w, od::value& v, Image& i);
void readSampler(JsonWalker& w, od::value& v, Sampler& s);
void readCamera(JsonWalker& w, od::value& v, Camera& c);
// The extensions drawn, in gltf_json_extensions.cpp.
void readRootExtensions(JsonWalker& w, od::value& v, Document& doc);
void readNodeExtensions(JsonWalker& w, od::value& v, Node& n);
void readMaterialExtensions(JsonWalker& w, od::value& v, Material& m);

void readAccessor(JsonWalker& w, od::value& v, Accessor& a);
void readBufferView(JsonWalker& w, od::value& v, BufferView& b);
void readBuffer(JsonWalker& w, od::value& v, Buffer& b);
void readAnimation(JsonWalker& w, od::value& v, Animation& a);

}  // namespace vz::gltf::json
