// The text-table protocol of the information and graded-service servers: a request is a
// small table of text fields (column count, row count, column names, then the rows) under a
// function number, wrapped into a 0x0C0A packet; the answer block is checked and its table
// parsed into columns of values.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>
#include "platform/classlib/String.h"

// The request record's head; the table text follows it.
#pragma pack(push, 1)
struct InfoTextRecord {
    uint8_t lead[4];   // 01 00 01 00
    uint16_t function;
    uint8_t mark[4];   // 08 08 08 08
    uint8_t zero;
    uint32_t textLength;
    int32_t errorCode;  // answers: non-zero when the server refused
};
#pragma pack(pop)
static_assert(sizeof(InfoTextRecord) == 19);
static_assert(offsetof(InfoTextRecord, function) == 4);
static_assert(offsetof(InfoTextRecord, textLength) == 11);
static_assert(offsetof(InfoTextRecord, errorCode) == 15);

constexpr uint16_t kInfoTextPacketType = 0x0C0A;
constexpr int kInfoTextPacketHead = 24;
constexpr char kTableFieldSeparator = 0x01;

// Column name -> the column's values, one per row.
using TextTableColumns = std::map<std::string, std::vector<std::string>>;

// Fills the template ("%d", "%s" and "%c" pieces take the values in order), turns "," into
// field separators and builds record and packet into out; the packet length, 0 when nothing
// was built.
int BuildTextTableRequest(const std::vector<CString>& values, const CString& format, std::vector<uint8_t>& out,
                          uint32_t requesterTag, uint16_t function);
int BuildInfoTextRecord(uint16_t function, const std::string& text, std::vector<uint8_t>& out);
int BuildInfoTextPacket(const uint8_t* record, int recordLength, std::vector<uint8_t>& out, uint32_t requesterTag);

// Checks an answer block (the answer packet's data from its offset 20) and parses its table:
// 0 for a good answer, the server's error code, or a negative failure code with *error set.
int VerifyReplyPacket(TextTableColumns& columns, const uint8_t* block, int length, CString* error);
int ParseTableReply(TextTableColumns& columns, int32_t errorCode, const char* text, int textLength, CString* error);

// The check word of an answer block's head from its record-length and second words (as
// stored); servers and the test servers compute it the same way.
uint32_t TextTableCheckWord(uint32_t lengthWord, uint32_t secondWord);
// Builds an answer block of the table text (for our own test servers).
std::vector<uint8_t> BuildTextTableAnswerBlock(uint16_t function, const std::string& text, int32_t errorCode);
