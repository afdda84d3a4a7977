#include "framework/音效.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "base/Error.h"
#include "base/Format.h"
#include "base/Numeric.h"
#include "engine/runtime/Engine.h"
#include "framework/方法.h"

namespace {

engine::Preferences& 偏好() { return engine::Engine::current().preferences(); }

// "音乐开关" and "音效开关": on when absent or 1.
bool 开关(std::string_view 键) { return !偏好().has_key(键) || 偏好().get_int(键) == 1; }

}  // namespace

float 音效::合理音量(float v) {
  if (std::isnan(v)) return 默认音量;
  return std::clamp(v, 0.0f, 最大音量);
}

float 音效::混音音量(float v) {
  const float 比例 = 合理音量(v) / 最大音量;
  return 比例 * 比例;
}

std::optional<float> 音效::读取音量(std::string_view 键) {
  engine::Preferences& 存储 = 偏好();
  if (!存储.has_key(键)) return std::nullopt;
  const float 读到 = 存储.get_float(键, 默认音量);
  const float 合理 = 合理音量(读到);
  if (base::float_bits(合理) != base::float_bits(读到)) {
    engine::Engine::current().log().warning(
        base::format("preference \"{0}\" held {1}, which is no volume of 0 to 10: {2} is stored instead", 键,
                     读到, 合理));
    存储.set_float(键, 合理);
  }
  return 合理;
}

void 音效::建音乐播放器() {
  engine::ObjectRef 对象 = 世界().create("音乐播放器");
  _播放器 = engine::Ref<engine::AudioPlayer>(世界().get(对象)->add_component<engine::AudioPlayer>());
}

engine::SceneObject* 音效::音效播放器() const { return 世界().get(_播放器2); }

void 音效::初始化() {
  建音乐播放器();
  _播放器2 = 世界().create("音效播放器");
  _音乐开关 = 开关("音乐开关");
  _音效开关 = 开关("音效开关");
  // An absent switch is on; it is stored as on, so that the settings screen (which reads an
  // absent switch as off) shows what the player hears.
  if (!偏好().has_key("音乐开关")) 偏好().set_int("音乐开关", 1);
  if (!偏好().has_key("音效开关")) 偏好().set_int("音效开关", 1);
  音乐音量 = 读取音量("音乐").value_or(默认音量);
  音效音量 = 读取音量("音效").value_or(默认音量);
  偏好().set_float("音乐", 音乐音量);
  偏好().set_float("音效", 音效音量);
  _已初始化 = true;
  // The settings screen's own keys hold the player's latest choice; they count from the start.
  跟随设置();
}

void 音效::设置音量(float v) {
  音乐音量 = 合理音量(v);
  偏好().set_float("音乐", 音乐音量);
  if (engine::AudioPlayer* 播放器 = _播放器.get()) 播放器->set_volume(混音音量(音乐音量));
}

void 音效::播放背景音乐(std::string_view 名称) {
  if (!_播放器) 建音乐播放器();
  const uint64_t 请求 = ++_音乐请求;
  engine::Ref<音效> 自己(this);
  std::string 路径(名称);
  方法::单例().加载<engine::SoundAsset>(名称, [自己, 请求, 路径](std::shared_ptr<const engine::SoundAsset> 声音) {
    音效* s = 自己.get();
    if (!s || 请求 != s->_音乐请求) return;  // replaced or stopped meanwhile
    if (!声音) throw base::DataError(base::format("no music: the sound asset \"{0}\" is missing", 路径));
    if (!s->_播放器) s->建音乐播放器();
    engine::AudioPlayer* 播放器 = s->_播放器.get();
    播放器->set_clip(std::move(声音));
    播放器->set_volume(混音音量(s->音乐音量));
    播放器->set_loop(true);
    s->_开关暂停 = false;
    s->_待播放 = !s->_音乐开关;
    if (s->_音乐开关 && !播放器->play())
      throw base::DataError(base::format("no music: the sound asset \"{0}\" does not play", 路径));
  });
}

void 音效::暂停背景音乐() {
  if (engine::AudioPlayer* 播放器 = _播放器.get()) 播放器->pause();
  _开关暂停 = false;
}

void 音效::继续背景音乐() {
  engine::AudioPlayer* 播放器 = _播放器.get();
  if (!播放器 || !_音乐开关) return;
  if (播放器->is_paused())
    播放器->resume();
  else if (!播放器->is_playing())
    播放器->play();
  _待播放 = false;
}

void 音效::停止背景音乐() {
  if (engine::AudioPlayer* 播放器 = _播放器.get()) 播放器->stop();
  ++_音乐请求;  // a clip still on its way does not start the music again
  _待播放 = false;
  _开关暂停 = false;
}

void 音效::播放音效(std::string_view 名称, bool 循环, 回调 事件) {
  if (!_音效开关) return;
  if (!音效播放器()) _播放器2 = 世界().create("音效播放器");
  engine::Ref<engine::AudioPlayer> 新(音效播放器()->add_component<engine::AudioPlayer>());
  engine::Ref<音效> 自己(this);
  std::string 路径(名称);
  方法::单例().加载<engine::SoundAsset>(
      名称, [自己, 新, 循环, 事件 = std::move(事件), 路径](std::shared_ptr<const engine::SoundAsset> 声音) {
        音效* s = 自己.get();
        engine::AudioPlayer* 播放器 = 新.get();
        if (!s || !播放器) return;
        if (!声音) {
          // The player never plays; it goes instead of waiting on its object for good.
          s->世界().destroy(*播放器);
          throw base::DataError(base::format("no sound: the sound asset \"{0}\" is missing", 路径));
        }
        if (!s->_音效开关) {  // switched off while the sound was on its way
          s->世界().destroy(*播放器);
          return;
        }
        播放器->set_clip(std::move(声音));
        播放器->set_volume(混音音量(s->音效音量));
        播放器->set_loop(循环);
        const bool 响了 = 播放器->play();
        s->_音效列表.push_back(新);
        if (事件) 事件(播放器);
        // The player joins the list all the same and goes with the next clean-up.
        if (!响了) throw base::DataError(base::format("no sound: the sound asset \"{0}\" does not play", 路径));
      });
}

void 音效::停止音效(engine::AudioPlayer* au) {
  if (!au) return;
  auto it = std::find_if(_音效列表.begin(), _音效列表.end(),
                         [au](const engine::Ref<engine::AudioPlayer>& p) { return p.get() == au; });
  if (it == _音效列表.end()) return;
  _音效列表.erase(it);
  au->stop();
  世界().destroy(*au);
}

void 音效::改变音效音量(float f) {
  音效音量 = 合理音量(f);
  偏好().set_float("音效", 音效音量);
  for (const engine::Ref<engine::AudioPlayer>& p : _音效列表)
    if (engine::AudioPlayer* 播放器 = p.get()) 播放器->set_volume(混音音量(音效音量));
}

void 音效::update() {
  for (size_t i = _音效列表.size(); i-- > 0;) {
    engine::AudioPlayer* 播放器 = _音效列表[i].get();
    if (播放器 && 播放器->is_playing()) continue;
    if (播放器) 世界().destroy(*播放器);
    _音效列表.erase(_音效列表.begin() + static_cast<std::ptrdiff_t>(i));
  }
  if (_已初始化) 跟随设置();
}

void 音效::跟随设置() {
  engine::Preferences& 存储 = 偏好();
  if (存储.revision() == _已读版本) return;
  if (const bool 开 = 开关("音乐开关"); 开 != _音乐开关) 应用音乐开关(开);
  if (const bool 开 = 开关("音效开关"); 开 != _音效开关) 应用音效开关(开);
  // Only a change of the settings screen's key counts: a volume set through 设置音量 stays
  // until the player moves the slider again.
  if (std::optional<float> v = 读取音量("音乐音量"); v != _已读音乐音量) {
    _已读音乐音量 = v;
    if (v) 设置音量(*v);
  }
  if (std::optional<float> v = 读取音量("音效音量"); v != _已读音效音量) {
    _已读音效音量 = v;
    if (v) 改变音效音量(*v);
  }
  _已读版本 = 存储.revision();
}

void 音效::应用音乐开关(bool 开) {
  _音乐开关 = 开;
  engine::AudioPlayer* 播放器 = _播放器.get();
  if (!开) {
    if (播放器 && 播放器->is_playing()) {
      播放器->pause();
      _开关暂停 = true;
    }
    return;
  }
  if (!播放器) return;
  if (_开关暂停 && 播放器->is_paused())
    播放器->resume();
  else if (_待播放 && 播放器->clip())
    播放器->play();
  _开关暂停 = false;
  _待播放 = false;
}

void 音效::应用音效开关(bool 开) {
  _音效开关 = 开;
  if (开) return;
  for (const engine::Ref<engine::AudioPlayer>& p : _音效列表)
    if (engine::AudioPlayer* 播放器 = p.get()) 世界().destroy(*播放器);
  _音效列表.clear();
}
