// One-line descriptions of packets for the communication status window: sequence byte, type and
// name; compressed, composite, test and configuration-file packets broken down. Every count and
// length is checked against the bytes at hand; nesting is followed at most three levels deep.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

class PacketNameTable {
public:
    PacketNameTable();
    // The name of a packet type, or null when the table does not hold it.
    const char* Find(uint16_t type) const;
    size_t Size() const { return names_.size(); }

private:
    void Add(uint16_t type, const char* name) { names_[type] = name; }
    std::map<uint16_t, std::string> names_;
};

struct DescribeContext {
    const PacketNameTable* names = nullptr;
    bool clientAlive = false;  // a compressed packet is broken down only while its client lives
    bool sent = false;
    uint32_t now = 0;          // the tick written into a test answer as its receive time
};

// packet may be written: a test answer gets its receive tick at +12.
std::string DescribePacket(uint8_t* packet, size_t length, const DescribeContext& context, int depth = 0);
