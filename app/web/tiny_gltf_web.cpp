// The browser build has no shared tinygltf to link: the code of Debian's
// header is compiled here, without its picture readers (a model's pictures
// are not read, model_file.h; web_page.cmake leaves them out of every file).
#define TINYGLTF_IMPLEMENTATION
#include <tiny_gltf.h>
