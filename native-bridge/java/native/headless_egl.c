/*
 * Creates and destroys an OpenGL context that needs neither a window nor a drawing surface.
 * headlessEglOpen resets the struct and lets makeCurrent go through display, config and context,
 * with each step relying on the one before. On failure it calls headlessEglClose, which releases
 * whatever the struct records.
 */
#include "headless_egl.h"

#include <EGL/eglext.h>

#include <stddef.h>

/* The function belongs to an EGL extension, so it is looked up at run time; a null lookup is
   reported as having no display. */
static EGLDisplay surfacelessDisplay(void) {
    PFNEGLGETPLATFORMDISPLAYEXTPROC getPlatformDisplay =
        (PFNEGLGETPLATFORMDISPLAYEXTPROC)eglGetProcAddress("eglGetPlatformDisplayEXT");
    if (getPlatformDisplay == NULL)
        return EGL_NO_DISPLAY;
    return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, NULL);
}

/* Failures are returned as string literals, so the caller must not free them. */
static const char* makeCurrent(HeadlessEgl* gl) {
    /* The surface type is named because EGL otherwise asks for window support by default. */
    static const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                              EGL_PBUFFER_BIT,
                                              EGL_RENDERABLE_TYPE,
                                              EGL_OPENGL_BIT,
                                              EGL_RED_SIZE,
                                              8,
                                              EGL_GREEN_SIZE,
                                              8,
                                              EGL_BLUE_SIZE,
                                              8,
                                              EGL_ALPHA_SIZE,
                                              8,
                                              EGL_NONE};
    static const EGLint contextAttributes[] = {
        EGL_CONTEXT_MAJOR_VERSION,           3,       EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    EGLConfig config;
    EGLint configCount = 0;

    gl->display = surfacelessDisplay();
    if (gl->display == EGL_NO_DISPLAY)
        return "no EGL display on the surfaceless platform";
    if (!eglInitialize(gl->display, NULL, NULL))
        return "eglInitialize failed";
    /* This must precede eglCreateContext, which creates a context for the bound API, and EGL's
       default is OpenGL ES. */
    if (!eglBindAPI(EGL_OPENGL_API))
        return "eglBindAPI(EGL_OPENGL_API) failed";
    /* eglChooseConfig can succeed with no match, hence the test of the count. */
    if (!eglChooseConfig(gl->display, configAttributes, &config, 1, &configCount) || configCount < 1)
        return "no EGL config for desktop GL";
    gl->context = eglCreateContext(gl->display, config, EGL_NO_CONTEXT, contextAttributes);
    if (gl->context == EGL_NO_CONTEXT)
        return "eglCreateContext failed for GL 3.3 core";
    if (!eglMakeCurrent(gl->display, EGL_NO_SURFACE, EGL_NO_SURFACE, gl->context))
        return "eglMakeCurrent without a surface failed";
    return NULL;
}

const char* headlessEglOpen(HeadlessEgl* gl) {
    const char* failure;
    /* Both fields are set before anything can fail, so closing after an early failure sees no
       context and does nothing. */
    gl->display = EGL_NO_DISPLAY;
    gl->context = EGL_NO_CONTEXT;
    failure = makeCurrent(gl);
    if (failure != NULL)
        headlessEglClose(gl);
    return failure;
}

void headlessEglClose(HeadlessEgl* gl) {
    if (gl->context != EGL_NO_CONTEXT) {
        /* Unbinding affects only the calling thread, so close on the thread that holds the
           context. EGL delays destroying a context while it is current. */
        eglMakeCurrent(gl->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(gl->display, gl->context);
        gl->context = EGL_NO_CONTEXT;
    }
    /* The display is shared by the process (EGL keeps one per platform), so it
     * stays initialised for later contexts. */
}
