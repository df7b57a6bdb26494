// Cuts frames ("2010", a 32-bit little-endian length below 104857600, the packet) out of a
// byte stream, whatever the boundaries of the reads that deliver it. While the sink expects a
// cookie-login answer, the idle stream is read as unframed cookie answers instead.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr uint32_t kFrameLimit = 104857600;
constexpr size_t kFramePrefixSize = 8;
constexpr size_t kCookieAnswerLimit = 102400;  // the largest cookie answer taken (one read block)

// Prefix of a packet on a framed connection.
void WriteFramePrefix(uint8_t out[8], uint32_t length);
// The bytes a framed connection sends for one packet: the prefix and the packet, which is
// replaced by its 0x8001 form when compression is allowed, the packet is longer than 148 bytes
// and the compressed form is shorter.
std::vector<uint8_t> FrameOutgoingPacket(const uint8_t* packet, size_t length, bool mayCompress);

class FrameSink
{
public:
    virtual ~FrameSink() = default;
    virtual void OnFrameStart(uint32_t length) {}
    // Bytes of a frame arrived (for the poll time).
    virtual void OnFrameBytes() {}
    // A whole packet; false stops processing the rest of the block.
    virtual bool OnFrame(const uint8_t* packet, size_t length) = 0;
    // After a block, while a frame is still being filled.
    virtual void OnFrameProgress(uint32_t total, uint32_t received) {}
    // A length at or above the limit; scanning resumes after the rejected marker.
    // False stops processing the rest of the block.
    virtual bool OnBadLength(uint32_t length) { return true; }
    virtual bool CookieAnswerExpected() { return false; }
    // Body of a cookie answer (the bytes from +30 of the packet).
    virtual bool OnCookieAnswer(const uint8_t* body, size_t length) { return true; }
    // A cookie answer whose length is below 24 or beyond the limit; processing stops.
    virtual void OnBadCookieAnswer(uint32_t length) {}
};

class StreamFramer
{
public:
    explicit StreamFramer(FrameSink& sink) : sink_(sink) {}

    // Feeds one read; returns false when the sink stopped the processing.
    bool Feed(const uint8_t* data, size_t length);
    void Reset();

    bool InFrame() const { return inFrame_; }
    uint32_t FrameLength() const { return frameLength_; }
    size_t FrameReceived() const { return frame_.size(); }

private:
    size_t Step(const uint8_t* data, size_t length, bool& stop);
    // Each returns the bytes consumed; sets `stop` when the sink ended the block.
    size_t FeedFrame(const uint8_t* data, size_t length, bool& stop);
    size_t FeedHead(const uint8_t* data, size_t length, bool& stop);
    size_t FeedCookie(const uint8_t* data, size_t length, bool& stop);
    bool ScanHead();        // runs over head_; false when the sink stopped
    bool CompleteFrame();

    FrameSink& sink_;
    std::vector<uint8_t> head_;   // bytes of a marker and length not yet complete
    std::vector<uint8_t> frame_;  // the frame being filled
    std::vector<uint8_t> cookie_; // a cookie answer being collected
    std::vector<uint8_t> replay_; // bytes to look at again before the rest of a read
    uint32_t frameLength_ = 0;
    bool inFrame_ = false;
};
