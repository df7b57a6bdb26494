// Small GIF files made here for the picture tests and the demo: a 4-colour global table and
// solid frames, coded with a clear code every two pixels so the codes stay 3 bits wide.
#pragma once
#include <cstdint>
#include <vector>

namespace gifsample {

struct FrameSpec {
    int colour;           // index 0 to 3
    int delay;            // hundredths; -1: no graphic control extension
    int disposal = 0;
    int left = 0, top = 0, width = 0, height = 0;  // 0 width: the whole picture
};

// Colours of the table: red, green, blue, white.
inline const uint8_t kTable[12] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};

inline void Word(std::vector<uint8_t>& out, int v)
{
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

inline std::vector<uint8_t> ImageData(int pixels, int colour)
{
    std::vector<uint8_t> bytes;
    uint32_t acc = 0;
    int bits = 0;
    auto code = [&](int c) {
        acc |= static_cast<uint32_t>(c) << bits;
        bits += 3;
        while (bits >= 8) {
            bytes.push_back(static_cast<uint8_t>(acc & 0xFF));
            acc >>= 8;
            bits -= 8;
        }
    };
    for (int i = 0; i < pixels; i += 2) {
        code(4);
        code(colour);
        if (i + 1 < pixels)
            code(colour);
    }
    code(5);
    if (bits > 0)
        bytes.push_back(static_cast<uint8_t>(acc & 0xFF));
    std::vector<uint8_t> out;
    out.push_back(2);  // minimum code size
    for (size_t i = 0; i < bytes.size(); i += 255) {
        const size_t n = bytes.size() - i < 255 ? bytes.size() - i : 255;
        out.push_back(static_cast<uint8_t>(n));
        out.insert(out.end(), bytes.begin() + static_cast<long>(i), bytes.begin() + static_cast<long>(i + n));
    }
    out.push_back(0);
    return out;
}

inline std::vector<uint8_t> MakeGif(int width, int height, const std::vector<FrameSpec>& frames, bool comment = true)
{
    std::vector<uint8_t> out = {'G', 'I', 'F', '8', '9', 'a'};
    Word(out, width);
    Word(out, height);
    out.push_back(0x81);  // global table of 4 entries
    out.push_back(3);     // background: white
    out.push_back(0);
    out.insert(out.end(), kTable, kTable + 12);
    if (comment) {  // an application extension (loop) and a comment, which the walk skips
        const uint8_t loop[] = {0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0};
        out.insert(out.end(), loop, loop + sizeof(loop));
        const uint8_t note[] = {0x21, 0xFE, 4, 't', 'e', 's', 't', 0};
        out.insert(out.end(), note, note + sizeof(note));
    }
    for (const FrameSpec& f : frames) {
        const int w = f.width > 0 ? f.width : width, h = f.height > 0 ? f.height : height;
        if (f.delay >= 0) {
            out.insert(out.end(), {0x21, 0xF9, 4, static_cast<uint8_t>((f.disposal & 7) << 2)});
            Word(out, f.delay);
            out.insert(out.end(), {0, 0});
        }
        out.push_back(',');
        Word(out, f.left);
        Word(out, f.top);
        Word(out, w);
        Word(out, h);
        out.push_back(0);
        const std::vector<uint8_t> data = ImageData(w * h, f.colour);
        out.insert(out.end(), data.begin(), data.end());
    }
    out.push_back(';');
    return out;
}

}  // namespace gifsample
