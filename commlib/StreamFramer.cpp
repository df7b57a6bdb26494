#include "commlib/StreamFramer.h"

#include "commlib/PacketCompression.h"
#include "commlib/PacketForms.h"

#include <algorithm>
#include <cstring>

namespace {
const uint8_t kMarker[4] = {'2', '0', '1', '0'};
constexpr size_t kCookieHeadSize = 6;
constexpr size_t kCookieBodyOffset = 30;
constexpr size_t kReserveStep = 65536;
}

void WriteFramePrefix(uint8_t out[8], uint32_t length)
{
    std::memcpy(out, kMarker, 4);
    WriteU32(out + 4, length);
}

std::vector<uint8_t> FrameOutgoingPacket(const uint8_t* packet, size_t length, bool mayCompress)
{
    std::vector<uint8_t> compressed;
    if (mayCompress && length > kCompressThreshold && DeflatePacket(packet, length, compressed)) {
        packet = compressed.data();
        length = compressed.size();
    }
    std::vector<uint8_t> out(kFramePrefixSize + length);
    WriteFramePrefix(out.data(), static_cast<uint32_t>(length));
    if (length)
        std::memcpy(out.data() + kFramePrefixSize, packet, length);
    return out;
}

void StreamFramer::Reset()
{
    head_.clear();
    frame_.clear();
    cookie_.clear();
    replay_.clear();
    frameLength_ = 0;
    inFrame_ = false;
}

size_t StreamFramer::Step(const uint8_t* data, size_t length, bool& stop)
{
    if (inFrame_)
        return FeedFrame(data, length, stop);
    if (!cookie_.empty() || (head_.empty() && sink_.CookieAnswerExpected()))
        return FeedCookie(data, length, stop);
    return FeedHead(data, length, stop);
}

bool StreamFramer::Feed(const uint8_t* data, size_t length)
{
    bool stop = false;
    size_t p = 0;
    while (!stop) {
        if (!replay_.empty()) {
            // Bytes handed back by the cookie reader come before the rest of the read.
            std::vector<uint8_t> r;
            r.swap(replay_);
            size_t q = 0;
            while (q < r.size() && !stop && replay_.empty())
                q += Step(r.data() + q, r.size() - q, stop);
            if (q < r.size())
                replay_.insert(replay_.end(), r.begin() + q, r.end());
            continue;
        }
        if (p >= length || !data)
            break;
        p += Step(data + p, length - p, stop);
    }
    if (stop) {
        replay_.clear();
        return false;
    }
    if (inFrame_)
        sink_.OnFrameProgress(frameLength_, static_cast<uint32_t>(frame_.size()));
    return true;
}

size_t StreamFramer::FeedFrame(const uint8_t* data, size_t length, bool& stop)
{
    size_t n = std::min(length, static_cast<size_t>(frameLength_) - frame_.size());
    if (frame_.capacity() < frame_.size() + n)
        frame_.reserve(std::min<size_t>(frameLength_, frame_.size() + n + kReserveStep));
    frame_.insert(frame_.end(), data, data + n);
    if (n)
        sink_.OnFrameBytes();
    if (frame_.size() == frameLength_)
        stop = !CompleteFrame();
    return n;
}

bool StreamFramer::CompleteFrame()
{
    std::vector<uint8_t> packet;
    packet.swap(frame_);
    inFrame_ = false;
    frameLength_ = 0;
    return sink_.OnFrame(packet.data(), packet.size());
}

size_t StreamFramer::FeedHead(const uint8_t* data, size_t length, bool& stop)
{
    // Outside a frame, take bytes one at a time so that a frame that starts in this read is
    // then copied in bulk and a cookie answer expected after a frame is seen in time.
    head_.push_back(data[0]);
    stop = !ScanHead();
    return 1;
}

bool StreamFramer::ScanHead()
{
    while (!head_.empty()) {
        size_t cmp = std::min<size_t>(head_.size(), 4);
        if (std::memcmp(head_.data(), kMarker, cmp) != 0) {
            head_.erase(head_.begin());  // noise, or a false start: rescan from the next byte
            continue;
        }
        if (head_.size() < kFramePrefixSize)
            return true;
        uint32_t len = ReadU32(head_.data() + 4);
        if (len >= kFrameLimit) {
            head_.erase(head_.begin(), head_.begin() + 4);  // the length bytes are scanned again
            if (!sink_.OnBadLength(len))
                return false;
            continue;
        }
        head_.clear();
        inFrame_ = true;
        frameLength_ = len;
        frame_.clear();
        frame_.reserve(std::min<size_t>(len, kReserveStep));
        sink_.OnFrameStart(len);
        if (len == 0)
            return CompleteFrame();
        return true;
    }
    return true;
}

size_t StreamFramer::FeedCookie(const uint8_t* data, size_t length, bool& stop)
{
    size_t used = 0;
    if (cookie_.size() < kCookieHeadSize) {
        size_t n = std::min(length, kCookieHeadSize - cookie_.size());
        cookie_.insert(cookie_.end(), data, data + n);
        used = n;
        if (cookie_.size() < kCookieHeadSize)
            return used;
        if (ReadU16(cookie_.data()) != kCookieLoginType) {
            // Not a cookie answer: its first byte is dropped and the rest looked at again.
            replay_.assign(cookie_.begin() + 1, cookie_.end());
            cookie_.clear();
            return used;
        }
        uint32_t n32 = ReadU32(cookie_.data() + 2);
        if (n32 < kCookieBodyOffset - kCookieHeadSize || n32 > kCookieAnswerLimit - kCookieHeadSize) {
            cookie_.clear();
            sink_.OnBadCookieAnswer(n32);
            stop = true;
            return used;
        }
    }
    size_t total = kCookieHeadSize + ReadU32(cookie_.data() + 2);
    size_t n = std::min(length - used, total - cookie_.size());
    cookie_.insert(cookie_.end(), data + used, data + used + n);
    used += n;
    if (cookie_.size() == total) {
        std::vector<uint8_t> answer;
        answer.swap(cookie_);
        stop = !sink_.OnCookieAnswer(answer.data() + kCookieBodyOffset, total - kCookieBodyOffset);
    }
    return used;
}
