# Third-party libraries, all from the packages in packages.txt.

find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(fmt REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

pkg_check_modules(crypto REQUIRED IMPORTED_TARGET libcrypto)
pkg_check_modules(curl REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(freetype REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(gles REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(luajit REQUIRED IMPORTED_TARGET luajit)
pkg_check_modules(openal REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(sndfile REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(ssl REQUIRED IMPORTED_TARGET libssl)
pkg_check_modules(stb REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(zip REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(zlib REQUIRED IMPORTED_TARGET zlib)

# The cryptography, GPU, glyph, sound, archive and transfer libraries are opened by the engine when first used
# (engine/crypto/crypto_library.h, engine/gpu/gl_api.h, engine/text/freetype_library.h,
# engine/audio/audio_libraries.h, engine/archive/zip_library.h, engine/web/curl_library.h): their headers
# only, nothing in the client links them.
foreach(library crypto curl freetype gles openal sndfile zip)
  add_library(${library}_headers INTERFACE IMPORTED)
  target_include_directories(${library}_headers SYSTEM INTERFACE ${${library}_INCLUDE_DIRS})
endforeach()

# The picture codecs from their static archive: binding a shared library this small at every start costs
# more than its code weighs.
find_library(STB_ARCHIVE libstb.a HINTS ${stb_LIBRARY_DIRS} REQUIRED)
add_library(stb_static STATIC IMPORTED)
set_target_properties(stb_static PROPERTIES IMPORTED_LOCATION ${STB_ARCHIVE})
target_include_directories(stb_static SYSTEM INTERFACE ${stb_INCLUDE_DIRS})

# Bullet's collision library alone: the engine answers queries and runs no dynamics.
pkg_check_modules(bullet REQUIRED bullet)
find_library(BULLET_COLLISION_LIBRARY BulletCollision HINTS ${bullet_LIBRARY_DIRS} REQUIRED)
find_library(BULLET_LINEAR_MATH_LIBRARY LinearMath HINTS ${bullet_LIBRARY_DIRS} REQUIRED)
add_library(BulletCollision INTERFACE IMPORTED)
target_include_directories(BulletCollision SYSTEM INTERFACE ${bullet_INCLUDE_DIRS})
target_link_libraries(BulletCollision INTERFACE ${BULLET_COLLISION_LIBRARY} ${BULLET_LINEAR_MATH_LIBRARY})

# Recast bakes navigation meshes and Detour queries them; the package ships no CMake files of its own.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
foreach(part Recast Detour DetourCrowd)
  find_library(${part}_LIBRARY ${part} REQUIRED)
  add_library(${part} UNKNOWN IMPORTED)
  set_target_properties(${part} PROPERTIES IMPORTED_LOCATION ${${part}_LIBRARY})
  target_include_directories(${part} SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
endforeach()

# SDL's flags add -D_REENTRANT, which the precompiled headers would refuse; take its paths only. The window
# opens the library itself when it first opens (engine/device/sdl_library.h), so nothing links it.
pkg_check_modules(sdl2 REQUIRED sdl2)
add_library(sdl2 INTERFACE IMPORTED)
target_include_directories(sdl2 SYSTEM INTERFACE ${sdl2_INCLUDE_DIRS})
