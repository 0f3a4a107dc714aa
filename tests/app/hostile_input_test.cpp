// Input made to break the program: files that are no files or far too big,
// JSON with something after it, times the clock cannot hold, values outside
// their range, names with control bytes, another program's database. Each
// ends as bad input should: in time, with its exit code, and for exit 2 with
// one line on stderr that names the file, line or object and the reason.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "kerbside_process.h"
#include "services/support/prefs_files.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// Place writes this as the scene yard, so the script cases lean on its names: /Canvas/Label must
// keep its Text for the `set` cases, /Main must stay a root object, and nothing may be called
// NoSuch.
constexpr const char* kYard = R"({ "objects": [ { "name": "Main" },
  { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Label", "rect": [0, 0, 100, 20], "components": [ { "type": "Text" } ] } ] } ] })";

// A scene of one object with this one component.
std::string SceneWith(const std::string& component) {
  // The component is the first and only one of /Main, which is why the expected messages say
  // "/Main: components[0]".
  return R"({ "objects": [ { "name": "Main", "components": [ )" + component + " ] } ] }";
}

// Used to push the clock past its end by steps: 24 steps of 315360000 seconds are 24 × 3650 =
// 87600 days, nearly 240 years, so even a clock that starts in 1970 would pass 2200.
std::string Repeated(const std::string& line, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += line;
  return text;
}

// A folder with content (game.json, scenes/yard.json) for each case, and the
// words that start the program on it.
class Place {
 public:
  // Starts from good content, so that a case changes only the part it is about. The folders come
  // first because a file stream does not create them.
  explicit Place(const fs::path& dir) : dir_(dir) {
    fs::create_directories(Content() / "scenes");
    Write(Content() / "game.json", R"({ "scenes": ["yard"], "settings": { "moneyDigestSalt": "HstSaltAbc" } })");
    Write(Content() / "scenes/yard.json", kYard);
  }

  fs::path Content() const { return dir_ / "content"; }
  fs::path operator/(const std::string& name) const { return dir_ / name; }

  // Replaces the file, whatever was there. The old name is removed first, so that the text never
  // goes through a link to its target or into a pipe that nobody reads.
  static void Write(const fs::path& file, const std::string& text) {
    fs::remove(file);
    std::ofstream(file, std::ios::binary) << text;
  }
  // A file of `bytes` that takes no room on the disk.
  static void Sparse(const fs::path& file, uintmax_t bytes) {
    Write(file, "");
    // Growing a file this way changes its length and writes no data, so 2 GiB is made as fast as 2
    // MiB. It needs a file that exists, hence the empty one above.
    fs::resize_file(file, bytes);
  }
  static void Pipe(const fs::path& file) {
    // mkfifo fails on a name that is taken, and the constructor has already put a regular
    // yard.json where one case wants a pipe. Nothing ever opens the writing end, so a program that
    // simply opened the pipe to read would wait until the time limit.
    fs::remove(file);
    mkfifo(file.c_str(), 0644);
  }

  std::vector<std::string> Run(std::vector<std::string> more) const {
    // The program's own name is left out, since RunKerbside puts it in front. The store lies in
    // the case's folder, so no run touches the preferences of whoever runs the tests.
    std::vector<std::string> words = {"run", "--content", Content().string(), "--prefs", (dir_ / "prefs.db").string(),
                                      "--seed", "1"};
    words.insert(words.end(), more.begin(), more.end());
    return words;
  }
  // Writes the script as s.txt, the name the expected messages start with. The `more` words follow
  // the --script pair.
  std::vector<std::string> Script(const std::string& text, std::vector<std::string> more = {}) const {
    Write(dir_ / "s.txt", text);
    more.insert(more.begin(), {"--script", (dir_ / "s.txt").string()});
    return Run(more);
  }
  std::vector<std::string> Check() const { return {"check", "--content", Content().string()}; }
  // Overwrites the scene that game.json already lists as "yard", so that check comes to it without
  // any change to game.json.
  std::vector<std::string> CheckScene(const std::string& json) const {
    Write(Content() / "scenes/yard.json", json);
    return Check();
  }
  // The opposite of CheckScene: yard.json stays good, and only game.json can be what check
  // complains about.
  std::vector<std::string> CheckGameFile(const std::string& json) const {
    Write(Content() / "game.json", json);
    return Check();
  }

 private:
  fs::path dir_;
};

// One row of the table below: a state of the disk and a command line, with the way the run must
// end.
struct Hostile {
  // Printed when the row fails, and turned by CaseName into the test's name, so two rows must
  // differ in their letters or digits.
  const char* what;
  // Called in the test body, not when the table is built: it changes the files of that test's own
  // Place and returns the words to start the program with.
  std::function<std::vector<std::string>(Place&)> prepare;
  int exitCode;
  // On stderr when the exit code is 2, on stdout otherwise.
  std::string says;
};

const std::string kNulScene = R"({ "objects": [ { "name": "A" } ] })";

// Rows are in the order of Hostile's fields. The last one is a part of the output, not the whole,
// and mostly starts at a file's name, because the scratch folder before it differs from run to
// run. Two rows expect exit 0: input that looks odd but must be accepted.
const Hostile kHostile[] = {
    // Files that are no files, or far too big, are refused before they are read.
    {"a device as the script", [](Place& s) { return s.Run({"--script", "/dev/zero"}); }, 2,
     "/dev/zero: is a character device, not a file"},
    {"a named pipe as the script",
     [](Place& s) {
       Place::Pipe(s / "pipe.txt");
       return s.Run({"--script", (s / "pipe.txt").string()});
     },
     2, "pipe.txt: is a named pipe, not a file"},
    {"game.json linked to a device",
     [](Place& s) {
       // A link cannot be created over an existing name, so the good game.json goes first. The
       // message expected is about the device, so the file's kind must be taken from the link's
       // target and not from the link.
       fs::remove(s.Content() / "game.json");
       fs::create_symlink("/dev/zero", s.Content() / "game.json");
       return s.Run({"--scene", "yard"});
     },
     2, "game.json: is a character device, not a file"},
    {"game.json larger than 1 MiB",
     [](Place& s) {
       // 2 << 20 is 2097152 bytes, twice the limit of 1 MiB.
       Place::Sparse(s.Content() / "game.json", 2u << 20);
       return s.Check();
     },
     2, "game.json: is 2 MiB; game.json is at most 1 MiB"},
    {"game.json that is a folder",
     [](Place& s) {
       // The regular file has to go before a folder can take its name.
       fs::remove(s.Content() / "game.json");
       fs::create_directory(s.Content() / "game.json");
       return s.Check();
     },
     2, "game.json: is a folder, not a file"},
    {"a scene of 2 GiB",
     [](Place& s) {
       // Shifted in a wide type, since 2 << 30 is 2147483648 and does not fit a 32-bit int. In the
       // message it is 2048 MiB.
       Place::Sparse(s.Content() / "scenes/yard.json", uintmax_t{2} << 30);
       return s.Check();
     },
     2, "scenes/yard.json: is 2048 MiB; a scene file is at most 64 MiB"},
    {"a named pipe as a scene",
     [](Place& s) {
       Place::Pipe(s.Content() / "scenes/yard.json");
       return s.Check();
     },
     2, "scenes/yard.json: is a named pipe, not a file"},
    {"a store of 65 MiB",
     [](Place& s) {
       // One MiB above the limit of 64. The name has to be the one that Run passes with --prefs.
       Place::Sparse(s / "prefs.db", 65u << 20);
       return s.Run({"--scene", "yard"});
     },
     2, "prefs.db is 65 MiB; a preference store is at most 64 MiB"},

    // A file holds one JSON value and then only white space.
    {"a scene with garbage after a NUL byte",
     [](Place& s) { return s.CheckScene(kNulScene + std::string(1, '\0') + R"({"this is":"garbage" )"); }, 2,
     "scenes/yard.json: malformed JSON: parse error at line 1, column " + std::to_string(kNulScene.size() + 1) +
         ": a NUL byte"},
    {"game.json with garbage after a NUL byte",
     [](Place& s) { return s.CheckGameFile(R"({ "scenes": ["yard"] })" + std::string(1, '\0') + "{"); }, 2,
     "game.json: malformed JSON: parse error at line 1, column 23: a NUL byte"},
    {"a scene with a second value",
     [](Place& s) { return s.CheckScene(kNulScene + "\n{}"); }, 2,
     "scenes/yard.json: malformed JSON: parse error at line 2, column 1: syntax error while parsing value"},

    // The clock holds the years 1970 to 2200.
    {"clock at the last instant a clock of nanoseconds holds",
     [](Place& s) { return s.Script("clock at 2262-04-11T23:47:16Z\nscene yard\n"); }, 2,
     "s.txt:1: clock at 2262-04-11T23:47:16Z: TIME must be a UTC time in the years 1970 to 2200"},
    {"clock at the year 9999", [](Place& s) { return s.Script("clock at 9999-12-31T23:59:59Z\n"); }, 2,
     "s.txt:1: clock at 9999-12-31T23:59:59Z: TIME must be a UTC time in the years 1970 to 2200"},
    {"clock steps past 2200",
     [](Place& s) { return s.Script("scene yard\n" + Repeated("clock +315360000\n", 24)); }, 2,
     ": clock +315360000: the clock would pass the end of 2200; it holds the years 1970 to 2200"},
    {"clock steps past 2200 from a time set",
     [](Place& s) { return s.Script("clock at 2200-12-31T23:59:59Z\nscene yard\nclock +1\n"); }, 2,
     "s.txt:3: clock +1: the clock would pass the end of 2200"},

    // Messages go where every message goes, and say what went wrong.
    {"a click that finds nothing", [](Place& s) { return s.Script("scene yard\nclick /Canvas/NoSuch\n"); }, 2,
     "s.txt:2: click /Canvas/NoSuch: no object at /Canvas/NoSuch"},
    {"a screenshot name of 300 characters",
     [](Place& s) {
       // The message quotes the step cut to 200 characters: "screenshot " takes 11 of them, which
       // leaves 189 of the 300 n's before the ellipsis. The file cannot be written because common
       // file systems allow names of at most 255 bytes.
       return s.Script("scene yard\nscreenshot " + std::string(300, 'n') + "\n", {"--screenshot-dir", (s / "shots").string()});
     },
     2, std::string(189, 'n') + "\u2026: cannot write "},
    {"a screenshot onto a full disk",
     [](Place& s) {
       // The folder is made here because the link inside it needs one.
       fs::create_directory(s / "shots");
       // /dev/full can be opened, but writing to it fails as on a disk with no space left. So this
       // case reaches the write itself, past any check on opening the file.
       fs::create_symlink("/dev/full", s / "shots/first.png");
       return s.Script("scene yard\nscreenshot first\n", {"--screenshot-dir", (s / "shots").string()});
     },
     2, "s.txt:2: screenshot first: cannot write "},
    {"a screenshot folder that is a file",
     [](Place& s) {
       // A regular file takes the folder's name, so no screenshot can be put under it.
       Place::Write(s / "shots", "a file");
       return s.Script("scene yard\nframes 1\nscreenshot first\n", {"--screenshot-dir", (s / "shots").string()});
     },
     2, "shots: is a file, not a folder"},
    {"a script that starts with a byte-order mark",
     [](Place& s) { return s.Script("\xEF\xBB\xBFscene yard\nexpect scene yard\n"); }, 0, "ok"},
    {"a NUL in an object's name",
     [](Place& s) {
       return s.CheckScene(R"({ "objects": [ { "name": "Bad\u0000Name", "components": [ { "type": "Nope" } ] } ] })");
     },
     2, "scenes/yard.json: /Bad\\0Name: components[0].type: unknown component type \"Nope\""},
    {"a NUL in a script's path",
     [](Place& s) { return s.Script("scene yard\nclick /Canvas/No" + std::string(1, '\0') + "Such\n"); }, 2,
     "s.txt:2: click /Canvas/No\\0Such: no object at /Canvas/No\\0Such"},
    {"a line of 10 MB", [](Place& s) { return s.Script(std::string(10u << 20, 'x') + "\n"); }, 2,
     "s.txt:1: " + std::string(200, 'x') + "\u2026: unknown step"},
    {"an empty option value", [](Place& s) { return s.Run({"--script=", "--scene", "yard"}); }, 2,
     "kerbside: --script: an empty value (give it one, or leave the option out)"},
    {"a key SDL does not know", [](Place& s) { return s.Script("scene yard\nkey down NoSuchKeyAtAll\n"); }, 2,
     "s.txt:2: key down NoSuchKeyAtAll: NAME must be a key name SDL knows"},
    {"a placement set as it is read",
     [](Place& s) {
       // The second step reads back what the first one set, in the same notation.
       return s.Script("scene yard\nset /Main#Transform.position [1, 2, 3]\n"
                       "expect field /Main#Transform.position ~= [1, 2, 3]\n");
     },
     0, "ok"},
    {"an axis set that follows from the rotation",
     [](Place& s) { return s.Script("scene yard\nset /Main#Transform.forward [0, 0, 1]\n"); }, 2,
     "s.txt:2: set /Main#Transform.forward [0, 0, 1]: Transform.forward follows from the rotation"},

    // Values in range, in scene files and in `set`.
    {"a colour outside 0..1", [](Place& s) { return s.CheckScene(SceneWith(R"({ "type": "Text", "color": [2, 0, -1, 1] })")); },
     2, "scenes/yard.json: /Main: components[0].color: [2, 0, -1, 1] is no colour: each part is from 0 to 1"},
    {"a material colour outside 0..1",
     [](Place& s) { return s.CheckScene(R"({ "assets": { "materials": { "m": { "color": [0, 0, 3, 1] } } } })"); }, 2,
     "scenes/yard.json: assets: materials.m.color: [0, 0, 3, 1] is no colour"},
    {"a font size of -5", [](Place& s) { return s.CheckScene(SceneWith(R"({ "type": "Text", "fontSize": -5 })")); }, 2,
     "/Main: components[0].fontSize: -5 is outside the range of fontSize: from 1 to 1000"},
    {"a mass of 0", [](Place& s) { return s.CheckScene(SceneWith(R"({ "type": "RigidBody", "mass": 0 })")); }, 2,
     "/Main: components[0].mass: 0 is outside the range of mass: above 0, at most 1000000"},
    {"a mass of -1", [](Place& s) { return s.CheckScene(SceneWith(R"({ "type": "RigidBody", "mass": -1 })")); }, 2,
     "/Main: components[0].mass: -1 is outside the range of mass"},
    {"a sphere radius of -1",
     [](Place& s) { return s.CheckScene(SceneWith(R"({ "type": "SphereCollider", "radius": -1 })")); }, 2,
     "/Main: components[0].radius: -1 is outside the range of radius: from 0 to 100000"},
    {"a field of view of 0", [](Place& s) { return s.CheckScene(SceneWith(R"({ "type": "Camera", "fieldOfView": 0 })")); },
     2, "/Main: components[0].fieldOfView: 0 is outside the range of fieldOfView: from 1 to 179"},
    {"a field of view of 1000",
     [](Place& s) { return s.CheckScene(SceneWith(R"({ "type": "Camera", "fieldOfView": 1000 })")); }, 2,
     "/Main: components[0].fieldOfView: 1000 is outside the range of fieldOfView"},
    {"a far plane of -1", [](Place& s) { return s.CheckScene(SceneWith(R"({ "type": "Camera", "far": -1 })")); }, 2,
     "/Main: components[0].far: -1 is outside the range of far: above 0, at most 100000"},
    {"a canvas of [0, 0]", [](Place& s) { return s.CheckScene(SceneWith(R"({ "type": "Canvas", "size": [0, 0] })")); }, 2,
     "/Main: components[0].size: [0, 0] is outside the range of size: each number above 0, at most 100000"},
    {"layer 99", [](Place& s) { return s.CheckScene(R"({ "objects": [ { "name": "Main", "layer": 99 } ] })"); }, 2,
     "scenes/yard.json: /Main: layer: 99 is outside the range of layer: from 0 to 31"},
    {"a rectangle of negative width",
     [](Place& s) { return s.CheckScene(R"({ "objects": [ { "name": "Main", "rect": [0, 0, -5, 10] } ] })"); }, 2,
     "scenes/yard.json: /Main: rect: a rectangle's width and height are each from 0 to 100000, not -5 and 10"},
    {"a font size of -5 set", [](Place& s) { return s.Script("scene yard\nset /Canvas/Label#Text.fontSize -5\n"); }, 2,
     "s.txt:2: set /Canvas/Label#Text.fontSize -5: -5 is outside the range of fontSize: from 1 to 1000"},
    {"a colour outside 0..1 set",
     [](Place& s) { return s.Script("scene yard\nset /Canvas/Label#Text.color [2, 0, -1, 1]\n"); }, 2,
     "s.txt:2: set /Canvas/Label#Text.color [2, 0, -1, 1]: [2, 0, -1, 1] is no colour"},
    {"layer 99 set", [](Place& s) { return s.Script("scene yard\nset /Main#GameObject.layer 99\n"); }, 2,
     "s.txt:2: set /Main#GameObject.layer 99: GameObject.layer takes a whole number from 0 to 31"},
    {"a salt that is no text",
     [](Place& s) { return s.CheckGameFile(R"({ "scenes": ["yard"], "settings": { "moneyDigestSalt": 5 } })"); }, 2,
     "game.json: settings.moneyDigestSalt: expected a text, got 5"},
    {"a setting the game does not have",
     [](Place& s) { return s.CheckGameFile(R"({ "scenes": ["yard"], "settings": { "moneyDigestSlat": "x" } })"); }, 2,
     "game.json: settings.moneyDigestSlat: unknown setting (the game has: dateTimeFormat, moneyDigestSalt)"},

    // The store.
    {"another program's database as the store",
     [](Place& s) {
       // The database object is a temporary, gone at the end of this statement and so before the
       // program starts.
       testing_support::RawDatabase(s / "prefs.db").Exec("CREATE TABLE other (x)");
       return s.Run({"--scene", "yard"});
     },
     2, "prefs.db: it holds another program's database (other), not a Kerbside store; it is left as it is"},
    {"a store in a folder that is not there",
     [](Place& s) {
       // Written out in full, because Run already names a store in a folder that exists. The
       // folder "nowhere" is deliberately not created.
       return std::vector<std::string>{"run", "--content", s.Content().string(), "--prefs", (s / "nowhere/prefs.db").string(),
                                       "--scene", "yard", "--seed", "1"};
     },
     2, "nowhere/prefs.db: the folder "},
};

// GoogleTest finds this by the type's namespace, so it must stay beside Hostile. Without it a
// failure would show the row as raw bytes.
void PrintTo(const Hostile& hostile, std::ostream* out) { *out << hostile.what; }

// The message, without the line that a mistake on the command line adds to
// tell where help is.
std::string WithoutHelpLine(const std::string& err) {
  // The cut keeps the newline it finds: "bad\nTry 'kerbside ..." becomes "bad\n". The one-line
  // check in the test needs that newline at the end.
  const size_t help = err.find("\nTry 'kerbside");
  return help == std::string::npos ? err : err.substr(0, help + 1);
}

class HostileInput : public ::testing::TestWithParam<Hostile> {
 protected:
  // GoogleTest makes a new fixture for every row, so no case sees the files another one left.
  testing_support::ScratchDir dir_;
};

TEST_P(HostileInput, EndsInTimeWithItsCodeAndOneClearMessage) {
  const Hostile& hostile = GetParam();
  Place setup(dir_.path());
  // The words are prepared before the program starts. Its stdout and stderr are caught as files in
  // the same folder as the content.
  const runner_testing::Outcome outcome = runner_testing::RunKerbside(hostile.prepare(setup), dir_.path());
  // Stops here on a hang: the exit code would be that of the kill, 128 + 9 = 137, and the further
  // checks would only add noise.
  ASSERT_FALSE(outcome.hung) << "still running after a minute";
  EXPECT_EQ(outcome.exitCode, hostile.exitCode) << outcome.out << outcome.err;
  if (hostile.exitCode == 2) {
    const std::string message = WithoutHelpLine(outcome.err);
    EXPECT_THAT(message, HasSubstr(hostile.says));
    // The first newline must also be the last character. On an empty message both sides would be
    // the same huge number and agree, so it is the substring check above that catches a silent
    // failure.
    EXPECT_EQ(message.find('\n'), message.size() - 1) << "one line: " << message.substr(0, 1000);
    // Matters for the script line of 10 MB, which must be quoted shortened.
    EXPECT_LT(message.size(), 1000u) << "a line is quoted whole";
    EXPECT_THAT(outcome.out, Not(HasSubstr(hostile.says))) << "a message on stdout";
  } else {
    EXPECT_THAT(outcome.out, HasSubstr(hostile.says));
    // A successful run must leave stderr empty, warnings included.
    EXPECT_EQ(outcome.err, "");
  }
}

// GoogleTest wants unique names of letters and digits, so the rest is dropped and the next letter
// raised: "a mass of -1" becomes AMassOf1. A row "a mass of 1" would clash with it.
std::string CaseName(const ::testing::TestParamInfo<Hostile>& info) {
  std::string name;
  bool upper = true;
  for (const char c : std::string(info.param.what)) {
    // The cast keeps a negative char out of isalnum and toupper, which are undefined for one.
    if (std::isalnum(static_cast<unsigned char>(c))) {
      name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
      upper = false;
    } else {
      upper = true;
    }
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileInput, ::testing::ValuesIn(kHostile), CaseName);

}  // namespace
