/*
 * Drives one looping music player and a pool of effect players. A track moves through three names:
 * wantedTrack is what was last asked for, pendingTrack is what the worker is reading, and
 * loadedTrack is what was last handed to the player. UpdateBgMusic and UpdateMusic start a read
 * when needed, and Update collects the bytes on a later frame. The players exist only after Awake,
 * so the public methods do nothing before it.
 */
#include "gameplay/AudioManager.h"

#include <fmt/format.h>

#include <chrono>

#include "base/Log.h"
#include "data/Resources.h"
#include "data/UserData.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace Mahjong {

AudioManager::AudioManager(General::UserData& userData) : userData(userData) {}

AudioManager::~AudioManager() {
  if (instance == this) instance = nullptr;
}

void AudioManager::Awake() {
  if (instance && instance != this) {
    gameObject().Destroy();
    return;
  }
  instance = this;
  // Serves as the volume model for the pooled players; effects are not played on it.
  standardSource = &gameObject().AddComponent<Platform::AudioSource>();
  musicSource = &gameObject().CreateChild("Music").AddComponent<Platform::AudioSource>();
  musicSource->SetLoop(true);
}

void AudioManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void AudioManager::UpdateMusic() {
  if (!musicSource) return;
  if (!userData.hasMusic) {
    musicSource->Stop();
    return;
  }
  if (musicSource->Clip())
    musicSource->Play();
  else
    ReadWantedTrack();
}

void AudioManager::UpdateBgMusic(const std::string& bgm) {
  if (!musicSource) return;
  wantedTrack = fmt::format(fmt::runtime(BgmPathFormat), bgm);
  // Asking for the track already loaded keeps its clip, so it is not read again.
  if (wantedTrack != loadedTrack) {
    musicSource->Stop();
    musicSource->SetClip(nullptr);
    loadedTrack.clear();
  }
  UpdateMusic();
}

void AudioManager::ReadWantedTrack() {
  if (wantedTrack.empty() || wantedTrack == loadedTrack || (pending.valid() && pendingTrack == wantedTrack)) return;
  DropPending();
  pendingTrack = wantedTrack;
  ++musicReads;
  pending = std::async(std::launch::async, [path = wantedTrack] { return Resources::LoadResourceBytes(path); });
}

void AudioManager::DropPending() {
  // Destroying a future from std::async blocks until its task ends. Unwanted reads are parked here
  // instead and erased only once they are ready.
  if (pending.valid()) dropped.push_back(std::move(pending));
  std::erase_if(dropped, [](const std::future<TrackBytes>& f) {
    return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  });
}

void AudioManager::Update() {
  if (!pending.valid() || pending.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  TrackBytes bytes = pending.get();
  // The wanted track can change while music is off, which starts no new read; the old result is
  // then thrown away here.
  if (pendingTrack != wantedTrack) return;
  // Set even when the bytes are missing, so that ReadWantedTrack does not read the same absent
  // track again on each UpdateMusic.
  loadedTrack = pendingTrack;
  SoundClip clip;
  if (bytes)
    clip = engine().audio().LoadClip(std::move(*bytes), loadedTrack, true);
  else
    ErrorLog("AudioManager: no music at " + loadedTrack);
  musicSource->Stop();
  musicSource->SetClip(clip);
  // If music was switched off during the read, the clip is kept and UpdateMusic can start it later
  // without a read.
  if (clip && userData.hasMusic) musicSource->Play();
}

void AudioManager::PlaySound(const SoundClip& clip) {
  if (!userData.hasSound || !clip || !standardSource) return;
  Platform::AudioSource* source;
  // The pool grows to the largest number of effects that overlapped: three at once on an empty
  // pool make three players, reused afterwards.
  if (!soundSources.empty()) {
    source = soundSources.back();
    soundSources.pop_back();
  } else {
    source = &gameObject().AddComponent<Platform::AudioSource>();
    source->SetVolume(standardSource->Volume());
    ++playerCount;
  }
  source->SetClip(clip);
  source->SetLoop(false);
  source->Play();
  StartRoutine(GiveBack(source, clip->Length() + 0.05f));
}

Platform::Routine AudioManager::GiveBack(Platform::AudioSource* source, float after) {
  co_await Platform::WaitForSeconds{after};
  soundSources.push_back(source);
}

void PlaySfx(SoundClip AssetHolder::*clip) {
  AssetHolder* bank = AssetHolder::Instance();
  AudioManager* audio = AudioManager::Instance();
  if (bank && audio) audio->PlaySound(bank->*clip);
}

}  // namespace Mahjong
