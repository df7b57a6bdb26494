// The money-flow day files: one file of 160-byte records per security, named after its code,
// in "zjlxday\" of the data folder; each 2829 answer replaces the file of its security.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "platform/classlib/String.h"
#include "chartlib/quotepanels/MoneyFlowBlock.h"

#pragma pack(push, 1)
struct MoneyFlowRecord {
    int32_t day;  // yyyymmdd
    uint16_t market;
    char code[6];  // not terminated
    uint8_t reserved1[2];
    MoneyFlowClass classes[4];  // super-large, large, medium, small orders; amounts in yuan
    uint8_t reserved2[26];
};
#pragma pack(pop)
static_assert(offsetof(MoneyFlowRecord, code) == 6 && offsetof(MoneyFlowRecord, classes) == 14);
static_assert(offsetof(MoneyFlowRecord, reserved2) == 134 && sizeof(MoneyFlowRecord) == 160);

constexpr uint16_t kMoneyFlowAnswerType = 2829;
constexpr int kMoneyFlowRecordsOffset = 20;
constexpr char kMoneyFlowFolder[] = "zjlxday\\";
constexpr char kMoneyFlowExtension[] = ".zjlx";

// The message boxes of the chart panes; tests record them instead.
using PaneMessageBox = int (*)(HWND owner, const char* text, const char* caption, UINT type);
void SetPaneMessageBox(PaneMessageBox box);
int ShowPaneMessage(HWND owner, const char* text, const char* caption, UINT type);

// The folder of the money-flow files (the data folder's "zjlxday\").
CString MoneyFlowFolder();
// The file of a 6-byte code (up to its first zero byte, blanks kept); empty when the code is
// no plain file name or the path would pass 259 characters.
CString MoneyFlowFilePath(const char* code6, const CString& folder);

// Stores a 2829 answer of length bytes into folder: the records replace the file of the first
// record's code, written aside and moved over it. The number of records stored; 0 when the
// answer is refused (count not above 0 or past the bytes, code no plain name) or the file
// could not be written (the old file stays, with one run-log line).
int StoreMoneyFlowAnswer(const uint8_t* answer, int length, const CString& folder, HWND owner);
