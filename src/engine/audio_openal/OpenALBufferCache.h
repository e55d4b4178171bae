// The AL buffers of the clips a device has played: each clip is uploaded
// once, on first use, and shared by every voice that plays it.
//
// Entries are keyed by the clip's address and hold it weakly, so the cache
// never keeps a clip alive; a clip that is gone has no voice left playing
// it, and its buffer is deleted at the next sweep (every few uploads) or
// replaced at once if a new clip comes to live at the same address.
// Samples are uploaded as 32-bit float when the implementation takes them,
// as 16-bit otherwise; clips of more than two channels are mixed down to
// mono, and samples that are not numbers become silence.
//
// Every call needs the owning device's context current.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace eng {

class AudioClip;

class OpenALBufferCache {
public:
    OpenALBufferCache() = default;
    OpenALBufferCache(const OpenALBufferCache&) = delete;
    OpenALBufferCache& operator=(const OpenALBufferCache&) = delete;

    void SetFloatSamples(bool enabled) { floatSamples_ = enabled; }
    bool floatSamples() const { return floatSamples_; }

    // The clip's buffer, uploaded now if needed; 0 for no clip, a clip
    // without samples, or a failed upload (logged): such a clip is silence.
    uint32_t BufferFor(const std::shared_ptr<const AudioClip>& clip);
    // Deletes the buffers of clips that are gone.
    void Sweep();
    // Deletes every buffer (none may be attached to a source any more).
    void Clear();
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<const AudioClip> clip;
        uint32_t buffer = 0;
    };

    uint32_t Upload(const AudioClip& clip);

    std::unordered_map<const AudioClip*, Entry> entries_;
    size_t uploadsSinceSweep_ = 0;
    bool floatSamples_ = false;
    bool warnedChannels_ = false;
};

}  // namespace eng
