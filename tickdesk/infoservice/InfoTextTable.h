// An answer table of the graded service: the names one function's answer must carry, the
// answer's rows, and each expected name's answer column. Answers may order their columns as
// they like and add their own; a missing name refuses the answer. Every reader stays inside
// the rows it holds.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "platform/classlib/String.h"
#include "tickdesk/globals/InfoAnswerFields.h"
#include "tickdesk/infoservice/TextRowArray.h"

class CInfoTextTable {
public:
    CInfoTextTable(uint16_t function, InfoAnswerFieldList names);
    virtual ~CInfoTextTable();
    virtual int IsValid() const { return m_valid; }
    // The values of the first row; -1 when not valid or without rows.
    virtual int GetColumnCount() const;
    // -1 when not valid.
    virtual int GetRowCount() const;
    // The column's values in row order (out emptied first): their count, or -1.
    virtual int GetColumn(int column, std::vector<std::string>& out) const;
    virtual int GetRow(int row, std::vector<std::string>& out) const;
    // Empty when not valid or out of range.
    virtual std::string GetCell(int row, int column) const;
    virtual std::string BuildDefaultRequest() const { return std::string(); }
    // The record (head and text, record bytes in all): 1 when it matched the names.
    virtual int Parse(const uint8_t* record, int length);
    virtual void Reset();

    // The answer column of the k-th expected name; -1 for k outside the names.
    int ColumnOf(int k) const;
    // The cell of row at the k-th expected name's column.
    std::string GetValue(int row, int k) const { return GetCell(row, ColumnOf(k)); }
    uint16_t GetFunctionNo() const { return m_function; }
    int32_t GetErrorCode() const { return m_errorCode; }
    const CString& GetErrorText() const { return m_errorText; }
    const std::vector<std::string>& GetExpectedNames() const { return m_names; }

    // Rows whose value under the second expected name has exactly length bytes.
    int FindRowsByKeyLength(int length, std::vector<int>& out) const;
    // Rows whose value there is the prefix and one character more (bytes compared exactly).
    int FindChildRows(const std::string& prefix, std::vector<int>& out) const;

private:
    friend int ParseInfoTable(CInfoTextTable& table, const uint8_t* record, int length);
    const std::string* KeyOf(int row) const;

    uint16_t m_function;
    std::vector<std::string> m_names;
    int32_t m_valid = 0;
    std::vector<int32_t> m_columnMap;
    CTextRowArray m_rows;
    int32_t m_errorCode = 0;
    CString m_errorText;
};

int ParseInfoTable(CInfoTextTable& table, const uint8_t* record, int length);

constexpr char kTableWrongFunction[] = "无效,或者功能号错误!!";
constexpr char kTableIncompleteFormat[] = "%d 待解析的数据不完整!!";
constexpr char kTableCountMismatch[] = "数据分解完成,传回数据个数和行列不匹配";
constexpr char kTableStructureMismatch[] = "返回表结构,和内部存储表格不匹配";
