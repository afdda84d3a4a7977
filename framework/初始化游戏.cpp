/*
 * Starts the game through the utility singleton when the component wakes up.
 */
#include "framework/初始化游戏.h"

#include "framework/方法.h"

void 初始化游戏::awake() { 方法::单例().初始化游戏(); }
