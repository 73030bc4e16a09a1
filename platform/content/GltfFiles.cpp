// Reading a glTF file or its bytes into the engine's model; the files it
// names are read only from below its own folder.

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/content/GltfModel.h"
#include "platform/content/GltfReader.h"

namespace platform {

namespace {

using gltfread::GltfReader;
namespace tg = tinygltf;

std::string Stem(const std::string& name) {
    std::string stem = std::filesystem::path(name).stem().string();
    return stem.empty() ? name : stem;
}

struct FsGuard {
    std::filesystem::path base;  // empty: no file may be opened
};

// Files a glTF names (buffers, images) are read only from below its own
// folder, so a uri cannot reach elsewhere on the machine.
bool Inside(const FsGuard& guard, const std::string& path) {
    if (guard.base.empty()) return false;
    const std::filesystem::path rel =
        std::filesystem::path(path).lexically_normal().lexically_relative(guard.base);
    return !rel.empty() && *rel.begin() != "..";
}

bool FsExists(const std::string& path, void* user) {
    std::error_code ec;
    return Inside(*static_cast<FsGuard*>(user), path) && std::filesystem::is_regular_file(path, ec);
}

std::string FsExpand(const std::string& path, void*) { return path; }

bool FsRead(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* user) {
    if (!Inside(*static_cast<FsGuard*>(user), path)) {
        if (err) *err += "refused to read " + path + " outside the model's folder\n";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (err) *err += "cannot open " + path + "\n";
        return false;
    }
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool FsWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    if (err) *err += "writing is not supported\n";
    return false;
}

// Keeps an image's encoded bytes; they are decoded (and failures reported)
// after the file is read. Images inside buffer views are taken from the
// buffers later, where their range can be checked.
bool KeepImageBytes(tg::Image* image, const int, std::string*, std::string*, int, int,
                    const unsigned char* bytes, int size, void*) {
    if (image->bufferView < 0 && bytes && size > 0) image->image.assign(bytes, bytes + size);
    image->as_is = true;
    return true;
}

}  // namespace

std::unique_ptr<GltfModel> ReadGltf(std::span<const uint8_t> bytes, const std::string& name,
                                    const std::string& baseDir) {
    auto fail = [&](const std::string& what) {
        Log::Error("[glTF] " + name + ": file: " + what);
        return std::unique_ptr<GltfModel>();
    };
    if (bytes.empty()) return fail("it is empty");
    if (bytes.size() > std::numeric_limits<unsigned int>::max()) return fail("it is too large");

    FsGuard guard;
    if (!baseDir.empty()) guard.base = std::filesystem::path(baseDir).lexically_normal();
    tg::TinyGLTF loader;
    loader.SetImageLoader(KeepImageBytes, nullptr);
    loader.SetFsCallbacks(tg::FsCallbacks{FsExists, FsExpand, FsRead, FsWrite, &guard});
    tg::Model in;
    std::string err, warn;
    const std::string base = baseDir.empty() ? std::string() : guard.base.string();
    bool ok = false;
    try {
        const bool binary = bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
        ok = binary ? loader.LoadBinaryFromMemory(&in, &err, &warn, bytes.data(),
                                                  static_cast<unsigned int>(bytes.size()), base)
                    : loader.LoadASCIIFromString(&in, &err, &warn, reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<unsigned int>(bytes.size()), base);
    } catch (const std::exception& e) {
        err += e.what();
        ok = false;
    }
    if (!ok) {
        while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
        std::replace(err.begin(), err.end(), '\n', ';');
        return fail(err.empty() ? std::string("it is not glTF") : err);
    }

    auto model = std::make_unique<GltfModel>();
    model->file = name;
    model->SetName(Stem(name));
    GltfReader(in, *model).Read();
    return model;
}

std::unique_ptr<GltfModel> ReadGltfFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        Log::Error("[glTF] " + path + ": file: cannot open it");
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::string dir = std::filesystem::path(path).parent_path().string();
    return ReadGltf(bytes, path, dir.empty() ? std::string(".") : dir);
}

}  // namespace platform
