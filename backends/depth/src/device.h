// What the depth engine and its surfaces share: the GL context and the programs in it, the screen's
// size and format, the window frames go to, the generation that tells surfaces they were lost, and
// the registry of live surfaces. Surfaces hold it through a shared pointer because they may outlive
// the engine; the context goes when the last of them does.
#pragma once

#include <GLES3/gl3.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "vantor/gl_context.h"
#include "vantor/platform.h"
#include "vantor/win32.h"

namespace depth {

class DepthSurface;

// One blit of a batch: the destination and source rectangles (left, top, width, height) and the
// part of the destination it draws (left, top, right, bottom).
struct BlitInstance {
  GLint d[4];
  GLint s[4];
  GLint clip[4];
};

// How a source lands, as the blit program is told.
struct BlitState {
  bool exact = false;
  bool keyed = false;
  std::uint32_t key = 0;  // as compared: 16 bits in 565, the low 24 bits in XRGB8888
  GLuint mask = 0;        // texture of the mask, 0 for none
  int alpha = 0;
  bool rgb565 = false;
  bool blends = false;    // some weights lie between 0 and 255: the destination is read
  bool operator==(const BlitState&) const = default;
};

// Blits queued for one destination from one source, drawn together by Device::Flush: the whole
// of a frame's sprites from one picture becomes one draw.
struct PendingBlits {
  DepthSurface* dest = nullptr;
  DepthSurface* src = nullptr;
  BlitState state;
  std::vector<BlitInstance> instances;
  RECT bounds{};  // of the instances' clip rectangles
};

// An off-screen texture with its framebuffer, reused between operations.
struct Scratch {
  GLuint texture = 0;
  GLuint framebuffer = 0;
  int width = 0;
  int height = 0;
};

struct Device {
  ~Device();

  bool alive = true;  // false once the engine is released
  bool initialized = false;
  int width = 0;
  int height = 0;
  vt::PixelFormat format = vt::PixelFormat::XRGB8888;
  bool windowed = true;
  HWND window = nullptr;
  bool linearPresent = false;  // scaling to a window of another size: linear instead of nearest

  // Bumped on every display-mode change seen and on a lost context; a surface made in an older
  // generation is lost.
  unsigned generation = 0;
  struct Mode {
    DWORD width = 0, height = 0, bits = 0;
    bool operator==(const Mode&) const = default;
  } lastMode;

  std::unordered_set<DepthSurface*> surfaces;

  void PollMode();
  void ModeChanged();
  std::size_t BytesInUse() const;

  // The context, made when first needed; false (with the reason) when none can be made here.
  bool EnsureContext(std::string& reason);
  // Makes the context current; false without one.
  bool Current();
  bool HasContext() const { return context_ != nullptr; }
  const vt::gl::ContextInfo& Info() const { return vt::gl::Info(context_); }
  // Gives up the context as a driver reset does: every surface is lost, and the next restore
  // makes a new context.
  void LoseContext();

  // Queues one blit; a queue for another pair, or one whose blend must see this blit's
  // destination pixels first, is drawn before. Flush draws what is queued; every operation that
  // reads or changes a surface's pixels, its texture or its mask flushes first.
  void Queue(DepthSurface* dest, DepthSurface* src, const BlitState& state, const BlitInstance& blit);
  void Flush();
  // The fragments read the destination pixel themselves (framebuffer fetch): blended blits need
  // no copy of the destination and may overlap within one draw.
  bool Fetches() const { return fetch_; }

  // Draws the instances of src into the framebuffer of size (w, h) bound now.
  void DrawBlits(GLuint src, int srcW, int srcH, const BlitState& state, GLuint destCopy, int copyX, int copyY,
                 int w, int h, const BlitInstance* instances, std::size_t count);
  // Draws raw texture src (w x h) scaled into the bound framebuffer of outW x outH, letterboxed with
  // the aspect kept, black around it.
  void DrawPresent(GLuint src, int w, int h, int outW, int outH);
  // Scratch textures, grown as needed: 0 for copies of a blit's source, 1 of its destination, 2 for
  // presentation.
  Scratch& ScratchOf(int which, int w, int h);
  // Reads w x h raw pixels from the bound framebuffer into out (rows pitch bytes apart) in format.
  void ReadRaw(int x, int y, int w, int h, std::uint8_t* out, int pitch, vt::PixelFormat format);
  // Uploads raw pixels of format (rows pitch bytes apart) into texture, which is w x h.
  void UploadRaw(GLuint texture, int w, int h, const std::uint8_t* pixels, int pitch, vt::PixelFormat format);

 private:
  bool BuildPrograms(std::string& reason);
  void ReleaseGl();

  vt::gl::Context* context_ = nullptr;
  GLuint blitProgram_ = 0;
  GLuint presentProgram_ = 0;
  GLuint vertexArray_ = 0;
  GLuint instanceBuffer_ = 0;
  GLint blitUniforms_[16] = {};
  GLint presentUniforms_[8] = {};
  bool fetch_ = false;
  PendingBlits pending_;
  GLenum readFormat_ = GL_RGBA_INTEGER;  // what the driver reads integer framebuffers as best
  Scratch scratch_[3];
  std::unique_ptr<std::uint32_t[]> staging_;
  std::size_t stagingSize_ = 0;
  std::uint32_t* Staging(std::size_t count);
};

using DevicePtr = std::shared_ptr<Device>;

// True when the current context offers the GL extension.
bool HasGlExtension(const char* name);

}  // namespace depth
