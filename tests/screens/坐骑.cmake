# The mounts: in-process runs of the game through the real buttons, with the status bar, the
# home board and the simulated adverts.
file(GLOB XIUXIAN_MOUNT_TESTS CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/坐骑*.cpp")
xx_add_test(mount_tests SOURCES ${XIUXIAN_MOUNT_TESTS} "${CMAKE_CURRENT_LIST_DIR}/主页夹具.cpp" LIBS xx_game xx_app)
