#pragma once

// GL entry points of the current context, resolved at run time. Only the
// prototypes' types come from the system header; nothing links against libGL
// symbols directly, so the library works with whatever GL the host made current.
#include <GL/glcorearb.h>

namespace rive::gl {

// Name of every entry point the bridge and the renderer call, with its type.
#define RIVE_GL_FUNCTIONS(X)                                                                                           \
    X(GetString, PFNGLGETSTRINGPROC)                                                                                   \
    X(GetError, PFNGLGETERRORPROC)                                                                                     \
    X(GenTextures, PFNGLGENTEXTURESPROC)                                                                               \
    X(DeleteTextures, PFNGLDELETETEXTURESPROC)                                                                         \
    X(ActiveTexture, PFNGLACTIVETEXTUREPROC)                                                                           \
    X(BindTexture, PFNGLBINDTEXTUREPROC)                                                                               \
    X(TexParameteri, PFNGLTEXPARAMETERIPROC)                                                                           \
    X(TexStorage2D, PFNGLTEXSTORAGE2DPROC)                                                                             \
    X(TexSubImage2D, PFNGLTEXSUBIMAGE2DPROC)                                                                           \
    X(PixelStorei, PFNGLPIXELSTOREIPROC)                                                                               \
    X(GenFramebuffers, PFNGLGENFRAMEBUFFERSPROC)                                                                       \
    X(DeleteFramebuffers, PFNGLDELETEFRAMEBUFFERSPROC)                                                                 \
    X(BindFramebuffer, PFNGLBINDFRAMEBUFFERPROC)                                                                       \
    X(FramebufferTexture2D, PFNGLFRAMEBUFFERTEXTURE2DPROC)                                                             \
    X(CheckFramebufferStatus, PFNGLCHECKFRAMEBUFFERSTATUSPROC)                                                         \
    X(ReadBuffer, PFNGLREADBUFFERPROC)                                                                                 \
    X(ReadPixels, PFNGLREADPIXELSPROC)                                                                                 \
    X(Flush, PFNGLFLUSHPROC)

struct GLFunctions {
#define RIVE_GL_DECLARE_MEMBER(name, type) type name = nullptr;
    RIVE_GL_FUNCTIONS(RIVE_GL_DECLARE_MEMBER)
#undef RIVE_GL_DECLARE_MEMBER

    // True when every entry point above was found.
    bool complete() const;
};

// The entry points of the latest load; all null before the first.
// The returned table is never freed, so callers may keep the reference.
const GLFunctions& glFunctions();

} // namespace rive::gl
