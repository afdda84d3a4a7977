// Draws a life's four-layer portrait ("头像/{性别}/{layer}/{index}": body, face, hair,
// accessory) on four images. A layer the art set lacks (a save from a build with more
// pictures, a damaged index) is a data error on the log, not an exception: the whole portrait
// then shows the neutral placeholder "头像/占位" on the first image and the other images are
// hidden, so the panel around it still comes up whole.
//
//   显示头像({层0, 层1, 层2, 层3}, 性别, 角色.头像, 头像尺寸::原图);
#pragma once

#include <array>
#include <cstdint>

#include "base/dotnet/Array.h"
#include "engine/ui/Image.h"

enum class 头像尺寸 { 不变, 原图 };

// Returns false when the placeholder was shown.
bool 显示头像(const std::array<engine::Image*, 4>& 层, int32_t 性别, const base::Array<int32_t>& 头像, 头像尺寸 尺寸);
