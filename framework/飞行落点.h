// Where a flying label ends: on its way to the counter it changes, just short of the text that
// counter shows, so that it comes to rest beside the value it is about to update instead of
// over it (the value is redrawn when the label is gone, and must be seen then). The flight
// keeps its straight line and its time; only its end comes nearer when the line would carry
// the label onto the text. A label already touching the text stays where it is.
//
//   const engine::Vec2 终点 = 飞行落点(*标签, 目标点, *页->获取对象("灵石文本").对象());
//   // ... 100 steps towards 终点, fading over the last ones (飞行透明度)
#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/SceneObject.h"

// 终点: the anchored position the flight would end at, in the label's parent. 避开: the object
// whose text must stay clear.
engine::Vec2 飞行落点(const engine::SceneObject& 标签, engine::Vec2 终点, const engine::SceneObject& 避开);

// The box a label covers on screen: its text's lines, or its rectangle when it has no text.
engine::Rect 飞行标签范围(const engine::SceneObject& 标签);

// The last steps of a flight of 100, over which the label fades out beside its counter.
inline constexpr int 飞行渐隐步数 = 15;

// The label's opacity after `步` of `共` steps: whole until the last `渐隐` steps, then falling
// to nothing at the last one, so the label is gone by the time it would reach the text.
float 飞行透明度(int 步, int 共, int 渐隐);
