#include "datastore/FinanceStatmentFile.h"
#include <cmath>
#include <cstring>
#include "platform/classlib/FileException.h"
#include "platform/classlib/MemoryException.h"
#include "shared/market/ExRightFile.h"
#include "shared/market/FolderCreation.h"
#include "shared/market/PlainFileName.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RunLog.h"

namespace {

const char kModule[] = "ReDadov";
const char kSource[] = "FinanceStatmentFile";
const char kSection[] = "LastUpdated";
const char kEntry[] = "hisfinance.dat";

// A code from a data file becomes a file name: six digits or letters, nothing else.
bool IsStatementCode(const CString& code)
{
    if (code.GetLength() != 6 || !IsPlainFileName(code))
        return false;
    for (int i = 0; i < 6; ++i) {
        const char c = code[i];
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return false;
    }
    return true;
}

bool IsEmptyStatement(const StatementRecord& record)
{
    float values[kStatementValues];  // the record's values are not aligned
    std::memcpy(values, reinterpret_cast<const char*>(&record) + offsetof(StatementRecord, values), sizeof(values));
    for (float value : values)
        if (!(value >= -0.0005f && value <= 0.0005f))
            return false;
    return true;
}

}  // namespace

void LogStatementException(int line, CException* e)
{
    CString description = "MemoryException";
    if (auto* file = dynamic_cast<CFileException*>(e))
        description.Format("File:%s, cause:%d, Oserror:%d", static_cast<LPCSTR>(file->m_strFileName), file->m_cause,
                           static_cast<int>(file->m_lOsError));
    WriteErrorLog(kModule, kSource, line, description);
}

CString GetStatementFilePath(const char* code)
{
    CString path = GetFolderPath(kFolderFinancialData);
    if (code != nullptr && *code != '\0')
        path += CString(code) + ".dat";
    return path;
}

int ReadNewestStatementDate()
{
    return static_cast<int>(::GetPrivateProfileIntA(kSection, kEntry, 0, GetApplicationProfilePath()));
}

void WriteNewestStatementDate(int date)
{
    CString text;
    text.Format("%d", date);
    ::WritePrivateProfileStringA(kSection, kEntry, text, GetApplicationProfilePath());
}

CFinanceStatmentFile::~CFinanceStatmentFile()
{
    CloseAll();
}

bool CFinanceStatmentFile::GetFile(const CString& code, CFile*& file)
{
    file = nullptr;
    if (code.IsEmpty())
        return false;
    if (!IsStatementCode(code)) {
        WriteErrorLog(kModule, kSource, __LINE__, "Statement code refused: " + code);
        return false;
    }
    const auto found = m_files.find(static_cast<LPCSTR>(code));
    if (found != m_files.end()) {
        file = found->second.get();
        return true;
    }
    const CString folder = GetStatementFilePath(nullptr);
    CreateFolderPath(folder, true);  // the install may have deleted it
    auto opened = std::make_unique<CFile>();
    CFileException error;
    const UINT mode = CFile::modeReadWrite | CFile::modeCreate | CFile::modeNoTruncate | CFile::shareDenyNone |
                      CFile::typeBinary;
    if (!opened->Open(GetStatementFilePath(code), mode, &error)) {
        LogStatementException(__LINE__, &error);
        return false;
    }
    file = opened.get();
    m_files.emplace(static_cast<LPCSTR>(code), std::move(opened));
    return true;
}

bool CFinanceStatmentFile::InsertStatements(const StatementRecord* records, int count)
{
    const int stored = ReadNewestStatementDate();
    int newest = stored;
    bool ok = true;
    try {
        for (int i = 0; i < count; ++i) {
            const StatementRecord& record = records[i];
            if (record.code[0] == '\0' || IsEmptyStatement(record))
                continue;
            CFile* file = nullptr;
            if (!GetFile(CString(record.code, 6), file))
                continue;
            const ULONGLONG length = file->GetLength();
            if (length < static_cast<ULONGLONG>(kStatementSize)) {
                file->SeekToEnd();
            } else {
                StatementRecord last;
                file->Seek(static_cast<LONGLONG>(length - kStatementSize), CFile::begin);
                if (file->Read(&last, sizeof(last)) != sizeof(last))
                    continue;
                if (last.period == record.period) {
                    if (last.updated >= record.updated)
                        continue;
                    file->Seek(static_cast<LONGLONG>(length - kStatementSize), CFile::begin);
                } else {
                    file->SeekToEnd();
                }
            }
            file->Write(&record, sizeof(record));
            if (record.updated > newest)
                newest = record.updated;
        }
    } catch (CException* e) {
        LogStatementException(__LINE__, e);
        e->Delete();
        ok = false;
    }
    if (newest != stored)
        WriteNewestStatementDate(newest);
    return ok;
}

bool CFinanceStatmentFile::CloseAll()
{
    for (auto& entry : m_files) {
        try {
            entry.second->Close();
        } catch (CException* e) {
            e->Delete();
            entry.second->Abort();
        }
    }
    m_files.clear();
    return true;
}
