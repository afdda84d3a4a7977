# The wealth screen: in-process runs of the game through the real buttons, on the merchant's
# fixture, and what the bot wants from it.
file(GLOB XIUXIAN_WEALTH_TESTS CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/财富*.cpp")
xx_add_test(wealth_tests SOURCES ${XIUXIAN_WEALTH_TESTS} "${CMAKE_CURRENT_LIST_DIR}/商人夹具.cpp"
  LIBS xx_game xx_app xx_autoplay)
