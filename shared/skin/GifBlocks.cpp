/*
 * Walks the blocks of a GIF in memory and notes where each picture's bytes lie, without decoding
 * them. ReadGifLayout checks the header, then calls NextFrame repeatedly on one GifWalk, whose
 * position only moves forward. The spans are offsets into the caller's data, so
 * BuildSingleFrameGif must be given that same data.
 */
#include "shared/skin/GifBlocks.h"
#include <cstring>

namespace {

class GifWalk {
public:
    GifWalk(const BYTE* data, size_t size, size_t pos) : m_data(data), m_size(size), m_pos(pos) {}

    size_t Pos() const { return m_pos; }
    // Comparing with the bytes left avoids an overflow in m_pos + n. It relies on m_pos never
    // exceeding m_size, which both skip methods preserve.
    bool Has(size_t n) const { return n <= m_size - m_pos; }
    BYTE At(size_t offset) const { return m_data[m_pos + offset]; }
    // Low byte first: 0x40 0x01 gives 320. At does no range check, so callers test Has beforehand.
    int Word(size_t offset) const { return At(offset) | (At(offset + 1) << 8); }

    // Skips a fixed head and then the chain of data sub-blocks (through the zero length).
    bool SkipWithSubBlocks(size_t head)
    {
        if (!Has(head))
            return false;
        // The chain is followed on a copy, so a cut chain leaves m_pos where it was. With a head
        // of 2, the bytes 03 a b c 00 after it move the position by 2 + 1 + 3 + 1 = 7.
        size_t pos = m_pos + head;
        for (;;) {
            if (pos >= m_size)
                return false;
            const size_t length = m_data[pos];
            ++pos;
            if (length == 0)
                break;
            if (length > m_size - pos)
                return false;
            pos += length;
        }
        m_pos = pos;
        return true;
    }
    bool Skip(size_t n)
    {
        if (!Has(n))
            return false;
        m_pos += n;
        return true;
    }

private:
    const BYTE* m_data;
    size_t m_size;
    size_t m_pos;
};

enum class Block { GraphicControl, PlainText, Comment, Application, Image, Trailer, Other, End };

Block Classify(const GifWalk& walk)
{
    if (!walk.Has(1))
        return Block::End;
    switch (walk.At(0)) {
    case ',': return Block::Image;
    case ';': return Block::Trailer;
    case '!':
        if (!walk.Has(2))
            return Block::End;
        switch (walk.At(1)) {
        case 0xF9: return Block::GraphicControl;
        case 0x01: return Block::PlainText;
        case 0xFE: return Block::Comment;
        case 0xFF: return Block::Application;
        default: return Block::Other;
        }
    default: return Block::Other;
    }
}

// The low three bits give the entry count, at three bytes each: 0x80 means 2 entries or 6 bytes,
// 0x87 means 256 entries or 768 bytes.
size_t ColourTableSize(BYTE packed) { return (packed & 0x80) ? 3u * (2u << (packed & 7)) : 0u; }

bool SkipExtension(GifWalk& walk, Block kind)
{
    switch (kind) {
    case Block::GraphicControl: return walk.Skip(8);
    case Block::Comment: return walk.SkipWithSubBlocks(2);
    case Block::Application: return walk.SkipWithSubBlocks(14);
    case Block::PlainText: return walk.SkipWithSubBlocks(15);
    default: return false;
    }
}

// One graphic block from the walk's position; false when there is none (or it is cut).
bool NextFrame(GifWalk& walk, GifFrameSpan& frame)
{
    Block kind = Classify(walk);
    while (kind == Block::Comment || kind == Block::Application) {
        if (!SkipExtension(walk, kind))
            return false;
        kind = Classify(walk);
    }
    if (kind != Block::GraphicControl && kind != Block::Image)
        return false;
    frame = GifFrameSpan{};
    // Comments and application blocks skipped above stay out of the span; extensions between a
    // graphic control and its image are inside it and get copied with the frame.
    frame.begin = walk.Pos();
    if (kind == Block::GraphicControl) {
        if (!walk.Has(8))
            return false;
        // Flags of 0x08 give a disposal of 2.
        frame.disposal = (walk.At(3) >> 2) & 7;
        frame.delay = walk.Word(4);
        walk.Skip(8);
        // Further extensions up to the image.
        for (kind = Classify(walk); kind != Block::Image; kind = Classify(walk)) {
            if (kind != Block::GraphicControl && kind != Block::Comment && kind != Block::Application
                && kind != Block::PlainText)
                return false;
            if (!SkipExtension(walk, kind))
                return false;
        }
    }
    if (!walk.Has(10))
        return false;
    frame.left = walk.Word(1);
    frame.top = walk.Word(3);
    frame.width = walk.Word(5);
    frame.height = walk.Word(7);
    // Byte 9 is read before Skip moves the position. After the descriptor and any local colour
    // table comes one code-size byte, hence the head of 1 before the sub-blocks.
    if (!walk.Skip(10 + ColourTableSize(walk.At(9))) || !walk.SkipWithSubBlocks(1))
        return false;
    frame.end = walk.Pos();
    return true;
}

}  // namespace

bool ReadGifLayout(const BYTE* data, size_t size, GifLayout& layout)
{
    layout = GifLayout{};
    if (data == nullptr || size < 13 || std::memcmp(data, "GIF", 3) != 0)
        return false;
    layout.width = data[6] | (data[7] << 8);
    layout.height = data[8] | (data[9] << 8);
    const size_t table = ColourTableSize(data[10]);
    // The size test above guarantees at least 13 bytes, so this subtraction cannot wrap.
    if (table > size - 13)
        return false;
    if (table != 0) {
        const size_t index = data[11];
        // The background index must fall inside the table: with 6 bytes, index 1 passes (5 < 6)
        // and index 2 does not.
        if (3 * index + 2 < table) {
            const BYTE* entry = data + 13 + 3 * index;
            layout.background = RGB(entry[0], entry[1], entry[2]);
            layout.hasBackground = true;
        }
    }
    layout.headerSize = 13 + table;
    GifWalk walk(data, size, layout.headerSize);
    uint64_t pixels = 0;
    GifFrameSpan frame;
    while (layout.frames.size() < kGifMaxFrames && NextFrame(walk, frame)) {
        pixels += static_cast<uint64_t>(frame.width) * static_cast<uint64_t>(frame.height);
        // The frame that crosses the limit is dropped and ends the walk. Two frames of 8192 x 8192
        // reach it exactly and stay; a third does not.
        if (pixels > kGifMaxFramePixels)
            break;
        layout.frames.push_back(frame);
    }
    return true;
}

std::vector<BYTE> BuildSingleFrameGif(const BYTE* data, const GifLayout& layout, const GifFrameSpan& frame)
{
    std::vector<BYTE> gif;
    gif.reserve(layout.headerSize + (frame.end - frame.begin) + 1);
    gif.insert(gif.end(), data, data + layout.headerSize);
    gif.insert(gif.end(), data + frame.begin, data + frame.end);
    gif.push_back(';');
    return gif;
}

DWORD GifFrameWaitMs(int delay)
{
    // A frame without a graphic control extension (-1) would otherwise wait for ever.
    if (delay < 5)
        return 100;
    // A delay of 5 gives 50 ms, shorter than the 100 ms that a delay of 4 gets.
    return static_cast<DWORD>(delay) * 10;
}
