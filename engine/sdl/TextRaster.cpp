/*
 * Renders strings through SDL_ttf into surfaces the caller owns. render_run takes a run's font,
 * text and colour from the layout and hands them to render_outlined_text, which falls back to
 * render_text when there is no outline; both get their pixels from blended().
 */
#include "engine/sdl/TextRaster.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>

namespace engine {

namespace {

SDL_Color to_sdl(TextColor color) { return SDL_Color{color.r, color.g, color.b, color.a}; }

TextSurface blended(TTF_Font* font, const std::string& text, TextColor color) {
  TextSurface surface(TTF_RenderUTF8_Blended(font, text.c_str(), to_sdl(color)));
  // A null from SDL_ttf skips the conversion, and a failed conversion leaves null as well, so
  // callers have one failure to test for.
  if (surface && surface->format->format != SDL_PIXELFORMAT_ARGB8888)
    surface.reset(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  return surface;
}

}  // namespace

void TextSurfaceDeleter::operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }

TextSurface render_text(FontLibrary& fonts, FontKey font, std::string_view text, TextColor color) {
  if (text.empty()) return nullptr;
  return blended(fonts.font(font), std::string(text), color);
}

TextSurface render_outlined_text(FontLibrary& fonts, FontKey font, std::string_view text,
                                 TextColor fill, TextColor outline_color, int outline) {
  if (outline <= 0) return render_text(fonts, font, text, fill);
  if (text.empty()) return nullptr;
  // SDL_ttf reads up to a terminating zero, which a string_view does not promise.
  const std::string terminated(text);
  TextSurface picture = blended(fonts.outlined_font(font, outline), terminated, outline_color);
  TextSurface inner = blended(fonts.font(font), terminated, fill);
  if (!picture || !inner) return nullptr;
  // Blending keeps the outline visible through the fill's transparent pixels and soft edges; a
  // plain copy would overwrite it.
  SDL_SetSurfaceBlendMode(inner.get(), SDL_BLENDMODE_BLEND);
  SDL_Rect at{outline, outline, inner->w, inner->h};
  if (SDL_BlitSurface(inner.get(), nullptr, picture.get(), &at) != 0) return nullptr;
  return picture;
}

TextSurface render_run(FontLibrary& fonts, const TextLayout& layout, const TextRun& run,
                       TextColor color, TextColor outline_color) {
  return render_outlined_text(fonts, run.font, layout.run_text(run), run.color.value_or(color),
                              outline_color, layout.outline);
}

}  // namespace engine
