# The autoplay bot (`xiuxian --autoplay TAPS`): it presses through the script driver's target
# lookup and reads the game's records, so it needs both xx_app and the game.
file(GLOB XIUXIAN_AUTOPLAY_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/*.cpp")
add_library(xx_autoplay STATIC ${XIUXIAN_AUTOPLAY_SOURCES})
target_link_libraries(xx_autoplay PUBLIC xx_app xx_game)
target_link_libraries(xiuxian PRIVATE xx_autoplay)
