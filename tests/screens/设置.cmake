# The settings and gifts screen: in-process runs of the game through the real buttons, sliders
# and the gift-code box, and its screenshot script.
file(GLOB XIUXIAN_SETTINGS_TESTS CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/设置*.cpp")
xx_add_test(settings_tests SOURCES ${XIUXIAN_SETTINGS_TESTS} LIBS xx_game xx_app)
target_compile_definitions(settings_tests PRIVATE XIUXIAN_SETTINGS_SCRIPTS="${CMAKE_CURRENT_LIST_DIR}")
