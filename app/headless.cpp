/*
 * Plays a game without a person at it: it loads scenes, carries out a script's steps one after
 * another and turns the outcome into an exit code, 0 for success, 1 for an expect that fails and 2
 * for bad input. RunScenario reads and checks the options, the content and the script before it
 * touches the store or the clock, then hands the steps to a Scenario. Frames, pointer events and
 * keys go from there through a ScenarioHost to the engine. Trouble travels as exceptions:
 * Scenario::Run words those of a step, and RunScenario words the rest. RunExpectNow takes a
 * shorter way in, for one expect on an engine that already runs.
 */
#include "headless.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "game/boot.h"
#include "platform/audio/audio.h"
#include "platform/services/clock.h"
#include "platform/services/desktop.h"
#include "platform/engine/engine.h"
#include "platform/ui/input.h"
#include "platform/core/log.h"
#include "platform/core/object_operations.h"
#include "platform/data/prefs_store.h"
#include "platform/render/rendering.h"
#include "platform/engine/scene_file.h"
#include "platform/services/service_fields.h"
#include "platform/ui/ui.h"
#include "scenario.h"
#include "scenario_hooks.h"
#include "screenshot.h"

namespace runner {
namespace {

using platform::Component;
using platform::Engine;
using platform::GameObject;
using platform::Value;


// Every address the game hands to the web opener while it lives, in order;
// nothing is launched.
class OpenedAddresses {
 public:
  // The opener keeps a pointer to this object, so the object has to stay where it was built for as
  // long as the opener is set.
  OpenedAddresses() {
    platform::SetUrlOpener([this](std::string_view url) {
      addresses_.emplace_back(url);
      return true;
    });
  }
  // The opener is replaced by an empty one before the list goes away; otherwise the next address
  // would be written into a dead object.
  ~OpenedAddresses() { platform::SetUrlOpener({}); }
  // A copy would not be the object the opener writes to, and its destructor would take the opener
  // away from the first one.
  OpenedAddresses(const OpenedAddresses&) = delete;
  OpenedAddresses& operator=(const OpenedAddresses&) = delete;

  // Looks for the text anywhere in an address, with upper and lower case kept apart. With nothing
  // opened the answer is false, so `expect notopened` holds.
  bool AnyContains(const std::string& text) const {
    return std::any_of(addresses_.begin(), addresses_.end(),
                       [&](const std::string& url) { return url.find(text) != std::string::npos; });
  }
  // As an expect reports what it saw instead.
  std::string Described() const {
    if (addresses_.empty()) return "no address opened";
    std::string text;
    // The separator depends on whether the text is still empty: addresses a and b come out as "a",
    // "b", with no comma at either end.
    for (const std::string& url : addresses_) text += (text.empty() ? "\"" : ", \"") + url + "\"";
    return text;
  }

 private:
  std::vector<std::string> addresses_;
};

// A narrated run's lines, looked for after every frame: the scene when
// another one is entered, then the game's news.
class Narration {
 public:
  Narration(const Engine& engine, std::ostream& out) : engine_(engine), out_(out) {}

  void AfterFrame() {
    // The remembered name starts empty, so the first named scene is told as well. Only the names
    // are compared: loading the same scene again writes no second line.
    if (engine_.sceneName() != scene_) {
      scene_ = engine_.sceneName();
      Say("scene " + scene_);
    }
    // Taken after the scene line, so news of the frame that entered a scene stands below that
    // scene's name.
    for (const std::string& line : news_.Take(engine_)) Say(line);
  }

 private:
  // "  12.50 s  scene menu"
  void Say(const std::string& line) {
    char time[32];
    // Seven places hold times up to 9999.99 s in one column; from 10000.00 s on the text grows to
    // eight and the lines shift right by one.
    std::snprintf(time, sizeof time, "%7.2f s  ", engine_.time().realtimeSinceStartup());
    out_ << time << line << "\n";
  }

  // Both references are only borrowed: the engine and the stream must outlive the narration.
  const Engine& engine_;
  std::ostream& out_;
  std::string scene_;
  GameNews news_;
};

// Carries out the steps of one script on an engine it does not own. Its members listen for opened
// addresses from construction to destruction, so it has to exist before the first scene loads for
// expects to see what happened there. Steps report failure by throwing, ExpectFailed for a result
// that differs and StepError for a step that cannot be done, and Run turns these into exit codes.
class Scenario {
 public:
  Scenario(Engine& engine, const RunOptions& options, ScenarioHost& host, std::ostream& out, std::ostream& err)
      : engine_(engine), options_(options), host_(host), out_(out), err_(err), frameTime_(options.dt) {
    if (options.narrate) narration_.emplace(engine, out);
  }

  // Runs every step; returns the exit code. With a scene to start with, the
  // script's leading pref and money steps fill the store first, then the
  // scene loads. An expect that fails is the run's result, on the output; a
  // step that cannot be carried out is bad input, told on the error stream.
  int Run(const Script& script, const std::optional<std::string>& firstScene) {
    // Without a first scene there is nothing to load here, and the script's own scene steps do it.
    bool sceneLoaded = !firstScene;
    for (const Step& step : script.steps) {
      // The load waits for the first step that does not fill the store. With `pref int`, `money`,
      // `click` it happens just before the click, so the scene starts with the stored values in
      // place. It stands outside the try: an error while loading leaves Run and is told by
      // RunScenario, without a step's position.
      if (!sceneLoaded && !FillsTheStore(step)) {
        LoadScene(*firstScene);
        sceneLoaded = true;
      }
      // Built before the step runs, so that the handlers below can name the step whatever it
      // throws.
      const std::string where = script.file + ":" + std::to_string(step.line) + ": " + ShownLine(step.source) + ": ";
      try {
        Execute(step);
      } catch (const ExpectFailed& failed) {
        out_ << where << "failed, seen " << Printable(failed.seen) << "\n";
        return 1;
      } catch (const StepError& error) {
        err_ << where << Printable(error.problem) << "\n";
        return 2;
      } catch (const platform::ContentError& error) {
        err_ << Printable(error.what()) << "\n";
        return 2;
      } catch (const std::invalid_argument& error) {
        err_ << where << Printable(error.what()) << "\n";
        return 2;
      }
    }
    // A script that is empty or holds nothing but pref and money steps gets here with no scene
    // loaded yet.
    if (!sceneLoaded) LoadScene(*firstScene);
    return 0;
  }

  // rfind with position 0 tests only the start of the verb, so `pref int` and `pref str` match
  // while `expect pref` does not: an expect needs the scene loaded first.
  static bool FillsTheStore(const Step& step) { return step.verb.rfind("pref ", 0) == 0 || step.verb == "money"; }

  void Frames(long n) {
    for (long i = 0; i < n; ++i) Frame();
  }

  // Loading includes one frame, so the next step meets a scene that has already run once. A run
  // with --frames 10 therefore plays that frame and then ten more.
  void LoadScene(const std::string& name) {
    engine_.LoadSceneNow(name);
    Frame();
  }

 private:
  // Scenario runs its frames through here and nowhere else, so the host has a say in each and the
  // narration misses none.
  void Frame() {
    host_.Frame(engine_, frameTime_);
    if (narration_) narration_->AfterFrame();
  }

  void Pointer(ScenarioHost::PointerAction action, int finger, platform::Vec2 at) {
    host_.Pointer(engine_, action, finger, at);
  }

  // ---- finding things ------------------------------------------------------

  GameObject& Object(const std::string& path) {
    // A missing object counts as bad input, exit code 2. Expects for which absence is a result
    // call FindByPath themselves instead.
    GameObject* o = engine_.FindByPath(path);
    if (!o) throw StepError{"no object at " + path};
    return *o;
  }

  // "/A/B#Type" → the component; "Transform" and "GameObject" are pseudo-types.
  Component& ComponentAt(const std::string& path, std::string* rest = nullptr) {
    // For "/A/B#Door.Open" the path is "/A/B", the type "Door" and rest "Open". Without a dot the
    // type runs to the end and rest becomes empty. Rest is filled in before the component is
    // looked up.
    size_t hash = path.find('#');
    GameObject& o = Object(path.substr(0, hash));
    std::string type = path.substr(hash + 1);
    size_t dot = type.find('.');
    if (rest) *rest = dot == std::string::npos ? "" : type.substr(dot + 1);
    type = type.substr(0, dot);
    if (type == platform::ObjectOperations::kTypeName) return platform::ObjectOperations::On(o);
    Component* c = o.FindComponent(type);
    if (!c) throw StepError{o.Path() + " has no component " + type};
    return *c;
  }

  Value ReadField(const std::string& path) {
    // "@Store.coins" reads the value coins of the service Store, with no object involved. The
    // known flag separates a service that does not exist from one that lacks the value, so each
    // gets its own message.
    if (path[0] == '@') {
      size_t dot = path.find('.');
      std::string service = path.substr(1, dot - 1), field = path.substr(dot + 1);
      bool known = false;
      auto value = platform::ReadServiceField(service, field, &known);
      if (!known) throw StepError{"no service named " + service};
      if (!value) throw StepError{service + " has no readable value " + field};
      return *value;
    }
    size_t hash = path.find('#');
    // The search for the dot begins at the hash, so a dot in an object's name does no harm: in
    // "/A.b#Door.open" the hash is at 4 and the dot at 9, which gives the type "Door" and the
    // field "open".
    size_t dot = path.find('.', hash);
    std::string type = path.substr(hash + 1, dot - hash - 1), field = path.substr(dot + 1);
    GameObject& o = Object(path.substr(0, hash));
    if (type == "Transform") return ReadTransform(o, field);
    if (type == "GameObject") return ReadObject(o, field);
    Component* c = o.FindComponent(type);
    if (!c) throw StepError{o.Path() + " has no component " + type};
    // Answered before the type's declared fields are searched, since enabled belongs to every
    // component; Set treats the name the same way.
    if (field == "enabled") return Value(c->enabled());
    const platform::FieldInfo* info = c->type().FindField(field);
    // A field can be known and still have no reader, so both are tested before the call.
    if (!info || !info->read) throw StepError{type + " has no readable value " + field};
    return info->read(*c);
  }

  Value ReadObject(const GameObject& o, const std::string& field) {
    if (field == "name") return Value(o.name());
    if (field == "tag") return Value(o.tag());
    if (field == "layer") return Value(o.layer());
    // This is the object's own switch; activeInHierarchy also depends on its parents, so an object
    // can read true here and false there.
    if (field == "activeSelf") return Value(o.activeSelf());
    if (field == "activeInHierarchy") return Value(o.activeInHierarchy());
    throw StepError{"GameObject has no readable value " + field};
  }

  // Reads more than SetTransform writes: forward, up and right can be compared but not set.
  Value ReadTransform(GameObject& o, const std::string& field) {
    const platform::Transform& t = o.transform();
    if (field == "position") return Value(t.position());
    if (field == "localPosition") return Value(t.localPosition());
    if (field == "localScale") return Value(t.localScale());
    if (field == "eulerAngles") return Value(t.eulerAngles());
    if (field == "localEulerAngles") return Value(t.localEulerAngles());
    if (field == "forward") return Value(t.forward());
    if (field == "up") return Value(t.up());
    if (field == "right") return Value(t.right());
    if (field == "siblingIndex") return Value(t.siblingIndex());
    throw StepError{"Transform has no readable value " + field};
  }

  // A literal of a script: 12, 0.5, true, "text", [1, 2, 3], /Path, none, or a
  // bare word (an enumeration value's name).
  Value Literal(const Token& t, bool resolvePaths = true) {
    // Quotes are looked at first, so "true", "12" and "/Path" in quotes stay texts. Below, the
    // fixed words come before numbers, and numbers before paths; what none of them claims is a
    // bare word.
    if (t.quoted) return Value(t.text);
    const std::string& s = t.text;
    if (s == "true") return Value(true);
    if (s == "false") return Value(false);
    if (s == "none" || s == "null") return Value(static_cast<GameObject*>(nullptr));
    // The result holds a whole number, a fraction, a list or none of these, and a problem if the
    // token looks like a number but cannot be used as one. The problem has to be tested first, or
    // such a token would pass as a bare word.
    const LiteralNumbers numbers = ReadLiteralNumbers(t);
    if (!numbers.problem.empty()) throw StepError{numbers.problem};
    if (auto* whole = std::get_if<int32_t>(&numbers.value)) return Value(static_cast<int>(*whole));
    if (auto* number = std::get_if<double>(&numbers.value)) return Value(*number);
    if (auto* list = std::get_if<std::vector<float>>(&numbers.value)) return ListValue(*list);
    // The value is the object itself, not its path, so a comparison asks whether a field refers to
    // this very object. A path that leads nowhere ends the step with a StepError.
    if (resolvePaths && !s.empty() && s[0] == '/') return Value(&Object(s));
    return Value(s);
  }

  // [x, y] and [x, y, z] are vectors, [r, g, b, a] a colour.
  static Value ListValue(const std::vector<float>& n) {
    // Four numbers make a colour; otherwise the list is a vector, with z set to 0 when there are
    // two. The caller must bring at least two numbers, since the first two are read unasked.
    if (n.size() == 4) return Value(platform::Color{n[0], n[1], n[2], n[3]});
    return Value(platform::Vec3{n[0], n[1], n.size() == 3 ? n[2] : 0});
  }

  // ---- comparing -----------------------------------------------------------

  static bool Compare(const Value& seen, const std::string& op, const Value& wanted) {
    using platform::ApproxEqual;
    // Allows a difference of 0.001: 0.3005 matches 0.3, and 0.302 does not. Both sides must be of
    // the same kind; a number against a vector, or a text against a text, is false.
    if (op == "~=") {
      if (seen.IsVec3() && wanted.IsVec3()) return ApproxEqual(seen.AsVec3(), wanted.AsVec3(), 0.001f);
      if (seen.IsColor() && wanted.IsColor()) return ApproxEqual(seen.AsColor(), wanted.AsColor(), 0.001f);
      if (seen.IsNumber() && wanted.IsNumber()) return std::fabs(seen.AsFloat() - wanted.AsFloat()) <= 0.001f;
      return false;
    }
    // Both sides become floats, so a whole 3 equals 3.0, and a script's 0.1, read as a double,
    // equals a float field that holds 0.1. Compared as doubles those two would differ.
    if (seen.IsNumber() && wanted.IsNumber()) {
      float a = seen.AsFloat(), b = wanted.AsFloat();
      if (op == "==") return a == b;
      if (op == "!=") return a != b;
      if (op == "<") return a < b;
      if (op == "<=") return a <= b;
      if (op == ">") return a > b;
      if (op == ">=") return a >= b;
    }
    // Values of different kinds are unequal rather than an error, so != holds for them.
    bool equal = Equal(seen, wanted);
    if (op == "==") return equal;
    if (op == "!=") return !equal;
    return false;  // order is only defined for numbers
  }

  static bool Equal(const Value& seen, const Value& wanted) {
    // An enumeration compares with its value's name too.
    if (seen.enumInfo() && wanted.IsString()) {
      // A name the enumeration does not have makes ValueOf fail, and the two then count as
      // unequal: == fails and != holds.
      int value = 0;
      return seen.enumInfo()->ValueOf(wanted.AsString(), value) && value == seen.AsInt();
    }
    if (seen.IsVec3() && wanted.IsVec3()) return seen.AsVec3() == wanted.AsVec3();
    if (seen.IsColor() && wanted.IsColor()) return seen.AsColor() == wanted.AsColor();
    return seen.storage() == wanted.storage();
  }

  // The text is what the value really was; Run prints it after "failed, seen" and ends the script
  // with exit code 1.
  void Expect(bool held, const std::string& seen) {
    if (!held) throw ExpectFailed{seen};
  }

  // ---- input through the pointer system ------------------------------------

  platform::Vec2 CentreOf(const std::string& path) {
    GameObject& o = Object(path);
    // Only interface widgets have a rectangle whose centre can be placed on the screen. Other
    // objects are refused here, before any pointer event is sent.
    if (!o.transform().hasRect()) throw StepError{path + " is not an interface widget (it has no rect)"};
    return engine_.ui().ScreenCentreOf(o);
  }

  // ---- the steps -----------------------------------------------------------

  // The script was checked whole before it ran, so its numbers read.
  static double Number(const std::string& text) { return *ParseFinite(text, -DBL_MAX, DBL_MAX); }
  static double Number(const Token& t) { return Number(t.text); }
  // Reads three arguments from `first` on: 0 for tilt, and 1 for move and velocity, whose first
  // argument is the path. The caller's verb must guarantee that all three exist.
  static platform::Vec3 VectorAt(const std::vector<Token>& a, size_t first) {
    return {*ParseFloat(a[first].text), *ParseFloat(a[first + 1].text), *ParseFloat(a[first + 2].text)};
  }

  // Verbs are compared whole, so `clock` and `clock at` are separate steps. Steps that end in
  // Frame or Frames let the game react before the next step; the others only change something, and
  // the game meets the change in the next frame that runs.
  void Execute(const Step& step) {
    const std::string& verb = step.verb;
    const auto& a = step.args;
    auto& store = platform::PrefsStore::Current();
    if (verb == "pref int") return store.WriteInt(a[0].text, *ParseInt32(a[1].text));
    if (verb == "pref str") return store.WriteString(a[0].text, a[1].text);
    if (verb == "scene") return LoadScene(a[0].text);
    if (verb == "frames") return Frames(*ParseFrameCount(a[0].text));
    // Uses the frame time in force now, not the one from the options: after a `dt` step halves it,
    // the same wait takes about twice as many frames.
    if (verb == "wait") return Frames(FramesToWait(Number(a[0]), frameTime_));
    // The argument's first character is cut off before the number is read, just as CheckSteps
    // does; the two must stay alike. Only the clock moves: no frame runs and the engine's own time
    // stands still.
    if (verb == "clock") return platform::Clock::Advance(Number(a[0].text.substr(1)));
    if (verb == "click") {
      // The centre is worked out once, so press and release land on the same point, and both reach
      // the interface before the one frame that follows.
      platform::Vec2 at = CentreOf(a[0].text);
      Pointer(ScenarioHost::PointerAction::Down, 0, at);
      Pointer(ScenarioHost::PointerAction::Up, 0, at);
      return Frame();
    }
    if (verb == "down" || verb == "up" || verb == "down at" || verb == "move at" || verb == "up at") return PointerStep(step);
    if (verb == "drag") return Drag(a);
    if (verb == "seed") return engine_.random().Seed(*ParseSeed(a[0].text));
    // A recording's keys, clock and frame times: no frame runs.
    if (verb == "press" || verb == "release") return host_.Key(engine_, a[0].text, verb == "press");
    if (verb == "axis") return host_.Axis(engine_, a[0].text, static_cast<float>(*ParseFinite(a[1].text, -1, 1)));
    if (verb == "clock at") return platform::Clock::StartManual(*ParseUtcTime(a[0].text));
    if (verb == "dt") {
      // Counts for the frames after this step, including how many a later wait needs.
      frameTime_ = *ParseFrameTime(a[0].text);
      return;
    }
    // Unlike `press` and `release`, these run a frame, so the game has seen the key before the
    // next step.
    if (verb == "key down" || verb == "key up") {
      host_.Key(engine_, a[0].text, verb == "key down");
      return Frame();
    }
    if (verb == "tilt") return engine_.input().SetAcceleration(VectorAt(a, 0));
    if (verb == "move") return Object(a[0].text).transform().SetPosition(VectorAt(a, 1));
    if (verb == "velocity") {
      GameObject& o = Object(a[0].text);
      Component* body = o.FindComponent("RigidBody");
      if (!body) throw StepError{o.Path() + " has no RigidBody"};
      // Written through the field table rather than a RigidBody class, which relies on that type
      // declaring a writable field named velocity.
      return body->type().FindField("velocity")->write(*body, Value(VectorAt(a, 1)));
    }
    if (verb == "call") return Call(a);
    if (verb == "active") return Object(a[0].text).SetActive(a[1].text == "yes");
    if (verb == "enable") return ComponentAt(a[0].text).SetEnabled(a[1].text == "yes");
    if (verb == "set") return Set(a[0].text, a[1]);
    if (verb == "timescale") return engine_.time().SetTimeScale(static_cast<float>(Number(a[0])));
    if (verb == "visible") return Visible(a[0].text, a[1].text);
    if (verb == "screenshot") return Screenshot(a[0].text);
    if (verb.rfind("expect ", 0) == 0) return ExecuteExpect(step);
    // The game's own hook gets the verbs not matched above; a false answer means that it does not
    // know the step either.
    if (RunGameStep(engine_, step)) return;
    throw StepError{"this step is not available in this build"};
  }

  // "down PATH", "up PATH": at the widget's centre, then a frame. "down at X Y",
  // "move at X Y", "up at X Y": at a screen position, with no frame: the
  // event reaches the game in the next frame, as a recording replays it.
  void PointerStep(const Step& step) {
    const auto& a = step.args;
    const bool atScreenPosition = step.verb.ends_with(" at");
    // The optional finger follows two arguments for a screen position and one for a path, hence
    // the different start.
    const PointerTail tail = ReadPointerTail(a, atScreenPosition ? 2 : 1, false);
    const platform::Vec2 at =
        atScreenPosition ? platform::Vec2{*ParseFloat(a[0].text), *ParseFloat(a[1].text)} : CentreOf(a[0].text);
    // The first word is the action: "down at" gives "down". In "up" there is no space, and the
    // whole verb is taken.
    const std::string action = step.verb.substr(0, step.verb.find(' '));
    using Action = ScenarioHost::PointerAction;
    Pointer(action == "down" ? Action::Down : action == "move" ? Action::Move : Action::Up, tail.finger, at);
    if (!atScreenPosition) Frame();
  }

  // "drag PATH DX DY [from X Y] [finger N]": down, ten moves, up, a frame each.
  void Drag(const std::vector<Token>& a) {
    const PointerTail tail = ReadPointerTail(a, 3, true);
    platform::Vec2 start = CentreOf(a[0].text);
    // `from` is an offset from the widget's centre, not a screen position: with the centre at 400,
    // 300 and `from -20 10` the drag starts at 380, 310.
    if (tail.from) start = {start.x + tail.from->first, start.y + tail.from->second};
    const float dx = *ParseFloat(a[1].text), dy = *ParseFloat(a[2].text);
    using Action = ScenarioHost::PointerAction;
    Pointer(Action::Down, tail.finger, start);
    Frame();
    // Each move goes a tenth further, measured from the start so that rounding does not add up.
    // With DX 200 the pointer stands at 20, 40 and so on up to 200, where it is released. The
    // whole drag takes twelve frames.
    for (int i = 1; i <= 10; ++i) {
      const float part = static_cast<float>(i) / 10;
      Pointer(Action::Move, tail.finger, {start.x + dx * part, start.y + dy * part});
      Frame();
    }
    Pointer(Action::Up, tail.finger, {start.x + dx, start.y + dy});
    Frame();
  }

  void Call(const std::vector<Token>& a) {
    std::string operation;
    Component& c = ComponentAt(a[0].text, &operation);
    // Without a second argument the operation is called with an empty value.
    engine_.CallOperation(c, operation, a.size() > 1 ? Argument(c, operation, a[1]) : Value());
  }

  // An operation that takes an object is given one by its path, also when the
  // path is quoted for a space in a name; any other quoted word is a text.
  Value Argument(const Component& c, const std::string& operation, const Token& t) {
    // Null when the type declares no such operation; the argument is then read as an ordinary
    // literal.
    const platform::MessageInfo* message = c.type().FindMessage(operation);
    const bool takesObject =
        message && (message->arg == platform::ArgKind::Object || message->arg == platform::ArgKind::Placement);
    // The length test keeps a lone "/" a text, since it names no object.
    if (takesObject && t.quoted && t.text.size() > 1 && t.text[0] == '/') return Value(&Object(t.text));
    return Literal(t);
  }

  void Set(const std::string& path, const Token& valueToken) {
    const size_t hash = path.find('#');
    // Splits the path as ReadField does. The two pseudo-types go to setters of their own, which
    // check the kind of value, because they have no field table to write through.
    const size_t dot = path.find('.', hash);
    const std::string type = path.substr(hash + 1, dot - hash - 1);
    if (type == "Transform") return SetTransform(Object(path.substr(0, hash)), path.substr(dot + 1), Literal(valueToken));
    if (type == platform::ObjectOperations::kTypeName)
      return SetObject(Object(path.substr(0, hash)), path.substr(dot + 1), Literal(valueToken));
    std::string field;
    Component& c = ComponentAt(path, &field);
    if (field == "enabled") return c.SetEnabled(Literal(valueToken).AsBool());
    const platform::FieldInfo* info = c.type().FindField(field);
    // Two separate messages, so that a script's writer can tell a misspelt name from a value that
    // is read-only.
    if (!info) throw StepError{c.type().name + " has no setting " + field};
    if (!info->write) throw StepError{c.type().name + "." + field + " can be read but not written"};
    info->write(c, Literal(valueToken));
  }

  // The placement's values that a scene file sets can be set; the axes
  // follow from the rotation.
  void SetTransform(GameObject& o, const std::string& field, const Value& value) {
    platform::Transform& t = o.transform();
    static const std::map<std::string, void (platform::Transform::*)(platform::Vec3)> kVectors = {
        {"position", &platform::Transform::SetPosition},
        {"localPosition", &platform::Transform::SetLocalPosition},
        {"localScale", &platform::Transform::SetLocalScale},
        {"eulerAngles", &platform::Transform::SetEulerAngles},
        {"localEulerAngles", &platform::Transform::SetLocalEulerAngles}};
    // The table maps a name to the setter to call. The test is for a vector, so a list of two
    // numbers passes too and sets z to 0; for localScale that means a z scale of 0.
    if (const auto vector = kVectors.find(field); vector != kVectors.end()) {
      if (!value.IsVec3()) throw StepError{"Transform." + field + " takes a vector [x, y, z]"};
      return (t.*vector->second)(value.AsVec3());
    }
    if (field == "siblingIndex") {
      if (!value.IsInt() || value.AsInt() < 0) throw StepError{"Transform.siblingIndex takes a whole number from 0 up"};
      return t.SetSiblingIndex(value.AsInt());
    }
    if (field == "forward" || field == "up" || field == "right")
      throw StepError{"Transform." + field + " follows from the rotation: set eulerAngles or localEulerAngles"};
    throw StepError{"Transform has no value " + field};
  }

  void SetObject(GameObject& o, const std::string& field, const Value& value) {
    if (field == "activeSelf") {
      if (!value.IsBool()) throw StepError{"GameObject.activeSelf takes true or false"};
      return o.SetActive(value.AsBool());
    }
    if (field == "layer") {
      // Both ends are allowed, 0 and kMostLayer itself.
      if (!value.IsInt() || value.AsInt() < 0 || value.AsInt() > platform::kMostLayer)
        throw StepError{"GameObject.layer takes a whole number from 0 to " + std::to_string(platform::kMostLayer)};
      return o.SetLayer(value.AsInt());
    }
    if (field == "tag" || field == "name") {
      if (!value.IsString() || value.AsString().empty())
        throw StepError{"GameObject." + field + " takes a text that is not empty"};
      // Objects are found by the names in their path, so steps after a change of name have to use
      // the new one.
      return field == "tag" ? o.SetTag(value.AsString()) : o.SetName(value.AsString());
    }
    if (field == "activeInHierarchy")
      throw StepError{"GameObject.activeInHierarchy follows from the object's and its parents' activeSelf: set activeSelf"};
    throw StepError{"GameObject has no value " + field};
  }

  void Visible(const std::string& path, const std::string& mode) {
    GameObject& o = Object(path);
    auto* renderer = o.GetComponent<platform::Renderer>();
    if (!renderer) throw StepError{o.Path() + " has no Renderer"};
    // An empty optional lifts the forcing and leaves the choice to the renderer; `yes` forces it
    // to show and any other mode forces it hidden.
    renderer->ForceVisibility(mode == "auto" ? std::nullopt : std::optional<bool>(mode == "yes"));
  }

  void Screenshot(const std::string& name) {
    // Without a screenshot folder the step does nothing and counts as done, so one script serves
    // runs with and without pictures.
    if (!options_.screenshotDir) return;
    try {
      host_.Screenshot(engine_, *options_.screenshotDir / (name + ".png"));
    } catch (const ScreenshotError& error) {
      // Changed into a StepError so that Run reports the failed picture with the step's line and
      // exit code 2.
      throw StepError{error.what()};
    }
  }

  // "expect has PATH#Type", "expect hasnot PATH#Type": a component of that
  // type or of a type derived from it. Every object carries the pseudo-types.
  // A missing object fails both, since the script named an object; a type
  // nobody knows is bad input, so a misspelt name cannot make hasnot hold.
  void ExpectCarries(const std::string& path, bool wanted) {
    const size_t hash = path.find('#');
    const std::string type = path.substr(hash + 1);
    GameObject* o = engine_.FindByPath(path.substr(0, hash));
    if (!o) return Expect(false, "no object at " + path.substr(0, hash));
    if (type == "Transform" || type == platform::ObjectOperations::kTypeName) return Expect(wanted, "a " + type);
    const Component* found = o->FindComponent(type);
    if (!found && !platform::NamesAType(type)) throw StepError{"no component type is named " + type};
    // Holds when presence and wish agree: for `hasnot`, nothing found gives false == false. On
    // failure the text names the type actually found, which may be a derived one.
    Expect((found != nullptr) == wanted, found ? "a " + found->type().name : "no " + type);
  }

  void ExecuteExpect(const Step& step) {
    const std::string& verb = step.verb;
    const auto& a = step.args;
    if (verb == "expect text") {
      GameObject& o = Object(a[0].text);
      Component* text = o.FindComponent("Text");
      if (!text) throw StepError{o.Path() + " has no Text"};
      std::string shown = text->type().FindField("text")->read(*text).AsString();
      // `==` wants the whole text; the other operator is satisfied when the text appears anywhere
      // in what is shown.
      bool held = a[1].text == "==" ? shown == a[2].text : shown.find(a[2].text) != std::string::npos;
      return Expect(held, "\"" + shown + "\"");
    }
    if (verb == "expect gone") {
      // Absence is the success here, so Object, which throws for a missing object, cannot be used.
      GameObject* o = engine_.FindByPath(a[0].text);
      return Expect(!o, o ? "an object at " + o->Path() : "");
    }
    if (verb == "expect has" || verb == "expect hasnot") return ExpectCarries(a[0].text, verb == "expect has");
    if (verb == "expect active" || verb == "expect inactive") {
      GameObject* o = engine_.FindByPath(a[0].text);
      // A missing object fails `inactive` as well: gone and switched off are different results. It
      // is a failed expect with exit code 1, not bad input.
      if (!o) return Expect(false, "no object at " + a[0].text);
      bool wanted = verb == "expect active";
      return Expect(o->activeInHierarchy() == wanted, o->activeInHierarchy() ? "active" : "inactive");
    }
    if (verb == "expect field") {
      // Here a missing object or field is bad input, because ReadField throws a StepError before
      // anything is compared.
      Value seen = ReadField(a[0].text);
      Value wanted = Literal(a[2]);
      return Expect(Compare(seen, a[1].text, wanted), seen.ToString());
    }
    auto& store = platform::PrefsStore::Current();
    if (verb == "expect pref") {
      const std::string& key = a[0].text;
      if (!store.Contains(key)) return Expect(false, "nothing stored");
      // A key holds either a text or a whole number; a marker no script can
      // write tells which.
      const std::string noText = "\x01";
      const std::string text = store.ReadString(key, noText);
      const bool holdsText = text != noText;
      // Quotes in the script choose the kind: "5" expects a stored text and 5 a stored whole
      // number. The wrong kind fails, even where the digits agree.
      if (a[2].quoted) {
        if (!holdsText) return Expect(false, "the whole number " + std::to_string(store.ReadInt(key)));
        return Expect(text == a[2].text, "\"" + text + "\"");
      }
      if (holdsText) return Expect(false, "the text \"" + text + "\"");
      const int32_t stored = store.ReadInt(key);
      return Expect(stored == *ParseInt32(a[2].text), std::to_string(stored));
    }
    if (verb == "expect nopref") return Expect(!store.Contains(a[0].text), "a stored value");
    if (verb == "expect timescale") {
      float scale = engine_.time().timeScale();
      // Both sides go through Compare as numbers, so the order operators and ~= work here too.
      return Expect(Compare(Value(scale), a[0].text, Value(Number(a[1]))), Value(scale).ToString());
    }
    if (verb == "expect scene") return Expect(engine_.sceneName() == a[0].text, engine_.sceneName());
    if (verb == "expect audio") {
      bool paused = engine_.audio().paused();
      return Expect(paused == (a[0].text == "paused"), paused ? "paused" : "playing");
    }
    if (verb == "expect log" || verb == "expect nolog") {
      bool written = log_.Contains(a[0].text);
      return Expect(written == (verb == "expect log"), written ? "it was written" : "no such line");
    }
    if (verb == "expect opened" || verb == "expect notopened") {
      const bool opened = opened_.AnyContains(a[0].text);
      return Expect(opened == (verb == "expect opened"), opened_.Described());
    }
    // The engine is made for this run, so its request is one made since the script started.
    if (verb == "expect quit" || verb == "expect noquit") {
      const bool asked = engine_.quitRequested();
      return Expect(asked == (verb == "expect quit"), asked ? "the game asked to quit" : "no request to quit");
    }
    // An expect verb that none of the tests above matched may still be one of the game's own.
    if (RunGameStep(engine_, step)) return;
    throw StepError{"this step is not available in this build"};
  }

  // The engine, options, host and streams are borrowed and must outlive the Scenario.
  Engine& engine_;
  const RunOptions& options_;
  ScenarioHost& host_;
  std::ostream& out_;
  std::ostream& err_;
  platform::LogCapture log_;
  OpenedAddresses opened_;
  // Empty unless the run is narrated; Frame tests it each time.
  std::optional<Narration> narration_;
  double frameTime_;  // `dt` steps change it
};

// Checks everything the script will need before anything runs.
// The scene that loads first is checked by building it into the engine,
// unplaced, and its load places that build; every other one is checked in a
// throwaway build, since it loads later into the game as it is by then.
void CheckInputs(const RunOptions& options, const platform::GameContent& content, const Script* script,
                 const std::optional<std::string>& loadsFirst, Engine& engine) {
  if (loadsFirst) {
    // Tested before the build, so that an unlisted name gets the message about game.json.
    if (!content.Lists(*loadsFirst)) throw platform::ContentError(content.NotListed(*loadsFirst));
    engine.PrebuildScene(*loadsFirst);
  }
  std::vector<std::string> scenes;
  if (options.scene) scenes.push_back(*options.scene);
  if (script)
    for (const std::string& s : script->ScenesUsed()) scenes.push_back(s);
  // Compared with an optional: when no scene loads first, no name equals it and all of them are
  // checked.
  for (const std::string& name : scenes)
    if (name != loadsFirst) content.CheckScene(name);
}

// The type a step names in "/A/B#Type" or "/A/B#Type.NAME"; "" for none.
std::string TypeNamed(const Step& step) {
  static const std::set<std::string> kVerbsWithAType = {"enable", "set", "call", "expect has", "expect hasnot",
                                                         "expect field"};
  // Paths that begin with "@" name a service and not a type, so they give "" and are left to
  // ReadField.
  if (!kVerbsWithAType.count(step.verb) || step.args[0].text[0] != '/') return "";
  const std::string& path = step.args[0].text;
  const size_t hash = path.find('#');
  // For "/A#Door.open" the hash is at 2 and the dot at 7, so four characters, "Door", are taken.
  // Without a dot the length is huge, and substr stops at the end of the text.
  return path.substr(hash + 1, path.find('.', hash) - hash - 1);
}

bool IsKnownType(const std::string& type) {
  return type == "Transform" || type == platform::ObjectOperations::kTypeName || platform::NamesAType(type);
}

// What Script::Parse cannot know: the types the game has, how many frames a
// wait is at the frame time of the run (and of its `dt` steps), and where
// the `clock` steps take the clock from the machine's time.
void CheckSteps(const RunOptions& options, const Script& script) {
  // dt and clock follow the script from step to step, so each wait and clock step is judged by the
  // values the steps before it have set.
  double dt = options.dt;
  platform::Clock::TimePoint clock = platform::Clock::Clamped(std::chrono::system_clock::now());
  for (const Step& step : script.steps) {
    auto fail = [&](const std::string& problem) {
      // The same position text that Scenario::Run puts before its messages, so a mistake looks
      // alike whether it is found before or during the run.
      throw BadInput(script.file + ":" + std::to_string(step.line) + ": " + ShownLine(step.source) + ": " + problem);
    };
    const std::string type = TypeNamed(step);
    if (!type.empty() && !IsKnownType(type)) fail("no component type is named " + type);
    if (step.verb == "dt") dt = *ParseFrameTime(step.args[0].text);
    if (step.verb == "clock at") clock = *ParseUtcTime(step.args[0].text);
    if (step.verb == "clock") {
      clock = platform::Clock::Moved(clock, *ParseFinite(step.args[0].text.substr(1), 0, kLongestClockJump));
      // Landing exactly on the latest moment already counts as passing the end.
      if (clock == platform::Clock::kLatest)
        fail("the clock would pass the end of " + std::to_string(kLastClockYear) + "; it holds the years " +
             std::to_string(kFirstClockYear) + " to " + std::to_string(kLastClockYear));
    }
    if (step.verb == "wait") {
      // Worked out with the frame time reached at this step: a wait that fits at 0.01 s needs
      // about ten times as many frames at 0.001 s and may then be refused.
      const long frames = FramesToWait(*ParseFinite(step.args[0].text, 0, kLongestWait), dt);
      if (frames > kMostFrames)
        fail(std::to_string(frames) + " frames at a frame time of " + Value(dt).ToString() +
             " s; a step runs at most " + std::to_string(kMostFrames));
    }
  }
}

// The screenshot folder is there and takes files before the first step, so
// that no run plays to its end to find it cannot save a picture; a missing
// one is made.
void PrepareScreenshotFolder(const std::filesystem::path& folder) {
  const std::string named = "--screenshot-dir " + folder.string() + ": ";
  std::error_code error;
  // Asked before the folder is made, so that a file in its place gets a plain message instead of
  // the system's.
  if (std::filesystem::exists(folder, error) && !std::filesystem::is_directory(folder, error))
    throw BadInput(named + "is a file, not a folder");
  // Makes missing parent folders too; a folder that already exists is no error.
  std::filesystem::create_directories(folder, error);
  if (error) throw BadInput(named + "cannot be made (" + error.message() + ")");
  // Making a file in a folder takes the right to write to it and the right to enter it, so both
  // are asked for.
  if (::access(folder.c_str(), W_OK | X_OK) != 0)
    throw BadInput(named + "takes no files (" + std::strerror(errno) + ")");
}

// Options that did not come through the command line are held to its limits.
void CheckOptions(const RunOptions& options) {
  // The finite test is needed for NaN, for which both comparisons would be false and let it
  // through.
  if (!std::isfinite(options.dt) || options.dt <= 0 || options.dt > kLongestFrameTime)
    throw BadInput("the frame time must be above 0 s, at most " + Value(kLongestFrameTime).ToString() + " s");
  if (options.frames && (*options.frames < 0 || *options.frames > kMostFrames))
    throw BadInput("--frames is a whole number from 0 to " + std::to_string(kMostFrames));
}

}  // namespace

// The clock moves before the engine's frame, so game code that runs in the frame reads a time that
// already includes it. BeforeFrame comes first and still sees the old time.
void ScenarioHost::Frame(Engine& engine, double dt) {
  BeforeFrame(engine, dt);
  platform::Clock::Advance(dt);
  engine.Frame(dt);
}

// Passes the event to the interface at once and runs no frame; that is left to the caller.
void ScenarioHost::Pointer(Engine& engine, PointerAction action, int finger, platform::Vec2 screen) {
  switch (action) {
    case PointerAction::Down: return engine.ui().PointerDown(finger, screen);
    case PointerAction::Move: return engine.ui().PointerMove(finger, screen);
    case PointerAction::Up: return engine.ui().PointerUp(finger, screen);
  }
}

void ScenarioHost::Key(Engine& engine, const std::string& name, bool down) {
  if (down) engine.input().SetKeyDown(name);
  else engine.input().SetKeyUp(name);
}

void ScenarioHost::Axis(Engine& engine, const std::string& name, float value) { engine.input().SetAxis(name, value); }

void ScenarioHost::Screenshot(Engine& engine, const std::filesystem::path& file) { SaveScreenshot(engine, file); }

// Returns an empty text when the expect holds and otherwise what went wrong. Nothing is thrown for
// a line that does not parse: its BadInput becomes the returned text.
std::string RunExpectNow(Engine& engine, ScenarioHost& host, const std::string& line) {
  try {
    const Script script = Script::Parse(line, "step");
    // Only a single expect is let through, so a call cannot run a step such as `click` or `scene`
    // on the running game.
    if (script.steps.size() != 1 || script.steps[0].verb.rfind("expect ", 0) != 0) return "give one expect step";
    const RunOptions options;
    CheckSteps(options, script);
    std::ostringstream said;
    // One stream serves as both output and error, so a failed expect and a step that cannot be
    // carried out both end up in the text returned.
    Scenario scenario(engine, options, host, said, said);
    return scenario.Run(script, std::nullopt) == 0 ? "" : said.str();
  } catch (const BadInput& e) {
    return e.what();
  }
}

int RunHeadless(const RunOptions& options, std::ostream& out, std::ostream& err) {
  ScenarioHost host;
  return RunScenario(options, host, out, err);
}

// The order matters: options, content, scenes and steps are checked first, so bad input found
// there ends the run with the store not yet opened. Then come store, clock, services and chance,
// and only after them the first scene.
int RunScenario(const RunOptions& options, ScenarioHost& host, std::ostream& out, std::ostream& err) {
  try {
    if (!options.script && !options.scene && !options.firstSceneByDefault)
      throw BadInput("give --script FILE, or --scene NAME with --frames N");
    CheckOptions(options);
    Engine engine;
    game::Boot(engine);
    platform::GameContent content = platform::GameContent::Load(options.content);
    std::optional<Script> script;
    if (options.script) script = Script::Load(*options.script);
    std::optional<std::string> firstScene = options.scene;
    // With neither a script nor a scene named, the first scene of game.json is played. With a
    // script it stays empty, since the script may load its own.
    if (!script && !firstScene && !content.scenes.empty()) firstScene = content.scenes.front();
    if (!script && !firstScene) throw BadInput(options.content.string() + "/game.json lists no scene");
    platform::RegisterContentScenes(engine, content);
    std::optional<std::string> loadsFirst = firstScene;
    // Even when the script does the loading, the first scene it uses can be built ahead and placed
    // later.
    if (!loadsFirst && script && !script->ScenesUsed().empty()) loadsFirst = script->ScenesUsed().front();
    CheckInputs(options, content, script ? &*script : nullptr, loadsFirst, engine);
    if (script) CheckSteps(options, *script);

    // Comes after the checks, so a script that is refused leaves no new folder behind.
    if (options.screenshotDir) PrepareScreenshotFolder(*options.screenshotDir);

    // The store is filled by the script's pref steps before its first scene.
    using MissingFolder = platform::PrefsStore::MissingFolder;
    platform::PrefsStore::Use(options.prefs, options.makePrefsFolder ? MissingFolder::Make : MissingFolder::Refuse);
    // Set before the services start, so that they begin on the clock that the frames and the clock
    // steps move.
    platform::Clock::StartManual();
    StartGameServices(engine);
    // A recording says when the player ended each advert, and what the web answered.
    if (script && script->Uses("ads end")) HoldAdverts();
    if (script && script->Uses("web answer")) HoldWebAnswers();

    // A run without a seed still plays out one sequence of chance: say which,
    // so that the run can be repeated.
    if (options.seed) engine.random().Seed(*options.seed);
    else if (!script || !script->Uses("seed"))
      err << "kerbside: random seed " << engine.random().seed() << " (--seed " << engine.random().seed()
          << " repeats this run)\n";

    // The host is told once the services run and the seed is settled, but before any scene loads.
    host.Starting(engine);
    Scenario scenario(engine, options, host, out, err);
    int code = 0;
    if (script) code = scenario.Run(*script, firstScene);
    else scenario.LoadScene(*firstScene);
    // These frames come on top of those the script ran, and only if it succeeded.
    if (code == 0 && options.frames) scenario.Frames(*options.frames);
    // Only a run without a script is handed to the host to play on; a script ends the run itself.
    if (code == 0 && !script) host.PlayOn(engine);
    // Reached after a failed script as well, so what was stored up to the failure is written and
    // the services are stopped before the code is returned.
    platform::PrefsStore::Current().Flush();
    StopGameServices(engine);
    if (code == 0) out << "ok\n";
    return code;
  } catch (const BadInput& e) {
    err << Printable(e.what()) << "\n";
    return 2;
  } catch (const platform::ContentError& e) {
    err << Printable(e.what()) << "\n";
    return 2;
  } catch (const platform::StoreRefused& e) {
    err << Printable(e.what()) << "\n";
    return 2;
  } catch (const StepError& e) {
    // A host that cannot go on outside any step: the window closed while the
    // first scene loaded.
    err << "kerbside: " << Printable(e.problem) << "\n";
    return 2;
  }
}

}  // namespace runner
