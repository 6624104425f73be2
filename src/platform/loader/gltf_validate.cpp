/*
 * Walks a parsed glTF document once, reports what is wrong into the Problems list and repairs the
 * document in place. An index that names nothing becomes kNone when it is a single field, and its
 * entry is removed when it sits in a list. The node passes build on each other: parent links come
 * first, then cycles are cut, and only then are scene roots judged against those links. Buffer
 * views are likewise judged before the accessors that read through them. Faults other than bad
 * indices and broken hierarchy, such as an accessor that does not fit its view, are reported but
 * left in the document.
 */
#include "platform/loader/gltf_validate.h"

#include <span>
#include <string>

#include "platform/loader/gltf_accessor.h"
#include "platform/loader/gltf_json.h"

namespace vz::gltf {

namespace {

// Paths in the reports are joined from these pieces: at("meshes", 0) + at(".primitives", 2) gives
// "meshes[0].primitives[2]".
std::string at(std::string_view array, size_t i) {
    return std::string(array) + '[' + std::to_string(i) + ']';
}

bool inRange(Index i, size_t size) {
    return i >= 0 && static_cast<size_t>(i) < size;
}

// Clears an index past its array; where() names it, built only for the report.
template <typename Where>
void check(Problems& problems, Index& index, size_t size, Where where) {
    // kNone stands for an index that was not given, so it passes without a report; other negative
    // values are reported like ones that are too large.
    if (index == kNone || inRange(index, size)) return;
    problems.add(where() + ": index " + std::to_string(index) + " out of range");
    index = kNone;
}

// Removes the entries of list that keep(entry) refuses, reporting each at "<where()>[<j>]".
template <typename Where, typename Keep>
void filter(Problems& problems, std::vector<Index>& list, Where where, Keep keep) {
    // Compacts in place: kept is where the next accepted entry goes, while j stays the position in
    // the original list, so reports match the file. With [4, 9, 5] and 9 refused, the list becomes
    // [4, 5] and the report says "[1]".
    size_t kept = 0;
    for (size_t j = 0; j < list.size(); ++j) {
        // Called once per entry, in list order; callers rely on this, as their keep() records what
        // it has accepted so far.
        std::string why = keep(list[j]);
        if (why.empty())
            list[kept++] = list[j];
        else
            problems.add(at(where(), j) + ": " + why);
    }
    list.resize(kept);
}

std::string outOfRange(Index i) {
    return "index " + std::to_string(i) + " out of range";
}

// Each node's parent, after dropping children that are out of range or already have a parent.
// The node's other indices are checked in the same pass: a large package has many nodes.
std::vector<Index> parentsOf(Document& doc, Problems& problems) {
    std::vector<Index> parent(doc.nodes.size(), kNone);
    for (size_t i = 0; i < doc.nodes.size(); ++i) {
        Node& n = doc.nodes[i];
        check(problems, n.mesh, doc.meshes.size(), [&] { return at("nodes", i) + ".mesh"; });
        check(problems, n.camera, doc.cameras.size(), [&] { return at("nodes", i) + ".camera"; });
        check(problems, n.light, doc.lights.size(), [&] {
            return at("nodes", i) + ".extensions." + std::string(kLightsExtension) + ".light";
        });
        auto where = [&] { return at("nodes", i) + ".children"; };
        filter(problems, n.children, where, [&](Index c) {
            if (!inRange(c, doc.nodes.size())) return outOfRange(c);
            // The first node to list a child keeps it. If nodes 0 and 1 both list node 2, it is
            // removed from node 1; a child repeated within one list is dropped the same way, since
            // the first mention has already set its parent.
            if (parent[c] != kNone)
                return "node " + std::to_string(c) + " already has parent node " +
                       std::to_string(parent[c]);
            parent[c] = static_cast<Index>(i);
            return std::string();
        });
    }
    return parent;
}

// With one parent each, a cycle is a loop of parent links; cutting one link per loop leaves a
// forest.
void breakCycles(Document& doc, std::vector<Index>& parent, Problems& problems) {
    // kOnPath marks nodes of the walk in progress, kDone those of earlier walks. Meeting a kOnPath
    // node means the walk has closed a loop; meeting a kDone node means it joined a chain whose
    // loop, if any, is already cut. Each node is walked once, so the cost stays linear in the
    // number of nodes.
    enum : uint8_t { kNew, kOnPath, kDone };
    std::vector<uint8_t> state(doc.nodes.size(), kNew);
    std::vector<Index> path;
    for (size_t start = 0; start < doc.nodes.size(); ++start) {
        Index x = static_cast<Index>(start);
        while (x != kNone && state[x] == kNew) {
            state[x] = kOnPath;
            path.push_back(x);
            x = parent[x];
        }
        if (x != kNone && state[x] == kOnPath) {
            // Never kNone here: the walk passed through x and came back to it, so x has a parent.
            // With parent links 0 to 2, 2 to 1 and 1 to 0, the walk from 0 returns to 0; node 0 is
            // taken out of node 2's children and becomes a root. A node listing itself is cut the
            // same way.
            Index from = parent[x];
            problems.add(at("nodes", from) + ".children: node " + std::to_string(x) +
                         " is its own ancestor (cyclic hierarchy)");
            // The child list and the parent link are two records of one edge and must change
            // together, as later checks read the link.
            std::erase(doc.nodes[from].children, x);
            parent[x] = kNone;
        }
        for (Index y : path) state[y] = kDone;
        path.clear();
    }
}

// A scene binds the extras.vz of its nodes and reports what is wrong with them then; the nodes
// no scene reaches are never bound, so theirs are read here, for the report only.
void checkUnboundExtras(const Document& doc, const std::vector<Index>& parent,
                        const std::vector<size_t>& listedIn, Problems& problems) {
    enum : uint8_t { kUnknown, kBound, kUnbound };
    std::vector<uint8_t> state(doc.nodes.size(), kUnknown);
    std::vector<Index> path;
    for (size_t i = 0; i < doc.nodes.size(); ++i) {
        Index x = static_cast<Index>(i);
        // Climbs to the root or to a node already decided, then gives that answer to the whole
        // path. This ends only because breakCycles has run before. If root 0 is in no scene, its
        // child 1 climbs to 0 and becomes kUnbound too.
        for (; state[x] == kUnknown && parent[x] != kNone; x = parent[x]) path.push_back(x);
        // Only roots can be listed in a scene by now, so listedIn decides for the root alone;
        // SIZE_MAX means that no scene lists it.
        if (state[x] == kUnknown) state[x] = listedIn[x] == SIZE_MAX ? kUnbound : kBound;
        for (Index y : path) state[y] = state[x];
        path.clear();
        if (state[i] == kUnbound && !doc.nodes[i].vz.empty())
            readValue(doc.nodes[i].vz, at("nodes", i) + ".extras.vz", problems);
    }
}

void checkNodes(Document& doc, Problems& problems) {
    std::vector<Index> parent = parentsOf(doc, problems);
    breakCycles(doc, parent, problems);
    check(problems, doc.scene, doc.scenes.size(), [] { return std::string("scene"); });
    // The last scene that listed each node. Comparing it with the current scene finds repeats
    // without clearing it between scenes: with node 3 twice in scene 0 and once in scene 1, only
    // the second mention in scene 0 is refused. Two scenes may share a root.
    std::vector<size_t> listedIn(doc.nodes.size(), SIZE_MAX);
    for (size_t s = 0; s < doc.scenes.size(); ++s) {
        auto where = [&] { return at("scenes", s) + ".nodes"; };
        filter(problems, doc.scenes[s].nodes, where, [&](Index c) {
            if (!inRange(c, doc.nodes.size())) return outOfRange(c);
            if (parent[c] != kNone)
                return "node " + std::to_string(c) + " is no root (child of node " +
                       std::to_string(parent[c]) + ")";
            if (listedIn[c] == s) return "node " + std::to_string(c) + " listed twice";
            listedIn[c] = s;
            return std::string();
        });
    }
    checkUnboundExtras(doc, parent, listedIn, problems);
}

template <typename Where>
void checkAttributes(Problems& problems, std::vector<Attribute>& attributes, size_t accessors,
                     Where where) {
    // The whole attribute goes, not just its index, and unlike in check() there is no exception
    // for kNone: the attributes that remain have an accessor within the array.
    std::erase_if(attributes, [&](const Attribute& a) {
        if (inRange(a.accessor, accessors)) return false;
        problems.add(where() + '.' + a.name + ": " + outOfRange(a.accessor));
        return true;
    });
}

void checkMeshes(Document& doc, Problems& problems) {
    size_t accessors = doc.accessors.size();
    for (size_t m = 0; m < doc.meshes.size(); ++m) {
        for (size_t i = 0; i < doc.meshes[m].primitives.size(); ++i) {
            Primitive& p = doc.meshes[m].primitives[i];
            auto where = [&] { return at("meshes", m) + at(".primitives", i); };
            checkAttributes(problems, p.attributes, accessors,
                            [&] { return where() + ".attributes"; });
            // A target that loses all its attributes stays as an empty entry, so the targets after
            // it keep their positions.
            for (size_t t = 0; t < p.targets.size(); ++t)
                checkAttributes(problems, p.targets[t], accessors,
                                [&] { return where() + at(".targets", t); });
            check(problems, p.indices, accessors, [&] { return where() + ".indices"; });
            check(problems, p.material, doc.materials.size(),
                  [&] { return where() + ".material"; });
        }
    }
}

void checkMaterials(Document& doc, Problems& problems) {
    for (size_t i = 0; i < doc.materials.size(); ++i) {
        Material& m = doc.materials[i];
        // Holds pointers, so that clearing an index reaches the material itself; the text beside
        // each is its path in the JSON.
        std::pair<TextureRef*, const char*> refs[] = {
            {&m.baseColorTexture, "pbrMetallicRoughness.baseColorTexture"},
            {&m.metallicRoughnessTexture, "pbrMetallicRoughness.metallicRoughnessTexture"},
            {&m.normalTexture, "normalTexture"},
            {&m.occlusionTexture, "occlusionTexture"},
            {&m.emissiveTexture, "emissiveTexture"}};
        for (auto& ref : refs)
            check(problems, ref.first->texture, doc.textures.size(),
                  [&] { return at("materials", i) + '.' + ref.second + ".index"; });
    }
}

void checkTexturesAndImages(Document& doc, Problems& problems) {
    for (size_t i = 0; i < doc.textures.size(); ++i) {
        Texture& t = doc.textures[i];
        check(problems, t.source, doc.images.size(), [&] { return at("textures", i) + ".source"; });
        check(problems, t.sampler, doc.samplers.size(),
              [&] { return at("textures", i) + ".sampler"; });
    }
    for (size_t i = 0; i < doc.images.size(); ++i) {
        Image& image = doc.images[i];
        check(problems, image.bufferView, doc.bufferViews.size(),
              [&] { return at("images", i) + ".bufferView"; });
        bool inView = image.bufferView != kNone;
        // True when both are given or neither is: an empty uri without a view gives true == true,
        // a uri with a view false == false. A view index cleared just above counts as not given,
        // so such an image without a uri gets two reports.
        if (image.uri.empty() == !inView)
            problems.add(at("images", i) + ": needs either a uri or a bufferView");
        else if (inView && image.mimeType.empty())
            problems.add(at("images", i) + ".mimeType: missing");
    }
}

void checkAnimations(Document& doc, Problems& problems) {
    for (size_t a = 0; a < doc.animations.size(); ++a) {
        Animation& anim = doc.animations[a];
        for (size_t c = 0; c < anim.channels.size(); ++c) {
            AnimationChannel& ch = anim.channels[c];
            auto where = [&] { return at("animations", a) + at(".channels", c); };
            // Channel samplers index the animation's own list, while nodes and accessors are
            // counted across the document.
            check(problems, ch.sampler, anim.samplers.size(), [&] { return where() + ".sampler"; });
            check(problems, ch.node, doc.nodes.size(), [&] { return where() + ".target.node"; });
        }
        for (size_t s = 0; s < anim.samplers.size(); ++s) {
            AnimationSampler& sm = anim.samplers[s];
            auto where = [&] { return at("animations", a) + at(".samplers", s); };
            check(problems, sm.input, doc.accessors.size(), [&] { return where() + ".input"; });
            check(problems, sm.output, doc.accessors.size(), [&] { return where() + ".output"; });
        }
    }
}

// Views over a buffer whose data is missing or short are not reported again (the buffer was);
// accessors over a view not usable are not either.
void checkData(Document& doc, Problems& problems) {
    // Starts out false, so a view without a valid buffer stays unusable when the loop skips it.
    std::vector<bool> usable(doc.bufferViews.size());
    for (size_t i = 0; i < doc.bufferViews.size(); ++i) {
        BufferView& v = doc.bufferViews[i];
        check(problems, v.buffer, doc.buffers.size(),
              [&] { return at("bufferViews", i) + ".buffer"; });
        if (v.buffer == kNone) continue;
        const Buffer& b = doc.buffers[v.buffer];
        BufferRange range;
        std::string why = viewRange(doc, static_cast<Index>(i), range);
        usable[i] = why.empty();
        if (!usable[i] && b.present == b.byteLength)
            problems.add(at("bufferViews", i) + ": " + why);
    }
    // A sparse accessor needs its views: a missing one was reported when the JSON was read.
    for (size_t i = 0; i < doc.accessors.size(); ++i) {
        // Clears a bad index before usable is read with it. A view that is not given is acceptable
        // only when not needed: an accessor may lack its main view, but not those of its sparse
        // part.
        auto viewUsable = [&](Index& view, const char* member, bool needed) {
            check(problems, view, doc.bufferViews.size(),
                  [&] { return at("accessors", i) + '.' + member; });
            return view == kNone ? !needed : bool(usable[view]);
        };
        Accessor& a = doc.accessors[i];
        bool readable = viewUsable(a.bufferView, "bufferView", false);
        if (a.sparse) {
            Sparse& s = *a.sparse;
            // Both results are computed before they are combined; calling viewUsable inside the &&
            // would skip the second view's check, and leave its index uncleared, whenever the
            // first one failed.
            bool indices = viewUsable(s.indicesBufferView, "sparse.indices.bufferView", true);
            bool values = viewUsable(s.valuesBufferView, "sparse.values.bufferView", true);
            readable = readable && indices && values;
        }
        if (!readable) continue;
        if (std::string why = accessorProblem(doc, a); !why.empty())
            problems.add(at("accessors", i) + ": " + why);
    }
}

}  // namespace

// No pass adds or removes nodes, meshes, accessors or other elements of the document's own arrays,
// only entries in lists inside them. An index accepted by one pass therefore still names the same
// element after the later ones; a new pass must keep to this.
void validate(Document& doc, Problems& problems) {
    checkNodes(doc, problems);
    checkMeshes(doc, problems);
    checkMaterials(doc, problems);
    checkTexturesAndImages(doc, problems);
    checkAnimations(doc, problems);
    checkData(doc, problems);
}

}  // namespace vz::gltf
