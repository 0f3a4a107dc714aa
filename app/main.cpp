#include <cstdio>
#include <string_view>

int main(int argc, char** argv) {
  if (argc > 1 && std::string_view(argv[1]) == "play") {
    std::puts("kerbside: no content is built yet; the window comes later.");
    return 0;
  }
  std::puts("kerbside: no content is built yet.");
  return 0;
}
