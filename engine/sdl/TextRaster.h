// Turns runs of laid-out text into pictures for the renderer: anti-aliased ("blended") ARGB
// surfaces in the run's colour, with an optional outline drawn first and the fill laid over it
// offset by the outline width. Rasterising costs milliseconds per string, so the renderer
// caches what this returns and calls it again only when a text changes.
//
//   TextSurface picture = render_run(fonts, layout, run, label_color, outline_color);
//   if (picture) draw(picture.get(), run.x - layout.outline, run.y - layout.outline);
#pragma once

#include <memory>
#include <string_view>

#include "engine/sdl/FontLibrary.h"
#include "engine/text/TextColor.h"
#include "engine/text/TextLayout.h"

struct SDL_Surface;

namespace engine {

struct TextSurfaceDeleter {
  void operator()(SDL_Surface* surface) const;
};
// An owned surface (SDL_PIXELFORMAT_ARGB8888, straight alpha), or null: empty text has no
// picture, and a failed rasterisation gives none either.
using TextSurface = std::unique_ptr<SDL_Surface, TextSurfaceDeleter>;

// `text` in one colour (its alpha included): width × the font's height.
TextSurface render_text(FontLibrary& fonts, FontKey font, std::string_view text, TextColor color);

// `text` filled with `fill` inside an outline of `outline` pixels in `outline_color`:
// (width + 2·outline) × (height + 2·outline), the fill at (outline, outline). An outline of zero
// or less is plain render_text.
TextSurface render_outlined_text(FontLibrary& fonts, FontKey font, std::string_view text,
                                 TextColor fill, TextColor outline_color, int outline);

// One run of a layout: the run's own colour, or `color` when the markup gave none; outlined
// when the layout has an outline. Draw it at (run.x - layout.outline, run.y - layout.outline).
TextSurface render_run(FontLibrary& fonts, const TextLayout& layout, const TextRun& run,
                       TextColor color, TextColor outline_color);

}  // namespace engine
