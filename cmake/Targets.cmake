# How a folder becomes a target. Sources are found by pattern: adding a file needs no edit here.

# Only system headers are precompiled, so that editing one of ours never invalidates the result.
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/precompiled.cpp CONTENT "")
set(ORMO_PRECOMPILED_HEADERS
    <algorithm> <array> <atomic> <chrono> <cmath> <condition_variable> <coroutine> <cstring> <deque>
    <filesystem> <functional> <map> <memory> <mutex> <optional> <set> <span> <string> <string_view> <thread>
    <unordered_map> <unordered_set> <variant> <vector> <fmt/format.h> <glm/glm.hpp> <glm/gtc/quaternion.hpp>)

add_library(ormo_precompiled OBJECT ${CMAKE_BINARY_DIR}/precompiled.cpp)
target_link_libraries(ormo_precompiled PRIVATE fmt::fmt)
target_precompile_headers(ormo_precompiled PRIVATE ${ORMO_PRECOMPILED_HEADERS})

add_library(ormo_precompiled_tests OBJECT ${CMAKE_BINARY_DIR}/precompiled.cpp)
target_link_libraries(ormo_precompiled_tests PRIVATE fmt::fmt GTest::gmock)
target_precompile_headers(ormo_precompiled_tests PRIVATE ${ORMO_PRECOMPILED_HEADERS} <gmock/gmock.h>)

# The sources below `folder`, less those that match the optional pattern.
function(ormo_sources result folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  if(ARGN)
    list(FILTER sources EXCLUDE REGEX ${ARGN})
  endif()
  set(${result} ${sources} PARENT_SCOPE)
endfunction()

# ormo_library(name folder [EXCEPT pattern] [ABOVE our libraries] [WRAPS third-party libraries])
#
# Programs link the whole archive: a class that only content or scripts name has no other reference.
function(ormo_library name folder)
  cmake_parse_arguments(arg "" "EXCEPT;PRECOMPILED" "ABOVE;WRAPS" ${ARGN})
  ormo_sources(sources ${folder} ${arg_EXCEPT})
  add_library(${name}_archive STATIC ${sources} ${CMAKE_BINARY_DIR}/precompiled.cpp)
  target_include_directories(${name}_archive PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name}_archive PUBLIC fmt::fmt Threads::Threads PRIVATE ${arg_WRAPS})
  if(NOT arg_PRECOMPILED)
    set(arg_PRECOMPILED ormo_precompiled)
  endif()
  target_precompile_headers(${name}_archive REUSE_FROM ${arg_PRECOMPILED})

  add_library(${name} INTERFACE)
  target_link_libraries(${name} INTERFACE $<LINK_LIBRARY:WHOLE_ARCHIVE,${name}_archive> ${arg_ABOVE})
endfunction()

# ormo_program(name SOURCES ... LINKS ...)
function(ormo_program name)
  cmake_parse_arguments(arg "" "PRECOMPILED" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${arg_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${arg_LINKS})
  if(NOT arg_PRECOMPILED)
    set(arg_PRECOMPILED ormo_precompiled)
  endif()
  target_precompile_headers(${name} REUSE_FROM ${arg_PRECOMPILED})
endfunction()
