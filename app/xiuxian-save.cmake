# The save-file tool: the codec and the record classes (xx_save_format), nothing else.
add_executable(xiuxian-save "${CMAKE_CURRENT_SOURCE_DIR}/xiuxian-save.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/SanitizerDefaults.cpp")
target_link_libraries(xiuxian-save PRIVATE xx_save_format)
set_target_properties(xiuxian-save PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")
