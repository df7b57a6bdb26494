// Formula tree and export files: the container's and the archive's bytes read back by readers of
// their own here (zlib's uncompress, the archive format by hand), the file cases, writing aside,
// and damaged files.
#include <gtest/gtest.h>
#include <windows.h>
#include <zlib.h>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formulaui/manager/FormulaContainer.h"
#include "formulaui/manager/FormulaTreeFile.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/ReferenceFileBytes.h"

namespace {

// The returned path ends in a backslash, so callers append a file name directly. A failure other
// than an existing name also returns the path, and the first write into it then reports the
// trouble.
std::string TempFolder(const char* tag) {
    char base[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, base);
    // Separates folders made within one tick of GetTickCount, and gives the loop a new name on its
    // next pass when one is taken.
    static int serial = 0;
    // A fresh folder each time: a name an earlier run left behind may still hold its files.
    for (;;) {
        std::string folder = std::string(base) + "zqfm_" + tag + "_" + std::to_string(::GetCurrentProcessId()) + "_" +
                             std::to_string(::GetTickCount()) + "_" + std::to_string(++serial) + "\\";
        if (::CreateDirectoryA(folder.c_str(), nullptr) || ::GetLastError() != ERROR_ALREADY_EXISTS)
            return folder;
    }
}

// Returns bare names without the folder. The list is empty both for an empty folder and for one
// that cannot be searched, so callers compare it with the exact names they expect.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found{};
    HANDLE find = ::FindFirstFileA((folder + "*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        if (std::strcmp(found.cFileName, ".") != 0 && std::strcmp(found.cFileName, "..") != 0) names.push_back(found.cFileName);
    } while (::FindNextFileA(find, &found));
    ::FindClose(find);
    return names;
}

// The attributes are reset first because CREATE_ALWAYS cannot overwrite a read-only file. The
// answer is true only when the whole vector reached the file; an empty vector just creates an
// empty file.
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool ok = bytes.empty() || (::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                                      written == bytes.size());
    ::CloseHandle(file);
    return ok;
}

// The answer of ReadWholeFile is dropped, so a failed read shows up in the callers' size or
// content checks.
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::vector<uint8_t> bytes;
    ReadWholeFile(path.c_str(), bytes);
    return bytes;
}

// A formula holder as the trees keep them.
CExpValue* MakeHolder(const char* name, int kind, uint32_t flags, const char* source, const char* description = "") {
    auto* formula = new CExpression;
    formula->SetName(name);
    formula->m_kind = static_cast<uint8_t>(kind);
    formula->AddFlags(flags);
    formula->SetDescription(description);
    formula->SetSource(source);
    auto* holder = new CExpValue;
    holder->SetFormula(formula);
    return holder;
}

FormulaTreeNode Node(uint8_t kind, const char* text, int type, int image, CValue* holder = nullptr) {
    FormulaTreeNode node;
    node.kind = kind;
    node.text = text;
    node.type = static_cast<uint8_t>(type);
    node.image = image;
    // The selected image is the one after the normal image: the group's 28 gives 29, which the
    // byte test reads back from the archive.
    node.selectedImage = image + 1;
    node.holder = holder;
    return node;
}

// The tree 技术指标: its root, the group 均线 with MA (flag 1), and the recycle bin.
void SmallTree(FormulaNodeList& nodes, uint32_t maFlags = 1) {
    // The order of these calls is relied on: tests reach the group as At(1) and MA as At(2), and
    // expect four nodes.
    nodes.Add(Node(1, "技术指标", 1, 0));
    nodes.Add(Node(2, "均线", 1, 28));
    nodes.Add(Node(4, "MA", 1, 3, MakeHolder("MA", 1, maFlags, "MA5:MA(CLOSE,5);", "均线")));
    nodes.Add(Node(1, "回收站", 16, 0));
}

// The archive format read by hand: little-endian values and the three string forms.
class ArchiveReader {
public:
    // Only a reference is kept, so the vector must outlive the reader and must not change while it
    // is read.
    ArchiveReader(const std::vector<uint8_t>& bytes) : m_bytes(bytes) {}
    bool Ok() const { return m_ok; }
    bool AtEnd() const { return m_at == m_bytes.size(); }
    // Reads an unsigned value of 1 to 4 bytes, lowest byte first, and moves on. Past the end it
    // answers 0, stays where it is and clears m_ok, which is never set again, so one Ok() after
    // many reads is enough. For example the bytes E9 E4 F5 05 give 100001001.
    uint32_t Take(size_t width) {
        if (m_at + width > m_bytes.size()) {
            m_ok = false;
            return 0;
        }
        uint32_t value = 0;
        for (size_t i = 0; i < width; ++i) value |= static_cast<uint32_t>(m_bytes[m_at + i]) << (8 * i);
        m_at += width;
        return value;
    }
    int32_t Int() { return static_cast<int32_t>(Take(4)); }
    // The length comes first, in one byte up to 254. FF announces a two-byte length, and FF FF in
    // those two bytes a four-byte one. So 300 characters start with FF 2C 01, and the 16384 random
    // characters used further down with FF 00 40.
    std::string Text() {
        uint32_t length = Take(1);
        if (length == 0xFF) {
            length = Take(2);
            if (length == 0xFFFF) length = Take(4);
        }
        // m_ok is looked at first because a failed Take gives length 0, which would otherwise pass
        // as an empty string.
        if (!m_ok || m_at + length > m_bytes.size()) {
            m_ok = false;
            return std::string();
        }
        // Built from pointer and length, so zero bytes inside the text survive; the formula source
        // needs this for its end marks.
        std::string text(reinterpret_cast<const char*>(m_bytes.data() + m_at), length);
        m_at += length;
        return text;
    }

private:
    const std::vector<uint8_t>& m_bytes;
    size_t m_at = 0;
    bool m_ok = true;
};

// The formula fields keep their empty or zero defaults when the item holds no formula, that is
// when holderKind is not 1.
struct ReadNode {
    uint32_t holderKind = 0;
    std::string formulaName, source, description;
    uint32_t formulaKind = 0, formulaFlags = 0;
    uint32_t type = 0, kind = 0;
    std::string text;
    int32_t image = 0, selected = 0;
};

// The archive carries no field names or sizes, so the reads must follow the written order exactly.
// One field too many or too few shifts everything after it, which the later Ok() and AtEnd()
// checks bring to light.
ReadNode ReadOneNode(ArchiveReader& in) {
    ReadNode node;
    node.holderKind = in.Take(1);
    if (node.holderKind == 1) {
        EXPECT_EQ(1, in.Int()) << "formula form";
        node.formulaKind = in.Take(1);
        node.formulaName = in.Text();
        EXPECT_EQ("", in.Text()) << "no password";
        node.source = in.Text();
        node.description = in.Text();
        // The values are not kept, but the reads are needed to move past them to the fields that
        // follow.
        for (int i = 0; i < 3; ++i) in.Text();  // notes, wizard text, extra text
        in.Take(2);                              // disabled periods
        in.Take(2);                              // default period
        node.formulaFlags = in.Take(4);
        // There is no code here to read parameter records, so this reader only fits formulas
        // without parameters; any others would leave it in the middle of the formula.
        EXPECT_EQ(0, in.Int()) << "no parameters";
    }
    node.type = in.Take(1);
    node.text = in.Text();
    node.kind = in.Take(1);
    node.image = in.Int();
    node.selected = in.Int();
    return node;
}

}  // namespace

// The saved file: signature and zeros to 256, zero reserved words, the compressed length at 260
// equal to the bytes after the header, the uncompressed length at 264; zlib's uncompress gives
// the archive, whose header and nodes read back by hand in tree order.
TEST(FormulaTreeFileBytes, ContainerAndArchiveReadBackIndependently) {
    const std::string folder = TempFolder("bytes");
    const std::string path = folder + "技术指标.exp";
    FormulaNodeList nodes;
    SmallTree(nodes);
    ASSERT_EQ(1, SaveFormulaTreeFile(path.c_str(), "技术指标", nodes.Nodes()));
    const std::vector<uint8_t> file = ReadBytes(path);
    // Stops the test here if the header is incomplete or nothing follows it, since the checks
    // below index up to byte 271.
    ASSERT_GT(file.size(), 272u);
    const char signature[] = "!@#$%^&*()QWAZXSDDCFVGH-1970";
    // Compares 28 characters and not the array's size, which is 29 with the closing zero.
    ASSERT_EQ(0, std::memcmp(file.data(), signature, 28));
    // One loop covers the padding from 28 to 255 and the reserved word at 256 to 259.
    for (size_t i = 28; i < 260; ++i) ASSERT_EQ(0, file[i]) << "byte " << i;
    for (size_t i = 268; i < 272; ++i) ASSERT_EQ(0, file[i]) << "byte " << i;
    uint32_t packed = 0, plainLength = 0;
    std::memcpy(&packed, file.data() + 260, 4);
    std::memcpy(&plainLength, file.data() + 264, 4);
    EXPECT_EQ(file.size() - 272, packed);

    std::vector<uint8_t> archive(plainLength);
    // uncompress takes the buffer's capacity in this variable and leaves the length it produced.
    // With the capacity set to the stored length, longer content fails with an error and shorter
    // content fails the next comparison.
    uLongf produced = plainLength;
    ASSERT_EQ(Z_OK, uncompress(archive.data(), &produced, file.data() + 272, packed));
    ASSERT_EQ(plainLength, produced);
    // Holds only while WriteFormulaArchive gives the same bytes for the same nodes and tag;
    // several comparisons in this file rest on that.
    EXPECT_EQ(WriteFormulaArchive("技术指标", nodes.Nodes()), archive) << "the archive exactly";

    ArchiveReader in(archive);
    EXPECT_EQ(4, in.Int()) << "item count";
    EXPECT_EQ(100001001, in.Int()) << "version";
    EXPECT_EQ("技术指标", in.Text()) << "tag: the tree's name";
    // The declarators are initialized from left to right, so the four reads happen in file order.
    // As arguments of one call their order would not be fixed.
    const ReadNode root = ReadOneNode(in), group = ReadOneNode(in), ma = ReadOneNode(in), bin = ReadOneNode(in);
    ASSERT_TRUE(in.Ok());
    EXPECT_TRUE(in.AtEnd()) << "nothing after the last node";
    EXPECT_EQ(0u, root.holderKind);
    EXPECT_EQ(1u, root.type);
    EXPECT_EQ("技术指标", root.text);
    EXPECT_EQ(1u, root.kind);
    EXPECT_EQ(0, root.image);
    EXPECT_EQ(1, root.selected);
    EXPECT_EQ(0u, group.holderKind);
    EXPECT_EQ("均线", group.text);
    EXPECT_EQ(2u, group.kind);
    EXPECT_EQ(28, group.image);
    EXPECT_EQ(29, group.selected);
    EXPECT_EQ(1u, ma.holderKind);
    EXPECT_EQ(1u, ma.formulaKind);
    EXPECT_EQ("MA", ma.formulaName);
    // The two zeros need an explicit length, because a string built from the bare literal would
    // stop at the first one. The stored source is 16 characters and 2 end marks, 18 bytes in all.
    EXPECT_EQ(std::string("MA5:MA(CLOSE,5);") + std::string("\0\0", 2), ma.source) << "the source with its end marks";
    EXPECT_EQ("均线", ma.description);
    // Only the bit SmallTree set is tested; the rest of the flag word is left open.
    EXPECT_EQ(1u, ma.formulaFlags & 1u);
    EXPECT_EQ(1u, ma.type);
    EXPECT_EQ("MA", ma.text);
    EXPECT_EQ(4u, ma.kind);
    EXPECT_EQ(3, ma.image);
    EXPECT_EQ(0u, bin.holderKind);
    EXPECT_EQ(16u, bin.type);
    EXPECT_EQ("回收站", bin.text);
    EXPECT_EQ(1u, bin.kind);

    FormulaNodeList loaded;
    CString tag;
    ASSERT_EQ(1, LoadFormulaTreeFile(path.c_str(), loaded, 0, &tag));
    EXPECT_EQ(CString("技术指标"), tag);
    ASSERT_EQ(4u, loaded.Size());
    ASSERT_NE(nullptr, loaded.At(2).holder);
    // Going through GetString makes a CString that ends at the first zero, so the comparison is
    // about the visible source and not about its end marks.
    EXPECT_EQ(CString("MA5:MA(CLOSE,5);"), CString(loaded.At(2).holder->GetExpression()->GetSource().GetString()));
    EXPECT_EQ(2, loaded.At(1).kind);
    EXPECT_EQ(CString("均线"), loaded.At(1).text);
    EXPECT_EQ(28, loaded.At(1).image);
}

namespace {

// The archive of one formula whose description is random bytes: zlib cannot make it shorter.
std::vector<uint8_t> IncompressibleNodes(FormulaNodeList& nodes) {
    std::mt19937 random(7);
    std::string noise(16384, ' ');
    // Values run from 1 to 255. A zero would end the text early, since the description is passed
    // on as a C string.
    for (char& c : noise) c = static_cast<char>(1 + random() % 255);
    nodes.Add(Node(1, "技术指标", 1, 0));
    nodes.Add(Node(4, "NOISE", 1, 4, MakeHolder("NOISE", 1, 0, "C;", noise.c_str())));
    return WriteFormulaArchive("技术指标", nodes.Nodes());
}

// Returns an empty vector when the archive does not compress, unlike a save, which then writes the
// plain archive. The first user below asserts that the result is not empty.
std::vector<uint8_t> ContainerFile(const FormulaNodeList& nodes, const char* tag) {
    const std::vector<uint8_t> archive = WriteFormulaArchive(tag, nodes.Nodes());
    std::unique_ptr<CompressedFileHeader> header = CompressToContainer(archive.data(), archive.size());
    return header != nullptr ? ContainerBytes(*header) : std::vector<uint8_t>();
}

}  // namespace

// The file cases, each on a file of its own.
TEST(FormulaTreeFileCases, LoadAndReadAsTheFileSays) {
    const std::string folder = TempFolder("cases");
    FormulaNodeList tree;
    SmallTree(tree);
    const std::vector<uint8_t> container = ContainerFile(tree, "技术指标");
    ASSERT_FALSE(container.empty());

    {  // the 272-byte header alone
        const std::string path = folder + "header.exp";
        // The copied header still states the compressed length of the full file, but no data
        // follows it.
        ASSERT_TRUE(WriteBytes(path, std::vector<uint8_t>(container.begin(), container.begin() + 272)));
        FormulaNodeList nodes;
        EXPECT_EQ(0, LoadFormulaTreeFile(path.c_str(), nodes));
        EXPECT_EQ(0u, nodes.Size());
    }
    {  // characters 25 to 28 changed: a container to the tree load, raw bytes to the import
        std::vector<uint8_t> changed = container;
        // Offset 24 is the 25th character, so the first 24 still match. The tree load accepts that
        // and inflates; ReadFormulaFile wants all 28 and otherwise hands back the file's bytes
        // unchanged.
        std::memcpy(changed.data() + 24, "2001", 4);
        const std::string path = folder + "signature.exp";
        ASSERT_TRUE(WriteBytes(path, changed));
        FormulaNodeList nodes;
        EXPECT_EQ(1, LoadFormulaTreeFile(path.c_str(), nodes));
        EXPECT_EQ(4u, nodes.Size());
        std::vector<uint8_t> raw;
        ASSERT_TRUE(ReadFormulaFile(path.c_str(), raw));
        EXPECT_EQ(changed, raw);
        // Must come before the next write, which creates this very file.
        ASSERT_TRUE(ReadFormulaFile((folder + "whole.exp").c_str(), raw) == false) << "a missing file";
        ASSERT_TRUE(WriteBytes(folder + "whole.exp", container));
        ASSERT_TRUE(ReadFormulaFile((folder + "whole.exp").c_str(), raw));
        EXPECT_EQ(WriteFormulaArchive("技术指标", tree.Nodes()), raw) << "all 28: inflated";
    }
    {  // incompressible content: the plain archive, which loads again
        FormulaNodeList nodes;
        const std::vector<uint8_t> archive = IncompressibleNodes(nodes);
        EXPECT_EQ(nullptr, CompressToContainer(archive.data(), archive.size()));
        const std::string path = folder + "noise.exp";
        ASSERT_EQ(1, SaveFormulaTreeFile(path.c_str(), "技术指标", nodes.Nodes()));
        // With no container to write, the save stores the archive itself, without a header.
        EXPECT_EQ(archive, ReadBytes(path));
        FormulaNodeList loaded;
        ASSERT_EQ(1, LoadFormulaTreeFile(path.c_str(), loaded));
        ASSERT_EQ(2u, loaded.Size());
        EXPECT_EQ(nodes.At(1).holder->GetExpression()->GetDescription(), loaded.At(1).holder->GetExpression()->GetDescription());
    }
    {  // a temporary formula: an item without formula (holder kind 0)
        FormulaNodeList nodes;
        // The flag is added to MA's usual 1. Such a formula is left out on writing, but its node
        // stays, so four nodes are still read and only the holder of the third is null.
        SmallTree(nodes, 1 | kFormulaNotStored);
        const std::vector<uint8_t> archive = WriteFormulaArchive("技术指标", nodes.Nodes());
        FormulaNodeList loaded;
        ASSERT_EQ(1, ReadFormulaArchive(archive.data(), archive.size(), loaded));
        ASSERT_EQ(4u, loaded.Size());
        EXPECT_EQ(nullptr, loaded.At(2).holder);
        EXPECT_EQ(CString("MA"), loaded.At(2).text);
        // Loading with 0x8000 marks what was read temporary: saved again, it holds no formula.
        FormulaNodeList marked;
        // This archive has no formula left to mark; the flag must not make such a load fail.
        ASSERT_EQ(1, ReadFormulaArchive(archive.data(), archive.size(), marked, kLoadFormulasTemporary));
        const std::vector<uint8_t> plain = WriteFormulaArchive("技术指标", tree.Nodes());
        FormulaNodeList again;
        // The plain tree does contain MA, so here the flag reaches a formula and must show on it.
        ASSERT_EQ(1, ReadFormulaArchive(plain.data(), plain.size(), again, kLoadFormulasTemporary));
        ASSERT_NE(nullptr, again.At(2).holder);
        EXPECT_NE(0u, again.At(2).holder->GetExpression()->TestFlags(kFormulaNotStored));
    }
    {  // a tree without items leaves its file as it was
        const std::string path = folder + "empty.exp";
        ASSERT_TRUE(WriteBytes(path, container));
        // The answer 0 alone is not enough: the next check makes sure that the good file already
        // there was not replaced by an empty one.
        EXPECT_EQ(0, SaveFormulaTreeFile(path.c_str(), "技术指标", {}));
        EXPECT_EQ(container, ReadBytes(path));
    }
    {  // another tag is accepted
        const std::string path = folder + "tag.exp";
        ASSERT_TRUE(WriteBytes(path, ContainerFile(tree, "xyz")));
        FormulaNodeList nodes;
        CString tag;
        EXPECT_EQ(1, LoadFormulaTreeFile(path.c_str(), nodes, 0, &tag));
        EXPECT_EQ(CString("xyz"), tag);
        EXPECT_EQ(4u, nodes.Size());
    }
    {  // another version is refused
        std::vector<uint8_t> archive = WriteFormulaArchive("技术指标", tree.Nodes());
        const int32_t older = 100001000;
        // Offset 4 is the version, right after the four-byte item count. Everything else in the
        // archive stays valid, so the refusal can only come from the version.
        std::memcpy(archive.data() + 4, &older, 4);
        const std::string path = folder + "version.exp";
        ASSERT_TRUE(WriteBytes(path, archive));
        FormulaNodeList nodes;
        EXPECT_EQ(0, LoadFormulaTreeFile(path.c_str(), nodes));
        EXPECT_EQ(0u, nodes.Size());
    }
    {  // a short plain archive (below the header's 272 bytes) loads from its start
        FormulaNodeList small;
        small.Add(Node(1, "技术指标", 1, 0));
        const std::vector<uint8_t> archive = WriteFormulaArchive("技术指标", small.Nodes());
        // Makes sure the case is a real one: with fewer than 272 bytes there is no full container
        // header to look at, and the loader has to take the bytes as an archive.
        ASSERT_LT(archive.size(), 272u);
        const std::string path = folder + "short.exp";
        ASSERT_TRUE(WriteBytes(path, archive));
        FormulaNodeList nodes;
        EXPECT_EQ(1, LoadFormulaTreeFile(path.c_str(), nodes));
        EXPECT_EQ(1u, nodes.Size());
    }
    {  // a file longer than any archive and its header is refused unread
        const std::string path = folder + "huge.exp";
        ASSERT_TRUE(WriteBytes(path, container));
        // OPEN_EXISTING keeps the valid container at the start, so the length alone gives a reason
        // to refuse the file.
        HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, file);
        LARGE_INTEGER end{};
        // 64 MiB for the largest archive and 272 for the header make the limit; 273 puts the file
        // one byte over it.
        end.QuadPart = 64LL * 1024 * 1024 + 273;
        // SetEndOfFile cuts or extends at the current file position, so the pointer has to be
        // moved first.
        ASSERT_TRUE(::SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && ::SetEndOfFile(file));
        ::CloseHandle(file);
        FormulaNodeList nodes;
        EXPECT_EQ(0, LoadFormulaTreeFile(path.c_str(), nodes));
        std::vector<uint8_t> raw;
        EXPECT_FALSE(ReadFormulaFile(path.c_str(), raw));
        ::DeleteFileA(path.c_str());
    }
    {  // a read-only file loads
        const std::string path = folder + "readonly.exp";
        ASSERT_TRUE(WriteBytes(path, container));
        ASSERT_TRUE(::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
        FormulaNodeList nodes;
        EXPECT_EQ(1, LoadFormulaTreeFile(path.c_str(), nodes));
        EXPECT_EQ(4u, nodes.Size());
        std::vector<uint8_t> raw;
        // Passes only if the reader opens the file without asking for write access, as Windows
        // refuses that on a read-only file.
        EXPECT_TRUE(ReadFormulaFile(path.c_str(), raw));
        ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

// A save that fails at any step (open, a write, close, the replacement) or into a folder that
// does not exist answers 0, leaves the old file byte for byte and no file beside it.
TEST(FormulaTreeFileCases, AFailedSaveLeavesTheOldFile) {
    const std::string folder = TempFolder("aside");
    const std::string path = folder + "技术指标.exp";
    FormulaNodeList old;
    old.Add(Node(1, "技术指标", 1, 0));
    // The old file holds a single node and the new tree four, so a replacement that slipped
    // through would change the bytes.
    ASSERT_EQ(1, SaveFormulaTreeFile(path.c_str(), "技术指标", old.Nodes()));
    const std::vector<uint8_t> before = ReadBytes(path);
    FormulaNodeList tree;
    SmallTree(tree);
    for (int failing = 0; failing < 4; ++failing) {
        // The hook answers true for the one step that shall fail, so the steps before it run
        // normally and leave something to clean up.
        FileWriteAside::SetFailureHook([failing](int step) { return step == failing; });
        EXPECT_EQ(0, SaveFormulaTreeFile(path.c_str(), "技术指标", tree.Nodes())) << "step " << failing;
        // The hook is set on the class and not on one save, so it is removed at once; otherwise
        // later saves would fail too.
        FileWriteAside::SetFailureHook(nullptr);
        EXPECT_EQ(before, ReadBytes(path)) << "step " << failing;
        // A leftover from writing aside would appear as a second name.
        EXPECT_EQ(std::vector<std::string>{"技术指标.exp"}, FilesIn(folder)) << "step " << failing;
    }
    EXPECT_EQ(0, SaveFormulaTreeFile((folder + "missing\\技术指标.exp").c_str(), "技术指标", tree.Nodes()));
    ASSERT_EQ(1, SaveFormulaTreeFile(path.c_str(), "技术指标", tree.Nodes()));
    EXPECT_EQ(ContainerFile(tree, "技术指标"), ReadBytes(path)) << "a save that works replaces the file";
    EXPECT_EQ(std::vector<std::string>{"技术指标.exp"}, FilesIn(folder));
}

TEST(FormulaTreeFileNames, TreesAndExportTypes) {
    EXPECT_STREQ("五彩Ｋ线", kFormulaTreeNames[3]);
    // The folder comes without a closing backslash here and with one in the next line; both must
    // give exactly one separator before the file name.
    EXPECT_EQ(CString("C:\\p\\Setting\\五彩Ｋ线.exp"), GetFormulaTreeFilePath(kFormulaTreeNames[3], "C:\\p\\Setting"));
    EXPECT_EQ(CString("C:\\p\\交易系统.exp"), GetFormulaTreeFilePath("交易系统", "C:\\p\\"));
    // Upper and lower case count the same, and only the last extension decides: "a.exp.bak" is
    // refused, and so is "EXP", which has no dot.
    for (const char* name : {"a.EXP", "b.fnc", "c.Dta"}) EXPECT_TRUE(IsFormulaExportFileName(name)) << name;
    for (const char* name : {"a.txt", "EXP", "a.exp.bak", ""}) EXPECT_FALSE(IsFormulaExportFileName(name)) << name;
    const char* signature = "!@#$%^&*()QWAZXSDDCFVGH-1970";
    EXPECT_TRUE(IsContainerSignature(signature, 28));
    // The characters all match, but a length of 27 does not cover the whole signature.
    EXPECT_FALSE(IsContainerSignature(signature, 27));
    EXPECT_FALSE(IsContainerSignature("!@#$%^&*()QWAZXSDDCFVGH-1971", 28));
}

// Stored lengths that do not fit the file or the inflated bytes: refused, nothing returned.
TEST(FormulaContainerBounds, StoredLengthsAreChecked) {
    FormulaNodeList tree;
    SmallTree(tree);
    const std::vector<uint8_t> good = ContainerFile(tree, "技术指标");
    std::vector<uint8_t> out;
    // Has to run before the cases, since the true uncompressed length is taken from out. It also
    // leaves out filled, so the first refused case shows that a refusal empties it.
    ASSERT_TRUE(InflateContainerBytes(good.data(), good.size(), out));
    // Works on a new copy each time, so every case differs from the good file in one four-byte
    // field only.
    auto patched = [&](size_t offset, uint32_t value) {
        std::vector<uint8_t> bytes = good;
        std::memcpy(bytes.data() + offset, &value, 4);
        return bytes;
    };
    const uint32_t packed = static_cast<uint32_t>(good.size() - 272), plain = static_cast<uint32_t>(out.size());
    // The refused cases change one of the two lengths, at 260 or 264, by one or to a limit. One
    // byte less of compressed data cuts into the checksum that ends a zlib stream, so that fails
    // as well. The words at 256 and 268 play no part in inflating, and any value there is
    // accepted.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool inflates;
    } cases[] = {
        {"compressed length past the file", patched(260, packed + 1), false},
        {"compressed length 0", patched(260, 0), false},
        {"uncompressed length one short", patched(264, plain - 1), false},
        {"uncompressed length one more", patched(264, plain + 1), false},
        {"uncompressed length above 64 MiB", patched(264, 64u * 1024 * 1024 + 1), false},
        {"uncompressed length 0", patched(264, 0), false},
        {"shorter compressed length", patched(260, packed - 1), false},
        {"reserved words set", patched(256, 0xFFFFFFFF), true},
        {"data field set", patched(268, 0x12345678), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.inflates, InflateContainerBytes(c.bytes.data(), c.bytes.size(), out)) << c.what;
        if (!c.inflates) {
            EXPECT_TRUE(out.empty()) << c.what;
        }
    }
}
