/*
 * Turns a running time into a count of stereo 16-bit frames, pulls that many from the loopback
 * device and appends them to a WAV file. Open writes a header with a data size of zero, Advance
 * appends samples, and Close goes back to fill in the real size, which is why a write failure also
 * ends through Close. framesWritten_ ties them together: it tells Advance how much is still owed
 * and Close how much data there is.
 */
#include "engine/audio_openal/LoopbackRecorder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio_openal/OpenALInstall.h"
#include "engine/platform/Log.h"

namespace eng {

namespace {

constexpr int kChannels = 2;
constexpr int kChunkFrames = 1024;
constexpr uint32_t kHeaderBytes = 44;
// The RIFF sizes are 32-bit: stop short of 4 GiB.
constexpr int64_t kMaxDataBytes = 0xFFFFFFFFll - kHeaderBytes;

// Low byte first whatever the machine's own order: 0x1234 is stored as 34 12.
void Put16(unsigned char* p, uint16_t v) {
    p[0] = static_cast<unsigned char>(v & 0xFF);
    p[1] = static_cast<unsigned char>(v >> 8);
}

void Put32(unsigned char* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

LoopbackRecorder::~LoopbackRecorder() { Close(); }

bool LoopbackRecorder::Open(const std::string& path, int sampleRate) {
    // A recording still open is finished first, so its header gets its size before file_ is
    // replaced.
    Close();
    if (sampleRate < 8000 || sampleRate > 192000) {
        Debug::LogWarning("Audio recording: a rate of " + std::to_string(sampleRate) + " Hz is not supported");
        return false;
    }
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        Debug::LogWarning("Audio recording: cannot write '" + path + "'");
        return false;
    }
    path_ = path;
    sampleRate_ = sampleRate;
    seconds_ = 0.0;
    framesWritten_ = 0;
    warnedSilence_ = false;
    full_ = false;
    chunk_.assign(static_cast<size_t>(kChunkFrames) * kChannels, 0);
    if (!WriteHeader(0)) return false;
    Debug::Log("Audio recording to '" + path + "' at " + std::to_string(sampleRate) + " Hz");
    return true;
}

bool LoopbackRecorder::Advance(double seconds) {
    if (!file_) return false;
    if (!std::isfinite(seconds) || seconds <= 0.0) return true;
    seconds_ += seconds;
    // Counting from the running total keeps rounding from adding up: at 32000 Hz, steps of 1/60 s
    // give 533, 534 and 533 frames, exactly 1600 in 1/20 s.
    int64_t frames = std::llround(seconds_ * sampleRate_) - framesWritten_;
    // A frame takes 4 bytes, so the limit is 1073741812 frames and the sizes in the header still
    // fit 32 bits. Once it is reached frames becomes 0, and the call still returns true.
    const int64_t room = kMaxDataBytes / (kChannels * 2) - framesWritten_;
    if (frames > room) {
        frames = room;
        if (!full_) Debug::LogWarning("Audio recording: '" + path_ + "' reached the size limit of a WAV file; stopped");
        full_ = true;
    }

    OpenALAudioBackend* device = InstalledOpenALBackend();
    const bool live = device && device->isLoopback() && device->sampleRate() == sampleRate_;
    if (!live && !warnedSilence_) {
        warnedSilence_ = true;
        Debug::LogWarning("Audio recording: no loopback device at " + std::to_string(sampleRate_) +
                          " Hz is installed; writing silence");
    }
    while (frames > 0) {
        const int n = static_cast<int>(std::min<int64_t>(frames, kChunkFrames));
        // When nothing was rendered chunk_ still holds the previous chunk, so it has to be cleared
        // or old sound would repeat.
        if (!live || !device->RenderSamples(chunk_.data(), n)) {
            std::fill(chunk_.begin(), chunk_.begin() + n * kChannels, int16_t{0});
        }
        // WAV samples are little-endian.
        unsigned char bytes[kChunkFrames * kChannels * 2];
        for (int i = 0; i < n * kChannels; ++i) Put16(bytes + 2 * i, static_cast<uint16_t>(chunk_[static_cast<size_t>(i)]));
        const size_t size = static_cast<size_t>(n) * kChannels * 2;
        if (std::fwrite(bytes, 1, size, file_) != size) return Fail("write");
        framesWritten_ += n;
        frames -= n;
    }
    return frames >= 0 && file_ != nullptr;
}

bool LoopbackRecorder::Close() {
    if (!file_) return true;
    const bool ok = WriteHeader(static_cast<uint32_t>(framesWritten_ * kChannels * 2));
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (ok && closed) {
        Debug::Log("Audio recording: " + std::to_string(framesWritten_) + " frames written to '" + path_ + "'");
    } else if (closed) {
        Debug::LogWarning("Audio recording: could not finish '" + path_ + "'");
    }
    return ok && closed;
}

bool LoopbackRecorder::WriteHeader(uint32_t dataBytes) {
    unsigned char h[kHeaderBytes];
    std::memcpy(h, "RIFF", 4);
    // The RIFF size leaves out the first 8 bytes of the file: it covers the other 36 of the header
    // plus the samples.
    Put32(h + 4, 36 + dataBytes);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    Put32(h + 16, 16);  // PCM format chunk
    Put16(h + 20, 1);   // integer PCM
    Put16(h + 22, kChannels);
    Put32(h + 24, static_cast<uint32_t>(sampleRate_));
    Put32(h + 28, static_cast<uint32_t>(sampleRate_ * kChannels * 2));
    Put16(h + 32, kChannels * 2);
    Put16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    Put32(h + 40, dataBytes);
    // The position goes back to the end so that samples written next follow the data and do not
    // overwrite it.
    if (std::fseek(file_, 0, SEEK_SET) != 0 || std::fwrite(h, 1, sizeof h, file_) != sizeof h ||
        std::fseek(file_, 0, SEEK_END) != 0) {
        return false;
    }
    return true;
}

bool LoopbackRecorder::Fail(const std::string& what) {
    Debug::LogWarning("Audio recording: " + what + " to '" + path_ + "' failed; the recording ends here");
    Close();
    return false;
}

}  // namespace eng
