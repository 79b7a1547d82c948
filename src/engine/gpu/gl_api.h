// The one place that includes the GL ES 3 headers. Only sources of this folder include it.
//
// The library's functions are reached through pointers of the same names, filled from the GL library when
// the first device is made (on the thread of its context), so that a headless run, which draws nothing,
// never loads the library. Calls read as plain GL calls.
#pragma once

#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl31.h>  // the 3.0 calls, and the names of 3.1 that a device may offer

// clang-format off
#define ORMO_GL_FUNCTIONS(X) \
  X(glActiveTexture, PFNGLACTIVETEXTUREPROC) \
  X(glAttachShader, PFNGLATTACHSHADERPROC) \
  X(glBindBuffer, PFNGLBINDBUFFERPROC) \
  X(glBindBufferBase, PFNGLBINDBUFFERBASEPROC) \
  X(glBindFramebuffer, PFNGLBINDFRAMEBUFFERPROC) \
  X(glBindRenderbuffer, PFNGLBINDRENDERBUFFERPROC) \
  X(glBindTexture, PFNGLBINDTEXTUREPROC) \
  X(glBindVertexArray, PFNGLBINDVERTEXARRAYPROC) \
  X(glBlendFuncSeparate, PFNGLBLENDFUNCSEPARATEPROC) \
  X(glBlitFramebuffer, PFNGLBLITFRAMEBUFFERPROC) \
  X(glBufferData, PFNGLBUFFERDATAPROC) \
  X(glBufferSubData, PFNGLBUFFERSUBDATAPROC) \
  X(glCheckFramebufferStatus, PFNGLCHECKFRAMEBUFFERSTATUSPROC) \
  X(glClear, PFNGLCLEARPROC) \
  X(glClearColor, PFNGLCLEARCOLORPROC) \
  X(glClearDepthf, PFNGLCLEARDEPTHFPROC) \
  X(glClearStencil, PFNGLCLEARSTENCILPROC) \
  X(glColorMask, PFNGLCOLORMASKPROC) \
  X(glCompileShader, PFNGLCOMPILESHADERPROC) \
  X(glCopyTexSubImage2D, PFNGLCOPYTEXSUBIMAGE2DPROC) \
  X(glCreateProgram, PFNGLCREATEPROGRAMPROC) \
  X(glCreateShader, PFNGLCREATESHADERPROC) \
  X(glCullFace, PFNGLCULLFACEPROC) \
  X(glDeleteBuffers, PFNGLDELETEBUFFERSPROC) \
  X(glDeleteFramebuffers, PFNGLDELETEFRAMEBUFFERSPROC) \
  X(glDeleteProgram, PFNGLDELETEPROGRAMPROC) \
  X(glDeleteRenderbuffers, PFNGLDELETERENDERBUFFERSPROC) \
  X(glDeleteShader, PFNGLDELETESHADERPROC) \
  X(glDeleteTextures, PFNGLDELETETEXTURESPROC) \
  X(glDeleteVertexArrays, PFNGLDELETEVERTEXARRAYSPROC) \
  X(glDepthFunc, PFNGLDEPTHFUNCPROC) \
  X(glDepthMask, PFNGLDEPTHMASKPROC) \
  X(glDisable, PFNGLDISABLEPROC) \
  X(glDisableVertexAttribArray, PFNGLDISABLEVERTEXATTRIBARRAYPROC) \
  X(glDrawArrays, PFNGLDRAWARRAYSPROC) \
  X(glDrawBuffers, PFNGLDRAWBUFFERSPROC) \
  X(glDrawElements, PFNGLDRAWELEMENTSPROC) \
  X(glEnable, PFNGLENABLEPROC) \
  X(glEnableVertexAttribArray, PFNGLENABLEVERTEXATTRIBARRAYPROC) \
  X(glFramebufferRenderbuffer, PFNGLFRAMEBUFFERRENDERBUFFERPROC) \
  X(glFramebufferTexture2D, PFNGLFRAMEBUFFERTEXTURE2DPROC) \
  X(glFrontFace, PFNGLFRONTFACEPROC) \
  X(glGenBuffers, PFNGLGENBUFFERSPROC) \
  X(glGenFramebuffers, PFNGLGENFRAMEBUFFERSPROC) \
  X(glGenRenderbuffers, PFNGLGENRENDERBUFFERSPROC) \
  X(glGenTextures, PFNGLGENTEXTURESPROC) \
  X(glGenVertexArrays, PFNGLGENVERTEXARRAYSPROC) \
  X(glGenerateMipmap, PFNGLGENERATEMIPMAPPROC) \
  X(glGetActiveUniform, PFNGLGETACTIVEUNIFORMPROC) \
  X(glGetIntegerv, PFNGLGETINTEGERVPROC) \
  X(glGetProgramInfoLog, PFNGLGETPROGRAMINFOLOGPROC) \
  X(glGetProgramiv, PFNGLGETPROGRAMIVPROC) \
  X(glGetShaderInfoLog, PFNGLGETSHADERINFOLOGPROC) \
  X(glGetShaderiv, PFNGLGETSHADERIVPROC) \
  X(glGetString, PFNGLGETSTRINGPROC) \
  X(glGetUniformLocation, PFNGLGETUNIFORMLOCATIONPROC) \
  X(glLinkProgram, PFNGLLINKPROGRAMPROC) \
  X(glMapBufferRange, PFNGLMAPBUFFERRANGEPROC) \
  X(glPixelStorei, PFNGLPIXELSTOREIPROC) \
  X(glReadPixels, PFNGLREADPIXELSPROC) \
  X(glRenderbufferStorage, PFNGLRENDERBUFFERSTORAGEPROC) \
  X(glScissor, PFNGLSCISSORPROC) \
  X(glShaderSource, PFNGLSHADERSOURCEPROC) \
  X(glStencilFunc, PFNGLSTENCILFUNCPROC) \
  X(glStencilMask, PFNGLSTENCILMASKPROC) \
  X(glStencilOp, PFNGLSTENCILOPPROC) \
  X(glTexImage2D, PFNGLTEXIMAGE2DPROC) \
  X(glTexParameteri, PFNGLTEXPARAMETERIPROC) \
  X(glTexSubImage2D, PFNGLTEXSUBIMAGE2DPROC) \
  X(glUniform1f, PFNGLUNIFORM1FPROC) \
  X(glUniform1i, PFNGLUNIFORM1IPROC) \
  X(glUniform2f, PFNGLUNIFORM2FPROC) \
  X(glUniform3f, PFNGLUNIFORM3FPROC) \
  X(glUniform4f, PFNGLUNIFORM4FPROC) \
  X(glUniform4fv, PFNGLUNIFORM4FVPROC) \
  X(glUniformMatrix4fv, PFNGLUNIFORMMATRIX4FVPROC) \
  X(glUnmapBuffer, PFNGLUNMAPBUFFERPROC) \
  X(glUseProgram, PFNGLUSEPROGRAMPROC) \
  X(glVertexAttribPointer, PFNGLVERTEXATTRIBPOINTERPROC) \
  X(glViewport, PFNGLVIEWPORTPROC)
// clang-format on

namespace ormo::engine::gl_functions {

#define ORMO_GL_POINTER(name, type) inline type name = nullptr;
ORMO_GL_FUNCTIONS(ORMO_GL_POINTER)
#undef ORMO_GL_POINTER

}  // namespace ormo::engine::gl_functions

using namespace ormo::engine::gl_functions;  // NOLINT(google-global-names-in-headers): the calls read as GL's

namespace ormo::engine {

// Fills the pointers once; throws ormo::Error when the library or one of its functions is missing.
void LoadGl();

}  // namespace ormo::engine
