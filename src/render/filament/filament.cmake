# The Filament backend of the renderer layer: links the library, and compiles the materials with matc into
# byte lists that MaterialPackages.cpp embeds, so that no material file has to be found at run
# time. The transparent surface variant is the opaque source with its blending switched (and its
# back faces drawn first); the
# world-space canvases' material is the overlay one placed in the scene and depth-tested; the
# additive particle material is the blended one with its blending switched and its coverage
# following its brightness.
find_package(OpenGL REQUIRED COMPONENTS OpenGL GLX)
find_package(X11 REQUIRED)

set(VZ_MATERIAL_SOURCE ${CMAKE_SOURCE_DIR}/src/render/filament/materials)
set(VZ_MATERIAL_OUT ${CMAKE_BINARY_DIR}/render_materials)
file(MAKE_DIRECTORY ${VZ_MATERIAL_OUT})
file(READ ${VZ_MATERIAL_SOURCE}/lit.mat VZ_LIT_SOURCE)
string(REPLACE "blending : opaque" "blending : transparent,\n    transparency : twoPassesTwoSides"
  VZ_LIT_SOURCE "${VZ_LIT_SOURCE}")
string(REPLACE "name : vz_lit" "name : vz_lit_transparent" VZ_LIT_SOURCE "${VZ_LIT_SOURCE}")
file(CONFIGURE OUTPUT ${VZ_MATERIAL_OUT}/lit_transparent.mat CONTENT "${VZ_LIT_SOURCE}" @ONLY)
file(READ ${VZ_MATERIAL_SOURCE}/overlay.mat VZ_WORLD_SOURCE)
string(REPLACE "vertexDomain : device" "vertexDomain : object" VZ_WORLD_SOURCE "${VZ_WORLD_SOURCE}")
string(REPLACE "depthCulling : false" "depthCulling : true" VZ_WORLD_SOURCE "${VZ_WORLD_SOURCE}")
string(REPLACE "name : vz_overlay" "name : vz_world_quad" VZ_WORLD_SOURCE "${VZ_WORLD_SOURCE}")
# In the scene, quads blend in linear light, where the half-covered edges of a label's strokes
# would look far lighter than on the screen's canvases, which blend as displayed: their coverage
# is raised to match.
string(REPLACE "material.baseColor = vec4(colour.rgb * colour.a, colour.a)"
  "colour.a = 1.0 - pow(1.0 - colour.a, 2.2);\n        material.baseColor = vec4(colour.rgb * colour.a, colour.a)"
  VZ_WORLD_SOURCE "${VZ_WORLD_SOURCE}")
file(CONFIGURE OUTPUT ${VZ_MATERIAL_OUT}/world.mat CONTENT "${VZ_WORLD_SOURCE}" @ONLY)
file(READ ${VZ_MATERIAL_SOURCE}/particle.mat VZ_PARTICLE_SOURCE)
string(REPLACE "blending : transparent" "blending : add" VZ_PARTICLE_SOURCE "${VZ_PARTICLE_SOURCE}")
string(REPLACE "coverage = 1.0" "coverage = 0.0" VZ_PARTICLE_SOURCE "${VZ_PARTICLE_SOURCE}")
string(REPLACE "name : vz_particle" "name : vz_particle_additive" VZ_PARTICLE_SOURCE
  "${VZ_PARTICLE_SOURCE}")
file(CONFIGURE OUTPUT ${VZ_MATERIAL_OUT}/particle_additive.mat CONTENT "${VZ_PARTICLE_SOURCE}"
  @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VZ_MATERIAL_SOURCE}/lit.mat
  ${VZ_MATERIAL_SOURCE}/overlay.mat ${VZ_MATERIAL_SOURCE}/particle.mat)

set(VZ_MATERIAL_INCLUDES)
foreach(entry lit:${VZ_MATERIAL_SOURCE}/lit.mat
              lit_transparent:${VZ_MATERIAL_OUT}/lit_transparent.mat
              overlay:${VZ_MATERIAL_SOURCE}/overlay.mat
              world:${VZ_MATERIAL_OUT}/world.mat
              particle:${VZ_MATERIAL_SOURCE}/particle.mat
              particle_additive:${VZ_MATERIAL_OUT}/particle_additive.mat)
  string(REPLACE ":" ";" parts ${entry})
  list(GET parts 0 name)
  list(GET parts 1 source)
  add_custom_command(OUTPUT ${VZ_MATERIAL_OUT}/${name}.inc
    COMMAND ${VZ_MATC} -p desktop -a opengl -f header -o ${VZ_MATERIAL_OUT}/${name}.inc ${source}
    DEPENDS ${source} COMMENT "matc ${name}")
  list(APPEND VZ_MATERIAL_INCLUDES ${VZ_MATERIAL_OUT}/${name}.inc)
endforeach()
add_custom_target(vz_materials DEPENDS ${VZ_MATERIAL_INCLUDES})
add_dependencies(vz_render vz_materials)
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/render/filament/MaterialPackages.cpp
  PROPERTIES OBJECT_DEPENDS "${VZ_MATERIAL_INCLUDES}")
target_include_directories(vz_render PRIVATE ${VZ_MATERIAL_OUT})
target_compile_definitions(vz_render PUBLIC VZ_RENDER_FILAMENT=1)
target_link_libraries(vz_render PUBLIC filament::filament filament::geometry X11::X11 OpenGL::GLX
  OpenGL::OpenGL)
