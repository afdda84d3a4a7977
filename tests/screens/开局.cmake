# Character creation and the status bar: in-process runs of the game through the real buttons.
file(GLOB XIUXIAN_KAIJU_TESTS CONFIGURE_DEPENDS
  "${CMAKE_CURRENT_LIST_DIR}/开局*.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/主页底部属性*.cpp")
xx_add_test(kaiju_tests SOURCES ${XIUXIAN_KAIJU_TESTS} LIBS xx_game xx_app)
target_compile_definitions(kaiju_tests PRIVATE XIUXIAN_KAIJU_SCRIPTS="${CMAKE_CURRENT_LIST_DIR}")
