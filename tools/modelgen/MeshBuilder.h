#pragma once
// Low-poly shapes put together into one mesh: boxes, eight-cornered blocks,
// shapes turned around the Y axis, double pyramids and single faces. Every
// face is turned to look away from the shape (or the way it is told), so
// winding and normals agree whatever the placement. Shapes go into the
// part of the current material, bound to the current joint, coloured by a
// palette swatch or by a texture laid flat on each face.

#include <array>
#include <initializer_list>
#include <string>

#include "tools/modelgen/ModelData.h"

namespace modelgen {

// Palettes are 4 x 4 swatches; the centre of swatch `slot` (row by row).
glm::vec2 SwatchUv(int slot);

class MeshBuilder {
public:
    explicit MeshBuilder(std::string name, bool skinned = false);

    void Material(int material);
    void Joint(int joint);
    void Swatch(int slot);
    // The texture repeats every `metres` along the face's plane (cylindrical on turned shapes).
    void Planar(float metres);
    // Where the next shapes go; the identity until set.
    void Place(const glm::mat4& transform);
    void Unplace() { Place(glm::mat4(1)); }

    void Box(glm::vec3 lo, glm::vec3 hi);
    // Corners indexed by bits: 1 = +x side, 2 = +y side, 4 = +z side.
    void Block(const std::array<glm::vec3, 8>& corners);
    // A box whose top is `topScale` times the bottom's size, shifted by `topShift`.
    void Tapered(glm::vec3 lo, glm::vec3 hi, glm::vec2 topScale, glm::vec2 topShift = glm::vec2(0));
    // Around the Y axis through `profile` points (radius, height), bottom to
    // top; ends with a radius above zero are closed.
    void Lathe(std::initializer_list<glm::vec2> profile, int sides, glm::vec3 centre = glm::vec3(0));
    void Bipyramid(glm::vec3 centre, float radius, float down, float up, int sides);
    // One flat face, turned to look along `facing`.
    void Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 facing);
    void Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 facing);

    MeshData Build();

private:
    Primitive& Part();
    void Face(std::array<glm::vec3, 4> p, std::array<glm::vec3, 4> n, std::array<glm::vec2, 4> uv, int corners,
              glm::vec3 facing, bool flat);
    glm::vec2 FlatUv(glm::vec3 p, glm::vec3 n) const;

    MeshData mesh_;
    int material_ = -1;
    int joint_ = 0;
    bool swatch_ = true;
    int slot_ = 0;
    float metres_ = 1;
    glm::mat4 place_{1};
    glm::mat3 normalPlace_{1};
};

}  // namespace modelgen
