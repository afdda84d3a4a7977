# The save-file tool. Its record classes come from a small library of their own (the records
# and their registration with the codec), so that the tool, the codec's tests, its fuzzer and
# its benchmark build without the rest of the game.
add_library(xx_save_format STATIC
  "${XIUXIAN_SOURCE_DIR}/data/单位.cpp"
  "${XIUXIAN_SOURCE_DIR}/data/地图.cpp"
  "${XIUXIAN_SOURCE_DIR}/data/场景交互单位.cpp"
  "${XIUXIAN_SOURCE_DIR}/data/存档数据.cpp"
  "${XIUXIAN_SOURCE_DIR}/data/存档格式.cpp")
target_link_libraries(xx_save_format PUBLIC xx_base)

add_executable(xiuxian-save "${CMAKE_CURRENT_SOURCE_DIR}/xiuxian-save.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/SanitizerDefaults.cpp")
target_link_libraries(xiuxian-save PRIVATE xx_save_format)
set_target_properties(xiuxian-save PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")
