/*
 * Lists GL functions as name and type pairs in three macros and expands those lists into one table
 * of function pointers, so a function is named once and its member follows from that entry. The
 * lists differ in what a gap means: the first is the common base, the second is needed on top of
 * it to draw with GL, and the third may be absent from a usable context. Code reaches GL by taking
 * the table from glFunctions() and calling through its members. That works only after a load has
 * filled the table while a GL context was current; until then the members are null and calling one
 * is undefined behaviour. A load can leave gaps, so ask complete() or rendererComplete() before
 * relying on a list.
 */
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

// Entry points the GL renderer draws with on top of the ones above (GL 3.3).
#define RIVE_GL_RENDERER_FUNCTIONS(X)                                                                                  \
    X(GetIntegerv, PFNGLGETINTEGERVPROC)                                                                               \
    X(GetStringi, PFNGLGETSTRINGIPROC)                                                                                 \
    X(Enable, PFNGLENABLEPROC)                                                                                         \
    X(Disable, PFNGLDISABLEPROC)                                                                                       \
    X(Viewport, PFNGLVIEWPORTPROC)                                                                                     \
    X(Scissor, PFNGLSCISSORPROC)                                                                                       \
    X(ClearColor, PFNGLCLEARCOLORPROC)                                                                                 \
    X(ClearStencil, PFNGLCLEARSTENCILPROC)                                                                             \
    X(Clear, PFNGLCLEARPROC)                                                                                           \
    X(ColorMask, PFNGLCOLORMASKPROC)                                                                                   \
    X(StencilFunc, PFNGLSTENCILFUNCPROC)                                                                               \
    X(StencilOp, PFNGLSTENCILOPPROC)                                                                                   \
    X(StencilOpSeparate, PFNGLSTENCILOPSEPARATEPROC)                                                                   \
    X(StencilMask, PFNGLSTENCILMASKPROC)                                                                               \
    X(BlendFunc, PFNGLBLENDFUNCPROC)                                                                                   \
    X(BlendEquation, PFNGLBLENDEQUATIONPROC)                                                                           \
    X(CreateShader, PFNGLCREATESHADERPROC)                                                                             \
    X(ShaderSource, PFNGLSHADERSOURCEPROC)                                                                             \
    X(CompileShader, PFNGLCOMPILESHADERPROC)                                                                           \
    X(GetShaderiv, PFNGLGETSHADERIVPROC)                                                                               \
    X(GetShaderInfoLog, PFNGLGETSHADERINFOLOGPROC)                                                                     \
    X(DeleteShader, PFNGLDELETESHADERPROC)                                                                             \
    X(CreateProgram, PFNGLCREATEPROGRAMPROC)                                                                           \
    X(AttachShader, PFNGLATTACHSHADERPROC)                                                                             \
    X(LinkProgram, PFNGLLINKPROGRAMPROC)                                                                               \
    X(GetProgramiv, PFNGLGETPROGRAMIVPROC)                                                                             \
    X(DeleteProgram, PFNGLDELETEPROGRAMPROC)                                                                           \
    X(UseProgram, PFNGLUSEPROGRAMPROC)                                                                                 \
    X(GetUniformLocation, PFNGLGETUNIFORMLOCATIONPROC)                                                                 \
    X(Uniform1i, PFNGLUNIFORM1IPROC)                                                                                   \
    X(Uniform1f, PFNGLUNIFORM1FPROC)                                                                                   \
    X(Uniform2f, PFNGLUNIFORM2FPROC)                                                                                   \
    X(Uniform2fv, PFNGLUNIFORM2FVPROC)                                                                                 \
    X(Uniform4f, PFNGLUNIFORM4FPROC)                                                                                   \
    X(UniformMatrix3fv, PFNGLUNIFORMMATRIX3FVPROC)                                                                     \
    X(GenBuffers, PFNGLGENBUFFERSPROC)                                                                                 \
    X(DeleteBuffers, PFNGLDELETEBUFFERSPROC)                                                                           \
    X(BindBuffer, PFNGLBINDBUFFERPROC)                                                                                 \
    X(BufferData, PFNGLBUFFERDATAPROC)                                                                                 \
    X(GenVertexArrays, PFNGLGENVERTEXARRAYSPROC)                                                                       \
    X(DeleteVertexArrays, PFNGLDELETEVERTEXARRAYSPROC)                                                                 \
    X(BindVertexArray, PFNGLBINDVERTEXARRAYPROC)                                                                       \
    X(EnableVertexAttribArray, PFNGLENABLEVERTEXATTRIBARRAYPROC)                                                       \
    X(VertexAttribPointer, PFNGLVERTEXATTRIBPOINTERPROC)                                                               \
    X(DrawArrays, PFNGLDRAWARRAYSPROC)                                                                                 \
    X(DrawArraysInstanced, PFNGLDRAWARRAYSINSTANCEDPROC)                                                               \
    X(DrawElements, PFNGLDRAWELEMENTSPROC)                                                                             \
    X(TexImage2D, PFNGLTEXIMAGE2DPROC)                                                                                 \
    X(TexImage2DMultisample, PFNGLTEXIMAGE2DMULTISAMPLEPROC)                                                           \
    X(GenerateMipmap, PFNGLGENERATEMIPMAPPROC)                                                                         \
    X(GenRenderbuffers, PFNGLGENRENDERBUFFERSPROC)                                                                     \
    X(DeleteRenderbuffers, PFNGLDELETERENDERBUFFERSPROC)                                                               \
    X(BindRenderbuffer, PFNGLBINDRENDERBUFFERPROC)                                                                     \
    X(RenderbufferStorageMultisample, PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC)                                         \
    X(FramebufferRenderbuffer, PFNGLFRAMEBUFFERRENDERBUFFERPROC)                                                       \
    X(BlitFramebuffer, PFNGLBLITFRAMEBUFFERPROC)

// Entry points used only when the context has them.
#define RIVE_GL_OPTIONAL_FUNCTIONS(X) X(BlendBarrierKHR, PFNGLBLENDBARRIERKHRPROC)

// One pointer for each entry of the three lists, named as in GL but without the gl prefix:
// glGenTextures is reached as glFunctions().GenTextures(...). Null means the function was not
// found, and the struct does nothing to guard a call through a null member. The caller therefore
// has to know which list a function is in: complete() answers for the base list,
// rendererComplete() for the renderer's list as well, and an optional one such as BlendBarrierKHR
// needs its own null test right before use. The struct owns nothing, so copying it copies just the
// pointers. On some platforms a pointer is valid only for the context it was resolved on, so a
// copy kept across a context change can go stale.
struct GLFunctions {
// Turns one list entry into one member, swapping the two arguments into declaration order:
// X(Flush, PFNGLFLUSHPROC) becomes PFNGLFLUSHPROC Flush = nullptr; and so on down the list. The
// semicolon belongs to the macro because the lists put no separator between their entries. The
// initializer matters as much as the type: without it a default-initialized table would hold
// indeterminate pointers, and a null test could not tell a missing function from a found one. The
// type has to be the pointer type the GL header declares for that very function, since a
// mismatched one would still compile here and then call with the wrong signature.
#define RIVE_GL_DECLARE_MEMBER(name, type) type name = nullptr;
    // The three lists expand into the same struct, so a name may stand in only one of them;
    // adding, say, GetString to the renderer's list as well would declare the member twice and
    // fail to compile. To add a function, put it in the base list if the bridge needs it too, in
    // the renderer's list if only GL drawing does, and in the optional list if callers can do
    // without it. Members are laid out in list order, so inserting or moving an entry shifts the
    // ones after it, and everything built against this header must be rebuilt together. The helper
    // macro is undefined right after its last use so that it does not leak into files that include
    // this one.
    RIVE_GL_FUNCTIONS(RIVE_GL_DECLARE_MEMBER)
    RIVE_GL_RENDERER_FUNCTIONS(RIVE_GL_DECLARE_MEMBER)
    RIVE_GL_OPTIONAL_FUNCTIONS(RIVE_GL_DECLARE_MEMBER)
#undef RIVE_GL_DECLARE_MEMBER

    // True when every entry point above was found.
    bool complete() const;
    // True when the GL renderer's entry points were found as well.
    bool rendererComplete() const;
};

// The entry points of the latest load; all null before the first.
// The returned table is never freed, so callers may keep the reference.
const GLFunctions& glFunctions();

} // namespace rive::gl
