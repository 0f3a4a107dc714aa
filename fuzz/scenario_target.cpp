// Fuzz target: the scenario parser. Every input must either parse or fail
// with BadInput naming the line.

#include <cstddef>
#include <cstdint>
#include <string>

#include "scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const runner::Script script = runner::Script::Parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.txt");
    script.ScenesUsed();
  } catch (const runner::BadInput&) {
  }
  return 0;
}
