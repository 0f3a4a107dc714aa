#pragma once
// A component that writes every lifecycle call it gets into a shared log,
// so tests can check the order in which the engine calls components.

#include <string>
#include <vector>

#include "platform/engine/behaviour.h"

namespace testing_support {

using CallLog = std::vector<std::string>;

class Recorder : public platform::Behaviour {
  KB_COMPONENT(Recorder)
 public:
  CallLog* log = nullptr;
  std::string label;
  int frames = 0;

  void Note(const std::string& what) {
    if (log) log->push_back(label + ":" + what);
  }
  void Ping() { Note("Ping"); }
  void PingInt(int v) { Note("PingInt " + std::to_string(v)); }
  void PingText(std::string s) { Note("PingText " + s); }

  void OnCreated() override { Note("created"); }
  void OnEnabled() override { Note("enabled"); }
  void OnDisabled() override { Note("disabled"); }
  void OnFirstFrame() override { Note("first"); }
  void OnPhysicsStep() override { Note("physics"); }
  void OnFrame() override {
    ++frames;
    Note("frame");
  }
  void OnLateFrame() override { Note("late"); }
  void OnInterfacePass() override { Note("interface"); }
  void OnDestroyed() override { Note("destroyed"); }
};

inline void Recorder::Describe(platform::TypeBuilder<Recorder>& t) {
  t.Message("Ping", &Recorder::Ping);
  t.Message<&Recorder::PingInt>("PingInt");  // the direct form of a declaration
  t.Message("PingText", &Recorder::PingText);
}

// Adds a recorder labelled `label` writing into `log`.
inline Recorder* Record(platform::GameObject& o, CallLog& log, std::string label, bool enabled = true) {
  auto* r = o.AddComponent<Recorder>();
  // The recorder is added first and told its log afterwards, so calls made
  // while it is added are not recorded; tests add to inactive objects when
  // they want to see them.
  r->log = &log;
  r->label = std::move(label);
  if (!enabled) r->SetEnabled(false);
  return r;
}

}  // namespace testing_support
