/*
 * Turns lists of formula tree nodes into files and reads them back. To save, the nodes are
 * serialized into memory behind a header that counts them, compressed if a container can be made,
 * and handed to WriteFileAside. Loading goes the other way: the file's size is checked, its bytes
 * are read, a container is inflated, and as many nodes are read as the header counts. Nothing is
 * kept between calls; apart from two constant tables, all data passes through the arguments.
 * Archive exceptions are turned into a result of 0 by the save functions and by
 * ReadFormulaArchive, while WriteFormulaArchive lets them through.
 */
#include "formulaui/manager/FormulaTreeFile.h"
#include <windows.h>
#include <cstring>
#include <new>
#include "formula/engine/ExportFileHeader.h"
#include "formula/engine/Expression.h"
#include "formula/engine/Value.h"
#include "formulaui/manager/FormulaContainer.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/MemFile.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/ReferenceFileBytes.h"

// The index ties this table to kFormulaTreeTypes: entry 1, 交易系统, has type 4. Reordering one table
// means reordering the other.
const char* const kFormulaTreeNames[kFormulaTreeCount] = {"技术指标", "交易系统", "条件选股", "五彩Ｋ线"};
const int kFormulaTreeTypes[kFormulaTreeCount] = {1, 4, 2, 8};

CString GetFormulaTreeFilePath(const char* treeName, const char* folder) {
    CString path = folder != nullptr ? CString(folder) : GetFolderPath(kFolderSetting);
    // Adds a separator only where one is missing: "D:\Set" and "D:\Set\" both give "D:\Set\T.exp"
    // for tree T. An empty folder gets none, and the path stays relative.
    if (!path.IsEmpty() && path[path.GetLength() - 1] != '\\' && path[path.GetLength() - 1] != '/') path += '\\';
    path += treeName != nullptr ? treeName : "";
    path += ".exp";
    return path;
}

bool IsFormulaExportFileName(const char* name) {
    const size_t length = name != nullptr ? std::strlen(name) : 0;
    // Keeps the pointer below from starting before the name; a name of just ".exp" has length 4
    // and is accepted.
    if (length < 4) return false;
    const char* extension = name + length - 4;
    for (const char* known : {".EXP", ".FNC", ".DTA"})
        if (_stricmp(extension, known) == 0) return true;
    return false;
}

std::vector<uint8_t> WriteFormulaArchive(const char* tag, const std::vector<FormulaTreeNode>& nodes, bool forExport) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ExportFileHeader header;
        // ReadNodes loops by this number, so it must equal the nodes written below.
        header.m_reserved = static_cast<int32_t>(nodes.size());  // the item count
        header.m_tag = tag != nullptr ? tag : "";
        header.Serialize(ar);
        for (const FormulaTreeNode& node : nodes) {
            // Serialize works in both directions and is therefore not const; when storing, the
            // cast lets it be called on the caller's constant nodes.
            if (forExport)
                const_cast<FormulaTreeNode&>(node).SerializeForExport(ar);
            else
                const_cast<FormulaTreeNode&>(node).Serialize(ar);
        }
        // The archive is closed before the buffer is taken, so that bytes it still holds reach the
        // memory file.
        ar.Close();
    }
    const BYTE* data = file.GetBuffer();
    // The bytes are copied out because the memory file's buffer ends with this function.
    return std::vector<uint8_t>(data, data + file.GetLength());
}

namespace {

// A formula file's bytes, read-only; a file larger than any archive and its header is refused
// before anything is allocated for it.
bool ReadFormulaFileBytes(const char* path, std::vector<uint8_t>& bytes) {
    bytes.clear();
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (path == nullptr || *path == '\0' || !::GetFileAttributesExA(path, GetFileExInfoStandard, &data)) return false;
    // Joins the two 32-bit halves: high 1 and low 0 make 4294967296, which a look at the low half
    // alone would take for an empty file.
    const uint64_t size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    if (size == 0 || size > kMaxContainerArchive + kCompressedFileHeaderSize) return false;
    return ReadWholeFile(path, bytes) && !bytes.empty();
}

void MarkTemporary(FormulaTreeNode& node) {
    // Nodes without a holder or without an expression, such as groups, are left unmarked.
    CExpression* formula = node.holder != nullptr ? node.holder->GetExpression() : nullptr;
    if (formula != nullptr) formula->AddFlags(kFormulaNotStored);
}

// Reads the counted nodes into the list; exceptions of the archive go to the caller.
int ReadNodes(CArchive& ar, FormulaNodeList& nodes, uint32_t flags, CString* tag) {
    ExportFileHeader header;
    header.Serialize(ar);
    // Another version or a negative count ends the reading before any node joins the list. A count
    // of 0 is valid and gives 1.
    if (!header.IsCurrentVersion() || header.m_reserved < 0) return 0;
    if (tag != nullptr) *tag = header.m_tag;
    for (int32_t i = 0; i < header.m_reserved; ++i) {
        // A node joins the list only once read whole; a half-read one frees its holder.
        FormulaTreeNode node;
        try {
            node.Serialize(ar);
        } catch (...) {
            delete node.holder;
            throw;
        }
        if (flags & kLoadFormulasTemporary) MarkTemporary(node);
        nodes.Add(std::move(node));
    }
    return 1;
}

}  // namespace

int ReadFormulaArchive(const uint8_t* bytes, size_t length, FormulaNodeList& nodes, uint32_t flags, CString* tag) {
    // The length is cast to UINT below, so one beyond 32 bits is refused rather than cut short.
    if (bytes == nullptr || length == 0 || length > 0xFFFFFFFFu) return 0;
    CMemFile file(const_cast<BYTE*>(bytes), static_cast<UINT>(length));
    try {
        CArchive ar(&file, CArchive::load);
        const int result = ReadNodes(ar, nodes, flags, tag);
        ar.Close();
        return result;
    } catch (CException* e) {
        // These exceptions are thrown as pointers and must be released by the catcher. Nodes
        // already added stay in the list.
        e->Delete();
    } catch (const std::bad_alloc&) {
    }
    return 0;
}

bool ArchiveOfTreeFile(const uint8_t* bytes, size_t length, std::vector<uint8_t>& archive) {
    archive.clear();
    // Null bytes without a signature still give true with an empty archive; ReadFormulaArchive
    // then answers 0 for it.
    if (CompressedFileHeader::StartsWithMarker(bytes, length, kContainerLoadSignatureLength))
        return InflateContainerBytes(bytes, length, archive);
    // Without the signature the file is the plain archive, however short.
    if (bytes != nullptr) archive.assign(bytes, bytes + length);
    return true;
}

int SaveFormulaTreeFile(const char* path, const char* tag, const std::vector<FormulaTreeNode>& nodes) {
    // An empty list is refused before anything is written, so it cannot replace an existing tree
    // file.
    if (path == nullptr || *path == '\0' || nodes.empty()) return 0;
    std::vector<uint8_t> bytes;
    try {
        bytes = WriteFormulaArchive(tag, nodes);
    } catch (CException* e) {
        e->Delete();
        return 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
    // A null container means none was made; bytes then still holds the plain archive and is
    // written as it is.
    if (std::unique_ptr<CompressedFileHeader> container = CompressToContainer(bytes.data(), bytes.size()))
        bytes = ContainerBytes(*container);
    return WriteFileAside(path, bytes.data(), bytes.size()) ? 1 : 0;
}

namespace {

int WriteArchiveFile(const char* path, const std::vector<uint8_t>& archive) {
    // Works on a copy, since the archive is the caller's and the container's bytes may take its
    // place.
    std::vector<uint8_t> bytes = archive;
    if (std::unique_ptr<CompressedFileHeader> container = CompressToContainer(bytes.data(), bytes.size()))
        bytes = ContainerBytes(*container);
    return WriteFileAside(path, bytes.data(), bytes.size()) ? 1 : 0;
}

}  // namespace

int SaveFormulaExportFile(const char* path, const char* tag, const std::vector<FormulaTreeNode>& nodes) {
    if (path == nullptr || *path == '\0') return 0;
    std::vector<uint8_t> archive;
    try {
        archive = WriteFormulaArchive(tag, nodes, true);
    } catch (CException* e) {
        e->Delete();
        return 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return WriteArchiveFile(path, archive);
}

int LoadFormulaTreeFile(const char* path, FormulaNodeList& nodes, uint32_t flags, CString* tag) {
    std::vector<uint8_t> bytes, archive;
    if (!ReadFormulaFileBytes(path, bytes)) return 0;
    // A damaged container stops here, before the list of nodes is touched.
    if (!ArchiveOfTreeFile(bytes.data(), bytes.size(), archive)) return 0;
    return ReadFormulaArchive(archive.data(), archive.size(), nodes, flags, tag);
}

bool ReadFormulaFile(const char* path, std::vector<uint8_t>& out) {
    out.clear();
    std::vector<uint8_t> bytes;
    if (!ReadFormulaFileBytes(path, bytes)) return false;
    // Only the full signature counts here, while ArchiveOfTreeFile is content with its first part,
    // so the two can judge the same file differently.
    if (!IsContainerSignature(bytes.data(), bytes.size())) {
        out = std::move(bytes);
        return true;
    }
    return InflateContainerBytes(bytes.data(), bytes.size(), out);
}
