/*
 * Reads and writes ini settings in two ways. Functions that take a file name go through the
 * Windows profile functions, with wrappers that tell a missing key from an empty value and enlarge
 * the buffer for long values. ReadProfileFromText instead walks text already in memory, line by
 * line, with an IniTextWalk that holds the search state. The rest matches codes against a
 * hexadecimal list, fetches help texts by key and makes names fit for an ini file. Most readers
 * return 1 for found and 0 for not found.
 */
#include "shared/market/WriteReadStandardConfig.h"
#include <windows.h>
#include <cstdlib>
#include <new>
#include <vector>
#include "platform/classlib/StringArray.h"
#include "platform/classlib/MemoryException.h"
#include "shared/market/RunLog.h"

namespace {
// The doubling of the value buffer stops here; no ini value comes near it.
constexpr DWORD kMaxProfileValue = 64u * 1024u * 1024u;

bool FileExists(const char* file)
{
    if (!file)
        return false;
    const DWORD attributes = GetFileAttributesA(file);
    // A folder of that name does not count as a file.
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

LONGLONG FileSize(const char* file)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExA(file, GetFileExInfoStandard, &data))
        return 0;
    return (static_cast<LONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// Names of a section (or sections), walked as the platform returns them.
template <class AddName>
int WalkProfileNames(const char* section, const char* file, AddName add)
{
    if (!FileExists(file))
        return 0;
    const LONGLONG size = FileSize(file);
    // An empty file gives 0. One above the limit gives 1, but no names are handed to add.
    if (size <= 0 || size > kMaxProfileValue)
        return size > 0 ? 1 : 0;
    // The file's size bounds the buffer, since the names are part of its text. The extra byte
    // stays zero behind the part given to the platform.
    std::vector<char> buffer(static_cast<size_t>(size) + 1, 0);
    // With a null key the platform lists the section's key names, with a null section the section
    // names, each ended by a zero.
    const DWORD length = GetPrivateProfileStringA(section, nullptr, "", buffer.data(),
                                                  static_cast<DWORD>(size), file);
    const size_t end = length < size ? length : static_cast<size_t>(size);
    for (size_t pos = 0; pos < end;) {
        const char* name = buffer.data() + pos;
        const size_t nameLength = strnlen(name, end - pos);
        // An empty name is the second zero that closes the list.
        if (nameLength == 0)
            break;
        add(CString(name, static_cast<int>(nameLength)));
        pos += nameLength + 1;
    }
    return 1;
}

// Two bytes hold the first character and the terminator, which is enough here: a stored "a"
// answers 'a' both times and counts as present, while a missing key answers 'a' and then 'b'.
bool KeyIsPresent(const char* section, const char* key, const char* file)
{
    // A missing key yields the default: two different defaults tell it from any value.
    char first[2] = {}, second[2] = {};
    GetPrivateProfileStringA(section, key, "a", first, sizeof(first), file);
    GetPrivateProfileStringA(section, key, "b", second, sizeof(second), file);
    return !(first[0] == 'a' && second[0] == 'b');
}

// The value, or kMissingProfileInt for a missing key (or one holding that very number).
int ReadIntOrMissing(const char* section, const char* key, const char* file)
{
    const int value = static_cast<int>(GetPrivateProfileIntA(section, key, kMissingProfileInt, file));
    if (value != kMissingProfileInt)
        return value;
    if (!KeyIsPresent(section, key, file))
        return kMissingProfileInt;
    // Present: the platform answers the default for an empty value too, which reads as 0.
    const CString text = ReadProfileValue(section, key, "", file);
    // A text that is not empty here really spells the marker number, which callers cannot tell
    // from a missing key.
    return text.IsEmpty() ? 0 : kMissingProfileInt;
}
}  // namespace

// Reads a value of unknown length by doubling the buffer. A result of size - 1 characters is how
// the platform reports a cut value, so 300 characters fill the 256-byte buffer with 255 and come
// whole from the one of 512. A value of exactly 255 characters costs a second read too.
CString ReadProfileValue(const char* section, const char* key, const char* fallback, const char* file)
{
    DWORD size = 256;
    for (;;) {
        CString value;
        char* buffer = value.GetBuffer(static_cast<int>(size));
        const DWORD length = GetPrivateProfileStringA(section, key, fallback ? fallback : "", buffer, size, file);
        value.ReleaseBuffer(static_cast<int>(length < size ? length : size - 1));
        if (length != size - 1 || size >= kMaxProfileValue)
            return value;
        size *= 2;  // the platform cut the value: try a larger buffer
    }
}

int ReadProfileKeys(const char* section, CStringArray& out, const char* file)
{
    out.RemoveAll();
    return WalkProfileNames(section, file, [&](const CString& name) { out.Add(name); });
}

int ReadProfileSection(const char* section, CStringArray& out, const char* file)
{
    out.RemoveAll();
    // Without a section this is just a test for a file with content; out stays empty.
    if (!section)
        return FileExists(file) && FileSize(file) > 0 ? 1 : 0;
    // Each listed key is read again for its value. Empty values are added too, so the positions
    // match the names from ReadProfileKeys.
    return WalkProfileNames(section, file,
                            [&](const CString& name) { out.Add(ReadProfileValue(section, name, "", file)); });
}

// An empty value counts as not found. When the file is missing out keeps its old content; when the
// key is missing it is emptied.
int ReadProfileString(const char* section, const char* key, CString& out, const char* file)
{
    if (!FileExists(file))
        return 0;
    out = ReadProfileValue(section, key, "", file);
    return out.IsEmpty() ? 0 : 1;
}

CString ReadProfileStringOr(const char* section, const char* key, const char* fallback, const char* file)
{
    CString value;
    if (ReadProfileString(section, key, value, file))
        return value;
    return fallback ? fallback : "";
}

int ReadProfileInt(const char* section, const char* key, int fallback, const char* file)
{
    if (!FileExists(file))
        return fallback;
    const int value = ReadIntOrMissing(section, key, file);
    // An existing key with an empty value gives 0 here, not the fallback.
    return value == kMissingProfileInt ? fallback : value;
}

int ReadProfileIntValue(const char* section, const char* key, int& out, const char* file)
{
    // A missing file leaves out as it was, while a missing key sets it to 0.
    if (!FileExists(file))
        return 0;
    const int value = ReadIntOrMissing(section, key, file);
    if (value == kMissingProfileInt) {
        out = 0;
        return 0;
    }
    out = value;
    return 1;
}

int WriteProfileString(const char* section, const char* key, const char* value, const char* file)
{
    if (!file)
        return 0;
    // The platform's result is not passed on, so 1 means that a write was tried. A null value
    // removes the key, and a null key the whole section.
    WritePrivateProfileStringA(section, key, value, file);
    return 1;
}

int WriteProfileInt(const char* section, const char* key, int value, const char* file)
{
    if (!file || !*file)
        return 0;  // the profile functions would take an empty name as win.ini
    // The longest number, "-2147483648", needs 12 bytes with its terminator.
    char text[16];
    wsprintfA(text, "%d", value);
    WritePrivateProfileStringA(section, key, text, file);
    return 1;
}

namespace {
bool IsCommentLine(const CString& line)
{
    // Reads the first character without a test, so the line must not be empty; Line checks that
    // first.
    const char first = line[0];
    return first == ';' || first == ',' || first == '#' || first == '$';
}

// One walk over ini text; false from a line handler ends the walk.
class IniTextWalk {
public:
    // A null section asks for the section names in list. With a section, list collects its key
    // names and out takes the value of key; either may be null.
    IniTextWalk(const char* section, const char* key, CString* out, CStringArray* list)
        : m_section(section), m_key(key), m_out(out), m_list(list) {}

    bool Line(CString line)
    {
        line.Trim();
        line.TrimRight("\r\n");
        if (line.IsEmpty() || IsCommentLine(line))
            return true;
        if (line[0] == '[')
            return SectionLine(line);
        // Key lines before the wanted section are passed over.
        return m_inside ? KeyLine(line) : true;
    }

    int Result() const
    {
        if (m_list && m_list->GetSize() > 0)
            return 1;
        return m_out && !m_out->IsEmpty() ? 1 : 0;
    }

private:
    bool SectionLine(const CString& line)
    {
        const int close = line.Find(']', 1);
        // A header without its closing bracket is taken to the end of the line; text behind the
        // bracket is ignored.
        CString name = close >= 0 ? line.Mid(1, close - 1) : line.Mid(1);
        name.Trim();
        if (name.IsEmpty())
            return true;
        if (!m_section) {
            if (m_list)
                m_list->Add(name);
            return true;
        }
        // The first section of the wanted name is the one read; a later one of the same name is
        // not joined to it.
        if (m_found)
            return false;  // the wanted section is over
        // Compares with regard to case, unlike the Windows profile functions.
        m_inside = m_found = name.Compare(m_section) == 0;
        return true;
    }

    bool KeyLine(const CString& line)
    {
        const int equals = line.Find('=');
        if (equals < 0)
            return true;
        CString name = line.Left(equals);
        name.Trim();
        if (!name.IsEmpty() && m_list)
            m_list->Add(name);
        if (m_key && m_out && name.Compare(m_key) == 0) {
            CString value = line.Mid(equals + 1);
            value.Trim();
            // An empty value does not replace what was found. When a list is wanted the walk goes
            // on after a match, so a later line with the same key and a non-empty value wins;
            // without a list the first match ends the walk.
            if (!value.IsEmpty())
                *m_out = value;
            if (!m_list)
                return false;
        }
        return true;
    }

    const char* m_section;
    const char* m_key;
    CString* m_out;
    CStringArray* m_list;
    bool m_inside = false;
    bool m_found = false;
};

void WalkIniText(const CString& text, IniTextWalk& walk)
{
    const int length = text.GetLength();
    for (int start = 0; start < length;) {
        // A '\r' ends a line only once no '\n' is left ahead. For "\r\n" endings the '\r' stays on
        // the line and Line trims it off.
        int end = text.Find('\n', start);
        if (end < 0)
            end = text.Find('\r', start);
        if (end < 0)
            end = length;
        if (!walk.Line(text.Mid(start, end - start)))
            return;
        start = end + 1;
    }
}
}  // namespace

int ReadProfileFromText(const char* section, const char* key, CString* out, CStringArray* list,
                        const char* text, int length)
{
    // Without text the function returns before the outputs are cleared, so they keep their old
    // content.
    if (!text || length < 1)
        return 0;
    if (list)
        list->RemoveAll();
    if (out)
        out->Empty();
    try {
        // Never beyond the given length, whether or not the text is terminated inside it.
        CString copy(text, static_cast<int>(strnlen(text, static_cast<size_t>(length))));
        copy.Trim();
        IniTextWalk walk(section, key, out, list);
        WalkIniText(copy, walk);
        return walk.Result();
    } catch (CMemoryException* e) {
        e->Delete();
    } catch (const std::bad_alloc&) {
    }
    WriteErrorLog("ReDadov", "WriteReadStandardConfig", __LINE__, "MemoryException");
    return 0;
}

int IsCodeInHexList(const CStringArray& list, uint16_t code)
{
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        const unsigned long value = std::strtoul(list.GetAt(i), nullptr, 16);
        // Compares the low 16 bits: the entry "10600" matches the code 0x0600. An entry without
        // hexadecimal digits reads as 0 and so matches code 0.
        if ((value & 0xFFFF) == code)
            return 1;
    }
    return 0;
}

namespace {
const char kNoHelpText[] = "这是什么?";

// An entry runs from its key to the next occurrence of the key's first character, and the help is
// what follows the key's last character. For "[12]" in "[12]\r\nBuy\r\n[13]" that gives "Buy\r\n".
// The help text must therefore not contain the opening character, or it ends there.
CString HelpTextOfEntry(const CString& content, const CString& key)
{
    const int start = content.Find(key);
    if (start < 0)
        return CString();
    int next = content.Find(key[0], start + 1);
    if (next < 0)
        next = content.GetLength();
    const CString entry = content.Mid(start, next - start);
    const int last = entry.Find(key[key.GetLength() - 1]);
    if (last < 0)
        return CString();
    CString help = entry.Mid(last + 1);
    help.TrimLeft("\r\n");
    return help;
}
}  // namespace

CString LoadContextHelpText(const char* file, const char* key)
{
    const CString wanted(key);
    CString help;
    if (!wanted.IsEmpty() && file) {
        // Opened for writing as well, because an unknown key is added below; a file that cannot be
        // written gives the default text.
        HANDLE handle = CreateFileA(file, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            LARGE_INTEGER size{};
            CString content;
            if (GetFileSizeEx(handle, &size) && size.QuadPart > 0 && size.QuadPart < kMaxProfileValue) {
                DWORD read = 0;
                char* buffer = content.GetBuffer(static_cast<int>(size.QuadPart));
                if (!ReadFile(handle, buffer, static_cast<DWORD>(size.QuadPart), &read, nullptr))
                    read = 0;
                content.ReleaseBuffer(static_cast<int>(read));
            }
            if (content.Find(wanted) >= 0) {
                help = HelpTextOfEntry(content, wanted);
            } else {
                // Adds the key on a line of its own as a place for a help text. The next call
                // finds it with nothing behind it and still returns the default text.
                const CString line = "\r\n" + wanted + "\r\n";
                OVERLAPPED atEnd{};
                // Both offset halves set to all ones make the write go to the end of the file.
                atEnd.Offset = atEnd.OffsetHigh = 0xFFFFFFFF;
                DWORD written = 0;
                WriteFile(handle, line.GetString(), static_cast<DWORD>(line.GetLength()), &written, &atEnd);
            }
            CloseHandle(handle);
        }
    }
    return help.IsEmpty() ? CString(kNoHelpText) : help;
}

// Replaces the characters that have a meaning in ini files with their full-width forms and drops
// line breaks: "A=[B]" becomes "A＝［B］". A null name gives an empty text.
CString IniSafeName(const char* lpszName)
{
    CString out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(lpszName != nullptr ? lpszName : ""); *p != 0;
         ++p) {
        // The second byte of a double-byte character can equal '[' or ']'; without this branch it
        // would be replaced and the character broken. A lead byte at the very end is copied alone.
        if (*p >= 0x81 && *p <= 0xFE && p[1] != 0) {  // a double-byte character stays whole
            out += static_cast<char>(p[0]);
            out += static_cast<char>(p[1]);
            ++p;
        } else if (*p == '=') {
            out += "＝";
        } else if (*p == '[') {
            out += "［";
        } else if (*p == ']') {
            out += "］";
        } else if (*p != '\r' && *p != '\n') {
            out += static_cast<char>(*p);
        }
    }
    return out;
}
