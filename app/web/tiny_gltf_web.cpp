// The browser build has no shared tinygltf to link: the code of Debian's
// header is compiled here, without its picture readers (a model's pictures
// are not read, model_file.h).
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>
