/*
 * Checks a money flow answer and stores its records unchanged as one file per code. The code in
 * the first record names the file, so StoreMoneyFlowAnswer proves that the records fit before
 * MoneyFlowFilePath reads it. An empty path means refusal, and the store returns the record count
 * or 0 on failure.
 */
#include "chartlib/panes/MoneyFlowFile.h"
#include <cstring>
#include "shared/market/FileWriteAside.h"
#include "shared/market/FolderCreation.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/PlainFileName.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RunLog.h"

namespace {
PaneMessageBox g_messageBox = nullptr;
// The Windows path limit of 260 characters less the closing NUL.
constexpr size_t kPathLimit = 259;
}  // namespace

void SetPaneMessageBox(PaneMessageBox box)
{
    g_messageBox = box;
}

int ShowPaneMessage(HWND owner, const char* text, const char* caption, UINT type)
{
    // A box that has been set replaces the system one entirely, and its result is returned as is.
    if (g_messageBox != nullptr)
        return g_messageBox(owner, text, caption, type);
    return ::MessageBoxA(owner, text, caption, type);
}

CString MoneyFlowFolder()
{
    return GetFolderPath(kFolderData) + kMoneyFlowFolder;
}

CString MoneyFlowFilePath(const char* code6, const CString& folder)
{
    // The six code bytes need no NUL of their own; the zeroed seventh byte ends the string.
    char code[7] = {};
    std::memcpy(code, code6, 6);
    // The code comes from the server: it must stay one name inside the folder.
    if (!IsPlainFileName(code))
        return CString();
    CString path = folder + code + kMoneyFlowExtension;
    if (static_cast<size_t>(path.GetLength()) > kPathLimit)
        return CString();
    return path;
}

int StoreMoneyFlowAnswer(const uint8_t* answer, int length, const CString& folder, HWND owner)
{
    int32_t count = 0;
    // A negative length is read as 0, so it cannot turn into a huge size_t.
    if (answer == nullptr || !ReadValueInside(answer, static_cast<size_t>(length > 0 ? length : 0), 16, count) ||
        count <= 0 || !RecordsFit(length, kMoneyFlowRecordsOffset, count, sizeof(MoneyFlowRecord)))
        return 0;
    const uint8_t* records = answer + kMoneyFlowRecordsOffset;
    const CString path = MoneyFlowFilePath(reinterpret_cast<const char*>(records + offsetof(MoneyFlowRecord, code)),
                                           folder);
    if (path.IsEmpty())
        return 0;
    if (CreateFolderPath(folder, true) != 1) {
        ShowPaneMessage(owner, "创建资金流向目录失败", nullptr, MB_OK);
        return 0;
    }
    // Written beside the old file and moved over it: a failed write keeps the last good file.
    if (!WriteFileAside(path, records, static_cast<size_t>(count) * sizeof(MoneyFlowRecord))) {
        WriteRunLog("资金流向文件写入失败: " + path);
        return 0;
    }
    return count;
}
