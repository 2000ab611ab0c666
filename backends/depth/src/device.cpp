/*
 * Draws rectangles of raw pixels between integer textures with OpenGL ES 3 and moves such pixels
 * to and from memory. EnsureContext makes the context and builds the programs; after that
 * DrawBlits and DrawPresent render into whatever framebuffer the caller has bound, ScratchOf lends
 * reusable render targets, and ReadRaw and UploadRaw share one staging buffer. The drawing and
 * transfer calls need the context current and do not check for it. A generation counter rises when
 * the display mode changes or the context is lost, and surfaces compare their own number with it.
 * Row 0 is the top row in memory, texture and framebuffer alike, so nothing is flipped on the way.
 */
#include "device.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "surface.h"

namespace depth {

namespace {

// Blits run in integers, exactly as the 2D renderer's loops do: surfaces are textures of raw pixel
// values (R32UI), the source pixel under each destination pixel's centre is found by the same
// integer division, the key is compared on the stored value, and blends mix each channel as
// (s * w + d * (255 - w) + 127) / 255 from a copy of the destination. Each instance is one
// rectangle of a batch, drawn as a quad over the part it may touch.
constexpr const char* kBlitVertex = R"(#version 300 es
layout(location = 0) in ivec4 d;
layout(location = 1) in ivec4 s;
layout(location = 2) in ivec4 clip;
uniform vec2 target;
flat out ivec4 vD;
flat out ivec4 vS;
void main() {
  float x = float((gl_VertexID & 1) != 0 ? clip.z : clip.x);
  float y = float((gl_VertexID & 2) != 0 ? clip.w : clip.y);
  gl_Position = vec4(2.0 * x / target.x - 1.0, 2.0 * y / target.y - 1.0, 0.0, 1.0);
  vD = d;
  vS = s;
}
)";

// The fragment program comes in two forms: with framebuffer fetch the destination pixel is read
// where it is written, otherwise from a copy taken before the draw.
constexpr const char* kBlitFragment = R"(
#ifdef FETCH
#extension GL_EXT_shader_framebuffer_fetch : require
#endif
precision highp float;
precision highp int;
precision highp usampler2D;
uniform usampler2D src;
uniform usampler2D srcMask;
uniform usampler2D destCopy;
uniform ivec2 srcSize;
uniform ivec2 copyOrigin;
uniform bool exact;
uniform bool keyed;
uniform bool hasMask;
uniform bool rgb565;
uniform uint key;
uniform int alpha;
flat in ivec4 vD;
flat in ivec4 vS;
#ifdef FETCH
inout uint colour;
#else
out uint colour;
#endif
int MapAxis(int d, int origin, int len, int sOrigin, int sLen) {
  int num = (2 * (d - origin) + 1) * sLen;
  int den = 2 * len;
  int q = num >= 0 ? num / den : -((-num + den - 1) / den);
  return sOrigin + q;
}
uint Mix(uint s, uint d, uint a) { return (s * a + d * (255u - a) + 127u) / 255u; }
void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  int sx = MapAxis(p.x, vD.x, vD.z, vS.x, vS.z);
  int sy = MapAxis(p.y, vD.y, vD.w, vS.y, vS.w);
  if (sx < 0 || sy < 0 || sx >= srcSize.x || sy >= srcSize.y) discard;
  uint raw = texelFetch(src, ivec2(sx, sy), 0).r;
  if (exact) {
    colour = raw;
    return;
  }
  uint compared = rgb565 ? raw : (raw & 0xFFFFFFu);
  if (keyed && compared == key) discard;
  int a = hasMask ? int(texelFetch(srcMask, ivec2(sx, sy), 0).r) : 255;
  if (alpha > 0 && alpha < 100) a = (a * alpha + 50) / 100;
  if (a <= 0) discard;
  if (a >= 255) {
    colour = raw;
    return;
  }
#ifdef FETCH
  uint dst = colour;
#else
  uint dst = texelFetch(destCopy, p - copyOrigin, 0).r;
#endif
  uint w = uint(a);
  if (rgb565) {
    colour = (Mix(raw >> 11, dst >> 11, w) << 11) | (Mix((raw >> 5) & 63u, (dst >> 5) & 63u, w) << 5) |
             Mix(raw & 31u, dst & 31u, w);
  } else {
    colour = (Mix((raw >> 16) & 255u, (dst >> 16) & 255u, w) << 16) |
             (Mix((raw >> 8) & 255u, (dst >> 8) & 255u, w) << 8) | Mix(raw & 255u, dst & 255u, w);
  }
}
)";

// Linear presentation: the four raw pixels around the sampling point mixed per channel in the
// channel's own depth, so a 16-bit picture keeps its 16-bit look when enlarged.
constexpr const char* kPresentVertex = R"(#version 300 es
uniform vec4 box;
uniform vec2 target;
void main() {
  float x = (gl_VertexID & 1) != 0 ? box.x + box.z : box.x;
  float y = (gl_VertexID & 2) != 0 ? box.y + box.w : box.y;
  gl_Position = vec4(2.0 * x / target.x - 1.0, 2.0 * y / target.y - 1.0, 0.0, 1.0);
}
)";

// The box is where the picture lies in the output. A 320 pixel wide source in a 640 pixel box has
// its first output column at 0.5 * 320 / 640 - 0.5 = -0.25, so base is -1 and f.x is 0.75; the
// clamp in Channels turns texel -1 into texel 0 and the edge keeps its colour. Without the clamp
// the fetch would leave the texture. Adding 0.5 before the conversion rounds each channel to the
// nearest step.
constexpr const char* kPresentFragment = R"(#version 300 es
precision highp float;
precision highp int;
precision highp usampler2D;
uniform usampler2D src;
uniform vec4 box;
uniform ivec2 srcSize;
uniform bool rgb565;
out uint colour;
vec3 Channels(ivec2 at) {
  uint raw = texelFetch(src, clamp(at, ivec2(0), srcSize - 1), 0).r;
  if (rgb565) return vec3(float(raw >> 11), float((raw >> 5) & 63u), float(raw & 31u));
  return vec3(float((raw >> 16) & 255u), float((raw >> 8) & 255u), float(raw & 255u));
}
void main() {
  vec2 at = (gl_FragCoord.xy - box.xy) * vec2(srcSize) / box.zw - 0.5;
  vec2 base = floor(at);
  vec2 f = at - base;
  ivec2 i = ivec2(base);
  vec3 c = mix(mix(Channels(i), Channels(i + ivec2(1, 0)), f.x),
               mix(Channels(i + ivec2(0, 1)), Channels(i + ivec2(1, 1)), f.x), f.y);
  uvec3 u = uvec3(c + 0.5);
  colour = rgb565 ? (u.r << 11) | (u.g << 5) | u.b : (u.r << 16) | (u.g << 8) | u.b;
}
)";

// The order must match kBlitNames in BuildPrograms, since the enumerators index the locations
// found there. A new uniform goes into both lists at the same place, and blitUniforms_ has 16
// slots.
enum BlitUniform { kTarget, kSrc, kMask, kDestCopy, kSrcSize, kCopyOrigin, kExact, kKeyed, kHasMask, kRgb565,
                   kKey, kAlpha };
// Tied in the same way to kPresentNames.
enum PresentUniform { kPBox, kPTarget, kPSrc, kPSrcSize, kPRgb565 };

// Gives the shader, or 0 with the driver's log in reason. The log array starts zeroed and one byte
// less than its size is offered, so the text stays terminated however long the log is.
GLuint Compile(GLenum type, const char* text, std::string& reason) {
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  char log[512] = {};
  glGetShaderInfoLog(shader, sizeof(log) - 1, nullptr, log);
  reason = std::string("a shader does not compile: ") + log;
  glDeleteShader(shader);
  return 0;
}

// Gives the program, or 0 with nothing left allocated. When Compile fails, reason already holds
// its message.
GLuint Link(const char* vertex, const char* fragment, std::string& reason) {
  GLuint v = Compile(GL_VERTEX_SHADER, vertex, reason);
  if (!v) return 0;
  GLuint f = Compile(GL_FRAGMENT_SHADER, fragment, reason);
  if (!f) {
    glDeleteShader(v);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, v);
  glAttachShader(program, f);
  glLinkProgram(program);
  // An attached shader is only marked for deletion here and goes with the program, so no shader
  // names have to be kept.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok) return program;
  reason = "a shader program does not link";
  glDeleteProgram(program);
  return 0;
}

}  // namespace

// The programs, buffers and scratch textures belong to the context, so they are deleted while it
// still exists.
Device::~Device() {
  ReleaseGl();
  vt::gl::DestroyContext(context_);
}

// lastMode starts as zeros, so the first successful call raises the generation too. When the
// current mode cannot be read, nothing changes and no surface is declared lost.
void Device::PollMode() {
  DEVMODEA mode{};
  mode.dmSize = sizeof(mode);
  if (!EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode)) return;
  const Mode now{mode.dmPelsWidth, mode.dmPelsHeight, mode.dmBitsPerPel};
  if (now == lastMode) return;
  lastMode = now;
  ++generation;
}

// Raises the generation exactly once, whether or not PollMode sees a difference.
void Device::ModeChanged() {
  const unsigned before = generation;
  PollMode();
  if (generation == before) ++generation;  // a mode the driver reports unchanged still loses surfaces
}

std::size_t Device::BytesInUse() const {
  std::size_t bytes = 0;
  for (const DepthSurface* surface : surfaces) bytes += surface->BytesInUse();
  return bytes;
}

// With a context in place this only makes it current, and reason stays untouched if that fails. A
// new context whose programs cannot be built is torn down completely, so the next call starts from
// nothing instead of finding half a renderer.
bool Device::EnsureContext(std::string& reason) {
  if (context_) return Current();
  context_ = vt::gl::CreateContext(reason);
  if (!context_) return false;
  if (!BuildPrograms(reason)) {
    ReleaseGl();
    vt::gl::DestroyContext(context_);
    context_ = nullptr;
    return false;
  }
  return true;
}

bool Device::Current() { return context_ && vt::gl::MakeCurrent(context_); }

// The order matters: the queue is emptied first so that nothing is drawn from it later, then the
// surfaces forget their GL names without deleting them, because the names die with the context.
// The raised generation is what makes IsLost report the loss.
void Device::LoseContext() {
  if (!context_) return;
  pending_ = PendingBlits{};  // what was queued is lost with the context
  Current();
  for (DepthSurface* surface : surfaces) surface->DropGl();
  ReleaseGl();
  vt::gl::DestroyContext(context_);
  context_ = nullptr;
  ++generation;
}

// Compares whole names one by one, so an extension whose name merely begins the same does not
// match. Needs a current context.
bool HasGlExtension(const char* name) {
  GLint count = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    const auto* ext = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
    if (ext && std::strcmp(ext, name) == 0) return true;
  }
  return false;
}

// Tries the framebuffer fetch form first when the extension is there, and falls back to the
// copying form if it does not link. fetch_ ends up telling which one is in use, which decides
// whether a blended blit needs a copy of its destination.
bool Device::BuildPrograms(std::string& reason) {
  const char* forced = std::getenv("VANTOR_GL_FETCH");  // "0": the copying form, for comparison
  fetch_ = HasGlExtension("GL_EXT_shader_framebuffer_fetch") && !(forced && std::strcmp(forced, "0") == 0);
  if (fetch_) {
    std::string ignored;
    // The #version directive has to come before everything else in a shader, so it is put in front
    // together with the define. The failure text is dropped because the other form is tried next.
    blitProgram_ = Link(kBlitVertex, (std::string("#version 300 es\n#define FETCH 1\n") + kBlitFragment).c_str(), ignored);
    fetch_ = blitProgram_ != 0;
  }
  if (!blitProgram_) blitProgram_ = Link(kBlitVertex, (std::string("#version 300 es\n") + kBlitFragment).c_str(), reason);
  if (!blitProgram_) return false;
  presentProgram_ = Link(kPresentVertex, kPresentFragment, reason);
  if (!presentProgram_) return false;
  static const char* const kBlitNames[] = {"target", "src", "srcMask", "destCopy", "srcSize", "copyOrigin",
                                           "exact", "keyed", "hasMask", "rgb565", "key", "alpha"};
  for (std::size_t i = 0; i < std::size(kBlitNames); ++i) {
    // A uniform the linked form does not use, such as destCopy with framebuffer fetch, gives -1.
    // GL ignores values set at -1, so DrawBlits need not know which form it has.
    blitUniforms_[i] = glGetUniformLocation(blitProgram_, kBlitNames[i]);
  }
  static const char* const kPresentNames[] = {"box", "target", "src", "srcSize", "rgb565"};
  for (std::size_t i = 0; i < std::size(kPresentNames); ++i) {
    presentUniforms_[i] = glGetUniformLocation(presentProgram_, kPresentNames[i]);
  }
  // Sampler units are part of a program's state, so they are set once: 0 for the source, 1 for the
  // mask, 2 for the destination copy. DrawBlits binds its textures to the same units.
  glUseProgram(blitProgram_);
  glUniform1i(blitUniforms_[kSrc], 0);
  glUniform1i(blitUniforms_[kMask], 1);
  glUniform1i(blitUniforms_[kDestCopy], 2);
  glUseProgram(presentProgram_);
  glUniform1i(presentUniforms_[kPSrc], 0);

  glGenVertexArrays(1, &vertexArray_);
  glGenBuffers(1, &instanceBuffer_);
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  for (GLuint i = 0; i < 3; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribIPointer(i, 4, GL_INT, sizeof(BlitInstance),
                           reinterpret_cast<const void*>(static_cast<std::uintptr_t>(i * 4 * sizeof(GLint))));
    // Advances once per instance, so the four corners of a quad see the same rectangles.
    glVertexAttribDivisor(i, 1);
  }
  glDisable(GL_DITHER);
  glDisable(GL_BLEND);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // Mask rows are uploaded one byte a pixel without padding. With the default alignment of 4, a
  // mask 5 pixels wide would be read as if its rows were 8 bytes long.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (glGetError() != GL_NO_ERROR) {
    reason = "the driver refuses the renderer's set-up";
    return false;
  }
  return true;
}

// Does nothing when the context cannot be made current. The names are set to 0 afterwards, so a
// second call finds nothing to delete.
void Device::ReleaseGl() {
  if (!context_ || !Current()) return;
  for (Scratch& s : scratch_) {
    if (s.framebuffer) glDeleteFramebuffers(1, &s.framebuffer);
    if (s.texture) glDeleteTextures(1, &s.texture);
    s = Scratch{};
  }
  if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
  if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
  if (blitProgram_) glDeleteProgram(blitProgram_);
  if (presentProgram_) glDeleteProgram(presentProgram_);
  instanceBuffer_ = vertexArray_ = blitProgram_ = presentProgram_ = 0;
}

// One buffer for both directions that grows and does not shrink. Its old contents are not kept
// when it grows, and the pointer holds only until a later call asks for more.
std::uint32_t* Device::Staging(std::size_t count) {
  if (count > stagingSize_) {
    staging_.reset(new std::uint32_t[count]);
    stagingSize_ = count;
  }
  return staging_.get();
}

// The texture may be larger than asked for, so callers must pass their own sizes to the viewport
// and to ReadRaw. Growing keeps the larger of each side: 800x100 followed by 100x600 gives
// 800x600, so alternating requests settle on one texture. The old contents are lost then. The
// framebuffer is left bound only when it was just made, so callers bind it themselves.
Scratch& Device::ScratchOf(int which, int w, int h) {
  Scratch& s = scratch_[which];
  if (s.texture && s.width >= w && s.height >= h) return s;
  const int nw = std::max(w, s.width);
  const int nh = std::max(h, s.height);
  if (s.framebuffer) glDeleteFramebuffers(1, &s.framebuffer);
  if (s.texture) glDeleteTextures(1, &s.texture);
  glGenTextures(1, &s.texture);
  glBindTexture(GL_TEXTURE_2D, s.texture);
  // Storage made this way cannot be resized, which is why growing means a new texture and
  // framebuffer.
  glTexStorage2D(GL_TEXTURE_2D, 1, GL_R32UI, nw, nh);
  // Integer textures cannot be filtered; with the default filters the texture would be incomplete
  // and could not be sampled.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glGenFramebuffers(1, &s.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, s.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s.texture, 0);
  s.width = nw;
  s.height = nh;
  return s;
}

// Draws the whole batch in one call with one state. state.blends is not looked at here: the caller
// must supply destCopy, and the place in the destination it was taken from, whenever the copying
// form will blend.
void Device::DrawBlits(GLuint src, int srcW, int srcH, const BlitState& state, GLuint destCopy, int copyX,
                       int copyY, int w, int h, const BlitInstance* instances, std::size_t count) {
  if (!count) return;
  glUseProgram(blitProgram_);
  glViewport(0, 0, w, h);
  glUniform2f(blitUniforms_[kTarget], static_cast<float>(w), static_cast<float>(h));
  glUniform2i(blitUniforms_[kSrcSize], srcW, srcH);
  glUniform2i(blitUniforms_[kCopyOrigin], copyX, copyY);
  glUniform1i(blitUniforms_[kExact], state.exact);
  glUniform1i(blitUniforms_[kKeyed], state.keyed);
  glUniform1i(blitUniforms_[kHasMask], state.mask != 0);
  glUniform1i(blitUniforms_[kRgb565], state.rgb565);
  glUniform1ui(blitUniforms_[kKey], state.key);
  glUniform1i(blitUniforms_[kAlpha], state.alpha);
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, destCopy);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, state.mask);
  // Unit 0 is bound last and stays active, so a later glBindTexture for an upload does not disturb
  // the other two units.
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, src);
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(BlitInstance)), instances, GL_STREAM_DRAW);
  // Four vertices make a strip of two triangles; the vertex shader picks the corner of clip from
  // the two low bits of gl_VertexID.
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(count));
}

void Device::DrawPresent(GLuint src, int w, int h, int outW, int outH) {
  // The picture as large as it fits with its aspect kept, centred.
  int bw = outW, bh = outH;
  // Compares the aspects by cross multiplication, in 64 bits so that the products cannot overflow.
  // A 640x480 picture in 1920x1080 takes the other branch: bw = 1080 * 640 / 480 = 1440, which
  // leaves 240 columns on each side.
  if (static_cast<long long>(outW) * h <= static_cast<long long>(outH) * w) {
    bh = std::max(1, static_cast<int>(static_cast<long long>(outW) * h / w));
  } else {
    bw = std::max(1, static_cast<int>(static_cast<long long>(outH) * w / h));
  }
  const int bx = (outW - bw) / 2;
  const int by = (outH - bh) / 2;
  const GLuint black[4] = {0, 0, 0, 0};
  // Clears obey the scissor, so it has to be off for the black to reach the whole output.
  glDisable(GL_SCISSOR_TEST);
  glClearBufferuiv(GL_COLOR, 0, black);
  if (!linearPresent) {
    BlitState exact;
    exact.exact = true;
    // The first two rectangles are left, top, width, height, but clip is left, top, right, bottom.
    const BlitInstance one{{bx, by, bw, bh}, {0, 0, w, h}, {bx, by, bx + bw, by + bh}};
    DrawBlits(src, w, h, exact, 0, 0, 0, outW, outH, &one, 1);
    return;
  }
  glUseProgram(presentProgram_);
  glViewport(0, 0, outW, outH);
  glUniform4f(presentUniforms_[kPBox], static_cast<float>(bx), static_cast<float>(by), static_cast<float>(bw),
              static_cast<float>(bh));
  glUniform2f(presentUniforms_[kPTarget], static_cast<float>(outW), static_cast<float>(outH));
  glUniform2i(presentUniforms_[kPSrcSize], w, h);
  glUniform1i(presentUniforms_[kPRgb565], format == vt::PixelFormat::RGB565);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, src);
  glBindVertexArray(vertexArray_);
  glVertexAttribI4i(0, 0, 0, 0, 0);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void Device::ReadRaw(int x, int y, int w, int h, std::uint8_t* out, int pitch, vt::PixelFormat pixelFormat) {
  if (w <= 0 || h <= 0) return;
  // The preferred read format depends on the framebuffer bound now, so the question is repeated
  // until one offers a single channel. Until then RGBA is read, which GL accepts for every
  // unsigned integer framebuffer, and the pixel value is the first of four words: a row of 100
  // pixels takes 400.
  if (readFormat_ == GL_RGBA_INTEGER) {
    GLint fmt = 0, type = 0;
    glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_FORMAT, &fmt);
    glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_TYPE, &type);
    if (fmt == GL_RED_INTEGER && type == GL_UNSIGNED_INT) readFormat_ = GL_RED_INTEGER;
  }
  const int channels = readFormat_ == GL_RED_INTEGER ? 1 : 4;
  const std::size_t count = static_cast<std::size_t>(w) * h * channels;
  std::uint32_t* staging = Staging(count);
  glReadPixels(x, y, w, h, readFormat_, GL_UNSIGNED_INT, staging);
  for (int row = 0; row < h; ++row) {
    const std::uint32_t* from = staging + static_cast<std::size_t>(row) * w * channels;
    std::uint8_t* to = out + static_cast<std::ptrdiff_t>(row) * pitch;
    if (pixelFormat == vt::PixelFormat::RGB565) {
      auto* p = reinterpret_cast<std::uint16_t*>(to);
      for (int i = 0; i < w; ++i) p[i] = static_cast<std::uint16_t>(from[i * channels]);
    } else if (channels == 1) {
      std::memcpy(to, from, static_cast<std::size_t>(w) * 4);
    } else {
      auto* p = reinterpret_cast<std::uint32_t*>(to);
      for (int i = 0; i < w; ++i) p[i] = from[i * 4];
    }
  }
}

// Replaces the whole texture, whose storage must already exist at w x h.
void Device::UploadRaw(GLuint texture, int w, int h, const std::uint8_t* pixels, int pitch,
                       vt::PixelFormat pixelFormat) {
  glBindTexture(GL_TEXTURE_2D, texture);
  // GL counts the row length in pixels, so a pitch can be passed on only when it is a whole number
  // of them. The length is set back to 0 because other uploads, the masks among them, rely on
  // tightly packed rows.
  if (pixelFormat == vt::PixelFormat::XRGB8888 && pitch % 4 == 0) {
    glPixelStorei(GL_UNPACK_ROW_LENGTH, pitch / 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RED_INTEGER, GL_UNSIGNED_INT, pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    return;
  }
  // What remains is packed row by row without padding; 565 values are also widened, since each
  // texel is a 32-bit integer.
  std::uint32_t* staging = Staging(static_cast<std::size_t>(w) * h);
  for (int row = 0; row < h; ++row) {
    const std::uint8_t* from = pixels + static_cast<std::ptrdiff_t>(row) * pitch;
    std::uint32_t* to = staging + static_cast<std::size_t>(row) * w;
    if (pixelFormat == vt::PixelFormat::RGB565) {
      const auto* p = reinterpret_cast<const std::uint16_t*>(from);
      for (int i = 0; i < w; ++i) to[i] = p[i];
    } else {
      std::memcpy(to, from, static_cast<std::size_t>(w) * 4);
    }
  }
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RED_INTEGER, GL_UNSIGNED_INT, staging);
}

}  // namespace depth
