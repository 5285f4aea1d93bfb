/*
 * Builds and frees off-screen framebuffers, each with a colour texture and a depth renderbuffer,
 * while keeping the drawing code's idea of the bound framebuffer in step with GL.
 */
#include "platform/render_target.h"

#include <epoxy/gl.h>

#include "base/check.h"
#include "platform/draw.h"
#include "platform/gl_draw.h"

namespace vt {

RenderTarget create_render_target(int width, int height) {
  VT_CHECK(width > 0 && height > 0);
  // Shapes queued so far must be drawn before the framebuffer binding changes below.
  flush_drawing();
  RenderTarget rt;
  rt.texture = create_texture(width, height, {});
  glGenRenderbuffers(1, &rt.depth_buffer);
  glBindRenderbuffer(GL_RENDERBUFFER, rt.depth_buffer);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glGenFramebuffers(1, &rt.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, rt.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, rt.texture.id, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rt.depth_buffer);
  VT_CHECK(glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE);
  detail::rebind_destination();
  return rt;
}

void destroy_render_target(RenderTarget& target) {
  // Destroying resets the target, so a second call stops here.
  if (target.framebuffer == 0) return;
  // Comes before the deletion, as GL may give the freed name to a new framebuffer.
  detail::forget_framebuffer(target.framebuffer);
  glDeleteFramebuffers(1, &target.framebuffer);
  glDeleteRenderbuffers(1, &target.depth_buffer);
  destroy_texture(target.texture);
  target = {};
}

}  // namespace vt
