// The template store: named sets of display colours, fonts, options and report column groups
// kept as sections of ColorTempl.cfg, FontTempl.cfg and TableColGroup.cfg in the Setting folder
// (one key per item), listed, read, applied and written here. Every write goes through a copy
// of the file (ProfileWriteAside), so a failure leaves the old file whole.
#pragma once
#include <windows.h>
#include "platform/classlib/PtrArray.h"
#include "platform/classlib/String.h"
#include "platform/classlib/StringArray.h"

struct ColorItem;
struct FontItem;
struct OptionItem;

// Kind flags, of the store and of the colour page alike.
constexpr int kTemplateColour = 1;        // colour template, which also carries the options
constexpr int kTemplateFont = 2;
constexpr int kTemplateColumnGroup = 4;   // a report's column group
constexpr int kTemplateOptions = 8;       // the page shows option items
constexpr int kTemplateOutside = 0x80;    // the outside programs' profile section (name only)
// The first field of each kind's lines.
constexpr int kColourLineKind = 1;
constexpr int kFontLineKind = 2;
constexpr int kOptionLineKind = 8;
// Kept for the old callers' name.
constexpr int kColourTemplateKind = kTemplateColour;

// "ColorTempl.cfg", "FontTempl.cfg", the outside programs' section name or "TableColGroup.cfg",
// by the first of the bits 1, 2, 0x80 that is set.
CString GetTemplateFileName(int kind);
// The Setting folder's file of the kind, created empty when missing.
CString GetTemplateFilePath(int kind);
// The template of the kind named in the application profile ("system", key = the kind's file
// name); empty when none.
CString GetCurrentTemplateName(int kind);
// Appends every section name of the kind's file; the array's count.
int LoadTemplateNames(CStringArray& names, int kind);
// For each key of the section, in file order, its value (at most 1023 characters) split at
// ";" without empty fields, as a new CStringArray appended to lines, which owns it (free with
// FreeTemplateLines); lines' count.
int ReadTemplateSection(LPCSTR name, CPtrArray& lines, int kind);
void FreeTemplateLines(CPtrArray& lines);
// Applies the colour-part template (colours and options, kind bit 1) and the font template
// (kind bit 2); empty names are the chosen ones. Kind bit 4 with lines: the column group of
// the colour-part name read into lines, nothing applied. -1 when no colour-part name is known,
// the line count for kind 4, else 0. Lines that are short, of another kind, for an unknown id
// or out of bounds are skipped.
int LoadTemplates(LPCSTR colourName, LPCSTR fontName, int kind, CPtrArray* lines);
// LoadTemplates with the name as the colour-part name; for kind exactly 2 as the font name.
int LoadTemplateByName(LPCSTR name, int kind, CPtrArray* lines);
// Writes key=value into the section of the kind's current template (GetCurrentTemplateName);
// 0 when there is none or the write failed, else 1.
int WriteCurrentTemplateKey(LPCSTR key, LPCSTR value, int kind);
inline int WriteTemplateSetting(LPCSTR key, LPCSTR value, int kind) { return WriteCurrentTemplateKey(key, value, kind); }
// The option's line with the given first field into the current colour template; a valued
// option first takes text as its value.
int SaveOptionToCurrentTemplate(OptionItem* option, int firstField, LPCSTR text);

// The lines of the template files, key and value.
struct TemplateLine {
    CString key;
    CString value;
};
TemplateLine MakeColourLine(const ColorItem& item);
// Height and width divided by the zoom (1.0 for 0), rounded.
TemplateLine MakeFontLine(const FontItem& item, float zoom);
TemplateLine MakeOptionLine(const OptionItem& option, int firstField);
TemplateLine MakeColumnGroupLine(int position, int columnId);

// A size scaled by a factor, rounded half away from zero (as MulDiv rounds).
int ScaleFontSize(int size, double factor);
