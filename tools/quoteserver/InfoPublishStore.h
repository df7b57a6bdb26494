// The information server's publishing side of the loopback server: the column and department
// lists as text answers (0x0C0A), the publishers' items kept per column in index files of
// its store (publish 0x0C06, void 0x0C08), and the index (0x0501/0x0502), content (0x0503)
// and attachment (0x0507) answers read from them. A publish or void request counts only when
// its user (and, for a void, its department) is the login's publisher; the control port marks
// an item audited or returned.
//
// Store: publish\publishers.ini ("user=number,department[,rights word]", "*" any login user;
// written with "*=1001,12,0x52000000" when missing), publish\COLUMN.idx (256-byte records in publish order),
// publish\COLUMN\N.body (the content part) and publish\COLUMN\N.K (attachment K's data).
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class InfoPublishStore {
public:
    bool Open(const std::string& dataFolder, std::string& why);
    // Whether the packet is a request of the publishing side (the information requests only
    // when they name the column section of ServiceTree.ini).
    static bool Handles(const uint8_t* packet, size_t length);
    // The answer for the request of that login user; empty when none is due. what: a log line.
    std::vector<uint8_t> Answer(const uint8_t* packet, size_t length, const std::string& user, std::string& what);
    // Items numbered from 1 in publish order over all columns; "ok" or the error.
    std::string Audit(int number);
    std::string Return(int number, const std::string& note);
    // The rights word the login's settings block grants the user (its "class"): the one of his
    // publishers.ini line, 0 for a user not listed there.
    uint32_t RightsOf(const std::string& user) const;

private:
    struct Item {
        int32_t column = 0;
        int index = 0;  // place in its column's file
    };
    struct Publisher {
        int32_t number = 0;
        int32_t department = 0;
        uint32_t rights = 0;
    };
    const Publisher* Find(const std::string& user) const;
    bool IsPublisher(const std::string& user, int32_t& number, int32_t& department) const;
    std::vector<uint8_t> TextAnswer(const uint8_t* packet, size_t length, std::string& what) const;
    std::vector<uint8_t> Publish(const uint8_t* packet, size_t length, const std::string& user, std::string& what);
    std::vector<uint8_t> Void(const uint8_t* packet, size_t length, const std::string& user, std::string& what);
    std::vector<uint8_t> IndexAnswer(const uint8_t* packet, std::string& what) const;
    std::vector<uint8_t> ContentAnswer(const uint8_t* packet, std::string& what) const;
    std::vector<uint8_t> AttachmentAnswer(const uint8_t* packet, std::string& what) const;
    std::vector<std::vector<uint8_t>> ReadIndex(int32_t column) const;
    bool WriteRecord(int32_t column, int index, const std::vector<uint8_t>& record) const;
    int32_t ColumnOfTitle(const char* title, size_t size) const;
    std::string ColumnFolder(int32_t column) const;
    std::string folder_;
    std::map<std::string, Publisher> publishers_;
    std::vector<Item> items_;  // in publish order
};
