#include "song.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace synth {
namespace {

// Low byte first, as RIFF requires, whatever the host's byte order.
void put16(std::string& out, std::uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void put32(std::string& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

} // namespace

void writeWav(const std::string& path, const std::vector<std::int16_t>& pcm) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
    std::string bytes;
    bytes.reserve(44 + dataBytes);
    bytes += "RIFF";
    // The RIFF size leaves out its own 8 leading bytes: 44 - 8 = 36.
    put32(bytes, 36 + dataBytes);
    bytes += "WAVEfmt ";
    put32(bytes, 16); // PCM format chunk size
    put16(bytes, 1);  // PCM
    put16(bytes, 1);  // mono
    put32(bytes, kSampleRate);
    put32(bytes, kSampleRate * 2);
    put16(bytes, 2);  // block align
    put16(bytes, 16); // bits per sample
    bytes += "data";
    put32(bytes, dataBytes);
    for (std::int16_t s : pcm) {
        // Going through uint16_t keeps the bit pattern: -2 becomes 0xFFFE, stored as FE FF.
        put16(bytes, static_cast<std::uint16_t>(s));
    }

    const std::string temp = path + ".tmp";
    {
        // The inner scope closes the stream before the rename.
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // A failed open shows up here too, since writing to an unopened stream sets its error
        // state.
        if (!file) {
            std::remove(temp.c_str());
            throw SynthError(0, "cannot write " + path);
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::remove(temp.c_str());
        throw SynthError(0, "cannot write " + path + ": " + ec.message());
    }
}

} // namespace synth
