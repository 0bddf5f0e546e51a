// The display without a screen: Mesa's surfaceless EGL platform, drawn by the CPU when there is no
// GPU. Frames live only in the device's screen buffer.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <cstring>

#include "base/failure.h"
#include "engine/render/display.h"
#include "engine/render/gl/device.h"

namespace engine {

namespace {

class HeadlessDisplay final : public Display {
 public:
  HeadlessDisplay(EGLDisplay egl, EGLContext context, int32_t width, int32_t height)
      : Display(true, width, height), egl_(egl), context_(context) {
    device_ = std::make_unique<gl::Device>(width, height);
  }
  ~HeadlessDisplay() override {
    device_.reset();
    eglMakeCurrent(egl_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(egl_, context_);
    // The display stays initialised: unloading the driver would orphan what it keeps for reuse.
  }
  void poll_events() override {}
  // No swap ends the frame here, so the driver would keep queueing frames (and the buffers they
  // read) for ever; a flush hands each frame over as a swap does.
  void present() override { glFlush(); }
  std::string describe() const override {
    const char* vendor = eglQueryString(egl_, EGL_VENDOR);
    return std::string("headless EGL (") + (vendor ? vendor : "?") + ")";
  }

 private:
  EGLDisplay egl_;
  EGLContext context_;
};

[[noreturn]] void no_gl(const char* what) {
  const EGLint error = eglGetError();
  if (error == EGL_SUCCESS) base::fail(base::FailureKind::IO, "no OpenGL ES 3 without a display: {}", what);
  base::fail(base::FailureKind::IO, "no OpenGL ES 3 without a display: {} (EGL error 0x{:x})", what,
             static_cast<unsigned>(error));
}

}  // namespace

std::unique_ptr<Display> open_headless_display(const Display::Options& options) {
  const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!extensions || !std::strstr(extensions, "EGL_MESA_platform_surfaceless"))
    no_gl("EGL has no surfaceless platform");
  auto get_display =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!get_display) no_gl("eglGetPlatformDisplayEXT is missing");
  EGLDisplay egl = get_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  EGLint major = 0, minor = 0;
  if (egl == EGL_NO_DISPLAY || !eglInitialize(egl, &major, &minor)) no_gl("EGL does not start");
  if (!eglBindAPI(EGL_OPENGL_ES_API)) {
    eglTerminate(egl);
    no_gl("EGL has no OpenGL ES");
  }
  const EGLint config_attributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, 0, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint found = 0;
  eglChooseConfig(egl, config_attributes, &config, 1, &found);
  const EGLint context_attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
  EGLContext context =
      eglCreateContext(egl, found ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, context_attributes);
  if (context == EGL_NO_CONTEXT) {
    eglTerminate(egl);
    no_gl("no OpenGL ES 3 context");
  }
  if (!eglMakeCurrent(egl, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
    eglDestroyContext(egl, context);
    eglTerminate(egl);
    no_gl("the context cannot be made current");
  }
  return std::make_unique<HeadlessDisplay>(egl, context, options.width, options.height);
}

}  // namespace engine
