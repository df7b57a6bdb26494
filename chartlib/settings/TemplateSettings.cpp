/*
 * Turns display settings into lines of text and back. The Make functions build a key and a value
 * for one colour, font, option or column, and LoadTemplates reads a section of such lines and
 * applies them to the public data object. Reading lists the keys of a section first, then fetches
 * each value and splits it into fields, which ApplyColourLine and ApplyFontLine check before they
 * touch an item. The order of fields is therefore shared by writer and reader and must change in
 * both. Font sizes are stored without the zoom and scaled by it on loading.
 */
#include "chartlib/settings/TemplateSettings.h"
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/settings/PublicData.h"
#include "chartlib/settings/SettingsFiles.h"
#include "platform/classlib/Font.h"
#include "shared/market/ProfileWriteAside.h"
#include "shared/market/ProgramFolders.h"

namespace {

constexpr UINT kSystemSectionId = 30759;  // "system"
constexpr UINT kColumnGroupFileId = 30764;
constexpr UINT kOutsideSectionId = 30770;
constexpr int kValueLimit = 1023;
constexpr int kFontSizeLimit = 1000;
// One less than LF_FACESIZE, which leaves room for the terminating NUL.
constexpr int kFaceNameLimit = 31;

// The fallback also covers a string resource that exists but is empty, so the caller gets a usable
// name either way.
CString StringOr(UINT id, LPCSTR fallback)
{
    CString text;
    if (!text.LoadString(id) || text.IsEmpty())
        text = fallback;
    return text;
}

// Answers 0 for a file that cannot be queried, an empty one and one of 4 GB or more alike;
// ReadNameList takes 0 as nothing to list.
DWORD FileSizeOf(const CString& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExA(path, GetFileExInfoStandard, &data) || data.nFileSizeHigh != 0)
        return 0;
    return data.nFileSizeLow;
}

// The NUL-separated list a profile function fills, with a buffer of the file's size + 1 (a
// list never holds more than the file does).
template <class Fill>
void ReadNameList(const CString& path, CStringArray& out, Fill fill)
{
    const DWORD size = FileSizeOf(path);
    if (size == 0)
        return;
    // One byte more than fill is told of, so the last byte stays NUL and strlen below cannot run
    // off the end: a file of 10 bytes gets a buffer of 12 and fill may use 11.
    std::vector<char> buffer(static_cast<size_t>(size) + 2, '\0');
    const DWORD got = fill(buffer.data(), size + 1);
    // Steps from name to name over their NULs: for "a", "bc" it visits offsets 0 and 2 and stops
    // at 5. Names are added to whatever out already holds.
    for (DWORD at = 0; at < got && buffer[at] != '\0';) {
        const size_t length = std::strlen(&buffer[at]);
        out.Add(CString(&buffer[at]));
        at += static_cast<DWORD>(length) + 1;
    }
}

// A field as a number: a non-numeric field reads 0, one out of range is clamped.
long long Field(const CStringArray& line, int index)
{
    if (index >= line.GetSize())
        return 0;
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(line[index], &end, 10);
    // Leading digits are enough, so "12abc" reads 12; 0 is the answer when no digit was found at
    // all.
    return end == static_cast<LPCSTR>(line[index]) ? 0 : value;
}

bool InRange(long long value, long long low, long long high) { return value >= low && value <= high; }

// The zoom as the tenths it steps by, so that 15 / 1.2 rounds as 12.5 does and not as the
// float's 12.4999.
double ZoomOf(float zoom)
{
    // A zoom that is unset or not finite counts as 1, because MakeFontLine divides by the result.
    if (zoom == 0.0f || !std::isfinite(zoom))
        return 1.0;
    // A float 1.2 widens to about 1.20000005; rounding to three decimals makes it 1.2 again.
    return std::round(static_cast<double>(zoom) * 1000.0) / 1000.0;
}

// A colour template holds both colour and option lines, told apart by the first field. Items are
// found by the id in the value, so the key's text plays no part in loading.
void ApplyColourLine(CPublicData* data, const CStringArray& line)
{
    const long long kind = Field(line, 0), id = Field(line, 1);
    if (kind == kColourLineKind && line.GetSize() >= 5) {
        const long long style = Field(line, 2), width = Field(line, 3), colour = Field(line, 4);
        // Every field is checked before the item is looked up, so a bad line leaves the item whole
        // instead of half changed.
        if (!InRange(id, SHRT_MIN, SHRT_MAX) || !InRange(style, -1, 6) || !InRange(width, 0, 100) ||
            !InRange(colour, 0, 0xFFFFFF))
            return;
        ColorItem* item = data->FindColorItem(static_cast<int16_t>(id));
        if (item == nullptr)
            return;
        item->penStyle = static_cast<int32_t>(style);
        item->penWidth = static_cast<int32_t>(width);
        item->color = static_cast<COLORREF>(colour);
    } else if (kind == kOptionLineKind && line.GetSize() >= 4) {
        if (!InRange(id, SHRT_MIN, SHRT_MAX))
            return;
        OptionItem* option = data->FindOptionItem(static_cast<int16_t>(id));
        if (option == nullptr)
            return;
        // A bit option keeps its state in the shared display flags, with its key as the mask.
        // MakeOptionLine writes the masked bit itself, so any non-zero field means set.
        if (Field(line, 2) == kOptionBit) {
            const uint32_t mask = static_cast<uint32_t>(option->key);
            if (Field(line, 3) != 0)
                data->m_displayFlags[0] |= mask;
            else
                data->m_displayFlags[0] &= ~mask;
        } else {
            option->value = line[3];
        }
    }
}

// Expects 16 fields: the kind, the id, 13 numbers in LOGFONT order from height to pitch and
// family, and the face name. A bad size or weight drops the whole line, while a bad angle or style
// byte just becomes 0.
void ApplyFontLine(CPublicData* data, const CStringArray& line, double zoom)
{
    if (Field(line, 0) != kFontLineKind || line.GetSize() < 16)
        return;
    const long long id = Field(line, 1);
    if (!InRange(id, SHRT_MIN, SHRT_MAX))
        return;
    FontItem* item = data->FindFontItem(static_cast<int16_t>(id));
    if (item == nullptr)
        return;
    long long fields[13];
    for (int i = 0; i < 13; ++i)
        fields[i] = Field(line, 2 + i);
    // Checked before scaling so that the casts to int below cannot lose anything.
    if (!InRange(fields[0], -kFontSizeLimit, kFontSizeLimit) || !InRange(fields[1], -kFontSizeLimit, kFontSizeLimit))
        return;
    LOGFONTA font{};
    font.lfHeight = ScaleFontSize(static_cast<int>(fields[0]), zoom);
    font.lfWidth = ScaleFontSize(static_cast<int>(fields[1]), zoom);
    // The limit is applied again because the zoom can push a size over it: 900 at zoom 1.2 becomes
    // 1080 and the line is dropped.
    if (std::abs(font.lfHeight) > kFontSizeLimit || std::abs(font.lfWidth) > kFontSizeLimit ||
        !InRange(fields[4], 0, 1000))
        return;
    font.lfEscapement = static_cast<LONG>(InRange(fields[2], -3600, 3600) ? fields[2] : 0);
    font.lfOrientation = static_cast<LONG>(InRange(fields[3], -3600, 3600) ? fields[3] : 0);
    font.lfWeight = static_cast<LONG>(fields[4]);
    // The order must match the last eight numbers that MakeFontLine writes, since each field is
    // placed by its position alone.
    BYTE* bytes[] = {&font.lfItalic,        &font.lfUnderline,     &font.lfStrikeOut, &font.lfCharSet,
                     &font.lfOutPrecision, &font.lfClipPrecision, &font.lfQuality,   &font.lfPitchAndFamily};
    for (int i = 0; i < 8; ++i)
        *bytes[i] = static_cast<BYTE>(InRange(fields[5 + i], 0, 255) ? fields[5 + i] : 0);
    // strncpy adds no NUL when the name fills all 31 places, hence the explicit one after it.
    std::strncpy(font.lfFaceName, line[15], kFaceNameLimit);
    font.lfFaceName[kFaceNameLimit] = '\0';
    // The new font is made before the old one is deleted, so a failure leaves the item with a
    // working font. The item owns its font, and release hands the new one over.
    auto made = std::make_unique<CFont>();
    if (!made->CreateFontIndirect(&font))
        return;  // the item keeps its font
    delete item->font;
    item->font = made.release();
}

}  // namespace

int ScaleFontSize(int size, double factor)
{
    const double scaled = std::round(static_cast<double>(size) * factor);
    // Converting a double outside the range of int is undefined, so such a result, or a NaN,
    // becomes the int limit on the side of size's sign.
    if (!std::isfinite(scaled) || scaled > INT_MAX || scaled < INT_MIN)
        return size < 0 ? INT_MIN : INT_MAX;
    return static_cast<int>(scaled);
}

// The bits are tested in a fixed order, so kind 3 gives the colour file. The column group bit is
// not tested: its file is the answer for whatever is left over.
CString GetTemplateFileName(int kind)
{
    if ((kind & kTemplateColour) != 0)
        return "ColorTempl.cfg";
    if ((kind & kTemplateFont) != 0)
        return "FontTempl.cfg";
    if ((kind & kTemplateOutside) != 0)
        return StringOr(kOutsideSectionId, "外部程序");
    return StringOr(kColumnGroupFileId, "TableColGroup.cfg");
}

CString GetTemplateFilePath(int kind)
{
    const CString path = GetFolderPath(kFolderSetting) + GetTemplateFileName(kind);
    if (::GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) {
        // CREATE_NEW fails if the file has appeared since the test above, so existing content is
        // not cut off. A failure is not reported; the path is returned all the same.
        HANDLE file = ::CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE)
            ::CloseHandle(file);
    }
    return path;
}

CString GetCurrentTemplateName(int kind)
{
    return GetProfileStringById(kSystemSectionId, GetTemplateFileName(kind), "");
}

// The names already in the array are kept and counted in the answer.
int LoadTemplateNames(CStringArray& names, int kind)
{
    const CString path = GetTemplateFilePath(kind);
    ReadNameList(path, names, [&](char* buffer, DWORD size) { return ::GetPrivateProfileSectionNamesA(buffer, size, path); });
    return static_cast<int>(names.GetSize());
}

int ReadTemplateSection(LPCSTR name, CPtrArray& lines, int kind)
{
    // A null section would make the profile function list the sections of the file in place of the
    // keys of one.
    if (name == nullptr || name[0] == '\0')
        return static_cast<int>(lines.GetSize());
    const CString path = GetTemplateFilePath(kind);
    CStringArray keys;
    ReadNameList(path, keys, [&](char* buffer, DWORD size) {
        // A null key asks for the names of all keys in the section.
        return ::GetPrivateProfileStringA(name, nullptr, "", buffer, size, path);
    });
    char value[kValueLimit + 1];
    for (INT_PTR i = 0; i < keys.GetSize(); ++i) {
        value[0] = '\0';
        ::GetPrivateProfileStringA(name, keys[i], "", value, sizeof value, path);
        // The pointer owns the fields until they are complete. A key with an empty value still
        // adds an array without fields, so lines gains one entry for each key.
        auto fields = std::make_unique<CStringArray>();
        for (const char* at = value; *at != '\0';) {
            const char* end = std::strchr(at, ';');
            const size_t length = end != nullptr ? static_cast<size_t>(end - at) : std::strlen(at);
            // Skipping an empty field moves later ones forward: "1;;5" gives the two fields "1"
            // and "5".
            if (length > 0)
                fields->Add(CString(at, static_cast<int>(length)));
            at += length;
            if (*at == ';')
                ++at;
        }
        lines.Add(fields.release());
    }
    return static_cast<int>(lines.GetSize());
}

void FreeTemplateLines(CPtrArray& lines)
{
    for (INT_PTR i = 0; i < lines.GetSize(); ++i)
        delete static_cast<CStringArray*>(lines[i]);
    // Emptying the array after the deletes leaves no dangling pointers and lets LoadTemplates use
    // it again.
    lines.RemoveAll();
}

int LoadTemplates(LPCSTR colourName, LPCSTR fontName, int kind, CPtrArray* lines)
{
    CPublicData* data = GetPublicData();
    CString chosenColour, chosenFont, hotKeys;
    if (data != nullptr)
        data->LoadTemplateChoice(chosenColour, chosenFont, hotKeys);
    CString colour = colourName != nullptr ? colourName : "";
    // An empty name means the colour template chosen in the public data for kinds with the colour
    // bit, and the profile's current template for the others.
    if (colour.IsEmpty())
        colour = (kind & kTemplateColour) != 0 ? chosenColour : GetCurrentTemplateName(kind);
    // This comes before the kinds are told apart, so it holds for a font load as well.
    if (colour.IsEmpty())
        return -1;
    CString font = fontName != nullptr ? fontName : "";
    if (font.IsEmpty())
        font = chosenFont;
    // Returns before the public data is needed, so a column group can be read without it. The
    // lines pass to the caller, who has to free them.
    if ((kind & kTemplateColumnGroup) != 0 && lines != nullptr)
        return ReadTemplateSection(colour, *lines, kTemplateColumnGroup);
    if (data == nullptr)
        return 0;
    const double zoom = ZoomOf(data->GetFontZoom());
    CPtrArray read;
    if ((kind & kTemplateColour) != 0) {
        ReadTemplateSection(colour, read, kTemplateColour);
        for (INT_PTR i = 0; i < read.GetSize(); ++i)
            ApplyColourLine(data, *static_cast<CStringArray*>(read[i]));
        // The same array serves the fonts next; colour lines left in it would be handed to
        // ApplyFontLine and freed twice.
        FreeTemplateLines(read);
    }
    if ((kind & kTemplateFont) != 0) {
        ReadTemplateSection(font, read, kTemplateFont);
        for (INT_PTR i = 0; i < read.GetSize(); ++i)
            ApplyFontLine(data, *static_cast<CStringArray*>(read[i]), zoom);
        FreeTemplateLines(read);
    }
    return 0;
}

int LoadTemplateByName(LPCSTR name, int kind, CPtrArray* lines)
{
    // Compares the whole kind, not the bit: for kind 3 the name is the colour template and the
    // font is the chosen one.
    if (kind == kTemplateFont)
        return LoadTemplates("", name, kind, lines);
    return LoadTemplates(name, "", kind, lines);
}

int WriteCurrentTemplateKey(LPCSTR key, LPCSTR value, int kind)
{
    // In the profile functions a null key stands for the whole section, so an empty key is refused
    // before any write.
    if (key == nullptr || key[0] == '\0')
        return 0;
    const CString section = GetCurrentTemplateName(kind);
    if (section.IsEmpty())
        return 0;
    ProfileWriteAside aside(GetTemplateFilePath(kind));
    // Commit runs only after the write to the copy has succeeded.
    return aside.WriteString(section, key, value) && aside.Commit() ? 1 : 0;
}

int SaveOptionToCurrentTemplate(OptionItem* option, int firstField, LPCSTR text)
{
    if (option == nullptr)
        return 0;
    // The state of a bit option lives in the display flags, so text is ignored for it.
    if (option->type != kOptionBit)
        option->value = text != nullptr ? text : "";
    const TemplateLine line = MakeOptionLine(*option, firstField);
    return WriteCurrentTemplateKey(line.key, line.value, kTemplateColour);
}

// Id 5 with pen style 0, width 1 and colour 255 gives the value "1;5;0;1;255". The name appears in
// the key alone.
TemplateLine MakeColourLine(const ColorItem& item)
{
    TemplateLine line;
    line.key.Format("%s-%i", static_cast<LPCSTR>(item.name), static_cast<int>(item.id));
    line.value.Format("%i;%i;%i;%i;%i", kColourLineKind, static_cast<int>(item.id), static_cast<int>(item.penStyle),
                      static_cast<int>(item.penWidth), static_cast<int>(item.color));
    return line;
}

TemplateLine MakeFontLine(const FontItem& item, float zoom)
{
    LOGFONTA font{};
    // Without a usable font the line is written with zeros and an empty face name. It reads back
    // as 15 fields, which ApplyFontLine skips, so the item then keeps the font it has.
    if (item.font == nullptr || item.font->GetSafeHandle() == NULL || item.font->GetLogFont(&font) == 0)
        font = LOGFONTA{};
    // Undoes the zoom: a height of 18 shown at 1.2 is stored as 15, and loading at 1.2 makes it 18
    // again.
    const double factor = 1.0 / ZoomOf(zoom);
    font.lfFaceName[LF_FACESIZE - 1] = '\0';
    TemplateLine line;
    line.key.Format("%s-%i", static_cast<LPCSTR>(item.name), static_cast<int>(item.id));
    line.value.Format("%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%s", kFontLineKind, static_cast<int>(item.id),
                      ScaleFontSize(font.lfHeight, factor), ScaleFontSize(font.lfWidth, factor),
                      static_cast<int>(font.lfEscapement), static_cast<int>(font.lfOrientation),
                      static_cast<int>(font.lfWeight), font.lfItalic, font.lfUnderline, font.lfStrikeOut,
                      font.lfCharSet, font.lfOutPrecision, font.lfClipPrecision, font.lfQuality,
                      font.lfPitchAndFamily, font.lfFaceName);
    return line;
}

TemplateLine MakeOptionLine(const OptionItem& option, int firstField)
{
    TemplateLine line;
    line.key.Format("%s-%i", static_cast<LPCSTR>(option.name), static_cast<int>(option.id));
    if (option.type == kOptionBit) {
        const CPublicData* data = GetPublicData();
        const uint32_t flags = data != nullptr ? data->m_displayFlags[0] : 0;
        // The bit is written masked, not as 0 or 1: key 4 with flags 6 gives 4. Without public
        // data it counts as off.
        line.value.Format("%i;%i;%i;%i", firstField, static_cast<int>(option.id), 1,
                          static_cast<int>(static_cast<uint32_t>(option.key) & flags));
    } else {
        line.value.Format("%i;%i;%i;%s", firstField, static_cast<int>(option.id), static_cast<int>(option.type),
                          static_cast<LPCSTR>(option.value));
    }
    return line;
}

// Carries no kind field: the key is the position and the value the bare column id.
TemplateLine MakeColumnGroupLine(int position, int columnId)
{
    TemplateLine line;
    line.key.Format("%i", position);
    line.value.Format("%i", columnId);
    return line;
}
