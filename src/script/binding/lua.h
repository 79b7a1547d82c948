// The Lua headers, for the binding only.
#pragma once

#include <lua.hpp>
