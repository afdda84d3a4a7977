/*
 * Draws pictures by working out once which parts are invisible, solid or translucent, then reusing
 * that knowledge in later frames. copy() looks up a plan, makes one if the frame's allowance
 * permits, and draws from it either into the target surface's memory or through SDL; when no plan
 * is worth making or available, SDL usually draws the picture. make_plan() does the costly pixel
 * inspection. Plans are stamped with the current frame number, which end_frame() uses to age them
 * out, so it has to run once after the drawing of each frame.
 */
#include "engine/sdl/SoftwareBlitter.h"

#include <algorithm>
#include <cstring>

#include "engine/sdl/PixelBlend.h"

namespace engine {

namespace {

// Red sits in the top byte and alpha in the lowest, so opaque white, the tint that changes
// nothing, is 0xffffffff.
uint32_t pack(SDL_Color c) {
  return uint32_t{c.r} << 24 | uint32_t{c.g} << 16 | uint32_t{c.b} << 8 | uint32_t{c.a};
}

// Mixed also covers a block of one even translucency: alpha 128 throughout still has to be
// blended.
enum class Block : uint8_t { Transparent, Opaque, Mixed };

// What the current target was drawing with, put back after a picture is made off to the side.
class TargetScope {
 public:
  explicit TargetScope(SDL_Renderer* renderer) : m_renderer(renderer), m_target(SDL_GetRenderTarget(renderer)) {
    SDL_RenderGetViewport(renderer, &m_viewport);
    m_clipped = SDL_RenderIsClipEnabled(renderer) == SDL_TRUE;
    SDL_RenderGetClipRect(renderer, &m_clip);
  }
  ~TargetScope() {
    // The target goes back first, because the viewport and clip calls act on whichever target is
    // current.
    SDL_SetRenderTarget(m_renderer, m_target);
    SDL_RenderSetViewport(m_renderer, &m_viewport);
    // A null rectangle turns clipping off, which differs from an empty clip that would hide
    // everything.
    SDL_RenderSetClipRect(m_renderer, m_clipped ? &m_clip : nullptr);
  }
  TargetScope(const TargetScope&) = delete;
  TargetScope& operator=(const TargetScope&) = delete;

 private:
  SDL_Renderer* m_renderer;
  SDL_Texture* m_target;
  SDL_Rect m_viewport{};
  SDL_Rect m_clip{};
  bool m_clipped = false;
};

}  // namespace

size_t SoftwareBlitter::KeyHash::operator()(const Key& k) const {
  uint64_t h = 14695981039346656037ull;
  // Each value is xored in before the multiplication, so order counts: 64 by 32 and 32 by 64 give
  // different sequences.
  auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
  mix(reinterpret_cast<uintptr_t>(k.texture));
  // The casts to uint32_t stop a negative coordinate from spreading its sign: an sx of -1 widened
  // directly would set all 64 bits and drown sy.
  mix(static_cast<uint32_t>(k.sx) | uint64_t{static_cast<uint32_t>(k.sy)} << 32);
  mix(static_cast<uint32_t>(k.sw) | uint64_t{static_cast<uint32_t>(k.sh)} << 32);
  mix(static_cast<uint32_t>(k.dw) | uint64_t{static_cast<uint32_t>(k.dh)} << 32);
  mix(k.rgba);
  return static_cast<size_t>(h);
}

SoftwareBlitter::SoftwareBlitter(SDL_Renderer* renderer) : m_renderer(renderer) {}

// Releasing plans destroys SDL textures, so the renderer must still exist here.
SoftwareBlitter::~SoftwareBlitter() { clear(); }

bool SoftwareBlitter::is_software(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0) return false;
  return (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// Uses the texture's user data slot as its own: any non-null value found there is taken for the
// mark, so other code must not store anything in it. Tokens start at 1 because a null slot means
// unmarked.
uintptr_t SoftwareBlitter::token_of(SDL_Texture* texture) {
  if (void* mark = SDL_GetTextureUserData(texture)) return reinterpret_cast<uintptr_t>(mark);
  const uintptr_t token = m_next_token++;
  SDL_SetTextureUserData(texture, reinterpret_cast<void*>(token));
  return token;
}

// The surface is borrowed, not freed here, and must outlive its use as target. Passing the same
// pointer again keeps the plans.
void SoftwareBlitter::set_target_surface(SDL_Surface* surface) {
  if (surface != m_target) clear();
  m_target = surface;
}

// Direct writing needs 32-bit pixels reachable without a lock, and a viewport at the origin so
// that output coordinates are surface coordinates. A successful call flushes SDL's queue, even
// when the caller only asks a question, as has_opaque_plan() does.
SDL_Surface* SoftwareBlitter::writable_target() {
  if (!m_target || SDL_GetRenderTarget(m_renderer) != nullptr) return nullptr;
  if (m_target->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(m_target)) return nullptr;
  SDL_Rect viewport{0, 0, 0, 0};
  SDL_RenderGetViewport(m_renderer, &viewport);
  if (viewport.x != 0 || viewport.y != 0) return nullptr;
  // What SDL still holds queued lands first.
  SDL_RenderFlush(m_renderer);
  return m_target;
}

// Without overlap the result has zero size, so the callers' row loops do nothing. On an 800x600
// target clipped to x 100 to 300, a rectangle at x 250 of width 100 comes back 50 wide.
SDL_Rect SoftwareBlitter::visible(const SDL_Rect& rect, const SDL_Surface& target) const {
  SDL_Rect bounds{0, 0, target.w, target.h};
  if (SDL_RenderIsClipEnabled(m_renderer) == SDL_TRUE) {
    SDL_Rect clip{0, 0, 0, 0};
    SDL_RenderGetClipRect(m_renderer, &clip);
    SDL_Rect both{0, 0, 0, 0};
    if (!SDL_IntersectRect(&bounds, &clip, &both)) return SDL_Rect{0, 0, 0, 0};
    bounds = both;
  }
  SDL_Rect out{0, 0, 0, 0};
  if (!SDL_IntersectRect(&bounds, &rect, &out)) return SDL_Rect{0, 0, 0, 0};
  return out;
}

void SoftwareBlitter::copy(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst, SDL_Color color) {
  const bool plain = src.w == dst.w && src.h == dst.h && pack(color) == 0xffffffffu;
  auto through_sdl = [&] {
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    SDL_RenderCopy(m_renderer, texture, &src, &dst);
  };
  // Small plain copies try the surface's memory first. blend_in_place() returns false before
  // touching a pixel, so falling back to SDL cannot blend the picture twice.
  if (!worth_planning(src, dst, color)) {
    if (!(plain && dst.w > 0 && dst.h > 0 && blend_in_place(texture, src, dst))) through_sdl();
    return;
  }
  SDL_Surface* target = writable_target();
  const bool direct = target != nullptr;
  const Key key{texture, src.x, src.y, src.w, src.h, dst.w, dst.h, pack(color)};
  // Plans for the surface and plans for SDL keep different data, so one made for the other route
  // counts as a miss.
  auto it = current_plan(key, direct);
  if (it == m_plans.end()) {
    // A texture missing a plan in frame after frame, each time for another size or tint, is
    // in a tween; once a frame asks for what the frame before asked for, it has come to rest.
    Churn& churn = m_churn[texture];
    // Only a texture's first miss in a frame moves the streak; otherwise one drawn in several new
    // parts would look like a tween within a single frame.
    if (churn.last_miss != m_frame) {
      const bool consecutive = churn.last_miss + 1 == m_frame;
      // New sizes in frames 10, 11, 12 and 13 give streaks 1, 2, 3 and 4: the first three may be
      // planned, the fourth exceeds kChurnFrames and goes through SDL. If frame 14 asks for frame
      // 13's size again, the streak falls to 0 and planning resumes. A frame without a miss
      // restarts the count at 1.
      churn.streak = !consecutive ? 1 : churn.last_key == key ? 0 : churn.streak + 1;
      churn.last_miss = m_frame;
    }
    churn.last_key = key;
    // The cheap refusals come first, so add_plan() and its pixel work run only when the texture is
    // settled and the frame has allowance left.
    if (churn.streak > kChurnFrames || !share_left(key) || (it = add_plan(key, src, color, direct)) == m_plans.end()) {
      through_sdl();
      return;
    }
  }
  Plan& plan = it->second;
  plan.last_used = m_frame;
  if (direct) {
    draw_direct(plan, texture, src, dst, *target);
    return;
  }
  SDL_Texture* picture = plan.picture ? plan.picture : texture;
  // Runs count from the drawn picture's corner. When the texture draws itself, the source corner
  // is added: with src at (10, 20) and dst at (100, 50), a run at (32, 0) reads from (42, 20) and
  // lands at (132, 50).
  const int ox = plan.picture ? 0 : src.x, oy = plan.picture ? 0 : src.y;
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(picture, &mode);
  // The tint is already in a made picture, and a texture drawing itself has none. An earlier copy
  // through SDL may have left its modulation set, which would otherwise colour this one.
  SDL_SetTextureColorMod(picture, 255, 255, 255);
  SDL_SetTextureAlphaMod(picture, 255);
  for (const Run& run : plan.runs) {
    SDL_SetTextureBlendMode(picture, run.opaque ? SDL_BLENDMODE_NONE : mode);
    const SDL_Rect from{ox + run.rect.x, oy + run.rect.y, run.rect.w, run.rect.h};
    const SDL_Rect to{dst.x + run.rect.x, dst.y + run.rect.y, run.rect.w, run.rect.h};
    SDL_RenderCopy(m_renderer, picture, &from, &to);
  }
  // The picture may be the caller's own texture, so its blend mode must not stay at that of the
  // last run.
  SDL_SetTextureBlendMode(picture, mode);
}

// A plain 127x128 copy is below the 16384 pixel threshold, while 128x128 qualifies. A stretched or
// tinted copy qualifies at any positive size up to the upper limit. The area is computed in 64
// bits so that large sizes cannot overflow.
bool SoftwareBlitter::worth_planning(const SDL_Rect& src, const SDL_Rect& dst, SDL_Color color) const {
  const bool plain = src.w == dst.w && src.h == dst.h && pack(color) == 0xffffffffu;
  SDL_Rect viewport{0, 0, 0, 0};
  SDL_RenderGetViewport(m_renderer, &viewport);
  const int64_t area = int64_t{dst.w} * dst.h;
  // Small plain copies gain nothing; a picture larger than twice the output (a template's
  // mistake, cut down to the output's surroundings) is not worth its memory.
  return !(plain && area < kSmallestPlanned) && area <= 2 * int64_t{viewport.w} * viewport.h && dst.w > 0 && dst.h > 0;
}

SoftwareBlitter::Plans::iterator SoftwareBlitter::current_plan(const Key& key, bool direct) {
  auto it = m_plans.find(key);
  if (it != m_plans.end() && (it->second.token != token_of(key.texture) || it->second.direct != direct)) {
    // Plan has no destructor that frees its picture. Erasing without release() would leak the
    // texture and leave its bytes counted in m_bytes.
    release(it->second);
    m_plans.erase(it);
    return m_plans.end();
  }
  return it;
}

bool SoftwareBlitter::share_left(const Key& key) const {
  // Planning costs a few copies of the picture: a frame plans at most kPlannedPerFrame pixels,
  // and what is beyond that is drawn directly until a later frame plans it.
  const int64_t area = int64_t{key.dw} * key.dh;
  // The first plan of a frame passes whatever its size, or a picture above the limit would never
  // be planned. After that the sum counts: two pictures of 1000x1000 fit into 2073600 pixels, a
  // third waits.
  return m_planned_this_frame == 0 || m_planned_this_frame + area <= kPlannedPerFrame;
}

SoftwareBlitter::Plans::iterator SoftwareBlitter::add_plan(const Key& key, const SDL_Rect& src, SDL_Color color,
                                                           bool direct) {
  Plan made;
  // A failed plan uses up none of the frame's share and adds no bytes.
  if (!make_plan(key, src, color, direct, made)) return m_plans.end();
  m_planned_this_frame += int64_t{key.dw} * key.dh;
  made.token = token_of(key.texture);
  m_bytes += made.bytes;
  ++m_made;
  // last_used is still 0 here. Both callers stamp it at once; unstamped, the plan would look as
  // old as the frame count to end_frame().
  return m_plans.emplace(key, std::move(made)).first;
}

// Follows copy()'s lookup but leaves the churn record alone. True means there is nothing to wait
// for, not that a plan exists.
bool SoftwareBlitter::plan(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst, SDL_Color color) {
  if (!worth_planning(src, dst, color)) return true;  // copy() draws it directly
  const bool direct = writable_target() != nullptr;
  const Key key{texture, src.x, src.y, src.w, src.h, dst.w, dst.h, pack(color)};
  auto it = current_plan(key, direct);
  if (it == m_plans.end()) {
    if (!share_left(key)) return false;
    it = add_plan(key, src, color, direct);
    if (it == m_plans.end()) return true;  // copy() will draw it through SDL
  }
  // The stamp keeps the plan from ageing and lets opaque_plan() find it in this frame before
  // anything is drawn.
  it->second.last_used = m_frame;
  return true;
}

bool SoftwareBlitter::blend_in_place(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst) {
  SDL_BlendMode mode = SDL_BLENDMODE_NONE;
  if (SDL_GetTextureBlendMode(texture, &mode) != 0 || mode != SDL_BLENDMODE_BLEND) return false;
  const uint32_t* picture = nullptr;
  int pitch = 0;
  if (!pixels_of(texture, picture, pitch)) return false;
  SDL_Surface* target = writable_target();
  if (!target) return false;
  const SDL_Rect shown = visible(dst, *target);
  auto* pixels = static_cast<uint8_t*>(target->pixels);
  // Skips what is cut off at the left and top. With src at (4, 8) and dst at (-10, 0), the first
  // visible column is 0, so reading starts at column 14 of row 8. This pitch counts pixels,
  // whereas the surface's counts bytes.
  picture += static_cast<ptrdiff_t>(src.y + shown.y - dst.y) * pitch + src.x + shown.x - dst.x;
  for (int y = 0; y < shown.h; ++y)
    blend_over(reinterpret_cast<uint32_t*>(pixels + static_cast<ptrdiff_t>(shown.y + y) * target->pitch) + shown.x,
               picture + static_cast<ptrdiff_t>(y) * pitch, shown.w);
  return true;
}

// The caller owns the returned texture and keeps the surface; only a converted copy is freed here.
SDL_Texture* SoftwareBlitter::readable_texture(SDL_Renderer* renderer, SDL_Surface* surface) {
  SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                          ? surface
                          : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!argb) return nullptr;
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, argb->w, argb->h);
  if (texture && SDL_UpdateTexture(texture, nullptr, argb->pixels, argb->pitch) != 0) {
    SDL_DestroyTexture(texture);
    texture = nullptr;
  }
  if (argb != surface) SDL_FreeSurface(argb);
  return texture;
}

void SoftwareBlitter::draw_direct(const Plan& plan, SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst,
                                  SDL_Surface& target) {
  const uint32_t* picture = plan.pixels.data();
  // Stored pixels are packed without padding, and the key holds the drawn size, so dst.w is their
  // row length.
  int pitch = dst.w;
  if (plan.from_texture) {
    // The address is asked for at each draw instead of being kept in the plan, which records only
    // that the texture is the source.
    if (!pixels_of(texture, picture, pitch)) return;
    picture += static_cast<ptrdiff_t>(src.y) * pitch + src.x;
  }
  auto* pixels = static_cast<uint8_t*>(target.pixels);
  for (const Run& run : plan.runs) {
    const SDL_Rect on{dst.x + run.rect.x, dst.y + run.rect.y, run.rect.w, run.rect.h};
    const SDL_Rect shown = visible(on, target);
    if (shown.w <= 0 || shown.h <= 0) continue;
    // Clipping moves the start within the picture: a 64 wide run at the left edge with dst.x at
    // -20 shows 44 columns, read from column 20.
    const int px = shown.x - dst.x, py = shown.y - dst.y;  // in the picture
    for (int y = 0; y < shown.h; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(pixels + static_cast<ptrdiff_t>(shown.y + y) * target.pitch) + shown.x;
      const uint32_t* from = picture + static_cast<ptrdiff_t>(py + y) * pitch + px;
      if (run.opaque)
        std::memcpy(row, from, static_cast<size_t>(shown.w) * 4);
      else
        blend_over(row, from, shown.w);
    }
  }
}

// A pure question: it neither drops a stale plan nor renews last_used, so asking does not keep a
// plan alive.
bool SoftwareBlitter::has_opaque_plan(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst, SDL_Color color) {
  if (color.a != 255) return false;
  const auto it = m_plans.find(Key{texture, src.x, src.y, src.w, src.h, dst.w, dst.h, pack(color)});
  return it != m_plans.end() && it->second.opaque && it->second.token == token_of(texture) &&
         it->second.direct == (writable_target() != nullptr);
}

bool SoftwareBlitter::opaque_plan(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst, SDL_Color color) const {
  const auto it = m_plans.find(Key{texture, src.x, src.y, src.w, src.h, dst.w, dst.h, pack(color)});
  // copy() and plan() stamp a plan only after current_plan() has accepted it or it was just made,
  // so a stamp from this frame stands in for comparing token and target again.
  return it != m_plans.end() && it->second.opaque && it->second.last_used == m_frame && color.a == 255;
}

void SoftwareBlitter::fill(const SDL_Rect& rect, SDL_Color color) {
  // Opaque fills only overwrite and fully transparent ones change nothing, so both stay in SDL's
  // queue and spare the flush that writable_target() causes.
  SDL_Surface* target = color.a == 255 || color.a == 0 ? nullptr : writable_target();
  if (!target) {
    SDL_SetRenderDrawBlendMode(m_renderer, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(m_renderer, color.r, color.g, color.b, color.a);
    SDL_RenderFillRect(m_renderer, &rect);
    return;
  }
  const SDL_Rect shown = visible(rect, *target);
  auto* pixels = static_cast<uint8_t*>(target->pixels);
  for (int y = 0; y < shown.h; ++y)
    blend_fill(reinterpret_cast<uint32_t*>(pixels + static_cast<ptrdiff_t>(shown.y + y) * target->pitch) + shown.x,
               shown.w, color.r, color.g, color.b, color.a);
}

bool SoftwareBlitter::pixels_of(SDL_Texture* texture, const uint32_t*& pixels, int& pitch) {
  Uint32 format = 0;
  int access = 0;
  if (SDL_QueryTexture(texture, &format, &access, nullptr, nullptr) != 0 || access != SDL_TEXTUREACCESS_STREAMING ||
      format != SDL_PIXELFORMAT_ARGB8888)
    return false;
  void* locked = nullptr;
  int bytes_per_row = 0;
  if (SDL_LockTexture(texture, nullptr, &locked, &bytes_per_row) != 0) return false;
  // The software renderer hands out the texture's own pixels, which stay where they are.
  SDL_UnlockTexture(texture);
  pixels = static_cast<const uint32_t*>(locked);
  // From bytes to 32-bit pixels: rows of 400 bytes give a pitch of 100.
  pitch = bytes_per_row / 4;
  return true;
}

// Finds readable pixels for the drawn picture, sorts its blocks, joins them into runs, then keeps
// only what the chosen route needs for drawing. A failure returns false with the temporary picture
// destroyed.
bool SoftwareBlitter::make_plan(const Key& key, const SDL_Rect& src, SDL_Color color, bool direct, Plan& plan) {
  const bool plain = key.sw == key.dw && key.sh == key.dh && key.rgba == 0xffffffffu;
  SDL_Texture* texture = key.texture;
  // Where the drawn picture's pixels are looked at: the texture's own when it lets them be
  // read and they are drawn as they are, a stretch of them made here when only stretched, or
  // else a copy SDL makes into a picture of the drawn size.
  const uint32_t* pixels = nullptr;
  int pitch = 0;
  const uint32_t* own = nullptr;
  int own_pitch = 0;
  if (direct && pixels_of(texture, own, own_pitch)) {
    if (plain) {
      pixels = own + static_cast<ptrdiff_t>(src.y) * own_pitch + src.x;
      pitch = own_pitch;
      plan.from_texture = true;
    } else if ((key.rgba | 0xffu) == 0xffffffffu && color.a == 255) {
      int tw = 0, th = 0;
      SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
      m_pixels.assign(static_cast<size_t>(key.dw) * static_cast<size_t>(key.dh), 0);
      // The whole texture is wrapped so that src can select its part. These surfaces borrow their
      // pixels, so freeing them later leaves both buffers intact.
      SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(own), tw, th, 32, own_pitch * 4,
                                                             SDL_PIXELFORMAT_ARGB8888);
      SDL_Surface* to = SDL_CreateRGBSurfaceWithFormatFrom(m_pixels.data(), key.dw, key.dh, 32, key.dw * 4,
                                                           SDL_PIXELFORMAT_ARGB8888);
      // The same stretch SDL's renderer makes of a scaled copy.
      SDL_Rect part = src;
      // If wrapping or stretching fails, pixels stays null and the SDL route below takes over.
      if (from && to && SDL_SoftStretchLinear(from, &part, to, nullptr) == 0) {
        pixels = m_pixels.data();
        pitch = key.dw;
      }
      if (from) SDL_FreeSurface(from);
      if (to) SDL_FreeSurface(to);
    }
  }
  SDL_Texture* picture = nullptr;
  if (!pixels) {
    picture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, key.dw, key.dh);
    if (!picture) return false;
    // Must be created before the target changes; its destructor restores the caller's target on
    // the early returns too.
    TargetScope scope(m_renderer);
    if (SDL_SetRenderTarget(m_renderer, picture) != 0) {
      SDL_DestroyTexture(picture);
      return false;
    }
    SDL_RenderSetClipRect(m_renderer, nullptr);
    // The texture's own pixels, stretched and tinted, replace whatever the new picture held:
    // a copy without blending, whose pixels are what a blended copy would blend.
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(texture, &mode);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    SDL_RenderCopy(m_renderer, texture, &src, nullptr);
    SDL_SetTextureBlendMode(texture, mode);
    m_pixels.resize(static_cast<size_t>(key.dw) * static_cast<size_t>(key.dh));
    // Reads from the current target, so it has to happen before scope ends and puts the old one
    // back.
    const int read = SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, m_pixels.data(), key.dw * 4);
    if (read != 0) {
      SDL_DestroyTexture(picture);
      return false;
    }
    pixels = m_pixels.data();
    pitch = key.dw;
  }
  // Each block: every pixel transparent, every one opaque, or a mix (the alphas of a row of a
  // block and-ed and or-ed together).
  const int columns = (key.dw + kBlock - 1) / kBlock, rows = (key.dh + kBlock - 1) / kBlock;
  // Sizes are rounded up to whole blocks: a width of 100 gives 4 columns, the last only 4 pixels
  // wide.
  std::vector<Block> blocks(static_cast<size_t>(columns) * static_cast<size_t>(rows), Block::Transparent);
  for (int by = 0; by < rows; ++by) {
    for (int bx = 0; bx < columns; ++bx) {
      // All ones and all zeros are the neutral starts for and and or. Alphas 255 and 127 give 127
      // and 255, neither fully opaque nor fully transparent, hence Mixed.
      uint32_t all = 0xffffffffu, any = 0;
      const int x0 = bx * kBlock, x1 = std::min(key.dw, x0 + kBlock);
      const int y0 = by * kBlock, y1 = std::min(key.dh, y0 + kBlock);
      for (int y = y0; y < y1; ++y) {
        const uint32_t* row = pixels + static_cast<ptrdiff_t>(y) * pitch;
        for (int x = x0; x < x1; ++x) {
          all &= row[x];
          any |= row[x];
        }
      }
      blocks[static_cast<size_t>(by) * static_cast<size_t>(columns) + static_cast<size_t>(bx)] =
          (any >> 24) == 0 ? Block::Transparent : (all >> 24) == 255 ? Block::Opaque : Block::Mixed;
    }
  }
  // Runs of like blocks along each row of blocks, and a run continued downwards while the row
  // below has the same run, so a plain picture is one copy or a few.
  std::vector<Run> open;
  // open holds the runs that reach down to the top edge of the current row of blocks and may still
  // grow.
  for (int by = 0; by < rows; ++by) {
    std::vector<Run> row_runs;
    for (int bx = 0; bx < columns;) {
      const Block kind = blocks[static_cast<size_t>(by) * static_cast<size_t>(columns) + static_cast<size_t>(bx)];
      int end = bx + 1;
      while (end < columns && blocks[static_cast<size_t>(by) * static_cast<size_t>(columns) + static_cast<size_t>(end)] == kind)
        ++end;
      if (kind != Block::Transparent) {
        // The right and bottom edges are cut to the picture. At width 100, blocks opaque, opaque,
        // transparent, mixed become an opaque run of 64 pixels at x 0 and a blended one of 4 at x
        // 96.
        const int x0 = bx * kBlock, x1 = std::min(key.dw, end * kBlock);
        const int y0 = by * kBlock, y1 = std::min(key.dh, y0 + kBlock);
        row_runs.push_back(Run{SDL_Rect{x0, y0, x1 - x0, y1 - y0}, kind == Block::Opaque});
      }
      bx = end;
    }
    std::vector<Run> next;
    for (Run& run : row_runs) {
      // Only a run of the same kind, left edge and width can grow, so the result stays a
      // rectangle. In a picture 50 high, runs of 32 and 18 become one of 50.
      auto above = std::find_if(open.begin(), open.end(), [&](const Run& o) {
        return o.opaque == run.opaque && o.rect.x == run.rect.x && o.rect.w == run.rect.w &&
               o.rect.y + o.rect.h == run.rect.y;
      });
      if (above != open.end()) {
        above->rect.h += run.rect.h;
        // Copied before the erase, which invalidates above.
        next.push_back(*above);
        open.erase(above);
      } else {
        next.push_back(run);
      }
    }
    // What is left in open found no continuation in this row, so its height is final.
    for (Run& done : open) plan.runs.push_back(done);
    open = std::move(next);
  }
  for (Run& done : open) plan.runs.push_back(done);
  plan.opaque = std::all_of(blocks.begin(), blocks.end(), [](Block b) { return b == Block::Opaque; });

  plan.direct = direct;
  if (direct) {
    // The picture's pixels are blended from here, or from the texture's own.
    if (picture) SDL_DestroyTexture(picture);
    // Pixels read in place stay with the texture and count as zero bytes; otherwise the work
    // buffer itself moves into the plan without a copy.
    if (!plan.from_texture) {
      plan.pixels = std::move(m_pixels);
      m_pixels = {};
      plan.bytes = plan.pixels.size() * 4;
    }
    return true;
  }
  if (plain) {
    // The texture draws itself; only the blocks are kept.
    SDL_DestroyTexture(picture);
    return true;
  }
  // copy() reads this mode back and uses it for the runs that are not opaque.
  SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
  plan.picture = picture;
  plan.bytes = static_cast<size_t>(key.dw) * static_cast<size_t>(key.dh) * 4;
  return true;
}

// Leaves the map entry to the caller. Clearing picture and bytes makes a second call harmless,
// where subtracting again would wrap the unsigned total.
void SoftwareBlitter::release(Plan& plan) {
  if (plan.picture) SDL_DestroyTexture(plan.picture);
  plan.pixels = {};
  m_bytes -= plan.bytes;
  plan.picture = nullptr;
  plan.bytes = 0;
}

void SoftwareBlitter::end_frame() {
  // Decided once before the loop, so going over budget drops every plan not drawn in this frame,
  // not just enough of them to get below the limit.
  const bool over_budget = m_bytes > kBudgetBytes;
  for (auto it = m_plans.begin(); it != m_plans.end();) {
    const uint64_t age = m_frame - it->second.last_used;  // 0: drawn in the frame ending
    // A plan last used in frame 100 has age 300 at the end of frame 400 and stays; one frame later
    // it goes.
    if (age > kKeepFrames || (over_budget && age > 0)) {
      release(it->second);
      it = m_plans.erase(it);
    } else {
      ++it;
    }
  }
  std::erase_if(m_churn, [this](const auto& entry) { return m_frame - entry.second.last_miss > kKeepFrames; });
  m_planned_this_frame = 0;
  // Advanced last, so the ages above are measured against the frame that is ending.
  ++m_frame;
}

// The frame and token counters run on: textures keep their marks, and restarting the tokens could
// give two of them the same one.
void SoftwareBlitter::clear() {
  for (auto& [key, plan] : m_plans) release(plan);
  m_plans.clear();
  m_churn.clear();
  m_bytes = 0;
}

}  // namespace engine
