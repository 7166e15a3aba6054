#include "engine/audio/sdl/SdlAudio.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace tw {

namespace {
int mixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
} // namespace

SdlAudio::~SdlAudio() { close(); }

bool SdlAudio::open() {
    if (open_) return true;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            tw::log("audio: no audio device: %s", SDL_GetError());
            return false;
        }
        startedAudio_ = true;
    }
    // SDL_mixer marks a paused channel with the tick count of the pause and reads 0 as "not
    // paused", so a pause in the first millisecond of SDL's clock would be lost. Wait it out.
    while (SDL_GetTicks() == 0) SDL_Delay(1);
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        tw::log("audio: cannot open the mixer: %s", Mix_GetError());
        Mix_Quit();
        if (startedAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        startedAudio_ = false;
        return false;
    }
    Mix_AllocateChannels(kChannels);
    open_ = true;
    Mix_VolumeMusic(mixVolume(musicVolume_));
    return true;
}

void SdlAudio::close() {
    if (!open_) return;
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
    musicPath_.clear();
    for (auto& [path, chunk] : chunks_) Mix_FreeChunk(chunk);
    chunks_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    if (startedAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    startedAudio_ = false;
    open_ = false;
}

void SdlAudio::playBackgroundMusic(const std::string& path, bool loop) {
    if (!open_ || failed_.count(path)) return;
    // The same tune asked for again (a scene re-entered) carries on rather than restarting.
    if (music_ && path == musicPath_ && Mix_PlayingMusic()) return;
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    music_ = Mix_LoadMUS(path.c_str());
    musicPath_ = music_ ? path : std::string();
    if (!music_) {
        failed_.insert(path);
        tw::log("audio: cannot load music %s: %s", path.c_str(), Mix_GetError());
        return;
    }
    if (Mix_PlayMusic(music_, loop ? -1 : 0) != 0) {
        tw::log("audio: cannot play %s: %s", path.c_str(), Mix_GetError());
        return;
    }
    Mix_VolumeMusic(mixVolume(musicVolume_));
    if (paused_) Mix_PauseMusic();
}

// Volume 0 only silences the music: it keeps its place and comes back where it is.
void SdlAudio::setBackgroundMusicVolume(float v) {
    musicVolume_ = std::clamp(v, 0.0f, 1.0f);
    if (open_) Mix_VolumeMusic(mixVolume(musicVolume_));
}

void SdlAudio::pauseAll() {
    paused_ = true;
    if (!open_) return;
    Mix_PauseMusic();
    Mix_Pause(-1);
}

void SdlAudio::resumeAll() {
    paused_ = false;
    if (!open_) return;
    Mix_ResumeMusic();
    Mix_Resume(-1);
}

Mix_Chunk* SdlAudio::chunkFor(const std::string& path) {
    if (auto it = chunks_.find(path); it != chunks_.end()) return it->second;
    if (failed_.count(path)) return nullptr;
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c) {
        failed_.insert(path);
        tw::log("audio: cannot load effect %s: %s", path.c_str(), Mix_GetError());
        return nullptr;
    }
    chunks_[path] = c;
    return c;
}

int SdlAudio::playEffect(const std::string& path, bool loop, float /*pitch: not in SDL_mixer*/, float pan,
                         float gain) {
    if (!open_) return -1;
    Mix_Chunk* c = chunkFor(path);
    if (!c) return -1;
    int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (ch < 0) return -1;  // every channel busy: this effect is dropped
    Mix_Volume(ch, mixVolume(gain));
    // pan -1 (left) .. 1 (right); the near side stays at full level. 255/255 removes the
    // effect, so a channel reused after a panned effect plays centred again.
    pan = std::clamp(pan, -1.0f, 1.0f);
    auto left = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f - pan)));
    auto right = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f + pan)));
    Mix_SetPanning(ch, left, right);
    if (paused_) Mix_Pause(ch);
    return ch;
}

void SdlAudio::stopAllEffects() {
    if (open_) Mix_HaltChannel(-1);
}

bool SdlAudio::isMusicPlaying() const { return open_ && Mix_PlayingMusic() != 0; }
bool SdlAudio::isMusicPaused() const { return open_ && Mix_PausedMusic() != 0; }

} // namespace tw
