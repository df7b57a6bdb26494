#include "tickdesk/grid/ColumnPropertyFile.h"
#include <cstdlib>
#include <vector>
#include "shared/market/ProfileWriteAside.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RunLog.h"
#include "shared/market/WriteReadStandardConfig.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/grid/ColumnProperty.h"

namespace {
constexpr int kColumnLineFields = 7;

// Plain decimal conversion: text that is no number reads as 0, a number out of range is
// clamped to 32 bits.
int32_t DecimalField(const CString& text)
{
    return static_cast<int32_t>(std::strtol(text, nullptr, 10));
}

// The width as the file holds it: written as a signed 8-bit value (-56 for 200), so -128
// to -1 stand for 128 to 255; anything beyond 255 is clamped rather than wrapped.
uint8_t WidthField(const CString& text)
{
    const int32_t value = DecimalField(text);
    if (value < -128)
        return 0;
    if (value < 0)
        return static_cast<uint8_t>(value + 256);
    return ClampColumnWidth(value);
}

std::vector<CString> SplitFields(const CString& line)
{
    std::vector<CString> fields;
    int start = 0;
    for (;;) {
        const int end = line.Find(';', start);
        if (end < 0) {
            fields.push_back(line.Mid(start));
            return fields;
        }
        fields.push_back(line.Mid(start, end - start));
        start = end + 1;
    }
}

// A lead byte with nothing after it would take the separator that follows it for its second
// byte; it is dropped.
CString WithoutDanglingLeadByte(const CString& text)
{
    const int length = text.GetLength();
    int at = 0;
    while (at < length) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte >= 0x81 && byte <= 0xFE) {
            if (at + 1 >= length)
                return text.Left(at);
            at += 2;
        } else {
            ++at;
        }
    }
    return text;
}

CString FileSafeHeading(const CString& heading)
{
    // The value is text: it ends at the first NUL byte, as the profile writer takes it.
    CString text = WithoutDanglingLeadByte(CString(static_cast<LPCSTR>(heading)));
    text.Replace(";", "；");
    text.Replace('\r', ' ');
    text.Replace('\n', ' ');
    return text;
}
}  // namespace

CString GetColumnPropertyFilePath()
{
    return GetFolderPath(kFolderSetting) + "ColProperty.cfg";
}

int ReadColumnLine(uint16_t id, CString& line, LPCSTR section)
{
    CString key;
    key.Format("%i", static_cast<int>(id));
    const CString path = GetColumnPropertyFilePath();
    return ReadProfileString(section, key, line, path) && !line.IsEmpty() ? 1 : 0;
}

bool ApplyColumnLine(ColumnProperty& record, const CString& line, bool keepHeading)
{
    const std::vector<CString> fields = SplitFields(line);
    if (fields.size() < static_cast<size_t>(kColumnLineFields))
        return false;
    if (!keepHeading)
        record.headingText = fields[0];
    record.dataMask = DecimalField(fields[1]);
    record.dataFormat = DecimalField(fields[2]);
    record.styleWord = DecimalField(fields[3]);
    record.headingFormat = DecimalField(fields[4]);
    record.colourId = DecimalField(fields[5]);
    record.width = WidthField(fields[6]);
    record.savedWidth = record.width;
    return true;
}

CString FormatColumnLine(const ColumnProperty& record)
{
    CString value;
    value.Format("%s;%i;%i;%i;%i;%i;%i", static_cast<LPCSTR>(FileSafeHeading(record.headingText)),
                 static_cast<int>(record.dataMask), static_cast<int>(record.dataFormat),
                 static_cast<int>(record.styleWord), static_cast<int>(record.headingFormat),
                 static_cast<int>(record.colourId), static_cast<int>(static_cast<int8_t>(record.width)));
    return value;
}

void WriteColumnLine(uint16_t id, ColumnProperty* record, LPCSTR section, LPCSTR file)
{
    if (record == nullptr)
        return;
    record->savedWidth = record->width;
    CString key;
    key.Format("%d", static_cast<int>(id));
    const CString sectionName = section != nullptr ? CString(section) : GroupNameOfColumnId(id);
    const CString path = file != nullptr ? CString(file) : GetColumnPropertyFilePath();
    // Through a copy moved over the file: a failed or stopped write keeps the old file whole.
    ProfileWriteAside aside(path);
    if (!aside.WriteString(sectionName, key, FormatColumnLine(*record)) || !aside.Commit())
        WriteRunLog("ColProperty.cfg could not be written; the old file is kept");
}
