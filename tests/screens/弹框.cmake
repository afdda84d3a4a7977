# The popup dialog and the list of lives: in-process runs of the game through the real buttons.
file(GLOB XIUXIAN_DIALOG_TESTS CONFIGURE_DEPENDS
  "${CMAKE_CURRENT_LIST_DIR}/弹框*.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/转世*.cpp")
xx_add_test(dialog_tests SOURCES ${XIUXIAN_DIALOG_TESTS} LIBS xx_game xx_app)
# Some tests run the xiuxian binary itself.
add_dependencies(dialog_tests xiuxian)
