// The information-mine answer of the K-line pane (types with type & 0x0F0F = 0x0102) as read
// here: after the 20-byte packet head an int32 count at +20, then that many 80-byte entries
// {int32 date, int32 word, int16 short word, 70 bytes of title, NUL-padded}. Only entries that
// lie wholly inside the bytes received are read.
#pragma once
#include <cstdint>
#include <vector>
#include "platform/classlib/String.h"

constexpr int kInfoMineCountAt = 20;
constexpr int kInfoMineEntriesAt = 24;
constexpr int kInfoMineEntrySize = 80;
constexpr int kInfoMineTitleSize = 70;

struct InfoMineRecord {
    int32_t date = 0;
    int32_t word = 0;
    int16_t shortWord = 0;
    CString title;
};

// False when the packet holds no readable list.
bool ReadInfoMineAnswer(const uint8_t* packet, int length, std::vector<InfoMineRecord>* out);
// An unpacker of the information service's own form; null keeps the reader above.
using InfoMineUnpacker = bool (*)(const uint8_t* packet, int length, std::vector<InfoMineRecord>* out);
void SetInfoMineUnpacker(InfoMineUnpacker unpacker);
InfoMineUnpacker GetInfoMineUnpacker();

// The note list of the formula data source for a security (the dates of its screening hints),
// which the screening layer sets; unset, bars get no notes.
struct StockKey;
using KLineNoteSource = std::vector<int32_t> (*)(const StockKey& key);
void SetKLineNoteSource(KLineNoteSource source);
KLineNoteSource GetKLineNoteSource();
