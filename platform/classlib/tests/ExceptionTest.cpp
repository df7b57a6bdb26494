// Exceptions thrown as pointers: their messages, and Delete on heap and stack objects.
#include "platform/classlib/ArchiveException.h"
#include "platform/classlib/FileException.h"
#include "platform/classlib/MemoryException.h"
#include "platform/classlib/NotSupportedException.h"
#include <gtest/gtest.h>
#include <cstring>

namespace {

// Exercises both lifetimes of an exception object and the text it produces. Exceptions are built
// on the stack or thrown from the heap, and Delete is called on both kinds. GetErrorMessage is
// then tried with ample and with short buffers, and through the CException base. The tests share
// no state, so their order does not matter.
TEST(ExceptionTest, DeleteFreesHeapExceptionsOnly)
{
    CFileException onStack(CFileException::diskFull);
    onStack.Delete();  // must not free a stack object
    // Reading the member after Delete shows that the stack object is still usable.
    EXPECT_EQ(onStack.m_cause, CFileException::diskFull);

    CArchiveException staticLike(CArchiveException::badClass);
    staticLike.Delete();

    bool caught = false;
    try {
        AfxThrowArchiveException(CArchiveException::badSchema, "页面.dat");
    } catch (CException* e) {
        caught = true;
        EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CArchiveException)));
        char text[128];
        // Starts at 9 so that the zero checked below can only have come from the call.
        UINT help = 9;
        EXPECT_TRUE(e->GetErrorMessage(text, sizeof text, &help));
        EXPECT_EQ(help, 0u);
        // Eight bytes are the whole name: two double-byte characters and the four bytes of ".dat".
        EXPECT_EQ(std::strncmp(text, "页面.dat", 8), 0);
        e->Delete();
    }
    EXPECT_TRUE(caught);
}

TEST(ExceptionTest, MessagesAreCutOnCharacterBoundaries)
{
    CMemoryException e;
    char text[64];
    ASSERT_TRUE(e.GetErrorMessage(text, sizeof text));
    CString full(text);
    EXPECT_FALSE(full.IsEmpty());
    // Runs from room for the terminator alone up to room for the full text and its terminator. At
    // size 4 three bytes are free, but only one whole character fits, so n must be 2.
    for (UINT size = 1; size < (UINT)full.GetLength() + 2; ++size) {
        char cut[64];
        std::memset(cut, 'x', sizeof cut);
        e.GetErrorMessage(cut, size);
        size_t n = std::strlen(cut);
        ASSERT_LT(n, size);
        EXPECT_EQ(std::strncmp(cut, text, n), 0);
        EXPECT_EQ(n % 2, 0u) << "a double-byte character was split at " << size;  // all double-byte
    }
    EXPECT_EQ(CFileException::OsErrorToException(ERROR_ACCESS_DENIED), CFileException::accessDenied);
    EXPECT_EQ(CFileException::OsErrorToException(ERROR_DISK_FULL), CFileException::diskFull);
    // An error code without a cause of its own falls back to genericException.
    EXPECT_EQ(CFileException::OsErrorToException(12345), CFileException::genericException);
}

TEST(ExceptionTest, EachExceptionDescribesItselfWithoutHelpContext)
{
    const CArchiveException archiveNamed(CArchiveException::endOfFile, "a.dat");
    const CArchiveException archiveUnnamed(CArchiveException::badSchema);
    const CFileException fileNamed(CFileException::diskFull, ERROR_DISK_FULL, "b.txt");
    const CFileException fileUnnamed(CFileException::fileNotFound);
    const CMemoryException memory;
    const CNotSupportedException notSupported;
    // With a name the text starts with that name; without one, a general word takes its place. The
    // objects are const, so GetErrorMessage must be callable without changing them.
    const struct {
        const CException* e;
        const char* text;
    } cases[] = {
        {&archiveNamed, "a.dat: 读取时意外到达文件末尾"},
        {&archiveUnnamed, "存档: 文件中的对象版本不符"},
        {&fileNamed, "b.txt: 磁盘已满"},
        {&fileUnnamed, "文件: 找不到文件"},
        {&memory, "内存不足。"},
        {&notSupported, "不支持的操作。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        char text[128] = "";
        UINT help = 7;
        EXPECT_TRUE(c.e->GetErrorMessage(text, sizeof text, &help));
        EXPECT_EQ(help, 0u);
        EXPECT_STREQ(text, c.text);
        EXPECT_TRUE(c.e->GetErrorMessage(text, sizeof text));  // no help context asked for
    }
}

}  // namespace
