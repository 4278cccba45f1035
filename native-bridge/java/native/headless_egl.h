/* A desktop GL context (3.3 core or later) on Mesa's surfaceless EGL
 * platform, current on the calling thread without any surface. */
#ifndef KELVARA_HEADLESS_EGL_H
#define KELVARA_HEADLESS_EGL_H

#include <EGL/egl.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct HeadlessEgl {
    EGLDisplay display;
    EGLContext context;
} HeadlessEgl;

/* Makes a new context current; returns null on success, else what failed
 * (anything made so far is released). */
const char* headlessEglOpen(HeadlessEgl* gl);

/* Releases the context from the calling thread and destroys it. */
void headlessEglClose(HeadlessEgl* gl);

#ifdef __cplusplus
}
#endif

#endif
