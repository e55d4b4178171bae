/*
 * Encodes RGBA8 pixels through stb_image_write into a byte vector and, for files, stores that
 * vector on disk. Write encodes first, so bad input or a failed encoding touches no file. Encode
 * empties the output before anything else and leaves it empty on failure.
 */
#include "engine/overlay/PngWriter.h"

#include <stb_image_write.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/platform/Log.h"

namespace eng {

namespace {
// Called by stb with successive chunks of the PNG; context is the vector passed to
// stbi_write_png_to_func, so the chunks must be appended in order.
void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (size > 0) out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

bool PngWriter::Encode(const uint8_t* rgba, int width, int height, std::vector<uint8_t>& out) {
    out.clear();
    if (!rgba || width <= 0 || height <= 0 || width > 32768 || height > 32768) {
        Debug::LogError("PNG: nothing to encode (" + std::to_string(width) + " x " + std::to_string(height) + ")");
        return false;
    }
    // The last argument is the row stride: rows must be tightly packed.
    const int ok = stbi_write_png_to_func(&Append, &out, width, height, 4, rgba, width * 4);
    if (!ok || out.empty()) {
        Debug::LogError("PNG: encoding failed");
        out.clear();
        return false;
    }
    return true;
}

bool PngWriter::Write(const std::string& path, const uint8_t* rgba, int width, int height) {
    std::vector<uint8_t> bytes;
    if (!Encode(rgba, width, height, bytes)) return false;
    const std::string temp = path + ".part";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) {
        Debug::LogError("PNG: cannot create " + temp);
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose flushes buffered bytes and can fail even when fwrite succeeded, so both results
    // count.
    const bool closed = std::fclose(f) == 0;
    std::error_code ec;
    if (!written || !closed) {
        std::filesystem::remove(temp, ec);
        Debug::LogError("PNG: cannot write " + path);
        return false;
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        Debug::LogError("PNG: cannot write " + path);
        return false;
    }
    return true;
}

}  // namespace eng
