// The per-stock financial statement files of the FinancialData folder, kept open while an
// install distributes statement records over them.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include "platform/classlib/File.h"
#include "platform/classlib/String.h"

constexpr int kStatementSize = 486;
constexpr int kStatementValues = 118;

#pragma pack(push, 1)
struct StatementRecord {
    char code[6];  // not terminated
    int32_t period;
    int32_t updated;  // yyyymmdd
    float values[kStatementValues];
};
#pragma pack(pop)
static_assert(sizeof(StatementRecord) == kStatementSize);
static_assert(offsetof(StatementRecord, updated) == 10 && offsetof(StatementRecord, values) == 14);

class CFinanceStatmentFile {
public:
    CFinanceStatmentFile() = default;
    ~CFinanceStatmentFile();
    CFinanceStatmentFile(const CFinanceStatmentFile&) = delete;
    CFinanceStatmentFile& operator=(const CFinanceStatmentFile&) = delete;

    // The open file of a code (six digits or letters), opened or created on first use.
    bool GetFile(const CString& code, CFile*& file);
    // Stores the records; a record of a period already last in its file replaces it only
    // when its update date is newer. False after a file or memory error.
    bool InsertStatements(const StatementRecord* records, int count);
    bool CloseAll();

private:
    std::map<std::string, std::unique_ptr<CFile>> m_files;
};

// The FinancialData folder, or the path of a code's file in it.
CString GetStatementFilePath(const char* code);
// The profile value of the newest statement installed.
int ReadNewestStatementDate();
void WriteNewestStatementDate(int date);
// Logs a caught exception in the statement files' format.
void LogStatementException(int line, CException* e);
