// Object files: the header bytes, a round trip, an unreadable file set aside, a failed write
// that leaves the old file whole; and the menu copy.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "PageTestApp.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/Object.h"
#include "shared/market/FileWriteAside.h"
#include "tickdesk/pages/ObjectFiles.h"

namespace {

// Checks SaveObjectFile by passing a small serializable object through it, with FALSE to write and
// TRUE to read, and comparing both the returned status and the bytes on disk. The fixture gives
// the file tests a path and clears the write-failure hook afterwards. CopyMenuItems is checked
// separately on menus built in memory.
class NamedValue : public CObject {
public:
    void Serialize(CArchive& ar) override
    {
        // Both branches must keep the same field order, since the archive holds no field names: a
        // swap would read the string's length byte as part of the number.
        if (ar.IsStoring()) {
            ar << name << value;
        } else {
            ar >> name >> value;
        }
    }
    CString name;
    LONG value = 0;
};

class ObjectFileTest : public ::testing::Test {
protected:
    void SetUp() override { path = MakeTempFolder("objfile") + "object.dat"; }
    void TearDown() override
    {
        // The hook outlives the test that sets it, so it is cleared here, even after a failed
        // assertion, or later saves would fail too.
        FileWriteAside::SetFailureHook(nullptr);
        ::DeleteFileA(path.c_str());
    }
    std::string path;
};

TEST_F(ObjectFileTest, RoundTripBehindTheHeader)
{
    NamedValue out;
    out.name = "画线";
    out.value = 0x01020304;
    ASSERT_EQ(SaveObjectFile(&out, path.c_str(), FALSE), 1);
    const std::string bytes = ReadBytes(path);
    // The explicit length keeps the zero bytes, at which a plain literal would end.
    EXPECT_EQ(bytes.substr(0, 16), std::string("\0\0\0\0\x01\0\0\0\0\0\0\0\0\0\0\0", 16));
    // One length byte (4), the two characters as four code page 936 bytes, then 0x01020304 with
    // its low byte first: 9 bytes after the 16 of the header.
    EXPECT_EQ(bytes.substr(16), std::string("\x04\xBB\xAD\xCF\xDF\x04\x03\x02\x01", 9));
    NamedValue in;
    ASSERT_EQ(SaveObjectFile(&in, path.c_str(), TRUE), 1);
    EXPECT_STREQ(in.name, "画线");
    EXPECT_EQ(in.value, 0x01020304);
}

TEST_F(ObjectFileTest, UnreadableFileIsSetAsideAndNotLoaded)
{
    NamedValue out;
    out.name = "abc";
    ASSERT_EQ(SaveObjectFile(&out, path.c_str(), FALSE), 1);
    const std::string whole = ReadBytes(path);
    WriteBytes(path + ".bad", "older");
    // The whole file is 16 + 1 + 3 + 4 = 24 bytes; at 22 the name still reads, but only two of the
    // value's four bytes remain.
    WriteBytes(path, whole.substr(0, whole.size() - 2));  // the value cut short
    NamedValue in;
    EXPECT_EQ(SaveObjectFile(&in, path.c_str(), TRUE), 0);
    EXPECT_FALSE(FileExists(path));
    EXPECT_EQ(ReadBytes(path + ".bad"), whole.substr(0, whole.size() - 2));  // replaces the older one
    EXPECT_EQ(SaveObjectFile(&in, path.c_str(), TRUE), 0);  // missing: nothing to load
    ::DeleteFileA((path + ".bad").c_str());
}

TEST_F(ObjectFileTest, FailedWriteLeavesTheOldFile)
{
    NamedValue first;
    first.name = "old";
    ASSERT_EQ(SaveObjectFile(&first, path.c_str(), FALSE), 1);
    const std::string before = ReadBytes(path);
    // Set only after the first save, which must succeed to leave an old file to compare with.
    FileWriteAside::SetFailureHook([](int step) { return step == 1; });
    NamedValue second;
    second.name = "new and longer";
    EXPECT_EQ(SaveObjectFile(&second, path.c_str(), FALSE), 0);
    EXPECT_EQ(ReadBytes(path), before);
}

std::string ItemText(HMENU menu, int pos)
{
    char text[64] = "";
    ::GetMenuStringA(menu, pos, text, sizeof(text), MF_BYPOSITION);
    return text;
}

TEST(CopyMenuItemsTest, CopiesItemsSeparatorsAndPopupsLeavingFuturesOut)
{
    HMENU source = ::CreatePopupMenu();
    ::AppendMenuA(source, MF_STRING, 100, "行情");
    ::AppendMenuA(source, MF_SEPARATOR, 0, nullptr);
    HMENU popup = ::CreatePopupMenu();
    ::AppendMenuA(popup, MF_STRING, 201, "股指期货");
    ::AppendMenuA(popup, MF_STRING, 202, "个股");
    ::AppendMenuA(source, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), "品种");
    ::AppendMenuA(source, MF_STRING, 300, "期货行情");
    HMENU dest = ::CreatePopupMenu();
    ::AppendMenuA(dest, MF_STRING, 1, "old");

    ASSERT_EQ(CopyMenuItems(dest, source, -1, FALSE), 1);
    ASSERT_EQ(::GetMenuItemCount(dest), 3);
    EXPECT_EQ(ItemText(dest, 0), "行情");
    EXPECT_EQ(::GetMenuItemID(dest, 0), 100u);
    EXPECT_NE(::GetMenuState(dest, 1, MF_BYPOSITION) & MF_SEPARATOR, 0u);
    HMENU copied = ::GetSubMenu(dest, 2);
    ASSERT_NE(copied, nullptr);
    // The popup must be a new menu: DestroyMenu also destroys submenus, so a shared handle would
    // be destroyed with both menus.
    EXPECT_NE(copied, popup);
    // Of 201 and 202 only the latter stays, so the futures filter reaches into popups too.
    ASSERT_EQ(::GetMenuItemCount(copied), 1);
    EXPECT_EQ(ItemText(copied, 0), "个股");

    ASSERT_EQ(CopyMenuItems(dest, source, 0, TRUE), 1);  // appended, futures kept
    EXPECT_EQ(::GetMenuItemCount(dest), 3 + 4);
    EXPECT_EQ(CopyMenuItems(dest, nullptr, -1, TRUE), 0);
    ::DestroyMenu(dest);
    ::DestroyMenu(source);
}

}  // namespace
