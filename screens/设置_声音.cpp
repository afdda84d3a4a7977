// Where the settings screen meets the audio service. The screen owns the four preferences (the
// switches "音乐开关"/"音效开关" and the volumes "音乐音量"/"音效音量"); the audio service reads the
// switches when it starts and keeps volumes of its own. Every change of a switch or a slider
// comes through here once it is stored, so that hearing it at once is a matter of this one
// function: for music 音效.设置音量 with the new volume and pausing or playing the music, for
// sound 音效.改变音效音量.
#include "screens/设置.h"

void 设置::告知音效(const 声道&) {
  // The audio service builds no players yet (framework/音效.h): it has no music to pause and no
  // volume to change, so there is nothing to tell it until it plays sound.
}
