#include "chartlib/settings/HotKeys.h"
#include <windows.h>
#include <commctrl.h>
#include <cstdlib>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/Exception.h"
#include "platform/classlib/File.h"
#include "platform/classlib/ListCtrl.h"
#include "platform/classlib/MemFile.h"
#include "platform/classlib/OwnedElements.h"
#include "platform/classlib/PtrArray.h"
#include "platform/classlib/StringArray.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/PlainFileName.h"
#include "shared/market/ProgramFolders.h"

namespace {

using HotKeyChordMap = std::map<uint32_t, int32_t>;
using HotKeyTextMap = std::map<std::string, int32_t>;

// The tables: made on first use, emptied by ClearHotKeys.
struct HotKeyTables {
    HotKeyItemList items;  // owns its items
    HotKeyChordMap chords;
    HotKeyTextMap texts;

    ~HotKeyTables() { DeleteItems(); }
    void DeleteItems() { DeleteOwnedElements(items); }
};

HotKeyTables& Tables()
{
    static HotKeyTables tables;
    return tables;
}

bool IsCommandId(int32_t id)
{
    return id >= kHotKeyFirstCommand && id <= kHotKeyLastCommand;
}

const char* const kDefaultCommands[] = {
    "成交明细", "分价表", "上证领先", "深证领先", "日线/分时走势切换", "自选板块", "日线周期-操作", "日线周期+操作", "个股资料",
};

// Header: int32 0, int32 1, 8 bytes no reader interprets.
constexpr int32_t kHeaderFirst = 0;
constexpr int32_t kHeaderSecond = 1;
constexpr int kHeaderSpare = 8;
// Least bytes of each record, by which counts are bounded before anything is made.
constexpr ULONGLONG kLeastItemBytes = 4 + 1 + 1 + 4;
constexpr ULONGLONG kLeastTextBytes = 1 + 4;
constexpr ULONGLONG kLeastChordBytes = 4 + 4;

// What one template holds, read whole before any table changes.
struct TemplateContents {
    std::vector<std::unique_ptr<CHotKeyItem>> items;
    std::vector<std::pair<std::string, int32_t>> texts;
    std::vector<std::pair<uint32_t, int32_t>> chords;
};

int32_t ReadCount(CArchive& archive, ULONGLONG fileLength, ULONGLONG leastBytes)
{
    int32_t count = 0;
    archive >> count;
    if (count < 0 || static_cast<ULONGLONG>(count) * leastBytes > fileLength)
        AfxThrowArchiveException(CArchiveException::badIndex);
    return count;
}

void ReadTemplate(CArchive& archive, ULONGLONG fileLength, TemplateContents& out)
{
    int32_t first = 0, second = 0;
    BYTE spare[kHeaderSpare];
    archive >> first >> second;
    if (archive.Read(spare, sizeof spare) != sizeof spare)
        AfxThrowArchiveException(CArchiveException::endOfFile);
    const int32_t itemCount = ReadCount(archive, fileLength, kLeastItemBytes);
    for (int32_t i = 0; i < itemCount; ++i) {
        auto item = std::make_unique<CHotKeyItem>();
        archive >> item->commandId;
        archive.ReadCString(item->name);
        archive.ReadCString(item->text);
        archive >> item->chord.modifiers >> item->chord.key;
        out.items.push_back(std::move(item));
    }
    const int32_t textCount = ReadCount(archive, fileLength, kLeastTextBytes);
    for (int32_t i = 0; i < textCount; ++i) {
        CString text;
        int32_t id = -1;
        archive.ReadCString(text);
        archive >> id;
        out.texts.emplace_back(std::string(text), id);
    }
    const int32_t chordCount = ReadCount(archive, fileLength, kLeastChordBytes);
    for (int32_t i = 0; i < chordCount; ++i) {
        uint32_t packed = 0;
        int32_t id = -1;
        archive >> packed >> id;
        out.chords.emplace_back(packed, id);
    }
}

void TakeContents(TemplateContents& contents)
{
    HotKeyTables& tables = Tables();
    for (auto& item : contents.items)
        tables.items.Add(item.release());
    for (const auto& [text, id] : contents.texts)
        SetTextCommand(text.c_str(), id);
    // A chord already bound keeps its first binding.
    for (const auto& [packed, id] : contents.chords)
        if (tables.chords.find(packed) == tables.chords.end())
            SetChordCommand(packed, id);
}

bool ReadTemplateFile(const char* path)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
        return false;
    TemplateContents contents;
    bool whole = true;
    try {
        const ULONGLONG length = file.GetLength();
        CArchive archive(&file, CArchive::load);
        ReadTemplate(archive, length, contents);
        archive.Close();
    } catch (CException* e) {
        e->Delete();
        whole = false;
    }
    file.Close();
    if (!whole) {
        // A corrupt template is removed, as a later load would fail on it again.
        ::DeleteFileA(path);
        return false;
    }
    TakeContents(contents);
    return true;
}

void WriteTemplate(CArchive& archive)
{
    HotKeyTables& tables = Tables();
    const BYTE spare[kHeaderSpare] = {};
    archive << kHeaderFirst << kHeaderSecond;
    archive.Write(spare, sizeof spare);
    archive << static_cast<int32_t>(tables.items.GetSize());
    for (INT_PTR i = 0; i < tables.items.GetSize(); ++i) {
        const CHotKeyItem* item = tables.items.GetAt(i);
        archive << item->commandId;
        archive.WriteCString(item->name);
        archive.WriteCString(item->text);
        archive << item->chord.modifiers << item->chord.key;
    }
    archive << static_cast<int32_t>(tables.texts.size());
    for (const auto& [text, id] : tables.texts) {
        archive.WriteCString(CString(text.c_str()));
        archive << id;
    }
    archive << static_cast<int32_t>(tables.chords.size());
    for (const auto& [packed, id] : tables.chords)
        archive << packed << id;
}

bool WriteTemplateFile(const char* path)
{
    CMemFile memory;
    try {
        CArchive archive(&memory, CArchive::store);
        WriteTemplate(archive);
        archive.Close();
    } catch (CException* e) {
        e->Delete();
        return false;
    }
    const ULONGLONG length = memory.GetLength();
    BYTE* bytes = memory.Detach();
    const bool written = WriteFileAside(path, bytes, static_cast<size_t>(length));
    std::free(bytes);
    return written;
}

}  // namespace

int KeyNameToCode(const char* name)
{
    if (name == nullptr || name[0] == '\0')
        return 0;
    if (name[0] == 'F' || name[0] == 'f') {
        char* end = nullptr;
        const long number = std::strtol(name + 1, &end, 10);
        if (name[1] >= '1' && name[1] <= '9' && *end == '\0' && number >= 1 && number <= 12)
            return 0x70 + static_cast<int>(number) - 1;
    }
    return static_cast<BYTE>(name[0]);
}

HotKeyChord ParseKeyText(const char* text)
{
    HotKeyChord chord;
    if (text == nullptr || text[0] == '\0')
        return chord;
    CStringArray parts;
    const CString whole = text;
    int start = 0;
    while (true) {
        const int plus = whole.Find('+', start);
        parts.Add(plus < 0 ? whole.Mid(start) : whole.Mid(start, plus - start));
        if (plus < 0)
            break;
        start = plus + 1;
    }
    for (INT_PTR i = 0; i < parts.GetSize(); ++i) {
        const CString& part = parts[i];
        if (part.CompareNoCase("Ctrl") == 0)
            chord.modifiers |= kHotKeyCtrl;
        else if (part.CompareNoCase("Shift") == 0)
            chord.modifiers |= kHotKeyShift;
        else if (part.CompareNoCase("Alt") == 0)
            chord.modifiers |= kHotKeyAlt;
    }
    chord.key = static_cast<uint16_t>(KeyNameToCode(parts[parts.GetSize() - 1]));
    return chord;
}

CString KeyCodeName(int key)
{
    CString name;
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
        name = static_cast<char>(key);
    else if (key >= 0x61 && key <= 0x6F)
        name = static_cast<char>(key - 0x30);
    else if (key >= 0x70 && key <= 0x7B)
        name.Format("F%d", key - 0x70 + 1);
    return name;
}

HotKeyItemList& GetHotKeyItemList()
{
    return Tables().items;
}

bool FindChordCommand(uint32_t packedChord, int32_t* commandId)
{
    const auto found = Tables().chords.find(packedChord);
    if (found == Tables().chords.end())
        return false;
    if (commandId != nullptr)
        *commandId = found->second;
    return true;
}

bool FindTextCommand(const char* text, int32_t* commandId)
{
    if (text == nullptr)
        return false;
    const auto found = Tables().texts.find(text);
    if (found == Tables().texts.end())
        return false;
    if (commandId != nullptr)
        *commandId = found->second;
    return true;
}

int GetChordBindingCount()
{
    return static_cast<int>(Tables().chords.size());
}

int GetTextBindingCount()
{
    return static_cast<int>(Tables().texts.size());
}

bool SetChordCommand(uint32_t packedChord, int32_t commandId)
{
    if (!IsCommandId(commandId))
        return false;
    Tables().chords[packedChord] = commandId;
    return true;
}

bool SetTextCommand(const char* text, int32_t commandId)
{
    if (text == nullptr || !IsCommandId(commandId))
        return false;
    Tables().texts[text] = commandId;
    return true;
}

void RegisterHotKeyItem(const CHotKeyItem* item)
{
    if (item == nullptr)
        return;
    if (!item->text.IsEmpty())
        SetTextCommand(item->text, item->commandId);
    if (item->chord.IsSet())
        SetChordCommand(item->chord.Packed(), item->commandId);
}

void RegisterHotKeyList(CListCtrl* list)
{
    if (list == nullptr || list->GetSafeHwnd() == nullptr)
        return;
    const int rows = list->GetItemCount();
    for (int row = 0; row < rows; ++row)
        RegisterHotKeyItem(reinterpret_cast<const CHotKeyItem*>(list->GetItemData(row)));
}

void ClearHotKeys()
{
    HotKeyTables& tables = Tables();
    tables.texts.clear();
    tables.chords.clear();
    tables.DeleteItems();
}

void FillHotKeyList(CListCtrl* list)
{
    HotKeyItemList& items = Tables().items;
    if (items.GetSize() == 0) {
        for (int id = 0; id < static_cast<int>(std::size(kDefaultCommands)); ++id) {
            auto* item = new CHotKeyItem;
            item->commandId = id;
            item->name = kDefaultCommands[id];
            items.Add(item);
        }
    }
    if (list == nullptr || list->GetSafeHwnd() == nullptr)
        return;
    for (INT_PTR i = 0; i < items.GetSize(); ++i) {
        CHotKeyItem* item = items.GetAt(i);
        const int row = list->InsertItem(list->GetItemCount(), item->name);
        if (row < 0)
            continue;
        list->SetItemData(row, reinterpret_cast<DWORD_PTR>(item));
        const CString keys = item->GetKeyText();
        ListView_SetItemText(list->GetSafeHwnd(), row, 1, const_cast<LPSTR>(static_cast<LPCSTR>(keys)));
        ListView_SetItemText(list->GetSafeHwnd(), row, 2, const_cast<LPSTR>(static_cast<LPCSTR>(item->text)));
    }
}

bool LoadHotKeyTemplate(const char* path, int mode)
{
    if (path == nullptr || path[0] == '\0')
        return false;
    if (mode == kHotKeyWrite)
        return WriteTemplateFile(path);
    if (mode == kHotKeyReplace)
        ClearHotKeys();
    return ReadTemplateFile(path);
}

CString HotKeyTemplatePath(const char* name)
{
    if (name == nullptr || !IsPlainFileName(name))
        return CString();
    return GetFolderPath(kFolderKeyboard) + name;
}

bool LoadStyleHotKeyTemplate(CPublicData* data)
{
    CString colours, fonts, hotKeys;
    if (data == nullptr)
        return false;
    data->LoadTemplateChoice(colours, fonts, hotKeys);
    const CString path = HotKeyTemplatePath(hotKeys);
    return !path.IsEmpty() && LoadHotKeyTemplate(path, kHotKeyReplace);
}
