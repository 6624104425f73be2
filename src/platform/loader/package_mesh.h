#pragma once
// A package's mesh. Vertex data is read from the package's buffers on first use; primitives
// naming the same accessor share its values.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/loader/gltf.h"
#include "platform/loader/package_data.h"
#include "platform/mesh.h"

namespace vz {

class PackageMesh : public Mesh {
  public:
    PackageMesh(std::shared_ptr<const PackageData> data, gltf::Index mesh);

    const std::string& name() const override { return source().name; }
    Origin origin() const override { return {data_->file(), data_->fileBytes()}; }
    std::vector<int32_t> primitiveMaterials() const override;
    const std::vector<Primitive>& primitives() const override;
    const std::vector<std::string>& problems() const override;

  private:
    const gltf::Mesh& source() const { return data_->document().meshes[size_t(index_)]; }
    void read() const;
    Primitive readPrimitive(size_t p) const;
    SharedValues<float> readAttribute(const gltf::Primitive& primitive, const char* name,
                                      gltf::AccessorType type, const std::string& where,
                                      Primitive& out) const;
    // Notes a value that could not be read: in the mesh's problems, and as the primitive's
    // problem when it is its first.
    void problem(Primitive& primitive, std::string text) const;

    std::shared_ptr<const PackageData> data_;
    gltf::Index index_;
    mutable std::once_flag once_;
    mutable std::vector<Primitive> primitives_;
    mutable std::vector<std::string> problems_;
};

}  // namespace vz
