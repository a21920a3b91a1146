// The GL backends of the device facade: OpenGL 3.3 core through libepoxy,
// on the program's SDL2 window or on EGL surfaceless (headless runs and
// tests on Mesa llvmpipe). Every target, the back buffer included, is a
// framebuffer object whose row 0 is the image's top row; present blits the
// back buffer to the window, turned over once and letterboxed. Colour
// targets and textures are kept as RGBA8 on the GPU and converted from and
// to the facade's formats on upload and read-back.
#include <SDL.h>
#include <dlfcn.h>
#include <epoxy/egl.h>
#include <epoxy/gl.h>
#include <link.h>

#include <map>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/gfx_device.h"
#include "platform/gfx/gfx_d3dx.h"
#include "platform/gfx/gfx_gl_shaders.h"
#include "platform/gfx/gfx_gl_vertex_shader.h"
#include "platform/gfx/gfx_pixels.h"
#include "platform/win/win_window.h"

namespace {

constexpr uint32_t LIGHT_NONE = 0x7FFFFFFFu;

GLenum dxt_internal(uint32_t format) {
  if (format == GFX_FMT_DXT1) return GL_COMPRESSED_RGBA_S3TC_DXT1_EXT;
  if (format == GFX_FMT_DXT2 || format == GFX_FMT_DXT3) return GL_COMPRESSED_RGBA_S3TC_DXT3_EXT;
  return GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
}

// A GL texture level with its facade copy (what lock hands out).
struct LEVEL {
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> bytes;
  uint32_t locked_flags = 0;
};

// Sends one level's facade bytes to a GL texture image (2D or a cube face).
void upload_level(GLenum target, uint32_t level, uint32_t format, const LEVEL& l) {
  if (gfx_is_dxt_format(format)) {
    glCompressedTexImage2D(target, static_cast<GLint>(level), dxt_internal(format), static_cast<GLsizei>(l.width),
                           static_cast<GLsizei>(l.height), 0, static_cast<GLsizei>(l.bytes.size()), l.bytes.data());
    return;
  }
  std::vector<uint8_t> rgba(size_t{l.width} * l.height * 4);
  const uint32_t step = gfx_bytes_per_pixel(format);
  for (size_t i = 0; i < size_t{l.width} * l.height; ++i) gfx_pixel_to_rgba(format, &l.bytes[i * step], &rgba[i * 4]);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(target, static_cast<GLint>(level), GL_RGBA8, static_cast<GLsizei>(l.width),
               static_cast<GLsizei>(l.height), 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
}

std::vector<LEVEL> make_levels(uint32_t width, uint32_t height, uint32_t levels, uint32_t format) {
  std::vector<LEVEL> made;
  for (uint32_t level = 0; level < levels; ++level) {
    LEVEL l;
    l.width = std::max(1u, width >> level);
    l.height = std::max(1u, height >> level);
    l.bytes.assign(size_t{gfx_row_bytes(format, l.width)} * gfx_row_count(format, l.height), 0);
    made.push_back(std::move(l));
  }
  return made;
}

class OGL_DEVICE;

class OGL_TEXTURE : public GFX_TEXTURE {
 public:
  OGL_TEXTURE(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t format)
      : usage_(usage), format_(format), levels_(make_levels(width, height, levels, format)) {
    glGenTextures(1, &name_);
    glBindTexture(GL_TEXTURE_2D, name_);
    for (uint32_t level = 0; level < levels; ++level) upload_level(GL_TEXTURE_2D, level, format_, levels_[level]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels - 1));
    framebuffers_.assign(levels, 0);
  }
  ~OGL_TEXTURE() override {
    for (GLuint framebuffer : framebuffers_) {
      if (framebuffer != 0) glDeleteFramebuffers(1, &framebuffer);
    }
    glDeleteTextures(1, &name_);
  }
  uint32_t get_level_count() const override { return static_cast<uint32_t>(levels_.size()); }
  GFX_RESULT get_level_desc(uint32_t level, GFX_SURFACE_DESC* out) const override {
    if (level >= levels_.size()) return GFX_ERR_INVALIDCALL;
    *out = {format_, usage_, pool(), 0, levels_[level].width, levels_[level].height};
    return GFX_OK;
  }
  // A render target's level is read back from the device at every lock, so
  // a write lock changes only what it writes.
  GFX_RESULT lock_rect(uint32_t level, GFX_LOCKED_RECT* out, uint32_t flags) override {
    if (level >= levels_.size()) return GFX_ERR_INVALIDCALL;
    if ((usage_ & GFX_USAGE_RENDERTARGET) != 0) read_back(level);
    out->pitch = static_cast<int32_t>(gfx_row_bytes(format_, levels_[level].width));
    out->bits = levels_[level].bytes.data();
    levels_[level].locked_flags = flags;
    return GFX_OK;
  }
  GFX_RESULT unlock_rect(uint32_t level) override {
    if (level >= levels_.size()) return GFX_ERR_INVALIDCALL;
    if ((levels_[level].locked_flags & GFX_LOCK_READONLY) == 0) {
      glBindTexture(GL_TEXTURE_2D, name_);
      upload_level(GL_TEXTURE_2D, level, format_, levels_[level]);
    }
    return GFX_OK;
  }
  GFX_SURFACE* get_surface_level(uint32_t level) override;
  GLuint name() const { return name_; }
  uint32_t format() const { return format_; }
  uint32_t width(uint32_t level) const { return levels_[level].width; }
  uint32_t height(uint32_t level) const { return levels_[level].height; }
  // The GL framebuffer of a level as a render target (made on first use).
  GLuint framebuffer(uint32_t level = 0) {
    if (framebuffers_[level] == 0) {
      glGenFramebuffers(1, &framebuffers_[level]);
      glBindFramebuffer(GL_FRAMEBUFFER, framebuffers_[level]);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name_, static_cast<GLint>(level));
    }
    return framebuffers_[level];
  }
  void read_back(uint32_t level) {
    LEVEL& l = levels_[level];
    std::vector<uint8_t> rgba(size_t{l.width} * l.height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer(level));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, static_cast<GLsizei>(l.width), static_cast<GLsizei>(l.height), GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    const uint32_t step = gfx_bytes_per_pixel(format_);
    for (size_t i = 0; i < size_t{l.width} * l.height; ++i) gfx_pixel_from_rgba(format_, &rgba[i * 4], &l.bytes[i * step]);
  }

 private:
  GLuint name_ = 0;
  std::vector<GLuint> framebuffers_;
  uint32_t usage_;
  uint32_t format_;
  std::vector<LEVEL> levels_;
};

// GL storage of the facade's depth formats; 0 for D15S1, which GL lacks.
GLenum depth_storage(uint32_t format) {
  switch (format) {
    case GFX_FMT_D16: return GL_DEPTH_COMPONENT16;
    case GFX_FMT_D32: return GL_DEPTH_COMPONENT32;
    case GFX_FMT_D24S8: return GL_DEPTH24_STENCIL8;
    case GFX_FMT_D24X8: return GL_DEPTH_COMPONENT24;
    default: return 0;
  }
}

GLuint make_renderbuffer(GLenum storage, uint32_t width, uint32_t height, uint32_t samples) {
  GLuint made = 0;
  glGenRenderbuffers(1, &made);
  glBindRenderbuffer(GL_RENDERBUFFER, made);
  if (samples >= 2) {
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, static_cast<GLsizei>(samples), storage, static_cast<GLsizei>(width),
                                     static_cast<GLsizei>(height));
  } else {
    glRenderbufferStorage(GL_RENDERBUFFER, storage, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
  }
  return made;
}

// A depth buffer: its renderbuffer and how it attaches.
struct DEPTH_BUFFER {
  GLuint renderbuffer = 0;
  bool stencil = false;   // has stencil bits (D24S8)
  uint32_t samples = 0;   // 0 single-sampled, else 2-16
};

// Puts the depth buffer (or none) on the bound framebuffer; the combined
// attachment point is emptied first so no stencil of an earlier buffer stays.
void attach_depth(const DEPTH_BUFFER& depth) {
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
  if (depth.renderbuffer == 0) return;
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, depth.stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                            GL_RENDERBUFFER, depth.renderbuffer);
}

// A multisampled colour buffer drawn into in place of a target's texture.
// Resolving averages each pixel's samples into the texture: at present for
// the back buffer, before a read-back, and on the device's resolve call.
class MULTISAMPLE_BUFFER {
 public:
  MULTISAMPLE_BUFFER(uint32_t width, uint32_t height, uint32_t samples)
      : colour_(make_renderbuffer(GL_RGBA8, width, height, samples)), samples_(samples), width_(width), height_(height) {
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
  }
  ~MULTISAMPLE_BUFFER() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteRenderbuffers(1, &colour_);
  }
  MULTISAMPLE_BUFFER(const MULTISAMPLE_BUFFER&) = delete;
  MULTISAMPLE_BUFFER& operator=(const MULTISAMPLE_BUFFER&) = delete;
  GLuint framebuffer() const { return framebuffer_; }
  uint32_t samples() const { return samples_; }
  // Leaves the framebuffer bindings changed; the device binds its target
  // again before the next clear or draw.
  void resolve(OGL_TEXTURE* into, uint32_t level = 0) {
    const GLuint destination = into->framebuffer(level);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, destination);
    glDisable(GL_SCISSOR_TEST);
    const GLint w = static_cast<GLint>(width_);
    const GLint h = static_cast<GLint>(height_);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }

 private:
  GLuint colour_ = 0;
  GLuint framebuffer_ = 0;
  uint32_t samples_;
  uint32_t width_, height_;
};

// A surface: a render target (a level of an owned texture, drawn through a
// multisampled twin when made with samples), a depth buffer (a
// renderbuffer), an image in memory, or a view of a texture level or of a
// depth buffer owned elsewhere.
class OGL_SURFACE : public GFX_SURFACE {
 public:
  enum KIND { COLOUR, DEPTH, IMAGE, LEVEL_VIEW, DEPTH_VIEW };
  OGL_SURFACE(KIND kind, const GFX_SURFACE_DESC& desc) : kind_(kind), desc_(desc) {
    if (kind == DEPTH) {
      depth_.renderbuffer = make_renderbuffer(depth_storage(desc.format), desc.width, desc.height, desc.multisample_type);
      depth_.stencil = desc.format == GFX_FMT_D24S8;
      depth_.samples = desc.multisample_type >= 2 ? desc.multisample_type : 0;
    } else if (kind == COLOUR) {
      texture_ = std::make_unique<OGL_TEXTURE>(desc.width, desc.height, 1, GFX_USAGE_RENDERTARGET, desc.format);
      if (desc.multisample_type >= 2) {
        owned_multisample_ = std::make_unique<MULTISAMPLE_BUFFER>(desc.width, desc.height, desc.multisample_type);
        multisample_ = owned_multisample_.get();
      }
    } else if (kind == IMAGE) {
      bytes_.assign(size_t{gfx_row_bytes(desc.format, desc.width)} * gfx_row_count(desc.format, desc.height), 0);
    }
  }
  ~OGL_SURFACE() override {
    if (kind_ == DEPTH && depth_.renderbuffer != 0) glDeleteRenderbuffers(1, &depth_.renderbuffer);
  }
  GFX_SURFACE_DESC get_desc() const override { return desc_; }
  GFX_RESULT lock_rect(GFX_LOCKED_RECT* out, const GFX_RECT* rect, uint32_t flags) override {
    if (kind_ == DEPTH || kind_ == DEPTH_VIEW) return GFX_ERR_INVALIDCALL;
    const uint32_t pitch = gfx_row_bytes(desc_.format, desc_.width);
    size_t offset = 0;
    if (!gfx_rect_offset(desc_.format, desc_.width, desc_.height, pitch, rect, &offset)) return GFX_ERR_INVALIDCALL;
    if (kind_ == IMAGE) {
      out->pitch = static_cast<int32_t>(pitch);
      out->bits = bytes_.data() + offset;
      return GFX_OK;
    }
    if (multisample_ != nullptr) multisample_->resolve(target(), level_);
    const GFX_RESULT result = target()->lock_rect(level_, out, flags);
    if (!gfx_failed(result)) out->bits = static_cast<uint8_t*>(out->bits) + offset;
    return result;
  }
  GFX_RESULT unlock_rect() override {
    return kind_ == IMAGE || kind_ == DEPTH || kind_ == DEPTH_VIEW ? GFX_OK : target()->unlock_rect(level_);
  }
  KIND kind() const { return kind_; }
  const DEPTH_BUFFER& depth() const { return depth_; }
  OGL_TEXTURE* target() { return view_ != nullptr ? view_ : texture_.get(); }
  uint32_t level() const { return level_; }
  // The multisampled twin drawn into, null when single-sampled.
  MULTISAMPLE_BUFFER* multisample() const { return multisample_; }
  void set_view(OGL_TEXTURE* view, uint32_t level, MULTISAMPLE_BUFFER* multisample = nullptr) {
    view_ = view;
    level_ = level;
    multisample_ = multisample;
  }
  void set_depth_view(const DEPTH_BUFFER& depth) { depth_ = depth; }

 private:
  KIND kind_;
  GFX_SURFACE_DESC desc_;
  DEPTH_BUFFER depth_;
  std::unique_ptr<OGL_TEXTURE> texture_;
  std::unique_ptr<MULTISAMPLE_BUFFER> owned_multisample_;
  MULTISAMPLE_BUFFER* multisample_ = nullptr;
  OGL_TEXTURE* view_ = nullptr;
  uint32_t level_ = 0;
  std::vector<uint8_t> bytes_;
};

GFX_SURFACE* OGL_TEXTURE::get_surface_level(uint32_t level) {
  if (level >= levels_.size()) return nullptr;
  OGL_SURFACE* surface =
      new OGL_SURFACE(OGL_SURFACE::LEVEL_VIEW, {format_, usage_, pool(), 0, width(level), height(level)});
  surface->set_view(this, level);
  return surface;
}

// A GL cube map; faces +X -X +Y -Y +Z -Z are GL's six targets in order.
class OGL_CUBE_TEXTURE : public GFX_CUBE_TEXTURE {
 public:
  OGL_CUBE_TEXTURE(uint32_t edge, uint32_t levels, uint32_t format) : format_(format) {
    glGenTextures(1, &name_);
    glBindTexture(GL_TEXTURE_CUBE_MAP, name_);
    for (uint32_t face = 0; face < 6; ++face) {
      faces_[face] = make_levels(edge, edge, levels, format);
      for (uint32_t level = 0; level < levels; ++level) upload(face, level);
    }
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels - 1));
  }
  ~OGL_CUBE_TEXTURE() override { glDeleteTextures(1, &name_); }
  uint32_t get_level_count() const override { return static_cast<uint32_t>(faces_[0].size()); }
  GFX_RESULT get_level_desc(uint32_t level, GFX_SURFACE_DESC* out) const override {
    if (level >= faces_[0].size()) return GFX_ERR_INVALIDCALL;
    *out = {format_, 0, pool(), 0, faces_[0][level].width, faces_[0][level].height};
    return GFX_OK;
  }
  GFX_RESULT lock_rect(uint32_t face, uint32_t level, GFX_LOCKED_RECT* out, uint32_t flags) override {
    if (face >= 6 || level >= faces_[face].size()) return GFX_ERR_INVALIDCALL;
    LEVEL& l = faces_[face][level];
    out->pitch = static_cast<int32_t>(gfx_row_bytes(format_, l.width));
    out->bits = l.bytes.data();
    l.locked_flags = flags;
    return GFX_OK;
  }
  GFX_RESULT unlock_rect(uint32_t face, uint32_t level) override {
    if (face >= 6 || level >= faces_[face].size()) return GFX_ERR_INVALIDCALL;
    if ((faces_[face][level].locked_flags & GFX_LOCK_READONLY) == 0) {
      glBindTexture(GL_TEXTURE_CUBE_MAP, name_);
      upload(face, level);
    }
    return GFX_OK;
  }
  GLuint name() const { return name_; }

 private:
  void upload(uint32_t face, uint32_t level) {
    upload_level(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, level, format_, faces_[face][level]);
  }

  GLuint name_ = 0;
  uint32_t format_;
  std::vector<LEVEL> faces_[6];
};

// Buffers keep a CPU copy; draws upload what they use. DISCARD hands out a
// fresh store (the old bytes are left to the draws already made).
class OGL_BUFFER : public GFX_BUFFER {
 public:
  explicit OGL_BUFFER(uint32_t length, uint32_t format) : bytes_(length), format_(format) {}
  GFX_RESULT lock(uint32_t offset, uint32_t size, uint8_t** out, uint32_t flags) override {
    if (size == 0 && offset == 0) size = static_cast<uint32_t>(bytes_.size());
    if (offset > bytes_.size() || size > bytes_.size() - offset) return GFX_ERR_INVALIDCALL;
    if ((flags & GFX_LOCK_DISCARD) != 0) bytes_.assign(bytes_.size(), 0);
    *out = bytes_.data() + offset;
    return GFX_OK;
  }
  GFX_RESULT unlock() override { return GFX_OK; }
  uint32_t size() const override { return static_cast<uint32_t>(bytes_.size()); }
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  uint32_t format() const { return format_; }

 private:
  std::vector<uint8_t> bytes_;
  uint32_t format_;
};

struct CONTEXT {
  bool headless = false;
  EGLDisplay egl_display = EGL_NO_DISPLAY;
  EGLContext egl_context = EGL_NO_CONTEXT;
  SDL_GLContext sdl_context = nullptr;
  SDL_Window* window = nullptr;
  bool s3tc = false;
  GLint max_texture_size = 2048;
  // Found by trial creation once per context (probe_formats): per facade
  // format the FORMAT_* uses that work, and bit n-2 for n samples (2-16)
  // that work for a colour and depth-stencil framebuffer.
  std::map<uint32_t, uint32_t> format_uses;
  uint16_t multisample_counts = 0;
};

constexpr uint32_t FORMAT_TEXTURE = 1, FORMAT_RENDER_TARGET = 2, FORMAT_DEPTH_STENCIL = 4;

bool framebuffer_complete() { return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE; }

// Tries every facade format the way the device will store it: a small
// texture, the texture as a framebuffer's colour, a depth renderbuffer
// beside a colour one, and multisampled colour and depth of each count.
void probe_formats(CONTEXT* context) {
  while (glGetError() != GL_NO_ERROR) {
  }
  GLuint framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  const GLuint colour = make_renderbuffer(GL_RGBA8, 4, 4, 0);
  for (const uint32_t format : {GFX_FMT_R8G8B8, GFX_FMT_A8R8G8B8, GFX_FMT_X8R8G8B8, GFX_FMT_R5G6B5, GFX_FMT_X1R5G5B5,
                                GFX_FMT_A1R5G5B5, GFX_FMT_A4R4G4B4, GFX_FMT_L8, GFX_FMT_DXT1, GFX_FMT_DXT2, GFX_FMT_DXT3,
                                GFX_FMT_DXT4, GFX_FMT_DXT5}) {
    uint32_t uses = 0;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    if (gfx_is_dxt_format(format)) {
      // Compressed formats exist only with the S3TC extension; one 4 x 4 block.
      const uint8_t block[16] = {};
      if (context->s3tc) {
        glCompressedTexImage2D(GL_TEXTURE_2D, 0, dxt_internal(format), 4, 4, 0, format == GFX_FMT_DXT1 ? 8 : 16, block);
        if (glGetError() == GL_NO_ERROR) uses |= FORMAT_TEXTURE;
      }
    } else {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
      if (glGetError() == GL_NO_ERROR) uses |= FORMAT_TEXTURE;
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
      if ((uses & FORMAT_TEXTURE) != 0 && framebuffer_complete()) uses |= FORMAT_RENDER_TARGET;
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    }
    glDeleteTextures(1, &texture);
    context->format_uses[format] = uses;
  }
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
  for (const uint32_t format : {GFX_FMT_D16, GFX_FMT_D32, GFX_FMT_D24S8, GFX_FMT_D24X8, GFX_FMT_D15S1}) {
    const GLenum storage = depth_storage(format);
    uint32_t uses = 0;
    if (storage != 0) {
      const DEPTH_BUFFER depth{make_renderbuffer(storage, 4, 4, 0), format == GFX_FMT_D24S8, 0};
      attach_depth(depth);
      if (glGetError() == GL_NO_ERROR && framebuffer_complete()) uses = FORMAT_DEPTH_STENCIL;
      attach_depth(DEPTH_BUFFER{});
      glDeleteRenderbuffers(1, &depth.renderbuffer);
    }
    context->format_uses[format] = uses;
  }
  GLint max_samples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &max_samples);
  for (uint32_t samples = 2; samples <= 16 && static_cast<GLint>(samples) <= max_samples; ++samples) {
    const GLuint multisampled = make_renderbuffer(GL_RGBA8, 4, 4, samples);
    const DEPTH_BUFFER depth{make_renderbuffer(GL_DEPTH24_STENCIL8, 4, 4, samples), true, samples};
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, multisampled);
    attach_depth(depth);
    if (glGetError() == GL_NO_ERROR && framebuffer_complete()) context->multisample_counts |= static_cast<uint16_t>(1u << (samples - 2));
    attach_depth(DEPTH_BUFFER{});
    glDeleteRenderbuffers(1, &multisampled);
    glDeleteRenderbuffers(1, &depth.renderbuffer);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &framebuffer);
  glDeleteRenderbuffers(1, &colour);
  while (glGetError() != GL_NO_ERROR) {
  }
}

bool format_usable(const CONTEXT& context, uint32_t format, uint32_t use) {
  const auto found = context.format_uses.find(format);
  return found != context.format_uses.end() && (found->second & use) != 0;
}

bool samples_usable(const CONTEXT& context, uint32_t samples) {
  return samples == 0 || (samples >= 2 && samples <= 16 && (context.multisample_counts & (1u << (samples - 2))) != 0);
}

// Keeps the GL driver libraries loaded until the process ends: the EGL
// library unloads them at exit otherwise, and what they still hold would be
// reported without their names.
void keep_driver_libraries() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        const char* name = info->dlpi_name;
        if (name != nullptr && (std::strstr(name, "dri") != nullptr || std::strstr(name, "mesa") != nullptr ||
                                std::strstr(name, "gallium") != nullptr || std::strstr(name, "LLVM") != nullptr ||
                                std::strstr(name, "libGL") != nullptr || std::strstr(name, "libEGL") != nullptr)) {
          dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        }
        return 0;
      },
      nullptr);
}

bool make_egl_context(CONTEXT* context) {
  if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless") &&
      !epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_EXT_platform_base")) {
    return false;
  }
  // The display is initialised once and kept: terminating it unloads the
  // driver, which later contexts would load again.
  static EGLDisplay display = EGL_NO_DISPLAY;
  if (display == EGL_NO_DISPLAY) {
    EGLDisplay made = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0;
    EGLint minor = 0;
    if (made == EGL_NO_DISPLAY || eglInitialize(made, &major, &minor) == EGL_FALSE) return false;
    display = made;
  }
  if (eglBindAPI(EGL_OPENGL_API) == EGL_FALSE) return false;
  const EGLint config_attributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint configs = 0;
  eglChooseConfig(display, config_attributes, &config, 1, &configs);
  const EGLint context_attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                       EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
  EGLContext egl_context = eglCreateContext(display, configs > 0 ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT,
                                            context_attributes);
  if (egl_context == EGL_NO_CONTEXT || eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, egl_context) == EGL_FALSE) {
    if (egl_context != EGL_NO_CONTEXT) eglDestroyContext(display, egl_context);
    return false;
  }
  context->egl_display = display;
  context->egl_context = egl_context;
  context->headless = true;
  keep_driver_libraries();
  return true;
}

// The window's own context (made with the window, which deletes it).
bool make_window_context(CONTEXT* context) {
  SDL_Window* window = reinterpret_cast<SDL_Window*>(win_current_window());
  SDL_GLContext sdl_context = win_window_gl_context();
  if (window == nullptr || sdl_context == nullptr || SDL_GL_MakeCurrent(window, sdl_context) != 0) return false;
  context->sdl_context = sdl_context;
  context->window = window;
  keep_driver_libraries();
  return true;
}

void release_context(CONTEXT* context) {
  if (context->egl_context != EGL_NO_CONTEXT) {
    eglMakeCurrent(context->egl_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(context->egl_display, context->egl_context);
  }
  *context = CONTEXT{};
}

// A vertex shader of the device: its tokens read and translated, and the
// programs it was linked into.
struct OGL_VERTEX_SHADER {
  GFX_VS_SHADER source;
  std::map<std::string, GLuint> programs;  // with the fragment stage of each state key; 0 refused
};

class OGL_DEVICE : public GFX_DEVICE {
 public:
  OGL_DEVICE(CONTEXT* context, const GFX_PRESENT_PARAMETERS& parameters) : context_(context) {
    glGenVertexArrays(1, &vertex_array_);
    glBindVertexArray(vertex_array_);
    glGenBuffers(1, &vertex_buffer_);
    glGenBuffers(1, &index_buffer_);
    make_back_buffer(parameters);
    for (uint32_t& value : render_states_) value = 0;
    render_states_[GFX_RS_ZENABLE] = 1;
    render_states_[GFX_RS_ZFUNC] = GFX_CMP_LESSEQUAL;
    render_states_[GFX_RS_CULLMODE] = GFX_CULL_CCW;
    render_states_[GFX_RS_SRCBLEND] = GFX_BLEND_ONE;
    render_states_[GFX_RS_DESTBLEND] = GFX_BLEND_ZERO;
    render_states_[GFX_RS_BLENDOP] = GFX_BLENDOP_ADD;
    render_states_[GFX_RS_ALPHAFUNC] = GFX_CMP_ALWAYS;
    render_states_[GFX_RS_TEXTUREFACTOR] = 0xFFFFFFFFu;
    render_states_[GFX_RS_COLORVERTEX] = 1;
    render_states_[GFX_RS_COLORWRITEENABLE] = 0xF;
    render_states_[GFX_RS_DIFFUSEMATERIALSOURCE] = GFX_MCS_COLOR1;
    render_states_[GFX_RS_SPECULARMATERIALSOURCE] = GFX_MCS_COLOR2;
    render_states_[GFX_RS_ZWRITEENABLE] = 1;
    render_states_[GFX_RS_STENCILFUNC] = GFX_CMP_ALWAYS;
    render_states_[GFX_RS_STENCILMASK] = render_states_[GFX_RS_STENCILWRITEMASK] = 0xFFFFFFFFu;
    for (uint32_t stage = 0; stage < 8; ++stage) {
      uint32_t* s = stage_states_[stage];
      for (uint32_t i = 0; i < GFX_STAGE_STATE_COUNT; ++i) s[i] = 0;
      s[GFX_TSS_COLOROP] = stage == 0 ? GFX_TOP_MODULATE : GFX_TOP_DISABLE;
      s[GFX_TSS_ALPHAOP] = stage == 0 ? GFX_TOP_SELECTARG1 : GFX_TOP_DISABLE;
      s[GFX_TSS_COLORARG1] = s[GFX_TSS_ALPHAARG1] = GFX_TA_TEXTURE;
      s[GFX_TSS_COLORARG2] = s[GFX_TSS_ALPHAARG2] = GFX_TA_CURRENT;
      s[GFX_TSS_RESULTARG] = GFX_TA_CURRENT;
      s[GFX_TSS_TEXCOORDINDEX] = stage;
      s[GFX_TSS_ADDRESSU] = s[GFX_TSS_ADDRESSV] = GFX_TADDRESS_WRAP;
      s[GFX_TSS_MAGFILTER] = s[GFX_TSS_MINFILTER] = GFX_TEXF_POINT;
    }
    for (GFX_MATRIX* m : {&world_, &view_, &projection_}) *m = identity();
    for (GFX_MATRIX& m : texture_matrices_) m = identity();
    for (GFX_LIGHT& light : lights_) light = GFX_LIGHT{}, light.type = LIGHT_NONE;
  }
  ~OGL_DEVICE() override {
    drop_back_buffer();
    glDeleteBuffers(1, &vertex_buffer_);
    glDeleteBuffers(1, &index_buffer_);
    glDeleteVertexArrays(1, &vertex_array_);
    for (const auto& entry : programs_) glDeleteProgram(entry.second);
    for (auto& [handle, shader] : shaders_) drop_programs(&shader);
  }

  GFX_RESULT test_cooperative_level() override { return gfx_poll_simulated_loss(); }
  GFX_RESULT reset(const GFX_PRESENT_PARAMETERS& parameters) override {
    if (gfx_default_pool_resource_count() > 0 || !samples_usable(*context_, parameters.multisample_type)) {
      return GFX_ERR_INVALIDCALL;
    }
    drop_back_buffer();
    make_back_buffer(parameters);
    gfx_end_simulated_loss();
    return GFX_OK;
  }
  GFX_RESULT present() override {
    if (back_multisample_ != nullptr) back_multisample_->resolve(back_buffer_.get());
    keep_front_buffer();
    if (context_->window != nullptr) {
      int window_width = 0;
      int window_height = 0;
      SDL_GL_GetDrawableSize(context_->window, &window_width, &window_height);
      // Letterboxed: the largest rectangle of the back buffer's shape.
      const double scale = std::min(static_cast<double>(window_width) / parameters_.back_buffer_width,
                                    static_cast<double>(window_height) / parameters_.back_buffer_height);
      const int w = static_cast<int>(parameters_.back_buffer_width * scale);
      const int h = static_cast<int>(parameters_.back_buffer_height * scale);
      const int x = (window_width - w) / 2;
      const int y = (window_height - h) / 2;
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
      glDisable(GL_SCISSOR_TEST);
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
      glBindFramebuffer(GL_READ_FRAMEBUFFER, back_buffer_->framebuffer());
      glBlitFramebuffer(0, 0, static_cast<GLint>(parameters_.back_buffer_width),
                        static_cast<GLint>(parameters_.back_buffer_height), x, y + h, x + w, y, GL_COLOR_BUFFER_BIT,
                        GL_LINEAR);
      SDL_GL_SwapWindow(context_->window);
      bind_target();
    } else {
      glFlush();
    }
    return GFX_OK;
  }
  GFX_RESULT clear(uint32_t flags, uint32_t colour, float z, uint32_t stencil) override {
    bind_target();
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(viewport_.x), static_cast<GLint>(viewport_.y), static_cast<GLsizei>(viewport_.width),
              static_cast<GLsizei>(viewport_.height));
    GLbitfield mask = 0;
    if ((flags & GFX_CLEAR_TARGET) != 0) {
      glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
      glClearColor(((colour >> 16) & 255) / 255.0f, ((colour >> 8) & 255) / 255.0f, (colour & 255) / 255.0f,
                   (colour >> 24) / 255.0f);
      mask |= GL_COLOR_BUFFER_BIT;
    }
    if ((flags & GFX_CLEAR_ZBUFFER) != 0 && depth_.renderbuffer != 0) {
      glDepthMask(GL_TRUE);
      glClearDepth(z);
      mask |= GL_DEPTH_BUFFER_BIT;
    }
    if ((flags & GFX_CLEAR_STENCIL) != 0 && depth_.stencil) {
      glStencilMask(0xFF);
      glClearStencil(static_cast<GLint>(stencil));
      mask |= GL_STENCIL_BUFFER_BIT;
    }
    glClear(mask);
    glDisable(GL_SCISSOR_TEST);
    return glGetError() == GL_NO_ERROR ? GFX_OK : GFX_ERR_INVALIDCALL;
  }
  GFX_RESULT begin_scene() override {
    if (in_scene_) return GFX_ERR_INVALIDCALL;
    in_scene_ = true;
    return GFX_OK;
  }
  GFX_RESULT end_scene() override {
    if (!in_scene_) return GFX_ERR_INVALIDCALL;
    in_scene_ = false;
    return GFX_OK;
  }
  GFX_RESULT set_render_state(uint32_t state, uint32_t value) override {
    if (state >= GFX_RENDER_STATE_COUNT) return GFX_ERR_INVALIDCALL;
    render_states_[state] = value;
    return GFX_OK;
  }
  GFX_RESULT set_texture_stage_state(uint32_t stage, uint32_t state, uint32_t value) override {
    if (stage >= 8 || state >= GFX_STAGE_STATE_COUNT) return GFX_ERR_INVALIDCALL;
    stage_states_[stage][state] = value;
    return GFX_OK;
  }
  GFX_RESULT set_texture(uint32_t stage, GFX_BASE_TEXTURE* texture) override {
    if (stage >= 8) return GFX_ERR_INVALIDCALL;
    textures_[stage] = texture != nullptr && !texture->is_cube() ? static_cast<OGL_TEXTURE*>(texture) : nullptr;
    cubes_[stage] = texture != nullptr && texture->is_cube() ? static_cast<OGL_CUBE_TEXTURE*>(texture) : nullptr;
    return GFX_OK;
  }
  GFX_RESULT set_transform(uint32_t state, const GFX_MATRIX& matrix) override {
    if (state == GFX_TS_WORLD) world_ = matrix;
    else if (state == GFX_TS_VIEW) view_ = matrix;
    else if (state == GFX_TS_PROJECTION) projection_ = matrix;
    else if (state >= GFX_TS_TEXTURE0 && state < GFX_TS_TEXTURE0 + 8) texture_matrices_[state - GFX_TS_TEXTURE0] = matrix;
    else return GFX_ERR_INVALIDCALL;
    return GFX_OK;
  }
  GFX_RESULT set_viewport(const GFX_VIEWPORT& viewport) override {
    if (viewport.width == 0 || viewport.height == 0 || viewport.x + viewport.width > target_width_ ||
        viewport.y + viewport.height > target_height_) {
      return GFX_ERR_INVALIDCALL;
    }
    viewport_ = viewport;
    return GFX_OK;
  }
  GFX_RESULT set_material(const GFX_MATERIAL& material) override {
    material_ = material;
    return GFX_OK;
  }
  GFX_RESULT set_light(uint32_t index, const GFX_LIGHT& light) override {
    if (index >= 8) return GFX_ERR_INVALIDCALL;
    lights_[index] = light;
    return GFX_OK;
  }
  GFX_RESULT light_enable(uint32_t index, bool enable) override {
    if (index >= 8) return GFX_ERR_INVALIDCALL;
    light_enabled_[index] = enable;
    return GFX_OK;
  }
  GFX_RESULT set_vertex_shader(uint32_t handle) override {
    if ((handle & 1) == 0) {
      fvf_ = handle;
      shader_ = nullptr;
      return GFX_OK;
    }
    const auto found = shaders_.find(handle);
    if (found == shaders_.end()) return GFX_ERR_INVALIDCALL;
    shader_ = &found->second;
    const GFX_VS_DECLARATION& declaration = shader_->source.declaration;
    for (size_t i = 0; i < declaration.constant_registers.size(); ++i) {
      std::memcpy(constants_[declaration.constant_registers[i]], &declaration.constant_values[i * 4], 16);
    }
    return GFX_OK;
  }
  GFX_RESULT create_vertex_shader(const uint32_t* declaration, const uint32_t* function, uint32_t words, uint32_t,
                                  uint32_t* handle) override {
    OGL_VERTEX_SHADER shader;
    if (!gfx_vs_prepare(declaration, function, words, &shader.source)) return GFX_ERR_INVALIDCALL;
    // The vertex stage must compile now; programs with the fragment stages
    // of the state keys are linked at the draws that need them.
    const GLuint stage = gfx_gl_compile_stage(GL_VERTEX_SHADER, shader.source.glsl.c_str());
    if (stage == 0) return GFX_ERR_INVALIDCALL;
    glDeleteShader(stage);
    *handle = next_shader_;
    shaders_.emplace(next_shader_, std::move(shader));
    next_shader_ += 2;
    return GFX_OK;
  }
  GFX_RESULT delete_vertex_shader(uint32_t handle) override {
    const auto found = shaders_.find(handle);
    if (found == shaders_.end()) return GFX_ERR_INVALIDCALL;
    if (shader_ == &found->second) shader_ = nullptr;
    drop_programs(&found->second);
    shaders_.erase(found);
    return GFX_OK;
  }
  GFX_RESULT set_vertex_shader_constant(uint32_t first, const float* data, uint32_t count) override {
    if (first > GFX_VS_CONSTANTS || count > GFX_VS_CONSTANTS - first || (count > 0 && data == nullptr)) {
      return GFX_ERR_INVALIDCALL;
    }
    if (count > 0) std::memcpy(constants_[first], data, size_t{count} * 16);
    return GFX_OK;
  }
  GFX_RESULT set_pixel_shader(uint32_t handle) override { return handle == 0 ? GFX_OK : GFX_ERR_INVALIDCALL; }
  GFX_RESULT validate_device(uint32_t* passes) override {
    *passes = 1;
    return GFX_OK;
  }

  GFX_RESULT create_texture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t format,
                            uint32_t pool, GFX_TEXTURE** out) override {
    if (width == 0 || height == 0 || static_cast<GLint>(std::max(width, height)) > context_->max_texture_size) {
      return GFX_ERR_INVALIDCALL;
    }
    if (!gfx_is_colour_format(format) && !(gfx_is_dxt_format(format) && context_->s3tc)) return GFX_ERR_INVALIDCALL;
    if (levels == 0) {
      levels = 1;
      while ((width >> levels) != 0 || (height >> levels) != 0) ++levels;
    }
    OGL_TEXTURE* texture = new OGL_TEXTURE(width, height, levels, usage, format);
    texture->set_pool(pool);
    *out = texture;
    return GFX_OK;
  }
  GFX_RESULT create_cube_texture(uint32_t edge, uint32_t levels, uint32_t, uint32_t format, uint32_t pool,
                                 GFX_CUBE_TEXTURE** out) override {
    if (edge == 0 || static_cast<GLint>(edge) > context_->max_texture_size) return GFX_ERR_INVALIDCALL;
    if (!gfx_is_colour_format(format) && !(gfx_is_dxt_format(format) && context_->s3tc)) return GFX_ERR_INVALIDCALL;
    if (levels == 0) {
      levels = 1;
      while ((edge >> levels) != 0) ++levels;
    }
    OGL_CUBE_TEXTURE* texture = new OGL_CUBE_TEXTURE(edge, levels, format);
    texture->set_pool(pool);
    *out = texture;
    return GFX_OK;
  }
  GFX_RESULT create_render_target(uint32_t width, uint32_t height, uint32_t format, uint32_t multisample, bool,
                                  GFX_SURFACE** out) override {
    if (!format_usable(*context_, format, FORMAT_RENDER_TARGET) || !samples_usable(*context_, multisample) || width == 0 ||
        height == 0) {
      return GFX_ERR_INVALIDCALL;
    }
    OGL_SURFACE* surface =
        new OGL_SURFACE(OGL_SURFACE::COLOUR, {format, GFX_USAGE_RENDERTARGET, GFX_POOL_DEFAULT, multisample, width, height});
    surface->set_pool(GFX_POOL_DEFAULT);
    *out = surface;
    return GFX_OK;
  }
  GFX_RESULT create_depth_stencil_surface(uint32_t width, uint32_t height, uint32_t format, uint32_t multisample,
                                          GFX_SURFACE** out) override {
    if (!format_usable(*context_, format, FORMAT_DEPTH_STENCIL) || !samples_usable(*context_, multisample) || width == 0 ||
        height == 0) {
      return GFX_ERR_INVALIDCALL;
    }
    OGL_SURFACE* surface =
        new OGL_SURFACE(OGL_SURFACE::DEPTH, {format, GFX_USAGE_DEPTHSTENCIL, GFX_POOL_DEFAULT, multisample, width, height});
    surface->set_pool(GFX_POOL_DEFAULT);
    *out = surface;
    return GFX_OK;
  }
  GFX_RESULT create_image_surface(uint32_t width, uint32_t height, uint32_t format, GFX_SURFACE** out) override {
    if (width == 0 || height == 0) return GFX_ERR_INVALIDCALL;
    OGL_SURFACE* surface = new OGL_SURFACE(OGL_SURFACE::IMAGE, {format, 0, GFX_POOL_SYSTEMMEM, 0, width, height});
    surface->set_pool(GFX_POOL_SYSTEMMEM);
    *out = surface;
    return GFX_OK;
  }
  GFX_RESULT create_vertex_buffer(uint32_t length, uint32_t, uint32_t, uint32_t pool, GFX_BUFFER** out) override {
    OGL_BUFFER* buffer = new OGL_BUFFER(length, 0);
    buffer->set_pool(pool);
    *out = buffer;
    return GFX_OK;
  }
  GFX_RESULT create_index_buffer(uint32_t length, uint32_t, uint32_t format, uint32_t pool, GFX_BUFFER** out) override {
    OGL_BUFFER* buffer = new OGL_BUFFER(length, format);
    buffer->set_pool(pool);
    *out = buffer;
    return GFX_OK;
  }
  GFX_RESULT set_render_target(GFX_SURFACE* target, GFX_SURFACE* depth) override {
    OGL_TEXTURE* colour = back_buffer_.get();
    uint32_t level = 0;
    MULTISAMPLE_BUFFER* multisample = back_multisample_.get();
    DEPTH_BUFFER depth_buffer = back_depth_;
    if (target != nullptr) {
      OGL_SURFACE* surface = static_cast<OGL_SURFACE*>(target);
      if (surface->kind() == OGL_SURFACE::DEPTH || surface->kind() == OGL_SURFACE::DEPTH_VIEW ||
          surface->kind() == OGL_SURFACE::IMAGE) {
        return GFX_ERR_INVALIDCALL;
      }
      colour = surface->target();
      level = surface->level();
      multisample = surface->multisample();
      depth_buffer = depth != nullptr ? static_cast<OGL_SURFACE*>(depth)->depth() : DEPTH_BUFFER{};
    }
    // Colour and depth must have the same sample count.
    const uint32_t samples = multisample != nullptr ? multisample->samples() : 0;
    if (depth_buffer.renderbuffer != 0 && depth_buffer.samples != samples) return GFX_ERR_INVALIDCALL;
    current_target_ = colour;
    current_level_ = level;
    current_multisample_ = multisample;
    depth_ = depth_buffer;
    target_width_ = current_target_->width(current_level_);
    target_height_ = current_target_->height(current_level_);
    glBindFramebuffer(GL_FRAMEBUFFER, drawn_framebuffer());
    attach_depth(depth_);
    viewport_ = {0, 0, target_width_, target_height_, 0.0f, 1.0f};
    return GFX_OK;
  }
  GFX_RESULT resolve_render_target(GFX_SURFACE* source, GFX_SURFACE* destination) override {
    if (source == nullptr || destination == nullptr || source == destination) return GFX_ERR_INVALIDCALL;
    OGL_SURFACE* from = static_cast<OGL_SURFACE*>(source);
    OGL_SURFACE* to = static_cast<OGL_SURFACE*>(destination);
    for (OGL_SURFACE* surface : {from, to}) {
      if (surface->kind() == OGL_SURFACE::DEPTH || surface->kind() == OGL_SURFACE::IMAGE) return GFX_ERR_INVALIDCALL;
    }
    const GFX_SURFACE_DESC a = from->get_desc();
    const GFX_SURFACE_DESC b = to->get_desc();
    if (to->multisample() != nullptr || a.width != b.width || a.height != b.height) return GFX_ERR_INVALIDCALL;
    if (from->multisample() != nullptr) {
      from->multisample()->resolve(to->target());
    } else {
      const GLuint read = from->target()->framebuffer();
      const GLuint draw = to->target()->framebuffer();
      glBindFramebuffer(GL_READ_FRAMEBUFFER, read);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, draw);
      glDisable(GL_SCISSOR_TEST);
      glBlitFramebuffer(0, 0, static_cast<GLint>(a.width), static_cast<GLint>(a.height), 0, 0, static_cast<GLint>(a.width),
                        static_cast<GLint>(a.height), GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    if (current_target_ != nullptr) bind_target();
    return glGetError() == GL_NO_ERROR ? GFX_OK : GFX_ERR_INVALIDCALL;
  }
  GFX_RESULT get_back_buffer(GFX_SURFACE** out) override {
    OGL_SURFACE* surface = new OGL_SURFACE(OGL_SURFACE::LEVEL_VIEW,
                                         {parameters_.back_buffer_format, GFX_USAGE_RENDERTARGET, GFX_POOL_MANAGED,
                                          parameters_.multisample_type, parameters_.back_buffer_width,
                                          parameters_.back_buffer_height});
    surface->set_view(back_buffer_.get(), 0, back_multisample_.get());
    *out = surface;
    return GFX_OK;
  }
  GFX_RESULT get_render_target(GFX_SURFACE** out) override {
    if (current_target_ == nullptr) return GFX_ERR_NOTFOUND;
    const uint32_t samples = current_multisample_ != nullptr ? current_multisample_->samples() : 0;
    OGL_SURFACE* surface = new OGL_SURFACE(
        OGL_SURFACE::LEVEL_VIEW, {current_target_->format(), GFX_USAGE_RENDERTARGET, GFX_POOL_MANAGED, samples,
                                  current_target_->width(current_level_), current_target_->height(current_level_)});
    surface->set_view(current_target_, current_level_, current_multisample_);
    *out = surface;
    return GFX_OK;
  }
  GFX_RESULT get_depth_stencil_surface(GFX_SURFACE** out) override {
    if (depth_.renderbuffer == 0) return GFX_ERR_NOTFOUND;
    OGL_SURFACE* surface = new OGL_SURFACE(OGL_SURFACE::DEPTH_VIEW,
                                           {depth_.stencil ? GFX_FMT_D24S8 : GFX_FMT_D24X8, GFX_USAGE_DEPTHSTENCIL,
                                            GFX_POOL_MANAGED, depth_.samples, target_width_, target_height_});
    surface->set_depth_view(depth_);
    *out = surface;
    return GFX_OK;
  }
  GFX_RESULT copy_rects(GFX_SURFACE* source, const GFX_RECT* source_rect, GFX_SURFACE* destination,
                        const GFX_POINT* point) override {
    const GFX_RESULT result = gfx_copy_surface_pixels(source, source_rect, destination, point);
    bind_target();
    return result;
  }
  GFX_RESULT update_texture(GFX_BASE_TEXTURE* source, GFX_BASE_TEXTURE* destination) override {
    if (source == nullptr || destination == nullptr || source->is_cube() || destination->is_cube()) {
      return GFX_ERR_INVALIDCALL;
    }
    const GFX_RESULT result =
        gfx_copy_texture_levels(static_cast<GFX_TEXTURE*>(source), static_cast<GFX_TEXTURE*>(destination));
    bind_target();
    return result;
  }
  GFX_RESULT get_front_buffer(GFX_SURFACE* destination) override {
    OGL_SURFACE* surface = static_cast<OGL_SURFACE*>(destination);
    if (surface == nullptr || surface->kind() != OGL_SURFACE::IMAGE) return GFX_ERR_INVALIDCALL;
    const GFX_SURFACE_DESC desc = surface->get_desc();
    if (desc.format != GFX_FMT_A8R8G8B8) return GFX_ERR_INVALIDCALL;
    GFX_LOCKED_RECT out{};
    if (gfx_failed(surface->lock_rect(&out, nullptr, 0))) return GFX_ERR_INVALIDCALL;
    for (uint32_t row = 0; row < desc.height; ++row) {
      std::memset(static_cast<uint8_t*>(out.bits) + ptrdiff_t{out.pitch} * row, 0, size_t{desc.width} * 4);
    }
    if (front_ != nullptr) {
      GFX_LOCKED_RECT in{};
      front_->lock_rect(0, &in, GFX_LOCK_READONLY);
      const uint32_t width = std::min(desc.width, front_->width(0));
      const uint32_t height = std::min(desc.height, front_->height(0));
      for (uint32_t row = 0; row < height; ++row) {
        std::memcpy(static_cast<uint8_t*>(out.bits) + ptrdiff_t{out.pitch} * row,
                    static_cast<const uint8_t*>(in.bits) + ptrdiff_t{in.pitch} * row, size_t{width} * 4);
      }
      front_->unlock_rect(0);
    }
    surface->unlock_rect();
    bind_target();
    return GFX_OK;
  }
  GFX_RESULT resource_manager_discard_bytes(uint32_t) override { return GFX_OK; }
  GFX_RESULT set_stream_source(uint32_t stream, GFX_BUFFER* buffer, uint32_t stride) override {
    if (stream != 0) return GFX_ERR_INVALIDCALL;
    stream_ = static_cast<OGL_BUFFER*>(buffer);
    stride_ = stride;
    return GFX_OK;
  }
  GFX_RESULT set_indices(GFX_BUFFER* buffer, uint32_t base_vertex) override {
    indices_ = static_cast<OGL_BUFFER*>(buffer);
    base_vertex_ = base_vertex;
    return GFX_OK;
  }
  GFX_RESULT draw_primitive(uint32_t type, uint32_t start_vertex, uint32_t count) override {
    if (stream_ == nullptr || stride_ == 0) return GFX_ERR_INVALIDCALL;
    const uint32_t vertices = vertex_count(type, count);
    const uint64_t end = (uint64_t{start_vertex} + vertices) * stride_;
    if (end > stream_->size()) return GFX_ERR_INVALIDCALL;
    return draw(type, stream_->bytes().data() + size_t{start_vertex} * stride_, vertices, stride_, nullptr, 0);
  }
  GFX_RESULT draw_indexed_primitive(uint32_t type, uint32_t, uint32_t, uint32_t start_index, uint32_t count) override {
    if (stream_ == nullptr || indices_ == nullptr || stride_ == 0) return GFX_ERR_INVALIDCALL;
    const uint32_t index_size = indices_->format() == 102 ? 4 : 2;  // 102: 32-bit indices
    const uint32_t wanted = vertex_count(type, count);
    if ((uint64_t{start_index} + wanted) * index_size > indices_->size()) return GFX_ERR_INVALIDCALL;
    std::vector<uint32_t> list(wanted);
    const uint8_t* from = indices_->bytes().data() + size_t{start_index} * index_size;
    const uint32_t vertex_total = stream_->size() / stride_;
    for (uint32_t i = 0; i < wanted; ++i) {
      uint32_t index = 0;
      std::memcpy(&index, from + size_t{i} * index_size, index_size);
      list[i] = index + base_vertex_;
      if (list[i] >= vertex_total) return GFX_ERR_INVALIDCALL;
    }
    return draw(type, stream_->bytes().data(), vertex_total, stride_, list.data(), wanted);
  }
  GFX_RESULT draw_primitive_up(uint32_t type, uint32_t count, const void* vertices, uint32_t stride) override {
    if (vertices == nullptr || stride == 0) return GFX_ERR_INVALIDCALL;
    return draw(type, static_cast<const uint8_t*>(vertices), vertex_count(type, count), stride, nullptr, 0);
  }
  uint32_t available_texture_memory() override { return video_memory(); }

  static uint32_t video_memory() {
    GLint kilobytes = 0;
    if (epoxy_has_gl_extension("GL_NVX_gpu_memory_info")) {
      glGetIntegerv(0x9049, &kilobytes);  // current available dedicated memory
    } else if (epoxy_has_gl_extension("GL_ATI_meminfo")) {
      GLint values[4] = {};
      glGetIntegerv(0x87FC, values);  // texture free memory
      kilobytes = values[0];
    }
    glGetError();
    return kilobytes > 0 ? static_cast<uint32_t>(std::min<int64_t>(int64_t{kilobytes} * 1024, 0xFFFFFFFFll)) : 256u << 20;
  }

 private:
  static GFX_MATRIX identity() {
    GFX_MATRIX m{};
    for (int i = 0; i < 4; ++i) m.m[i][i] = 1.0f;
    return m;
  }

  static uint32_t vertex_count(uint32_t type, uint32_t count) {
    switch (type) {
      case GFX_PT_POINTLIST: return count;
      case GFX_PT_LINELIST: return count * 2;
      case GFX_PT_LINESTRIP: return count + 1;
      case GFX_PT_TRIANGLELIST: return count * 3;
      default: return count + 2;
    }
  }

  // The program pair of a state key, compiled on first use and kept; 0
  // when the driver refuses it.
  GLuint program_for(const GFX_GL_PROGRAM_KEY& key) {
    const std::string bytes = key.bytes();
    const auto found = programs_.find(bytes);
    if (found != programs_.end()) return found->second;
    const GLuint program = gfx_gl_link(gfx_gl_vertex_shader(key).c_str(), gfx_gl_fragment_shader(key).c_str());
    programs_.emplace(bytes, program);
    return program;
  }

  // The program of a vertex shader with the fragment stage of a state key,
  // linked on first use and kept; 0 when the driver refuses it.
  GLuint shader_program_for(OGL_VERTEX_SHADER* shader, const GFX_GL_PROGRAM_KEY& key) {
    const std::string bytes = key.bytes();
    const auto found = shader->programs.find(bytes);
    if (found != shader->programs.end()) return found->second;
    const GLuint program = gfx_gl_link(shader->source.glsl.c_str(), gfx_gl_fragment_shader(key).c_str());
    shader->programs.emplace(bytes, program);
    return program;
  }
  static void drop_programs(OGL_VERTEX_SHADER* shader) {
    for (const auto& entry : shader->programs) glDeleteProgram(entry.second);
    shader->programs.clear();
  }

  // The state key of the draw about to be made.
  GFX_GL_PROGRAM_KEY program_key() const {
    const uint32_t* rs = render_states_;
    auto small = [](uint32_t value) { return static_cast<uint8_t>(std::min<uint32_t>(value, 255)); };
    GFX_GL_PROGRAM_KEY key;
    key.pretransformed = (fvf_ & 0x00E) == GFX_FVF_XYZRHW;
    key.has_normal = (fvf_ & GFX_FVF_NORMAL) != 0;
    key.has_diffuse = (fvf_ & GFX_FVF_DIFFUSE) != 0;
    key.has_specular = (fvf_ & GFX_FVF_SPECULAR) != 0;
    key.lighting = !key.pretransformed && rs[GFX_RS_LIGHTING] != 0;
    key.specular = rs[GFX_RS_SPECULARENABLE] != 0;
    if (key.lighting) {
      key.local_viewer = rs[GFX_RS_LOCALVIEWER] != 0;
      key.colour_vertex = rs[GFX_RS_COLORVERTEX] != 0;
      key.source[0] = small(rs[GFX_RS_AMBIENTMATERIALSOURCE]);
      key.source[1] = small(rs[GFX_RS_DIFFUSEMATERIALSOURCE]);
      key.source[2] = small(rs[GFX_RS_SPECULARMATERIALSOURCE]);
      key.source[3] = small(rs[GFX_RS_EMISSIVEMATERIALSOURCE]);
      for (uint32_t i = 0; i < 8; ++i) {
        if (light_enabled_[i] && lights_[i].type != LIGHT_NONE) key.light_type[key.light_count++] = small(lights_[i].type);
      }
    }
    key.normalize = rs[GFX_RS_NORMALIZENORMALS] != 0;
    const bool fog = rs[GFX_RS_FOGENABLE] != 0;
    key.fog = fog;
    if (fog) {
      key.table_fog = small(rs[GFX_RS_FOGTABLEMODE]);
      key.vertex_fog = key.table_fog == GFX_FOG_NONE ? small(rs[GFX_RS_FOGVERTEXMODE]) : 0;
      key.range_fog = rs[GFX_RS_RANGEFOGENABLE] != 0;
      // A perspective whose w is the camera depth fogs by w, in camera units.
      key.w_fog = projection_.m[2][3] != 0.0f;
    }
    key.alpha_test = rs[GFX_RS_ALPHATESTENABLE] != 0;
    key.alpha_function = key.alpha_test ? small(rs[GFX_RS_ALPHAFUNC]) : 0;
    key.specular_add = key.specular;
    for (uint32_t stage = 0; stage < 8; ++stage) {
      const uint32_t* st = stage_states_[stage];
      key.colour_op[stage] = small(st[GFX_TSS_COLOROP]);
      if (st[GFX_TSS_COLOROP] == GFX_TOP_DISABLE) break;
      key.colour_arg1[stage] = small(st[GFX_TSS_COLORARG1]);
      key.colour_arg2[stage] = small(st[GFX_TSS_COLORARG2]);
      key.alpha_op[stage] = small(st[GFX_TSS_ALPHAOP]);
      key.alpha_arg1[stage] = small(st[GFX_TSS_ALPHAARG1]);
      key.alpha_arg2[stage] = small(st[GFX_TSS_ALPHAARG2]);
      key.result[stage] = small(st[GFX_TSS_RESULTARG]);
      key.bound[stage] = textures_[stage] != nullptr ? 1 : cubes_[stage] != nullptr ? 2 : 0;
      key.coord_set[stage] = static_cast<uint8_t>(st[GFX_TSS_TEXCOORDINDEX] & 7);
      key.coord_generation[stage] = small(st[GFX_TSS_TEXCOORDINDEX] >> 16);
      key.coord_transform[stage] = st[GFX_TSS_TEXTURETRANSFORMFLAGS] == GFX_TTFF_COUNT3;
    }
    return key;
  }

  void make_back_buffer(const GFX_PRESENT_PARAMETERS& parameters) {
    parameters_ = parameters;
    back_buffer_ = std::make_unique<OGL_TEXTURE>(parameters.back_buffer_width, parameters.back_buffer_height, 1,
                                                GFX_USAGE_RENDERTARGET, parameters.back_buffer_format);
    const uint32_t samples = parameters.multisample_type >= 2 ? parameters.multisample_type : 0;
    if (samples != 0) {
      back_multisample_ = std::make_unique<MULTISAMPLE_BUFFER>(parameters.back_buffer_width, parameters.back_buffer_height,
                                                               samples);
    }
    back_depth_ = DEPTH_BUFFER{};
    if (parameters.enable_auto_depth_stencil) {
      back_depth_.renderbuffer = make_renderbuffer(depth_storage(parameters.auto_depth_stencil_format),
                                                   parameters.back_buffer_width, parameters.back_buffer_height, samples);
      back_depth_.stencil = parameters.auto_depth_stencil_format == GFX_FMT_D24S8;
      back_depth_.samples = samples;
    }
    set_render_target(nullptr, nullptr);
    if (context_->window != nullptr) SDL_GL_SetSwapInterval(parameters.presentation_interval == GFX_PRESENT_INTERVAL_ONE ? 1 : 0);
  }

  // The presented frame stays readable as the front buffer (in 8888).
  void keep_front_buffer() {
    const uint32_t width = back_buffer_->width(0);
    const uint32_t height = back_buffer_->height(0);
    if (front_ == nullptr || front_->width(0) != width || front_->height(0) != height) {
      front_ = std::make_unique<OGL_TEXTURE>(width, height, 1, GFX_USAGE_RENDERTARGET, GFX_FMT_A8R8G8B8);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, back_buffer_->framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, front_->framebuffer());
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, static_cast<GLint>(width), static_cast<GLint>(height), 0, 0, static_cast<GLint>(width),
                      static_cast<GLint>(height), GL_COLOR_BUFFER_BIT, GL_NEAREST);
    bind_target();
  }

  void drop_back_buffer() {
    front_.reset();
    back_buffer_.reset();
    back_multisample_.reset();
    if (back_depth_.renderbuffer != 0) glDeleteRenderbuffers(1, &back_depth_.renderbuffer);
    back_depth_ = DEPTH_BUFFER{};
    current_target_ = nullptr;
    current_multisample_ = nullptr;
  }

  // What clears and draws go to: the multisampled twin when there is one.
  GLuint drawn_framebuffer() {
    return current_multisample_ != nullptr ? current_multisample_->framebuffer()
                                           : current_target_->framebuffer(current_level_);
  }

  void bind_target() {
    if (current_target_ == nullptr) return;
    glBindFramebuffer(GL_FRAMEBUFFER, drawn_framebuffer());
    glViewport(static_cast<GLint>(viewport_.x), static_cast<GLint>(viewport_.y), static_cast<GLsizei>(viewport_.width),
               static_cast<GLsizei>(viewport_.height));
  }

  GLint at(const char* name) { return glGetUniformLocation(program_, name); }
  void uniform_int(const std::string& name, int value) { glUniform1i(at(name.c_str()), value); }
  void uniform_colour(const std::string& name, uint32_t argb) {
    glUniform4f(at(name.c_str()), ((argb >> 16) & 255) / 255.0f, ((argb >> 8) & 255) / 255.0f, (argb & 255) / 255.0f,
                (argb >> 24) / 255.0f);
  }
  void uniform_value(const std::string& name, const GFX_COLOUR_VALUE& c) { glUniform4f(at(name.c_str()), c.r, c.g, c.b, c.a); }
  void uniform_matrix(const std::string& name, const GFX_MATRIX& m) {
    // Row vectors at the facade: the rows uploaded as GL columns give the
    // same products with column vectors.
    glUniformMatrix4fv(at(name.c_str()), 1, GL_FALSE, &m.m[0][0]);
  }
  static GLenum stencil_operation(uint32_t operation) {
    static const GLenum OPERATIONS[9] = {GL_KEEP, GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
    return OPERATIONS[operation < 9 ? operation : 0];
  }
  static float as_float(uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
  }

  // Sends the state to GL for a draw; false when the key's program could
  // not be made.
  bool apply_state() {
    const uint32_t* rs = render_states_;
    // Depth and stencil.
    if (rs[GFX_RS_ZENABLE] != 0 && depth_.renderbuffer != 0) glEnable(GL_DEPTH_TEST); else glDisable(GL_DEPTH_TEST);
    static const GLenum COMPARE[9] = {GL_ALWAYS, GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    glDepthFunc(COMPARE[std::min<uint32_t>(rs[GFX_RS_ZFUNC], 8)]);
    glDepthMask(rs[GFX_RS_ZWRITEENABLE] != 0 ? GL_TRUE : GL_FALSE);
    if (rs[GFX_RS_STENCILENABLE] != 0 && depth_.stencil) {
      glEnable(GL_STENCIL_TEST);
      glStencilFunc(COMPARE[std::min<uint32_t>(rs[GFX_RS_STENCILFUNC], 8)], static_cast<GLint>(rs[GFX_RS_STENCILREF]),
                    rs[GFX_RS_STENCILMASK]);
      glStencilMask(rs[GFX_RS_STENCILWRITEMASK]);
      glStencilOp(stencil_operation(rs[GFX_RS_STENCILFAIL]), stencil_operation(rs[GFX_RS_STENCILZFAIL]),
                  stencil_operation(rs[GFX_RS_STENCILPASS]));
    } else {
      glDisable(GL_STENCIL_TEST);
    }
    // Blending.
    static const GLenum BLEND[11] = {GL_ONE, GL_ZERO, GL_ONE, GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR, GL_SRC_ALPHA,
                                     GL_ONE_MINUS_SRC_ALPHA, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_DST_COLOR,
                                     GL_ONE_MINUS_DST_COLOR};
    static const GLenum BLEND_OP[6] = {GL_FUNC_ADD, GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN, GL_MAX};
    if (rs[GFX_RS_ALPHABLENDENABLE] != 0) {
      glEnable(GL_BLEND);
      glBlendFunc(BLEND[std::min<uint32_t>(rs[GFX_RS_SRCBLEND], 10)], BLEND[std::min<uint32_t>(rs[GFX_RS_DESTBLEND], 10)]);
      glBlendEquation(BLEND_OP[std::min<uint32_t>(rs[GFX_RS_BLENDOP], 5)]);
    } else {
      glDisable(GL_BLEND);
    }
    const uint32_t mask = rs[GFX_RS_COLORWRITEENABLE];
    glColorMask((mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0, (mask & 8) != 0);
    // Culling: the image is stored top row first, which turns the device's
    // clockwise into GL's counter-clockwise.
    if (rs[GFX_RS_CULLMODE] == GFX_CULL_CCW || rs[GFX_RS_CULLMODE] == GFX_CULL_CW) {
      glEnable(GL_CULL_FACE);
      glFrontFace(GL_CCW);
      glCullFace(rs[GFX_RS_CULLMODE] == GFX_CULL_CCW ? GL_BACK : GL_FRONT);
    } else {
      glDisable(GL_CULL_FACE);
    }
    // A vertex shader replaces the fixed-function vertex stage; the
    // fragment stage of the key stays.
    const GFX_GL_PROGRAM_KEY key = program_key();
    program_ = shader_ != nullptr ? shader_program_for(shader_, key) : program_for(key);
    if (program_ == 0) return false;
    glUseProgram(program_);
    if (shader_ != nullptr) {
      glUniform4fv(at("c"), GFX_VS_CONSTANTS, &constants_[0][0]);
      glUniform1i(at("u_w_fog"), key.w_fog);
    }
    glUniform2f(at("u_target"), static_cast<float>(target_width_), static_cast<float>(target_height_));
    glUniform2f(at("u_viewport"), static_cast<float>(viewport_.width), static_cast<float>(viewport_.height));
    uniform_matrix("u_world", world_);
    uniform_matrix("u_view", view_);
    uniform_matrix("u_projection", projection_);
    const GFX_COLOUR_VALUE material[4] = {material_.diffuse, material_.ambient, material_.specular, material_.emissive};
    glUniform4fv(at("u_material"), 4, &material[0].r);
    glUniform1f(at("u_power"), material_.power);
    uniform_colour("u_ambient", rs[GFX_RS_AMBIENT]);
    int count = 0;
    for (uint32_t i = 0; i < 8; ++i) {
      if (!light_enabled_[i] || lights_[i].type == LIGHT_NONE) continue;
      const GFX_LIGHT& l = lights_[i];
      const std::string n = "[" + std::to_string(count) + "]";
      uniform_value("u_light_diffuse" + n, l.diffuse);
      uniform_value("u_light_specular" + n, l.specular);
      uniform_value("u_light_ambient" + n, l.ambient);
      glUniform3f(at(("u_light_position" + n).c_str()), l.position.x, l.position.y, l.position.z);
      glUniform3f(at(("u_light_direction" + n).c_str()), l.direction.x, l.direction.y, l.direction.z);
      glUniform4f(at(("u_light_params" + n).c_str()), l.range, l.falloff, std::cos(l.theta * 0.5f), std::cos(l.phi * 0.5f));
      glUniform3f(at(("u_light_attenuation" + n).c_str()), l.attenuation0, l.attenuation1, l.attenuation2);
      ++count;
    }
    // Fog.
    for (const char* name : {"u_fog_start", "u_fog_end"}) {
      glUniform1f(at(name), as_float(rs[name[6] == 's' ? GFX_RS_FOGSTART : GFX_RS_FOGEND]));
    }
    glUniform1f(at("u_fog_density"), as_float(rs[GFX_RS_FOGDENSITY]));
    const uint32_t fog_colour = rs[GFX_RS_FOGCOLOR];
    glUniform3f(at("u_fog_colour"), ((fog_colour >> 16) & 255) / 255.0f, ((fog_colour >> 8) & 255) / 255.0f,
                (fog_colour & 255) / 255.0f);
    // Alpha test and the stages.
    glUniform1f(at("u_alpha_reference"), static_cast<float>(rs[GFX_RS_ALPHAREF] & 255));
    uniform_colour("u_factor", rs[GFX_RS_TEXTUREFACTOR]);
    for (uint32_t stage = 0; stage < 8; ++stage) {
      const uint32_t* s = stage_states_[stage];
      const std::string n = "[" + std::to_string(stage) + "]";
      uniform_matrix("u_texture_matrix" + n, texture_matrices_[stage]);
      uniform_int("u_texture" + n, static_cast<int>(stage));
      uniform_int("u_cube" + n, static_cast<int>(stage + 8));
      glActiveTexture(GL_TEXTURE8 + stage);
      glBindTexture(GL_TEXTURE_CUBE_MAP, cubes_[stage] != nullptr ? cubes_[stage]->name() : 0);
      if (cubes_[stage] != nullptr) {
        const bool linear = s[GFX_TSS_MAGFILTER] == GFX_TEXF_LINEAR;
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      }
      glActiveTexture(GL_TEXTURE0 + stage);
      glBindTexture(GL_TEXTURE_2D, textures_[stage] != nullptr ? textures_[stage]->name() : 0);
      if (textures_[stage] != nullptr) {
        const bool linear = s[GFX_TSS_MAGFILTER] == GFX_TEXF_LINEAR;
        const uint32_t mip = s[GFX_TSS_MIPFILTER];
        const bool has_mips = textures_[stage]->get_level_count() > 1;
        GLenum minify = linear ? GL_LINEAR : GL_NEAREST;
        if (has_mips && mip == GFX_TEXF_POINT) minify = linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
        if (has_mips && mip == GFX_TEXF_LINEAR) minify = linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(minify));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, s[GFX_TSS_ADDRESSU] == GFX_TADDRESS_CLAMP ? GL_CLAMP_TO_EDGE : GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, s[GFX_TSS_ADDRESSV] == GFX_TADDRESS_CLAMP ? GL_CLAMP_TO_EDGE : GL_REPEAT);
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_LOD_BIAS, as_float(s[GFX_TSS_MIPMAPLODBIAS]));
      }
    }
    glActiveTexture(GL_TEXTURE0);
    return true;
  }

  // Sets up the attributes of the current vertex format over bytes already
  // in the vertex buffer object.
  bool bind_attributes(uint32_t stride) {
    for (GLuint i = 0; i < 16; ++i) glDisableVertexAttribArray(i);
    size_t offset = 0;
    const uint32_t position = fvf_ & 0x00E;
    if (position == 0) return false;
    const GLint components = position == GFX_FVF_XYZRHW ? 4 : 3;
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, components, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride), reinterpret_cast<void*>(offset));
    if (components == 3) glVertexAttrib4f(0, 0, 0, 0, 1);
    offset += size_t(components) * 4;
    // XYZB1 (6) to XYZB5 (14): the blend weights follow the position. The
    // fixed-function path does no vertex blending (one world matrix, as
    // with blending off), so they are stepped over.
    if (position >= 6) offset += size_t((position - 4) / 2) * 4;
    if ((fvf_ & GFX_FVF_NORMAL) != 0) {
      glEnableVertexAttribArray(1);
      glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride), reinterpret_cast<void*>(offset));
      offset += 12;
    }
    if ((fvf_ & GFX_FVF_DIFFUSE) != 0) {
      glEnableVertexAttribArray(2);
      glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, static_cast<GLsizei>(stride), reinterpret_cast<void*>(offset));
      offset += 4;
    }
    if ((fvf_ & GFX_FVF_SPECULAR) != 0) {
      glEnableVertexAttribArray(3);
      glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, static_cast<GLsizei>(stride), reinterpret_cast<void*>(offset));
      offset += 4;
    }
    const uint32_t sets = std::min<uint32_t>((fvf_ >> GFX_FVF_TEXCOUNT_SHIFT) & 15, 8);
    for (uint32_t set = 0; set < sets; ++set) {
      glEnableVertexAttribArray(4 + set);
      glVertexAttribPointer(4 + set, 2, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride), reinterpret_cast<void*>(offset));
      offset += 8;
    }
    return offset <= stride;
  }

  GFX_RESULT draw(uint32_t type, const uint8_t* vertices, uint32_t vertex_count, uint32_t stride,
                  const uint32_t* indices, uint32_t index_count) {
    if (!in_scene_ || current_target_ == nullptr) return GFX_ERR_INVALIDCALL;
    bind_target();
    glBindVertexArray(vertex_array_);
    glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(size_t{vertex_count} * stride), vertices, GL_STREAM_DRAW);
    const bool bound = shader_ != nullptr ? gfx_gl_bind_declaration(shader_->source.declaration, stride) : bind_attributes(stride);
    if (!bound) return GFX_ERR_INVALIDCALL;
    if (!apply_state()) return GFX_ERR_INVALIDCALL;
    static const GLenum MODES[7] = {GL_POINTS, GL_POINTS, GL_LINES, GL_LINE_STRIP, GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN};
    const GLenum mode = MODES[std::min<uint32_t>(type, 6)];
    if (indices != nullptr) {
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, index_buffer_);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(size_t{index_count} * 4), indices, GL_STREAM_DRAW);
      glDrawElements(mode, static_cast<GLsizei>(index_count), GL_UNSIGNED_INT, nullptr);
    } else {
      glDrawArrays(mode, 0, static_cast<GLsizei>(vertex_count));
    }
    return glGetError() == GL_NO_ERROR ? GFX_OK : GFX_ERR_INVALIDCALL;
  }

  CONTEXT* context_;
  GFX_PRESENT_PARAMETERS parameters_{};
  std::unique_ptr<OGL_TEXTURE> back_buffer_;
  std::unique_ptr<MULTISAMPLE_BUFFER> back_multisample_;  // the back buffer's twin when multisampled
  DEPTH_BUFFER back_depth_;
  OGL_TEXTURE* current_target_ = nullptr;
  uint32_t current_level_ = 0;
  MULTISAMPLE_BUFFER* current_multisample_ = nullptr;
  DEPTH_BUFFER depth_;
  std::unique_ptr<OGL_TEXTURE> front_;  // the last presented frame
  uint32_t target_width_ = 0, target_height_ = 0;
  GFX_VIEWPORT viewport_{};
  std::map<std::string, GLuint> programs_;  // by state key; 0 a refused key
  GLuint program_ = 0;                       // the current draw's
  GLuint vertex_array_ = 0, vertex_buffer_ = 0, index_buffer_ = 0;
  bool in_scene_ = false;
  uint32_t render_states_[GFX_RENDER_STATE_COUNT];
  uint32_t stage_states_[8][GFX_STAGE_STATE_COUNT];
  OGL_TEXTURE* textures_[8] = {};
  OGL_CUBE_TEXTURE* cubes_[8] = {};
  GFX_MATRIX world_, view_, projection_, texture_matrices_[8];
  GFX_MATERIAL material_{};
  GFX_LIGHT lights_[8];
  bool light_enabled_[8] = {};
  uint32_t fvf_ = GFX_FVF_XYZ;
  // Vertex shaders by handle (odd numbers, never reused), the current one
  // (null: the fixed-function stage) and the constant registers.
  std::map<uint32_t, OGL_VERTEX_SHADER> shaders_;
  uint32_t next_shader_ = 1;
  OGL_VERTEX_SHADER* shader_ = nullptr;
  float constants_[GFX_VS_CONSTANTS][4] = {};
  OGL_BUFFER* stream_ = nullptr;
  uint32_t stride_ = 0;
  OGL_BUFFER* indices_ = nullptr;
  uint32_t base_vertex_ = 0;
};

class OGL_SYSTEM : public GFX_SYSTEM {
 public:
  explicit OGL_SYSTEM(const CONTEXT& context) : context_(context) {
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &context_.max_texture_size);
    context_.s3tc = epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc");
    probe_formats(&context_);
    if (context_.headless) {
      for (const auto& size : {std::pair{640u, 480u}, {800u, 600u}, {1024u, 768u}, {1280u, 720u}, {1280u, 1024u},
                               {1600u, 1200u}, {1920u, 1080u}}) {
        for (const uint32_t format : {GFX_FMT_X8R8G8B8, GFX_FMT_R5G6B5}) modes_.push_back({size.first, size.second, 60, format});
      }
      desktop_bits_ = 32;
      return;
    }
    SDL_DisplayMode desktop{};
    SDL_GetDesktopDisplayMode(0, &desktop);
    desktop_bits_ = SDL_BITSPERPIXEL(desktop.format) >= 24 ? 32 : static_cast<int32_t>(SDL_BITSPERPIXEL(desktop.format));
    std::vector<std::pair<uint32_t, uint32_t>> sizes;
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
      SDL_DisplayMode mode{};
      if (SDL_GetDisplayMode(0, i, &mode) != 0) continue;
      const std::pair<uint32_t, uint32_t> size{static_cast<uint32_t>(mode.w), static_cast<uint32_t>(mode.h)};
      if (std::find(sizes.begin(), sizes.end(), size) == sizes.end()) sizes.push_back(size);
    }
    const std::pair<uint32_t, uint32_t> desktop_size{static_cast<uint32_t>(desktop.w), static_cast<uint32_t>(desktop.h)};
    if (std::find(sizes.begin(), sizes.end(), desktop_size) == sizes.end()) sizes.push_back(desktop_size);
    for (const auto& size : {std::pair{640u, 480u}, {800u, 600u}, {1024u, 768u}}) {
      if (std::find(sizes.begin(), sizes.end(), size) == sizes.end()) sizes.push_back(size);
    }
    for (const auto& size : sizes) {
      for (const uint32_t format : {GFX_FMT_X8R8G8B8, GFX_FMT_R5G6B5}) modes_.push_back({size.first, size.second, 0, format});
    }
  }
  ~OGL_SYSTEM() override { release_context(&context_); }

  uint32_t get_adapter_count() override { return 1; }
  GFX_RESULT get_adapter_identifier(uint32_t adapter, GFX_ADAPTER_IDENTIFIER* out) override {
    if (adapter != 0) return GFX_ERR_INVALIDCALL;
    *out = GFX_ADAPTER_IDENTIFIER{};
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    std::snprintf(out->description, sizeof out->description, "%s", renderer != nullptr ? renderer : "OpenGL");
    std::snprintf(out->driver, sizeof out->driver, "%s", version != nullptr ? version : "OpenGL");
    out->product = 3;
    out->version = 3;
    out->whql_level = 1;
    return GFX_OK;
  }
  uint32_t get_adapter_mode_count(uint32_t adapter) override { return adapter == 0 ? static_cast<uint32_t>(modes_.size()) : 0; }
  GFX_RESULT enum_adapter_modes(uint32_t adapter, uint32_t mode, GFX_DISPLAY_MODE* out) override {
    if (adapter != 0 || mode >= modes_.size()) return GFX_ERR_INVALIDCALL;
    *out = modes_[mode];
    return GFX_OK;
  }
  GFX_RESULT get_device_caps(uint32_t adapter, uint32_t device_type, GFX_CAPS* out) override {
    // The reference rasteriser does not exist here: HAL only.
    if (adapter != 0 || device_type != GFX_DEVTYPE_HAL) return GFX_ERR_NOTAVAILABLE;
    const GFX_CAPS caps = gfx_full_caps(static_cast<uint32_t>(context_.max_texture_size));
    *out = caps;
    return GFX_OK;
  }
  GFX_RESULT check_device_format(uint32_t adapter, uint32_t device_type, uint32_t, uint32_t usage, uint32_t,
                                 uint32_t format) override {
    if (adapter != 0 || device_type != GFX_DEVTYPE_HAL) return GFX_ERR_NOTAVAILABLE;
    uint32_t use = FORMAT_TEXTURE;
    if ((usage & GFX_USAGE_DEPTHSTENCIL) != 0) use = FORMAT_DEPTH_STENCIL;
    else if ((usage & GFX_USAGE_RENDERTARGET) != 0) use = FORMAT_RENDER_TARGET;
    return format_usable(context_, format, use) ? GFX_OK : GFX_ERR_NOTAVAILABLE;
  }
  GFX_RESULT check_device_multisample_type(uint32_t adapter, uint32_t device_type, uint32_t format, bool,
                                           uint32_t multisample) override {
    if (adapter != 0 || device_type != GFX_DEVTYPE_HAL) return GFX_ERR_NOTAVAILABLE;
    const bool target = format_usable(context_, format, FORMAT_RENDER_TARGET) ||
                        format_usable(context_, format, FORMAT_DEPTH_STENCIL);
    return target && samples_usable(context_, multisample) ? GFX_OK : GFX_ERR_NOTAVAILABLE;
  }
  GFX_RESULT check_depth_stencil_match(uint32_t adapter, uint32_t device_type, uint32_t, uint32_t,
                                       uint32_t depth_format) override {
    if (adapter != 0 || device_type != GFX_DEVTYPE_HAL) return GFX_ERR_NOTAVAILABLE;
    return format_usable(context_, depth_format, FORMAT_DEPTH_STENCIL) ? GFX_OK : GFX_ERR_NOTAVAILABLE;
  }
  GFX_RESULT create_device(uint32_t adapter, uint32_t device_type, WIN_WINDOW*, uint32_t,
                           const GFX_PRESENT_PARAMETERS& parameters, GFX_DEVICE** out) override {
    if (adapter != 0 || device_type != GFX_DEVTYPE_HAL || parameters.back_buffer_width == 0 ||
        parameters.back_buffer_height == 0 || !samples_usable(context_, parameters.multisample_type) ||
        !format_usable(context_, parameters.back_buffer_format, FORMAT_RENDER_TARGET) ||
        (parameters.enable_auto_depth_stencil &&
         !format_usable(context_, parameters.auto_depth_stencil_format, FORMAT_DEPTH_STENCIL))) {
      return GFX_ERR_INVALIDCALL;
    }
    if (context_.window != nullptr && !parameters.windowed) {
      // Full screen is a borderless window of the desktop's size: the
      // desktop's resolution never changes.
      SDL_SetWindowFullscreen(context_.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else if (context_.window != nullptr) {
      SDL_SetWindowFullscreen(context_.window, 0);
    }
    gfx_end_simulated_loss();
    *out = new OGL_DEVICE(&context_, parameters);
    return GFX_OK;
  }
  int32_t desktop_bits_per_pixel() override { return desktop_bits_; }
  uint32_t video_memory() override { return OGL_DEVICE::video_memory(); }

 private:
  CONTEXT context_;
  std::vector<GFX_DISPLAY_MODE> modes_;
  int32_t desktop_bits_ = 32;
};

}  // namespace

GFX_SYSTEM* gfx_gl_create_system(bool headless) {
  CONTEXT context;
  if (!headless && !make_window_context(&context)) headless = true;
  if (headless && !make_egl_context(&context)) return nullptr;
  if (epoxy_gl_version() < 33) {
    release_context(&context);
    return nullptr;
  }
  return new OGL_SYSTEM(context);
}
