// The block structure of a GIF file, as far as the animated picture needs it to cut one
// single-frame GIF per graphic block: header, screen descriptor, colour tables, and each
// frame's span from its graphic control extension to the end of its image data. Every length
// is checked against the bytes at hand; decoding the pictures is left to the system.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include <vector>

struct GifFrameSpan {
    size_t begin = 0;  // the graphic control extension, or the image descriptor without one
    size_t end = 0;    // one past the image's last data sub-block
    int left = 0, top = 0, width = 0, height = 0;
    int delay = -1;    // hundredths of a second; -1 without a graphic control extension
    int disposal = 0;  // bits 2 to 4 of the extension's flags
};

struct GifLayout {
    int width = 0, height = 0;          // logical screen
    size_t headerSize = 0;              // header, screen descriptor and global colour table
    bool hasBackground = false;
    COLORREF background = RGB(255, 255, 255);
    std::vector<GifFrameSpan> frames;   // the graphic blocks before the walk stopped
};

// Limits applied before anything is allocated for a file's pictures.
constexpr int kGifMaxSide = 4096;
constexpr size_t kGifMaxFrames = 2048;
constexpr uint64_t kGifMaxFramePixels = 1ull << 27;  // summed over the frames

// False when the data is no GIF (no "GIF" start or a header cut short). A walk that meets a
// block running past the data, a block of another kind or the trailer stops with the frames
// found before it.
bool ReadGifLayout(const BYTE* data, size_t size, GifLayout& layout);

// The single-frame GIF of one frame: the file's header and colour table, the frame's bytes
// and the trailer.
std::vector<BYTE> BuildSingleFrameGif(const BYTE* data, const GifLayout& layout, const GifFrameSpan& frame);

// How long a frame stays: delays below 5 hundredths, and a frame without a delay, 100 ms.
DWORD GifFrameWaitMs(int delay);
