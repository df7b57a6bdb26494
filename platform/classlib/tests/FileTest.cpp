// CFile, CMemFile and CStdioFile, on files in a temporary folder of their own.
#include "platform/classlib/Archive.h"
#include "platform/classlib/MemFile.h"
#include "platform/classlib/MemoryException.h"
#include "platform/classlib/StdioFile.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Writes files through one object, closes it and reads the bytes back through another, so the
// checks see what reached the disk and not what is still buffered. Path places names inside m_dir,
// a folder that SetUp creates for each test and TearDown empties and removes. Contents reopens a
// file by name, so a writer with the default share mode must be closed first. The memory file test
// uses the same fixture but writes no disk file.
class FileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        // GetTempPathA ends its result with a backslash, so none is added before the name. The
        // process id keeps test programs running side by side apart.
        m_dir.Format("%sclasslib-file-%lu-%lu\\", temp, GetCurrentProcessId(), GetTickCount());
        ASSERT_TRUE(CreateDirectoryA(m_dir, nullptr));
    }
    void TearDown() override
    {
        WIN32_FIND_DATAA fd;
        HANDLE h = FindFirstFileA(m_dir + "*", &fd);
        if (h != INVALID_HANDLE_VALUE) {
            do {
                // The search also returns "." and "..", which this test skips along with any real
                // subfolder.
                if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                    DeleteFileA(m_dir + fd.cFileName);
            } while (FindNextFileA(h, &fd));
            // Closed before the folder is removed, because an open search keeps the folder in use.
            FindClose(h);
        }
        RemoveDirectoryA(m_dir);
    }
    CString Path(LPCSTR name) const { return m_dir + name; }
    std::string Contents(LPCSTR name) const
    {
        CFile f;
        // Any failure to open gives this marker, so a file still locked by its writer looks the
        // same as an absent one.
        if (!f.Open(Path(name), CFile::modeRead))
            return "<missing>";
        std::string s((size_t)f.GetLength(), '\0');
        f.Read(s.data(), (UINT)s.size());
        return s;
    }

    CString m_dir;
};

TEST_F(FileTest, WritesReadsSeeksAndSizes)
{
    CFile f;
    ASSERT_TRUE(f.Open(Path("data.bin"), CFile::modeCreate | CFile::modeReadWrite));
    f.Write("hello world", 11);
    EXPECT_EQ(f.GetLength(), 11u);
    EXPECT_EQ(f.GetPosition(), 11u);
    // Five back from the end of 11 bytes is offset 6, where "world" starts.
    EXPECT_EQ(f.Seek(-5, CFile::end), 6u);
    char buf[16] = {};
    // Asks for 16 bytes and gets the 5 that are left. The zeroed buffer supplies the terminator,
    // since Read adds none.
    EXPECT_EQ(f.Read(buf, sizeof buf), 5u);
    EXPECT_STREQ(buf, "world");
    // Reading at the end returns 0 and does not throw.
    EXPECT_EQ(f.Read(buf, sizeof buf), 0u);
    f.SeekToBegin();
    EXPECT_EQ(f.Read(buf, 5), 5u);
    // The position is 5 here, beyond the new end.
    f.SetLength(3);
    EXPECT_EQ(f.GetLength(), 3u);
    EXPECT_EQ(f.SeekToEnd(), 3u);
    f.Flush();
    EXPECT_STREQ(f.GetFileName(), "data.bin");
    EXPECT_STREQ(f.GetFileTitle(), "data");
    EXPECT_STREQ(f.GetFilePath(), Path("data.bin"));
    f.Close();
    EXPECT_EQ(f.m_hFile, CFile::hFileNull);
    EXPECT_EQ(Contents("data.bin"), "hel");

    // Without modeCreate an existing file opens; with modeNoTruncate it keeps its bytes.
    CFile g(Path("data.bin"), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
    // The file opens at offset 0; without this seek the "p" would replace the "h" and give "pel".
    g.SeekToEnd();
    g.Write("p", 1);
    g.Close();
    EXPECT_EQ(Contents("data.bin"), "help");
}

TEST_F(FileTest, OpenFailureReportsTheCause)
{
    CFile f;
    CFileException error;
    // Open reports failure through its result and the error object, while the constructor used
    // further down throws.
    EXPECT_FALSE(f.Open(Path("missing.txt"), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    EXPECT_EQ(error.m_lOsError, (LONG)ERROR_FILE_NOT_FOUND);
    EXPECT_STREQ(error.m_strFileName, Path("missing.txt"));
    char text[256];
    EXPECT_TRUE(error.GetErrorMessage(text, sizeof text));
    EXPECT_NE(std::strstr(text, "missing.txt"), nullptr);
    // Too small for the message, which must be cut and still terminated.
    char tiny[6];
    EXPECT_TRUE(error.GetErrorMessage(tiny, sizeof tiny));
    EXPECT_LT(std::strlen(tiny), sizeof tiny);

    // modeCreate makes the file but not the folders above it, so this is a bad path and not a
    // missing file.
    EXPECT_FALSE(f.Open(Path("no\\such\\dir\\x.txt"), CFile::modeCreate | CFile::modeWrite, &error));
    EXPECT_EQ(error.m_cause, CFileException::badPath);

    int cause = -1;
    try {
        CFile thrown(Path("missing.txt"), CFile::modeRead);
    } catch (CFileException* e) {
        cause = e->m_cause;
        e->Delete();
    }
    EXPECT_EQ(cause, CFileException::fileNotFound);

    // The default share mode is exclusive.
    CFile first(Path("locked.txt"), CFile::modeCreate | CFile::modeWrite);
    CFile second;
    EXPECT_FALSE(second.Open(Path("locked.txt"), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
    CFile shared;
    // Must come before the next two opens: sharing has to be granted by every holder, and this one
    // grants none.
    first.Close();
    CFile reader(Path("locked.txt"), CFile::modeRead | CFile::shareDenyNone);
    EXPECT_TRUE(shared.Open(Path("locked.txt"), CFile::modeRead | CFile::shareDenyNone));
}

TEST_F(FileTest, RenameAndRemove)
{
    // The temporary object dies at the end of the statement and closes the file, which the rename
    // needs.
    CFile(Path("a.txt"), CFile::modeCreate | CFile::modeWrite).Write("x", 1);
    CFile::Rename(Path("a.txt"), Path("数据.txt"));
    EXPECT_EQ(Contents("数据.txt"), "x");
    CFile::Remove(Path("数据.txt"));
    EXPECT_EQ(Contents("数据.txt"), "<missing>");
    int cause = -1;
    try {
        CFile::Remove(Path("数据.txt"));
    } catch (CFileException* e) {
        cause = e->m_cause;
        e->Delete();
    }
    EXPECT_EQ(cause, CFileException::fileNotFound);
}

TEST_F(FileTest, FileNameSplitsOnRealSeparatorsOnly)
{
    // "乗" is 0x81 0x5C: its second byte is a backslash that must not count as one.
    CString name = CString("\x81\x5C") + "x.dat";
    CFile f;
    ASSERT_TRUE(f.Open(Path(name), CFile::modeCreate | CFile::modeWrite));
    // A bytewise search for the last backslash would stop inside the first character and return
    // only "x.dat".
    EXPECT_STREQ(f.GetFileName(), name);
    EXPECT_STREQ(f.GetFileTitle(), CString("\x81\x5C") + "x");
}

TEST_F(FileTest, MemFileGrowsAttachesAndDetaches)
{
    CMemFile m(16);
    std::string text(100, 'q');
    m.Write(text.data(), (UINT)text.size());
    EXPECT_EQ(m.GetLength(), 100u);
    // Seeking past the end does not lengthen the file; the write at offset 120 does, to 121 bytes.
    m.Seek(120, CFile::begin);
    m.Write("!", 1);
    EXPECT_EQ(m.GetLength(), 121u);
    EXPECT_EQ(m.GetBuffer()[110], 0);  // the gap reads as zeros
    m.SeekToBegin();
    char buf[4];
    EXPECT_EQ(m.Read(buf, 4), 4u);
    EXPECT_EQ(m.GetPosition(), 4u);
    // Shortening below the position of 4 pulls the position back to the new end.
    m.SetLength(2);
    EXPECT_EQ(m.GetPosition(), 2u);
    EXPECT_EQ(m.Read(buf, 4), 0u);
    int cause = -1;
    try {
        // From position 2 this would land at -1, before the start of the file.
        m.Seek(-3, CFile::current);
    } catch (CFileException* e) {
        cause = e->m_cause;
        e->Delete();
    }
    EXPECT_EQ(cause, CFileException::badSeek);

    // Detach hands the buffer to the caller, who must release it with free, and leaves the file
    // empty.
    BYTE* detached = m.Detach();
    ASSERT_NE(detached, nullptr);
    EXPECT_EQ(detached[0], 'q');
    EXPECT_EQ(m.GetLength(), 0u);
    std::free(detached);

    // An attached buffer with no grow step is the whole file and cannot grow.
    BYTE fixed[4] = {1, 2, 3, 4};
    CMemFile f(fixed, sizeof fixed);
    EXPECT_EQ(f.GetLength(), 4u);
    f.Write("ab", 2);
    EXPECT_EQ(fixed[1], 'b');
    bool full = false;
    try {
        // The position is 2, so three more bytes would need 5 in a buffer of 4.
        f.Write("cde", 3);
    } catch (CMemoryException* e) {
        full = true;
        e->Delete();
    }
    EXPECT_TRUE(full);
    // The same array comes back; it lives on the stack and must not be freed.
    EXPECT_EQ(f.Detach(), fixed);

    // With a grow step the attached buffer starts empty and is grown.
    BYTE* heap = static_cast<BYTE*>(std::malloc(2));
    CMemFile g;
    g.Attach(heap, 2, 8);
    EXPECT_EQ(g.GetLength(), 0u);
    g.Write("0123456789", 10);
    EXPECT_EQ(g.GetLength(), 10u);
    // Growing may have moved the block, so the pointer from Detach is freed and not the old one in
    // heap.
    std::free(g.Detach());
}

TEST_F(FileTest, StdioFileTextModeTranslatesLineEnds)
{
    {
        CStdioFile f(Path("lines.txt"), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
        f.WriteString("第一行\n");
        f.WriteString("second\nthird");
        f.Close();
    }
    EXPECT_EQ(Contents("lines.txt"), "第一行\r\nsecond\r\nthird");

    CStdioFile f;
    // No typeText is given, yet line ends are translated: text is the default.
    ASSERT_TRUE(f.Open(Path("lines.txt"), CFile::modeRead));
    CString line;
    ASSERT_TRUE(f.ReadString(line));
    EXPECT_STREQ(line, "第一行");
    // Three double-byte characters and the two bytes of the line end make 8. The position counts
    // bytes on disk, not translated characters or bytes read ahead.
    EXPECT_EQ(f.GetPosition(), 8u);
    char buf[5];
    // Five bytes hold four characters and the terminator, so the line arrives in two pieces. This
    // overload keeps the "\n", which the CString one drops.
    EXPECT_STREQ(f.ReadString(buf, sizeof buf), "seco");
    EXPECT_STREQ(f.ReadString(buf, sizeof buf), "nd\n");
    ASSERT_TRUE(f.ReadString(line));
    EXPECT_STREQ(line, "third");
    EXPECT_FALSE(f.ReadString(line));
    EXPECT_EQ(f.ReadString(buf, sizeof buf), nullptr);

    // Back to a known place, and read on from there.
    f.Seek(8, CFile::begin);
    ASSERT_TRUE(f.ReadString(line));
    EXPECT_STREQ(line, "second");
}

TEST_F(FileTest, StdioFileReadsMixedLineEndsAndKeepsBinaryBytes)
{
    {
        CFile raw(Path("mixed.txt"), CFile::modeCreate | CFile::modeWrite);
        raw.Write("a\nb\r\n\r\nc\rd", 11);
    }
    CStdioFile text(Path("mixed.txt"), CFile::modeRead);
    // "\n" and "\r\n" both end a line, two in a row give an empty one, and a lone "\r" stays in
    // the text.
    const char* expected[] = {"a", "b", "", "c\rd"};
    for (const char* e : expected) {
        CString line;
        ASSERT_TRUE(text.ReadString(line));
        EXPECT_STREQ(line, e);
    }
    CString rest;
    EXPECT_FALSE(text.ReadString(rest));
    text.Close();

    CStdioFile binary(Path("mixed.txt"), CFile::modeRead | CFile::typeBinary);
    CString line;
    binary.ReadString(line);
    // The second read replaces the first line, "a". In binary mode only the "\n" is taken off, so
    // the "\r" remains.
    binary.ReadString(line);
    EXPECT_STREQ(line, "b\r");
    binary.Close();

    CStdioFile out(Path("bin.txt"), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
    out.WriteString("x\n");
    out.Close();
    EXPECT_EQ(Contents("bin.txt"), "x\n");
}

TEST_F(FileTest, StdioFileLongLinesAndWritesAfterReads)
{
    std::string longLine(10000, 'L');
    {
        CStdioFile f(Path("long.txt"), CFile::modeCreate | CFile::modeWrite);
        f.WriteString(longLine.c_str());
        f.WriteString("\nshort\n");
    }  // the destructor writes what is buffered
    CStdioFile f(Path("long.txt"), CFile::modeReadWrite);
    CString line;
    ASSERT_TRUE(f.ReadString(line));
    EXPECT_EQ(line.GetLength(), 10000);
    // The 10000 characters and their two-byte line end.
    EXPECT_EQ(f.GetPosition(), 10002u);
    // Five bytes replace five, so the line end after them survives. The write must go to the
    // reader's position, even if more was read ahead.
    f.WriteString("SHORT");  // overwrites from where reading stopped
    f.Close();
    EXPECT_EQ(Contents("long.txt"), longLine + "\r\nSHORT\r\n");
}

TEST_F(FileTest, ArchiveOverADiskFile)
{
    {
        CFile f(Path("page.dat"), CFile::modeCreate | CFile::modeWrite);
        // The archive works through a pointer to f, so f has to outlive it.
        CArchive ar(&f, CArchive::store);
        ar << CString("页面") << (LONG)42;
        // Passes on what the archive still buffers while f is open.
        ar.Close();
    }
    CFile f(Path("page.dat"), CFile::modeRead);
    CArchive ar(&f, CArchive::load);
    EXPECT_STREQ(ar.m_strFileName, Path("page.dat"));
    CString s;
    LONG v = 0;
    // Values carry no names, so they must be read in the order and with the types they were
    // stored.
    ar >> s >> v;
    EXPECT_STREQ(s, "页面");
    EXPECT_EQ(v, 42);
}

}  // namespace
