/*
 * Passes the one engine to both screen install steps, creation first.
 */
#include "screens/安装界面.h"

#include "screens/开局安装.h"
#include "screens/转世安装.h"

void 安装界面(engine::Engine& e) {
  安装开局(e);
  安装转世(e);
}
