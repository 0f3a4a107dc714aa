// Builds whose standard library is not the one Debian's shared tinygltf was
// built with (the browser's, and clang with libc++) compile the code of
// Debian's header here instead, without its picture readers (a model's
// pictures are not read, model_file.h); CMake leaves those out of every file
// of such a build.
#define TINYGLTF_IMPLEMENTATION
#include <tiny_gltf.h>
