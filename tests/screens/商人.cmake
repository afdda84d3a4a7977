# The merchant and the map selection: in-process runs of the game through the real buttons.
file(GLOB XIUXIAN_SHOP_MAP_TESTS CONFIGURE_DEPENDS
  "${CMAKE_CURRENT_LIST_DIR}/商人*.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/地图*.cpp")
xx_add_test(shop_map_tests SOURCES ${XIUXIAN_SHOP_MAP_TESTS} LIBS xx_game xx_app)
