/*
 * Keeps the engine's volume in step with two stored integers. The setters only write to the store;
 * each frame the component compares the store's write count with the one it last applied and
 * applies again when they differ. The mute key takes the same route.
 */
#include "menu/master_volume.h"

#include <algorithm>

#include "platform/audio/audio.h"
#include "platform/data/prefs_store.h"
#include "platform/engine/engine.h"
#include "platform/ui/input.h"

namespace game {

void MasterVolume::Describe(platform::TypeBuilder<MasterVolume>& t) {
  t.Message("AppliedVolume", &MasterVolume::AppliedVolume);
}

float MasterVolume::AppliedVolume() const { return engine().audio().volume(); }

int MasterVolume::StoredVolume() {
  // Clamped on reading as well as on writing, since the stored number need not have come from
  // StoreVolume.
  return std::clamp(platform::PrefsStore::Current().ReadInt(kVolumeKey, kLoudest), 0, kLoudest);
}

bool MasterVolume::StoredMuted() { return platform::PrefsStore::Current().ReadInt(kMutedKey, 0) == 1; }

void MasterVolume::StoreVolume(int volume) {
  platform::PrefsStore::Current().WriteInt(kVolumeKey, std::clamp(volume, 0, kLoudest));
}

void MasterVolume::StoreMuted(bool muted) { platform::PrefsStore::Current().WriteInt(kMutedKey, muted ? 1 : 0); }

void MasterVolume::Apply(platform::Audio& audio) {
  // The cast makes this a float division: 50 gives 0.5, where whole numbers would give 0. Muting
  // leaves the stored volume alone, so unmuting brings it back.
  audio.SetVolume(StoredMuted() ? 0.0f : static_cast<float>(StoredVolume()) / kLoudest);
}

void MasterVolume::Boot(platform::Engine& engine) {
  // Makes repeated calls harmless. A second component would also answer the mute key, and two
  // toggles in one frame would cancel out.
  if (engine.FindObjectOfType<MasterVolume>()) return;
  platform::GameObject* object = engine.CreateObject("MasterVolume");
  engine.MarkSurvivesLoad(object);
  object->AddComponent<MasterVolume>();
}

void MasterVolume::OnCreated() { ApplyOnce(); }

void MasterVolume::OnFrame() {
  if (engine().input().GetKeyDown(kMuteKey)) StoreMuted(!StoredMuted());
  if (platform::PrefsStore::Current().writeCount() != appliedWrites_) ApplyOnce();
}

void MasterVolume::ApplyOnce() {
  Apply(engine().audio());
  appliedWrites_ = platform::PrefsStore::Current().writeCount();
}

}  // namespace game
