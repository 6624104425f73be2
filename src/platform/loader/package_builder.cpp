// Building a package scene: objects first, spread over calls; then components and their fields in
// one Engine::build, so references may point anywhere in the scene and nothing wakes half-made.
#include <utility>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/loader/gltf_json.h"
#include "platform/loader/gltf_problems.h"
#include "platform/loader/package.h"
#include "platform/loader/package_camera.h"
#include "platform/loader/package_lights.h"
#include "platform/mesh_renderer.h"
#include "platform/parse.h"
#include "platform/suggest.h"

namespace vz {

namespace {

// Limits the lines listed for one scene build; problems beyond it are only counted, and finish()
// sums them up in one line.
constexpr size_t kMaxReported = 1000;

// "{"material": ...}" for a reference of another kind, else the value's type.
std::string describe(const Value& v) {
    // Only the first member is named: {"texture": 3} where a node was expected reads as
    // {"texture": ...}. An empty object falls through to its type name.
    if (const auto* members = v.asObject(); members && !members->empty())
        return "{\"" + members->front().first + "\": ...}";
    return v.typeName();
}

}  // namespace

// The working state of one build, and also the context handed to the field codecs. While
// bindFields sets a field, the codec may call back into resolveNode or resolveAsset, which read
// the objects and the binding position kept here.
struct Package::SceneBuild::State : FieldContext {
    struct Step {
        gltf::Index node;
        gltf::Index parent;
    };
    struct Declared {
        // Held as a Ref because the component may be destroyed before its turn to be bound;
        // bindFields tests for that.
        Ref<Component> component;
        gltf::Index node;
        // Points into extras, so the values there must stay in place until the fields are bound.
        const Value* fields;  // an object, or nullptr
    };
    // What the node's glTF data made, which a declaration of that type configures.
    struct Made {
        MeshRenderer* renderer = nullptr;
        Camera* camera = nullptr;
    };

    // doc refers into the document that package keeps alive, so package must be declared, and so
    // initialised, before it. objects and extras have a slot for each node of the document, not
    // just of this scene, so a glTF index can be used on them directly.
    State(std::shared_ptr<const Package> p, size_t scene, Scene& into, ProblemSink problems)
        : package(std::move(p)),
          doc(*package->document_),
          target(into),
          sceneName(doc.scenes[scene].name),
          sink(std::move(problems)),
          objects(doc.nodes.size()),
          extras(doc.nodes.size()) {
        planOrder(doc.scenes[scene].nodes);
    }

    // Depth first, parents before children, siblings in order; iterative, so depth is no limit.
    void planOrder(const std::vector<gltf::Index>& roots) {
        std::vector<bool> seen(doc.nodes.size());
        std::vector<Step> stack;
        // Pushed in reverse because the stack hands out the last one first. Roots A and B, with C
        // and D under A, give the order A, C, D, B.
        for (auto it = roots.rbegin(); it != roots.rend(); ++it)
            stack.push_back({*it, gltf::kNone});
        while (!stack.empty()) {
            Step step = stack.back();
            stack.pop_back();
            if (seen[size_t(step.node)]) continue;  // a root listed twice
            seen[size_t(step.node)] = true;
            order.push_back(step);
            const auto& children = doc.nodes[size_t(step.node)].children;
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                stack.push_back({*it, step.node});
        }
    }

    // The node's path is built only for problems that are listed.
    void report(gltf::Index node, const std::string& what) {
        // Followers are counted before the limit is applied, so they take no places from problems
        // that get listed.
        if (package->followsFromMissingData(what)) return void(++followers);
        // Counting goes on past the limit so that finish() can tell how many were left out: 1003
        // problems give 1000 lines and "... and 3 more problems".
        if (++reported > kMaxReported) return;
        sink("scene \"" + sceneName + "\" node \"" + package->nodePath(node) + "\": " + what);
    }

    bool advance(size_t budget) {
        // created moves on even when createNode makes nothing, so the loop always gets through the
        // order. With 250 nodes and a budget of 100 the calls return false, false, true.
        for (size_t k = 0; k < budget && created < order.size(); ++k) createNode(order[created++]);
        return created == order.size();
    }

    void createNode(const Step& step) {
        Object* parent = step.parent == gltf::kNone ? nullptr : objects[size_t(step.parent)].get();
        // Without this the child would be created with no parent, as a root. Its own slot stays
        // empty, so its descendants are skipped in the same way.
        if (step.parent != gltf::kNone && !parent) return;  // destroyed since it was made
        const gltf::Node& n = doc.nodes[size_t(step.node)];
        Object& o = target.createObject(n.name, parent);
        o.setLocalPosition(n.translation);
        o.setLocalRotation(n.rotation);
        o.setLocalScale(n.scale);
        // Children find their parent through this slot, and node references by index are resolved
        // from it.
        objects[size_t(step.node)] = &o;
        applyExtras(step.node, o);
    }

    // The node's extras.vz is read once, here; tag and activity now, while the object has no
    // components; components come in finish().
    void applyExtras(gltf::Index node, Object& o) {
        const std::string_view text = doc.nodes[size_t(node)].vz;
        if (text.empty()) return;
        gltf::Problems found;
        // The value is kept in extras, not in a local, because the field pointers collected in
        // finish() point into it.
        const Value& vz = extras[size_t(node)] = gltf::readValue(text, "extras.vz", found);
        for (const std::string& problem : found.take()) report(node, problem);
        if (vz.isNull()) return;
        const auto* members = vz.asObject();
        if (!members)
            return report(node, std::string("extras.vz: expected an object, got ") + vz.typeName());
        for (const auto& [key, value] : *members) {
            // Caught for each key, so a bad tag does not keep active or components from being
            // read.
            try {
                if (key == "tag") {
                    std::string tag;
                    FieldCodec<std::string>::decode(tag, value, *this);
                    o.setTag(std::move(tag));
                } else if (key == "active") {
                    bool active = true;
                    FieldCodec<bool>::decode(active, value, *this);
                    if (!active) o.setActive(false);
                } else if (key == "components") {
                    // The result is not used: the call is there for its type check, so that a
                    // wrong type is reported here once and attachComponents can pass over it
                    // silently.
                    detail::arrayOf(value);
                } else {
                    report(node, "extras.vz: unknown key \"" + key + "\"");
                }
            } catch (const FieldError& e) {
                report(node, "extras.vz." + key + ": " + e.what());
            }
        }
    }

    void finish() {
        if (finished) return;
        // The whole length of the order is budget enough for whatever is left.
        advance(order.size());
        // Set before the build runs, so a finish() called from inside it returns at once instead
        // of attaching everything twice.
        finished = true;
        std::vector<Declared> declared;
        target.engine().build([&] {
            // Two passes: the components of all nodes exist before the first field is bound, so a
            // field may refer to something on a node later in the order.
            for (const Step& step : order) attachComponents(step.node, declared);
            for (const Declared& d : declared) bindFields(d);
        });
        extras = {};  // the fields are bound: nothing refers to the values any more
        if (reported > kMaxReported)
            sink("scene \"" + sceneName + "\": ... and " + std::to_string(reported - kMaxReported) +
                 " more problems");
        if (followers)
            sink("scene \"" + sceneName + "\": " + Package::missingDataFollowers(followers));
    }

    void attachComponents(gltf::Index node, std::vector<Declared>& declared) {
        // Empty when the object was destroyed after its creation or was never made because its
        // parent was gone.
        Object* o = objects[size_t(node)].get();
        if (!o) return;
        const gltf::Node& n = doc.nodes[size_t(node)];
        Made made;
        if (n.mesh != gltf::kNone) made.renderer = &addRenderer(*o, n.mesh);
        // A camera that is not usable is passed over and made.camera stays null, so a declared
        // Camera on that node is attached as a new component.
        if (n.camera != gltf::kNone && doc.cameras[size_t(n.camera)].usable)
            made.camera = &attachGltfCamera(target, *o, doc.cameras[size_t(n.camera)]);
        if (n.light != gltf::kNone) addPunctualLight(*o, doc.lights[size_t(n.light)]);
        const Value* list = extras[size_t(node)].member("components");
        if (!list || !list->asArray()) return;  // a wrong type was reported with the node
        const auto& entries = *list->asArray();
        for (size_t i = 0; i < entries.size(); ++i)
            declare(node, *o, entries[i], "extras.vz.components[" + std::to_string(i) + "]", made,
                    declared);
    }

    // Needs a mesh index that lies within the document, as the mesh is used without a test.
    MeshRenderer& addRenderer(Object& o, gltf::Index meshIndex) {
        auto& r = o.addComponent<MeshRenderer>();
        Mesh* mesh = package->meshAt(meshIndex);
        r.mesh = mesh;
        // One slot per primitive, in order. A primitive without a material still gets its slot,
        // left empty, so that the slots stay in step with the primitives.
        for (gltf::Index m : mesh->primitiveMaterials())
            r.materials.emplace_back(package->materialAt(m));
        return r;
    }

    // A declared MeshRenderer on a node with a mesh configures the renderer the mesh made, a
    // declared Camera on a node with a glTF camera the camera that one made.
    void declare(gltf::Index node, Object& o, const Value& entry, const std::string& where,
                 Made& made, std::vector<Declared>& declared) {
        const auto* members = entry.asObject();
        if (!members) return report(node, where + ": expected an object, got " + entry.typeName());
        // An unknown key is only reported; the rest of the entry is still used.
        for (const auto& [key, _] : *members)
            if (key != "type" && key != "fields")
                report(node, where + ": unknown key \"" + key + "\"");
        const Value* type = entry.member("type");
        if (!type || !type->asString())
            return report(node, where + ".type: expected a component type name, got " +
                                    (type ? type->typeName() : "nothing"));
        const TypeInfo* info = Registry::instance().find(*type->asString());
        if (!info)
            return report(node, "unknown component type \"" + *type->asString() + "\"" +
                                    didYouMean(*type->asString(), Registry::instance().names()));
        const Value* fields = entry.member("fields");
        if (fields && !fields->isObject()) {
            report(node, info->name + ": fields: expected an object, got " + fields->typeName());
            // The component is still attached, only without any fields to bind.
            fields = nullptr;
        }
        Component* c = nullptr;
        // Types are compared by the address of their TypeInfo, so only the exact type takes over
        // the made component. exchange clears the pointer: of two MeshRenderers declared on a mesh
        // node, the first configures the made one and the second becomes a new component.
        if (made.renderer && info == &MeshRenderer::staticType())
            c = std::exchange(made.renderer, nullptr);
        else if (made.camera && info == &Camera::staticType())
            c = std::exchange(made.camera, nullptr);
        else
            c = &o.attach(info->create());
        declared.push_back({c, node, fields});
    }

    void bindFields(const Declared& d) {
        Component* c = d.component.get();
        // Binding an earlier component may have destroyed this one, and an entry without fields
        // has nothing to bind.
        if (!c || !d.fields) return;
        const TypeInfo& info = c->typeInfo();
        for (const auto& [name, value] : *d.fields->asObject()) {
            const FieldBinding* binding = info.field(name);
            if (!binding) {
                report(d.node, info.name + ": unknown field \"" + name + "\"" +
                                   didYouMean(name, fieldNames(info)));
                continue;
            }
            // Set before the call below because a reference that finds nothing is reported from
            // inside it, through unresolved(), which takes the node and field from here.
            bindingNode = d.node;
            bindingField = info.name + "." + name;
            try {
                binding->set(*c, value, *this);
            } catch (const std::exception& e) {
                // Any standard exception ends only this field; the loop goes on with the next.
                report(d.node, bindingField + ": " + e.what());
            }
        }
    }

    static std::vector<std::string> fieldNames(const TypeInfo& info) {
        std::vector<std::string> names;
        for (const auto& [name, _] : info.fields) names.push_back(name);
        return names;
    }

    // Walks the whole target scene, so it is called only when a path was not found, to suggest a
    // similar one.
    std::vector<std::string> nodePaths() const {
        std::vector<std::string> paths;
        target.forEachObject([&](Object& o) { paths.push_back(o.path()); });
        return paths;
    }

    // An unresolved reference leaves its slot empty and loading goes on.
    std::nullptr_t unresolved(const std::string& what) {
        // Returning nullptr_t lets resolveNode and resolveAsset, with their different pointer
        // types, both return this call directly.
        report(bindingNode, bindingField + ": " + what);
        return nullptr;
    }

    // Failures take two ways. A reference of the wrong shape throws, which bindFields reports; a
    // well-formed one that finds nothing is reported here and gives nullptr.
    Object* resolveNode(const Value& reference) override {
        const Value* key = reference.member("node");
        if (!key)
            throw FieldError("expected {\"node\": <path or index>}, got " + describe(reference));
        if (const std::string* path = key->asString()) {
            if (Object* o = target.find(*path)) return o;
            return unresolved("no node \"" + *path + "\"" + didYouMean(*path, nodePaths()));
        }
        const double* n = key->asNumber();
        if (!n)
            throw FieldError(std::string("expected a node path or index, got ") + key->typeName());
        // The index counts the nodes of the whole document. With 12 nodes, 12 is out of range,
        // while 7 may be valid and yet belong to another scene, which leaves its slot in objects
        // empty.
        auto index = AssetNames::index(*n, doc.nodes.size());
        if (!index) return unresolved("node index " + formatFloat(float(*n)) + " out of range");
        if (Object* o = objects[*index].get()) return o;
        return unresolved("node " + formatFloat(float(*n)) + " is not in scene \"" + sceneName +
                          "\"");
    }

    Lifetime* resolveAsset(std::string_view kind, const Value& reference) override {
        const std::string k(kind);
        // The member must be named after the kind itself: a sprite reference is written {"sprite":
        // ...}, although sprites and textures share one list.
        const Value* key = reference.member(kind);
        if (!key)
            throw FieldError("expected {\"" + k + "\": <name or index>}, got " +
                             describe(reference));
        std::string error;
        if (Lifetime* asset = package->asset(kind, *key, error)) return asset;
        // asset() sets error for a key of the wrong type as well. Only that case throws; a name or
        // number that finds nothing leaves the slot empty.
        if (!key->isString() && !key->isNumber()) throw FieldError(error);
        return unresolved(error);
    }

    std::shared_ptr<const Package> package;
    const gltf::Document& doc;
    Scene& target;
    std::string sceneName;
    ProblemSink sink;
    std::vector<Step> order;
    std::vector<Ref<Object>> objects;  // per glTF node; empty when not in this scene
    std::vector<Value> extras;         // per glTF node: its extras.vz, from creation to finish
    size_t created = 0;
    bool finished = false;
    size_t reported = 0;
    size_t followers = 0;                   // problems that only repeat that buffer data is missing
    gltf::Index bindingNode = gltf::kNone;  // where the field being bound is, for references
    std::string bindingField;
};

Package::SceneBuild::SceneBuild(std::unique_ptr<State> state) : state_(std::move(state)) {}

// Defaulted here, where State is complete, because unique_ptr needs the full type to delete it.
Package::SceneBuild::~SceneBuild() = default;

bool Package::SceneBuild::advance(size_t nodeBudget) {
    return state_->advance(nodeBudget);
}

float Package::SceneBuild::progress() const {
    // A scene without nodes counts as complete, which avoids dividing 0 by 0. Otherwise 50 of 200
    // gives 0.25, and 1 may be reached before finish() has attached any component.
    if (state_->finished || state_->order.empty()) return 1;
    return float(state_->created) / float(state_->order.size());
}

void Package::SceneBuild::finish() {
    state_->finish();
}

std::unique_ptr<Package::SceneBuild> Package::beginScene(size_t scene, Scene& target,
                                                         ProblemSink sink) const {
    // shared_from_this lets the build keep the package alive. Only the order is planned here; no
    // object exists until advance() or finish() is called.
    return std::make_unique<SceneBuild>(
        std::make_unique<SceneBuild::State>(shared_from_this(), scene, target, std::move(sink)));
}

}  // namespace vz
