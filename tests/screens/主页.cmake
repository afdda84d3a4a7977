# The home board: in-process runs of the game through the real pointer, and the screenshot
# script of a dealt board and of labels in flight. The status bar's tests (主页底部属性*) belong
# to the creation screen's executable.
file(GLOB XIUXIAN_HOME_TESTS CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/主页*.cpp")
list(FILTER XIUXIAN_HOME_TESTS EXCLUDE REGEX "主页底部属性")
xx_add_test(home_tests SOURCES ${XIUXIAN_HOME_TESTS} LIBS xx_game xx_app)
target_compile_definitions(home_tests PRIVATE XIUXIAN_HOME_SCRIPTS="${CMAKE_CURRENT_LIST_DIR}")
add_dependencies(home_tests xiuxian)
