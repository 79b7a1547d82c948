// The one place that includes the GL ES 3 headers. Only sources of this folder include it.
#pragma once

#include <GLES3/gl3.h>
