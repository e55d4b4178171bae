// Pixels that screen overlays draw: UI sprites drawn at start-up, the font
// atlas, icons. The image lives on the CPU; a drawing backend keeps its own
// GPU copy and refreshes it when revision() changes, so code that edits the
// pixels calls MarkModified() afterwards (or MarkRowsModified() for a band,
// which lets the backend upload only those rows).
//
// Rows are stored bottom row first, matching the overlay's bottom-left
// pixel origin. Alpha8 images carry coverage only and draw as white with
// that alpha, tinted by the vertex colour (text).
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace eng {

enum class OverlayImageFormat { Rgba8, Alpha8 };

class OverlayImage {
public:
    OverlayImage(int width, int height, OverlayImageFormat format = OverlayImageFormat::Rgba8)
        : width_(std::max(1, width)), height_(std::max(1, height)), format_(format),
          pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * bytesPerPixel(), 0) {}

    int width() const { return width_; }
    int height() const { return height_; }
    OverlayImageFormat format() const { return format_; }
    int bytesPerPixel() const { return format_ == OverlayImageFormat::Rgba8 ? 4 : 1; }

    std::vector<uint8_t>& pixels() { return pixels_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    uint8_t* row(int y) { return pixels_.data() + static_cast<size_t>(y) * rowBytes(); }
    size_t rowBytes() const { return static_cast<size_t>(width_) * static_cast<size_t>(bytesPerPixel()); }

    // Bilinear filtering when drawn scaled (off: nearest, for pixel art).
    bool linearFilter = true;

    uint64_t revision() const { return revision_; }
    void MarkModified() {
        ++revision_;
        dirtyMin_ = 0;
        dirtyMax_ = height_;
    }
    // Rows [first, last) changed.
    void MarkRowsModified(int first, int last) {
        first = std::clamp(first, 0, height_);
        last = std::clamp(last, 0, height_);
        if (first >= last) return;
        ++revision_;
        dirtyMin_ = std::min(dirtyMin_, first);
        dirtyMax_ = std::max(dirtyMax_, last);
    }
    // The band of rows changed since revision dirtyBaseRevision() ([0, 0)
    // when none). A backend whose copy is at least that recent refreshes only
    // the band; an older copy needs the whole image.
    int dirtyRowsBegin() const { return dirtyMin_ < dirtyMax_ ? dirtyMin_ : 0; }
    int dirtyRowsEnd() const { return dirtyMin_ < dirtyMax_ ? dirtyMax_ : 0; }
    uint64_t dirtyBaseRevision() const { return dirtyBase_; }
    // Starts a new band from the current revision (after an upload). The
    // band is bookkeeping for GPU copies, so a shared const image may too.
    void ClearDirtyRows() const {
        dirtyMin_ = height_;
        dirtyMax_ = 0;
        dirtyBase_ = revision_;
    }

private:
    int width_;
    int height_;
    OverlayImageFormat format_;
    std::vector<uint8_t> pixels_;
    uint64_t revision_ = 1;
    mutable int dirtyMin_ = 0;
    mutable int dirtyMax_ = height_;
    mutable uint64_t dirtyBase_ = 0;
};

}  // namespace eng
