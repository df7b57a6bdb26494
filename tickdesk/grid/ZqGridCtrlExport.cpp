// The grid written to a file: tab-separated text, comma-separated text or a picture. Every
// file is written aside and replaces the old one only when complete.
#include <string>
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/settings/PublicData.h"
#include "chartlib/settings/TemplateSettings.h"
#include "platform/classlib/Bitmap.h"
#include "platform/classlib/ClientDC.h"
#include "platform/classlib/DC.h"
#include "shared/market/BitmapFiles.h"
#include "shared/market/FileWriteAside.h"
#include "tickdesk/grid/ZqGridCtrl.h"

namespace {
constexpr int kPictureKind = 2;

// A comma-separated field: one holding a comma, a quote or a line end is quoted, its
// quotes doubled, so that readers keep their columns; others stay as they are.
void AppendCsvField(std::string* out, const CString& text)
{
    const std::string field(static_cast<LPCSTR>(text), static_cast<size_t>(text.GetLength()));
    if (field.find_first_of(",\"\r\n") == std::string::npos) {
        *out += field;
        return;
    }
    *out += '"';
    for (char c : field) {
        if (c == '"')
            *out += '"';
        *out += c;
    }
    *out += '"';
}
}  // namespace

int CZqGridCtrl::ShowGridMessage(LPCSTR text, LPCSTR caption, UINT type)
{
    return ::MessageBoxA(m_hWnd, text, caption, type);
}

void CZqGridCtrl::ReportFileError(LPCSTR file)
{
    CString text;
    text.Format("无法写入文件 %s。", file != nullptr ? file : "");
    ShowGridMessage(text, nullptr, MB_OK | MB_ICONEXCLAMATION);
}

bool CZqGridCtrl::WriteGridFile(LPCSTR file, const std::string& bytes)
{
    FileWriteAside out(file);
    if (!out.IsOpen()) {
        ReportFileError(file);
        return false;
    }
    if (!out.Write(bytes.data(), bytes.size()) || !out.Commit()) {
        ShowGridMessage("Unable to save grid list", nullptr, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

BOOL CZqGridCtrl::SaveList(LPCSTR file, int kind)
{
    if (kind == kPictureKind) {
        if (SaveImage(file))
            return 0;
        ShowGridMessage("保存失败", nullptr, MB_OK | MB_ICONEXCLAMATION);
        return -1;
    }
    if (file == nullptr || file[0] == '\0')
        return FALSE;
    std::string text;
    for (int row = 0; row < m_rowCount; ++row) {
        for (int col = 0; col < m_colCount; ++col) {
            const CString item = GetItemText(row, col);
            text.append(static_cast<LPCSTR>(item), static_cast<size_t>(item.GetLength()));
            text += '\t';
        }
        text += "\r\n";
    }
    return WriteGridFile(file, text) ? TRUE : FALSE;
}

BOOL CZqGridCtrl::SaveListCsv(LPCSTR file)
{
    if (file == nullptr || file[0] == '\0')
        return FALSE;
    if (::GetFileAttributesA(file) != INVALID_FILE_ATTRIBUTES) {
        CString question;
        question.Format("文件\"%s\"已经存在，确定覆盖吗(Y/N)？", file);
        if (ShowGridMessage(question, "提示：", MB_YESNO | MB_ICONQUESTION) != IDYES)
            return FALSE;
    }
    std::string text;
    for (int row = 0; row < m_rowCount; ++row)
        for (int col = 0; col < m_colCount; ++col) {
            AppendCsvField(&text, GetItemText(row, col));
            text += col + 1 < m_colCount ? "," : "\r\n";  // the text-mode line end
        }
    return WriteGridFile(file, text) ? TRUE : FALSE;
}

BOOL CZqGridCtrl::SaveImage(LPCSTR file)
{
    if (m_hWnd == NULL || file == nullptr)
        return FALSE;
    RECT client = {};
    GetClientRect(&client);
    CClientDC window(this);
    CDC memory;
    CBitmap bitmap;
    if (!memory.CreateCompatibleDC(&window) ||
        !bitmap.CreateCompatibleBitmap(&window, client.right - client.left, client.bottom - client.top))
        return FALSE;
    CBitmap* old = memory.SelectObject(&bitmap);
    OnDraw(&memory);
    memory.SelectObject(old);
    // The system palette goes with the picture only on a palette display.
    return SaveBitmapFile(file, &bitmap, window.GetSafeHdc()) != 0 ? TRUE : FALSE;
}

void CZqGridCtrl::SaveLineStyleOption(LPCSTR text)
{
    const int key = GetLineStyleOptionKey();
    CPublicData* data = GetPublicData();
    OptionItem* option = key != 0 && data != nullptr ? data->FindOptionByKey(key) : nullptr;
    if (option == nullptr)
        return;
    // The grids refresh their lines from the option: a valued one holds the choice from now on.
    SaveOptionToCurrentTemplate(option, kOptionLineKind, text);
}
