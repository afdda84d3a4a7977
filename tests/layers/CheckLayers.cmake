# cmake -DXIUXIAN_SOURCE_DIR=<repository> -P tests/layers/CheckLayers.cmake
#
# Includes point downwards: screens → rules → data → framework → engine → base, with the adverts
# (ads) above data and rules, and the executables (app) above everything. base/ and engine/
# know nothing of the game. Only engine/sdl/ includes SDL, so that the rest of the game builds
# and runs headless against the engine's own interfaces. Tests, benchmarks and the fuzzer are
# outside the layers (the tests of engine/sdl/ drive SDL themselves).
cmake_minimum_required(VERSION 3.25)

if(NOT XIUXIAN_SOURCE_DIR)
  message(FATAL_ERROR "pass -DXIUXIAN_SOURCE_DIR=<repository>")
endif()

set(layers base engine framework data rules screens ads app)
# For each layer, the folders of ours its files must not include.
set(above_base engine framework data rules screens ads app)
set(above_engine framework data rules screens ads app)
set(above_framework data rules screens ads app)
set(above_data rules screens ads app)
set(above_rules screens ads app)
set(above_ads screens app)
set(above_screens app)
set(above_app "")

set(problems 0)
set(checked 0)
foreach(layer ${layers})
  file(GLOB_RECURSE files RELATIVE "${XIUXIAN_SOURCE_DIR}"
    "${XIUXIAN_SOURCE_DIR}/${layer}/*.h" "${XIUXIAN_SOURCE_DIR}/${layer}/*.cpp")
  foreach(file ${files})
    math(EXPR checked "${checked} + 1")
    file(STRINGS "${XIUXIAN_SOURCE_DIR}/${file}" includes ENCODING UTF-8 REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" target "${line}")
      string(REGEX MATCH "^[^/]+" folder "${target}")
      if(folder AND folder IN_LIST above_${layer} AND target MATCHES "/")
        message("${file}: ${layer}/ includes ${target}, a layer above it")
        math(EXPR problems "${problems} + 1")
      endif()
      if(target MATCHES "^SDL2?/|^SDL[_.]" AND NOT file MATCHES "^engine/sdl/")
        message("${file}: includes ${target}; only engine/sdl/ includes SDL")
        math(EXPR problems "${problems} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(checked EQUAL 0)
  message(FATAL_ERROR "no sources found under ${XIUXIAN_SOURCE_DIR}")
endif()
if(problems GREATER 0)
  message(FATAL_ERROR "${problems} includes break the layering")
endif()
message("${checked} files keep the layering")
