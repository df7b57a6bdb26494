/*
 * Carries the combination conditions between memory and their file. Saving collects pointers from
 * the tree or the list, turns them into bytes in memory and writes those in one go; the source
 * keeps its objects. Loading reads the whole file, parses it into unique_ptrs and releases each
 * one only when the tree or list takes it, so what is not taken is freed.
 */
#include "formulaui/screening/UnionFile.h"
#include <cstring>
#include "formula/engine/ExportFileHeader.h"
#include "formula/engine/UnionCondition.h"
#include "formulaui/manager/FormulaTree.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/ArchiveException.h"
#include "platform/classlib/MemFile.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RunLog.h"

namespace {

// Larger files are no combination conditions a user made.
constexpr DWORD kMaxUnionFileBytes = 64u * 1024u * 1024u;

HTREEITEM FindUnionRoot(CFormulaTree* tree) {
    // A tree whose window is gone counts as having no root, so saving and loading then do nothing.
    if (tree == nullptr || tree->GetSafeHwnd() == NULL) return NULL;
    for (HTREEITEM root = tree->GetRootItem(); root != NULL; root = tree->GetNextSiblingItem(root))
        if (tree->GetItemText(root) == kUnionFileTag) return root;
    return NULL;
}

bool ReadWholeFile(const char* path, std::vector<unsigned char>& bytes) {
    const HANDLE file = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const DWORD size = ::GetFileSize(file, nullptr);
    bool ok = size != INVALID_FILE_SIZE && size <= kMaxUnionFileBytes;
    if (ok) {
        bytes.resize(size);
        DWORD read = 0;
        // A short read counts as a failure. An empty file succeeds here without a read and is
        // refused later by ParseUnionFileBytes.
        ok = size == 0 || (::ReadFile(file, bytes.data(), size, &read, nullptr) && read == size);
    }
    ::CloseHandle(file);
    return ok;
}

}  // namespace

CString GetUnionFilePath(const char* fileName) {
    // A given name is used as it stands and is not joined to the setting folder.
    if (fileName != nullptr && *fileName != '\0') return fileName;
    CString folder = GetFolderPath(kFolderSetting);
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != '\\') folder += "\\";
    return folder + kUnionFileName;
}

std::vector<unsigned char> BuildUnionFileBytes(const std::vector<const UnionCondition*>& entries) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ExportFileHeader header;
        // This header field carries the number of entries, empty ones included, and the parser
        // takes its loop count from it; it must be set before the header is serialized.
        header.m_reserved = static_cast<int32_t>(entries.size());
        header.m_tag = kUnionFileTag;
        header.Serialize(ar);
        for (const UnionCondition* condition : entries) {
            // The entries A, null, B give the count 3 and then 1, A, 0, 1, B.
            ar << static_cast<BYTE>(condition != nullptr ? 1 : 0);
            // The cast is needed because Serialize serves loading as well and so is not const.
            if (condition != nullptr) const_cast<UnionCondition*>(condition)->Serialize(ar);
        }
        // Flushes the archive's buffer into the memory file; without it the bytes taken below
        // could lack the end.
        ar.Close();
    }
    const BYTE* data = file.GetBuffer();
    return std::vector<unsigned char>(data, data + file.GetLength());
}

bool WriteUnionFile(const char* path, const std::vector<const UnionCondition*>& entries) {
    const std::vector<unsigned char> bytes = BuildUnionFileBytes(entries);
    if (WriteFileAside(path, bytes.data(), bytes.size())) return true;
    CString line;
    line.Format("Union.exp 未能写入: %s (%lu)", path, static_cast<unsigned long>(::GetLastError()));
    WriteRunLog(line);
    return false;
}

bool ParseUnionFileBytes(const unsigned char* data, size_t size, std::vector<std::unique_ptr<UnionCondition>>& out) {
    // The limit is checked here too, since the bytes need not come from ReadWholeFile.
    if (data == nullptr || size == 0 || size > kMaxUnionFileBytes) return false;
    CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
    CArchive ar(&file, CArchive::load);
    int32_t count = 0;
    try {
        ExportFileHeader header;
        header.Serialize(ar);
        // The layout of the entries is known for the current version only, so nothing is read past
        // another version's header.
        if (!header.IsCurrentVersion()) return false;
        count = header.m_reserved;
    } catch (CException* e) {
        e->Delete();
        return false;
    }
    // Every entry takes at least its presence byte.
    if (count < 0) return true;
    // The count comes from the file, so the bytes left bound the loop as well: a count of 1000000
    // in a file with two entries ends after those two.
    for (int32_t i = 0; i < count && ar.GetBytesLeft() > 0; ++i) {
        auto condition = std::make_unique<UnionCondition>();
        try {
            BYTE present = 0;
            ar >> present;
            // An empty entry uses up one of the count but adds nothing, so the result may be
            // shorter than the count.
            if (present != 1) continue;
            condition->Serialize(ar);
        } catch (CException* e) {
            e->Delete();
            break;  // the conditions read before the damage stay
        }
        // Reached only after a complete Serialize; a condition cut off halfway is freed with its
        // unique_ptr.
        out.push_back(std::move(condition));
    }
    return true;
}

bool ReadUnionFile(const char* path, std::vector<std::unique_ptr<UnionCondition>>& out) {
    std::vector<unsigned char> bytes;
    if (path == nullptr || !ReadWholeFile(path, bytes)) return false;
    return ParseUnionFileBytes(bytes.data(), bytes.size(), out);
}

int SaveUnionFile(CFormulaTree* tree, const char* fileName) {
    const HTREEITEM root = FindUnionRoot(tree);
    if (root == NULL) return 0;
    std::vector<const UnionCondition*> entries;
    // The order of the tree's children becomes the order in the file, and a child without item
    // data becomes an empty entry.
    for (HTREEITEM item = tree->GetChildItem(root); item != NULL; item = tree->GetNextSiblingItem(item))
        entries.push_back(reinterpret_cast<const UnionCondition*>(tree->GetItemData(item)));
    return WriteUnionFile(GetUnionFilePath(fileName), entries) ? 1 : 0;
}

int SaveUnionFile(const CPtrArray& saved, const char* fileName) {
    std::vector<const UnionCondition*> entries;
    for (INT_PTR i = 0; i < saved.GetSize(); ++i) entries.push_back(static_cast<const UnionCondition*>(saved.GetAt(i)));
    return WriteUnionFile(GetUnionFilePath(fileName), entries) ? 1 : 0;
}

int LoadUnionFile(CFormulaTree* tree, const char* fileName, CPtrArray* alsoInto) {
    const HTREEITEM root = FindUnionRoot(tree);
    if (root == NULL) return 0;
    std::vector<std::unique_ptr<UnionCondition>> conditions;
    // The result is not needed: a missing or refused file leaves the vector empty and 0 is
    // returned.
    ReadUnionFile(GetUnionFilePath(fileName), conditions);
    int loaded = 0;
    for (auto& condition : conditions) {
        TVINSERTSTRUCTA insert = {};
        insert.hParent = root;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
        insert.item.pszText = const_cast<LPSTR>(condition->m_name.GetString());
        insert.item.iImage = insert.item.iSelectedImage = kUnionConditionImage;
        insert.item.lParam = reinterpret_cast<LPARAM>(condition.get());
        // The condition is still held by the vector here, so one the tree did not take is freed at
        // the end.
        if (tree->InsertItem(&insert) == NULL) continue;
        UnionCondition* held = condition.release();
        // Tree item and list now point to the same object, which must be freed only once.
        if (alsoInto != nullptr) alsoInto->Add(held);
        ++loaded;
    }
    return loaded;
}

int LoadUnionFile(CPtrArray& saved, const char* fileName) {
    std::vector<std::unique_ptr<UnionCondition>> conditions;
    ReadUnionFile(GetUnionFilePath(fileName), conditions);
    for (auto& condition : conditions) saved.Add(condition.release());
    // The released pointers remain in the vector as nulls, so its size is still the number handed
    // over.
    return static_cast<int>(conditions.size());
}
