// Texture copies on SDL's software renderer, made cheap. That renderer blends every pixel of
// every copy one at a time, and a copy that is scaled or tinted costs it three to five times a
// plain one (it builds a scaled, tinted picture in two temporary surfaces on every call). So a
// copy is drawn from a plan kept for what it draws (the texture, its part, the size on the
// output and the tint):
//
// - a scaled or tinted copy is drawn from a picture made once at the size it lands at with the
//   tint in it, which is then a plain copy of its own pixels;
// - the picture is cut into blocks: blocks where every pixel is transparent are not drawn,
//   blocks where every pixel is opaque are copied without blending, and only the rest is
//   blended.
//
// When the target is a surface the blitter was given (an offscreen canvas), the blocks are
// blended straight into its pixels four at a time (engine/sdl/PixelBlend.h), and so are
// translucent rectangles; a streaming texture (the image cache makes its pictures so on this
// renderer) is read in place, and stretched here with SDL's own linear stretch. The pixels are those of the direct copy: the same stretch with the
// same filter, then the same blend (a tinted one may differ by a unit of rounding in a channel). A copy whose plan would
// change every frame (a tween of its size or tint) is drawn directly instead of planning anew each
// frame. Plans not used for a while are released at end_frame(). Main thread, one renderer.
//
//   SoftwareBlitter blits(renderer);
//   blits.copy(texture, src, dst, SDL_Color{255, 255, 255, 128});
//   blits.end_frame();
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

class SoftwareBlitter {
 public:
  // The side of the square blocks the pictures are classified in.
  static constexpr int kBlock = 32;
  // Plans not drawn for this many frames are released, and past kBudgetBytes of pictures every
  // plan not drawn in the current frame is.
  static constexpr uint64_t kKeepFrames = 300;
  static constexpr size_t kBudgetBytes = size_t{48} << 20;
  // A plain copy smaller than this many pixels is drawn directly: blending it costs less than
  // looking at it.
  static constexpr int kSmallestPlanned = 128 * 128;
  // The most pixels of plans one frame makes (a full-screen picture's worth): the first frame of
  // a screen draws its pictures directly and plans them over the next few.
  static constexpr int64_t kPlannedPerFrame = 1080 * 1920;
  // After this many frames in a row that each needed a new plan for a texture, its copies are
  // drawn directly until a frame asks for the same copy as the frame before.
  static constexpr int kChurnFrames = 3;

  explicit SoftwareBlitter(SDL_Renderer* renderer);
  ~SoftwareBlitter();
  SoftwareBlitter(const SoftwareBlitter&) = delete;
  SoftwareBlitter& operator=(const SoftwareBlitter&) = delete;

  // Whether the renderer is SDL's software one, where the plans pay.
  static bool is_software(SDL_Renderer* renderer);
  // A streaming ARGB texture of `surface`'s pixels, which copies read in place (plans need no
  // copy of them, and a small plain copy is blended straight into the target surface); null
  // when it cannot be made.
  static SDL_Texture* readable_texture(SDL_Renderer* renderer, SDL_Surface* surface);

  // The surface the renderer draws on when no texture is its target: copies and translucent
  // fills then write its pixels themselves (null: everything goes through SDL). Only a 32-bit
  // ARGB surface that needs no locking is written to.
  void set_target_surface(SDL_Surface* surface);

  // Draws `src` of `texture` over `dst` of the current target with the colour and alpha
  // modulation `color`, blended, as SDL_RenderCopy with the texture's linear filter would.
  void copy(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst, SDL_Color color);
  // Makes the plan copy() would use for that copy, without drawing; false when the frame's
  // share of planning is spent (a later frame makes it), true when it is made or none is needed.
  bool plan(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst, SDL_Color color);
  // Whether that copy has a plan, made for this texture and target, whose every pixel is
  // opaque, drawn in this frame or not.
  bool has_opaque_plan(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst, SDL_Color color);
  // Whether that copy has a plan whose every pixel is opaque (it hides what is under it).
  bool opaque_plan(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst, SDL_Color color) const;
  // Blends `color` over `rect` of the current target as SDL_RenderFillRect with blending would.
  void fill(const SDL_Rect& rect, SDL_Color color);

  void end_frame();
  void clear();

  size_t picture_bytes() const { return m_bytes; }
  size_t plan_count() const { return m_plans.size(); }
  uint64_t plans_made() const { return m_made; }

 private:
  struct Key {
    SDL_Texture* texture = nullptr;
    int sx = 0, sy = 0, sw = 0, sh = 0, dw = 0, dh = 0;
    uint32_t rgba = 0;
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  // A rectangle of the drawn picture, relative to its top left corner.
  struct Run {
    SDL_Rect rect;
    bool opaque = false;
  };
  struct Plan {
    uintptr_t token = 0;              // the texture's mark when the plan was made
    bool direct = false;              // made to write into the target surface
    bool from_texture = false;        // drawn from the texture's own pixels (a streaming texture)
    SDL_Texture* picture = nullptr;   // through SDL: the picture made at the drawn size, or null: the texture's own part
    std::vector<uint32_t> pixels;     // into the surface: the picture at the drawn size
    std::vector<Run> runs;
    bool opaque = false;              // every block is opaque
    uint64_t last_used = 0;
    size_t bytes = 0;
  };
  struct Churn {
    uint64_t last_miss = 0;  // the last frame that found no plan for the texture
    Key last_key;            // what it asked for then
    int streak = 0;          // frames in a row that each asked for something new
  };

  // The texture's mark, set on first sight: a texture made later at a freed one's address has
  // none, so a plan can never be used for another texture.
  uintptr_t token_of(SDL_Texture* texture);
  bool make_plan(const Key& key, const SDL_Rect& src, SDL_Color color, bool direct, Plan& plan);
  using Plans = std::unordered_map<Key, Plan, KeyHash>;
  // Whether a copy gains from a plan (else it is drawn directly).
  bool worth_planning(const SDL_Rect& src, const SDL_Rect& dst, SDL_Color color) const;
  // The plan for a key if it was made for this texture and target; a stale one is dropped.
  Plans::iterator current_plan(const Key& key, bool direct);
  // Whether the frame's share of planning leaves room for that key's plan.
  bool share_left(const Key& key) const;
  // Makes and keeps the plan for a key; end() when it cannot be made.
  Plans::iterator add_plan(const Key& key, const SDL_Rect& src, SDL_Color color, bool direct);
  // The target surface when this copy may write it, else null.
  SDL_Surface* writable_target();
  // The part of `rect` inside the target and its clip.
  SDL_Rect visible(const SDL_Rect& rect, const SDL_Surface& target) const;
  // A plain copy blended from the texture's own pixels into the target surface; false when
  // either cannot be written or read so (SDL draws it then).
  bool blend_in_place(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst);
  void draw_direct(const Plan& plan, SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst, SDL_Surface& target);
  // The pixels of a streaming ARGB texture, which the software renderer keeps in place.
  static bool pixels_of(SDL_Texture* texture, const uint32_t*& pixels, int& pitch);
  void release(Plan& plan);

  SDL_Renderer* m_renderer;
  SDL_Surface* m_target = nullptr;
  Plans m_plans;
  std::unordered_map<SDL_Texture*, Churn> m_churn;
  std::vector<uint32_t> m_pixels;  // read-back buffer
  uint64_t m_frame = 1;
  int64_t m_planned_this_frame = 0;
  uintptr_t m_next_token = 1;
  size_t m_bytes = 0;
  uint64_t m_made = 0;
};

}  // namespace engine
