#pragma once
// The opaque blit programs: vertex colour times texel, alpha forced to 1. The
// pixel pass presents its UI target with them, and the 3D view builds its own
// "opaque material" from the same two texts.
namespace vt {

inline constexpr const char* OPAQUE_VERTEX_SOURCE =
    "#version 100\n"
    "attribute vec3 position;\n"
    "attribute vec2 texcoord;\n"
    "attribute vec4 color0;\n"
    "varying lowp vec2 uv;\n"
    "varying lowp vec4 color;\n"
    "uniform mat4 Model;\n"
    "uniform mat4 Projection;\n"
    "void main() {\n"
    "    gl_Position = Projection * Model * vec4(position, 1.0);\n"
    "    color = color0 / 255.0;\n"
    "    uv = texcoord;\n"
    "}\n";

inline constexpr const char* OPAQUE_FRAGMENT_SOURCE =
    "#version 100\n"
    "precision mediump float;\n"
    "varying lowp vec4 color;\n"
    "varying lowp vec2 uv;\n"
    "uniform sampler2D Texture;\n"
    "void main() {\n"
    "    gl_FragColor = vec4(color.rgb * texture2D(Texture, uv).rgb, 1.0);\n"
    "}\n";

}  // namespace vt
