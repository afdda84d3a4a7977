# The game's executable and the pieces of it that tests drive in process: the command line, the
# script driver and the engine's demo live in xx_app; main.cpp alone is the executable.
file(GLOB XIUXIAN_APP_SOURCES CONFIGURE_DEPENDS
  "${CMAKE_CURRENT_SOURCE_DIR}/Options.cpp"
  "${CMAKE_CURRENT_SOURCE_DIR}/driver/*.cpp"
  "${CMAKE_CURRENT_SOURCE_DIR}/demo/*.cpp")
add_library(xx_app STATIC ${XIUXIAN_APP_SOURCES})
target_link_libraries(xx_app PUBLIC xx_engine xx_base)

add_executable(xiuxian "${CMAKE_CURRENT_SOURCE_DIR}/main.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/AssetRoot.cpp"
  "${CMAKE_CURRENT_SOURCE_DIR}/SanitizerDefaults.cpp")
target_link_libraries(xiuxian PRIVATE xx_app xx_game)
target_compile_definitions(xiuxian PRIVATE
  XIUXIAN_VERSION="${XIUXIAN_VERSION}")
set_target_properties(xiuxian PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")

# The binary finds its assets beside itself: in the build tree through this link to the
# repository's assets, once installed in <prefix>/share/xiuxian (packaging/CMakeLists.txt).
file(CREATE_LINK "${XIUXIAN_SOURCE_DIR}/assets" "${CMAKE_BINARY_DIR}/assets" SYMBOLIC)
