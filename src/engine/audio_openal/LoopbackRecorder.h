// Records what the installed loopback device plays into a WAV file (16-bit
// stereo PCM), in step with the frames of a headless run: call Advance with
// each frame's real time after the frame has run.
//
// The device is looked up at every Advance, so a backend swap never leaves
// the recorder with a dangling device; while no loopback device of the
// recording's rate is installed, silence is written so the file keeps time.
// Write failures are logged once and end the recording; the file written so
// far stays valid once closed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace eng {

class LoopbackRecorder {
public:
    LoopbackRecorder() = default;
    ~LoopbackRecorder();
    LoopbackRecorder(const LoopbackRecorder&) = delete;
    LoopbackRecorder& operator=(const LoopbackRecorder&) = delete;

    // Creates (or truncates) the file. False, logged, when it cannot be
    // written or the rate is out of range.
    bool Open(const std::string& path, int sampleRate);
    // Renders `seconds` more and appends it; parts of a sample frame carry
    // over to the next call.
    bool Advance(double seconds);
    // Completes the file's header. Safe to call twice.
    bool Close();

    bool isOpen() const { return file_ != nullptr; }
    const std::string& path() const { return path_; }
    int sampleRate() const { return sampleRate_; }
    int64_t framesWritten() const { return framesWritten_; }

private:
    bool WriteHeader(uint32_t dataBytes);
    bool Fail(const std::string& what);

    std::FILE* file_ = nullptr;
    std::string path_;
    std::vector<int16_t> chunk_;
    double seconds_ = 0.0;
    int64_t framesWritten_ = 0;
    int sampleRate_ = 0;
    bool warnedSilence_ = false;
    bool full_ = false;
};

}  // namespace eng
