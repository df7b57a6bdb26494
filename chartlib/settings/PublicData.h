// The one display-settings object of the program: every named colour, font and option, the
// display-option flag words, the font zoom factor and the cursor table, with lookups by id and
// by option key. Reached through GetPublicData.
#pragma once
#include <windows.h>
#include <cstdint>
#include <vector>
#include "chartlib/settings/DisplayItems.h"
#include "formula/engine/ZqDataSource.h"
#include "platform/classlib/Rect.h"
#include "platform/classlib/Size.h"
#include "platform/classlib/String.h"
#include "shared/market/MarketType.h"
#include "shared/market/StockKey.h"

class CDC;
class CExpressionMap;
class CStringArray;
class CBrush;
class CImageList;
class CListCtrl;
class CPtrArray;
class StockEntry;
class SharedFormulaObjects;
struct RealTimeQuote;
struct RealTimeExtra;

// Numbers of the member tables.
constexpr int kColorMemberCount = 115;   // the colours other than the indicator-line colours
constexpr int kFontMemberCount = 33;
constexpr int kIndicatorLineColorCount = 23;
constexpr int kCursorSlotCount = 17;
// "右边小图表格字体": the values of the quote tables beside the charts.
constexpr int16_t kTableValueFontId = 2023;

// Rows of the font members that have no id of their own (ids -1 and 0).
enum FontMemberRow : int {
    kFontRowF10Tab = 9,        // "F10资讯Tab标签文本"
    kFontRowPageTab = 10,      // "页面Tab标签文本"
    kFontRowQuotePageTab = 11, // "报价页面Tab标签文本"
    kFontRowPlainBold = 20,    // unnamed 16-pixel bold
    kFontRowPlainNormal = 21,  // unnamed 14-pixel normal
};

// Modes of CPublicData::EditIniKey.
enum EditIniMode : int {
    kEditIniEmptyValue = 2,     // write an empty value for the key in the section
    kEditIniDeleteEverywhere = 3, // delete the key from every section
    kEditIniDelete = 4,         // delete the key from the section
    kEditIniRename = 6,         // rename the key (case-blind match) in every section, value emptied
};

// Font zoom limits; stepping goes by 0.1.
constexpr double kFontZoomMin = 0.7;
constexpr double kFontZoomMax = 1.3;

// The current page style.
struct PageStyle {
    // Stores value (its low byte) as the flags, -1 toggling the page tabs (bit 1 kept), and
    // writes it into the style's section of windowstyle.ini; the write's result.
    int SetShowWindowTab(int value);

    int32_t id = 0;      // the style's flag word
    CString name;
    uint8_t flags = 0;   // bit 0: page tabs shown
};

class CPublicData {
public:
    CPublicData();
    virtual ~CPublicData();
    CPublicData(const CPublicData&) = delete;
    CPublicData& operator=(const CPublicData&) = delete;

    // Kept for callers that notify the object; does nothing.
    virtual void OnNotify(int32_t value) {}

    // Listed items by id, options by id or key; null when none.
    ColorItem* FindColorItem(int16_t id);
    FontItem* FindFontItem(int16_t id);
    OptionItem* FindOptionItem(int16_t id);
    OptionItem* FindOptionByKey(int32_t key);

    // Any colour member (listed or not, indicator lines excluded) by id; null when none.
    ColorItem* GetColorMember(int16_t id);
    // A font member by row of the font table (FontMemberRow for those without an id).
    FontItem* GetFontMemberAt(int row);
    // The first font member with the id (listed or not); null when none.
    FontItem* GetFontMember(int16_t id);
    // The default colour of indicator line index (0 = first line); null outside 0..22.
    ColorItem* GetIndicatorLineColor(int index);

    ColorItemArray& GetColorList() { return m_colorList; }
    // The charts' image list of 16-pixel icons; null while none is loaded (no icon is drawn then).
    // Borrowed: whoever sets it keeps it alive until it is set back to null.
    CImageList* GetChartIconList() const { return m_pChartIcons; }
    void SetChartIconList(CImageList* list) { m_pChartIcons = list; }
    FontItemArray& GetFontList() { return m_fontList; }
    OptionItemArray& GetOptionList() { return m_optionList; }

    // The current page style's id ANDed with mask.
    int TestStyleFlags(int32_t mask) const { return m_currentPageStyle.id & mask; }
    // The current style's flag word, as the display dialog sets it (not written to windowstyle.ini).
    void SetStyleFlags(int32_t flags) { m_currentPageStyle.id = flags; }

    // 1 when one more zoom step up (up non-zero) or down would reach or pass the limit.
    int IsFontZoomAtLimit(int up) const;
    // Steps the zoom factor by steps x 0.1 within the limits (0 resets to 1.0); 1 when the
    // factor changed.
    int ZoomFont(int steps);
    float GetFontZoom() const { return m_fontZoom; }

    // A new font the caller owns (flags: 2 bold, 4 italic, 8 underline); null on failure.
    static CFont* CreateFontByName(LPCSTR face, int height, int flags);

    // Fills the colour, font and option tables, the cursors and flags; returns 1.
    int LoadDefaults();
    // Copies the default copies back into the listed items (and the default flags back).
    void RestoreDefaultColors();
    void RestoreDefaultFonts();
    void RestoreDefaultOptions();

    // Empties, deletes or renames one key of an ini file (EditIniMode); file falls back to
    // secondFile, then to the main settings file. 0 when no file can be named, else 1.
    int EditIniKey(LPCSTR key, LPCSTR section, LPCSTR file, int mode, LPCSTR newKey, LPCSTR secondFile);

    // Section names (section null) or the entry names of section, appended to list; the second
    // file is joined after the first. 1 when read from an existing non-empty file.
    static int ReadIniSectionNames(LPCSTR section, CStringArray& list, LPCSTR file, LPCSTR secondFile);
    // The six-character code of the key; empty for null.
    static CString GetCodeText(const StockKey* key);

    // The common-indicator map, created when missing.
    CExpressionMap* GetCommonTechMap();

    // Page styles and template choice (windowstyle.ini). 1 when the current style changed
    // and was loaded.
    int LoadCurrentPageStyle();
    // Writes each non-empty name; the hot-key template only for a named current style. 1.
    int SaveTemplateChoice(LPCSTR colorTemplate, LPCSTR fontTemplate, LPCSTR hotKeyTemplate);
    // 1 when both a colour and a font template are named; 0 without a current style name.
    int LoadTemplateChoice(CString& colorTemplate, CString& fontTemplate, CString& hotKeyTemplate);

    // Blocks (block files and the definition files of the Block folder).
    // Without checkOnly: the members found in the stock tables, each appended to stocks, to
    // list (a row with the name, image 0, the entry as item data) and its name to names, for
    // those given. With checkOnly: 1 when key is a member, else 0. A missing, unreadable or
    // refused block reads as empty.
    int ReadBlockFile(CPtrArray* stocks, LPCSTR name, BOOL checkOnly, const StockKey* key, CListCtrl* list,
                      CStringArray* names);
    // The names of a BlockKind into names and list (rows with image 9; the list emptied
    // first): the count, or for kind 243 1 as soon as a block file named find exists.
    int GetBlockNames(int kind, CStringArray* names, CListCtrl* list, LPCSTR find);
    // 1 when the name is 自选板块 or a user-defined block (letter case aside).
    int IsBlockName(LPCSTR name);
    CString GetSelfBlockName() const { return m_selfBlockName; }
    // The cached system block names (kind 242, read when the cache is empty): their count.
    int LoadSystemBlockNames();
    // A cached system block name; empty outside the cache.
    CString GetSystemBlockName(int index) const;
    // Changes a block by BlockOperation (definition file block.def when useBlockDef, else
    // UsrDefblock.def); see the operations for the results. 0 for a null, blank or refused
    // name, changing nothing.
    int AddStocksToBlock(LPCSTR name, int operation, void* data, LPCSTR group, BOOL useBlockDef);
    // Replaces the block's members by the stocks (each once, in order) through a temporary
    // file, so a stop part-way leaves the old members: the number stored, -1 on failure.
    int ReplaceBlockStocks(LPCSTR name, const CPtrArray& stocks);
    // The same for keys, which need not be known to the market tables.
    int ReplaceBlockKeys(LPCSTR name, const std::vector<StockKey>& keys);
    // Appends the blocks holding the stock (of group in block.def and UsrDefblock.def, or
    // every block file without one) to names; names' size.
    int FindBlocksOfStock(const StockEntry* entry, CStringArray& names, LPCSTR group);
    // The display name of a stock-list category word; empty for null.
    CString GetCategoryName(const MarketType* categoryWord) const;

    // Quote text drawing. Draws a signed number text in the up, down or level colour
    // (colour -1) with its marker; returns the drawn text's width.
    int DrawSignedValueText(CDC* dc, CString text, int x, int y, COLORREF colour, BOOL drawMarker, BOOL drawText,
                            BOOL keepSign, BOOL rightAlign, int clipRight, int bottom, UINT drawTextFormat,
                            COLORREF fillColour);
    // Draws text aligned in rect; single-line numbers get their decimals in smallFont.
    // Returns the x the text starts at.
    int DrawAlignedText(HDC hdc, LPCSTR text, int length, LPRECT rect, UINT format, CFont* smallFont, BOOL useTextOut);
    CSize GetTextExtent(HDC hdc, LPCSTR text, int count);

    // Gradients and columns. A linear gradient, one line a pixel (direction 0 rows from the
    // top, 1 columns from the left, others nothing), from nearColour toward farColour (a
    // COLORREF value held in a float). Mode 1 draws a 3-D column (a front face stepped to
    // black, top and side faces |width / 4| deep); other modes are the gradient in that
    // direction.
    void DrawGradientFill(CDC* dc, int left, int top, int right, int bottom, int direction, float farColour,
                          COLORREF nearColour);
    void Draw3DColumn(CDC* dc, int left, int top, int right, int bottom, int mode, float colour,
                      COLORREF secondColour);
    // The cached underlined copy of a font (2 pixels nearer 0, "宋体" for "System" or no face);
    // replaced by the next call, deleted with this object; null when the font cannot be read
    // or made.
    CFont* GetUnderlineFont(CFont* font);
    CFont* GetUnderlineFont(HFONT font);
    // The cached solid brush, made anew in the colour; null when it cannot be made.
    CBrush* GetSolidBrush(COLORREF colour);
    // "~", "`" or "^" by n modulo 3.
    char CycleMarkChar(int n) const;
    // The broker mark character of a kind: the quote tables colour '~', '`' and '^' apart.
    char GetMarkChar(int kind) const { return CycleMarkChar(kind); }
    // The font every value of the quote tables is drawn in; null before the defaults load.
    FontItem* GetTableValueFont() { return FindFontItem(kTableValueFontId); }
    // The runs of text between delimiter characters (no empty ones) into array, emptied first;
    // the count.
    int SplitString(LPCSTR text, LPCSTR delimiters, CStringArray& array) const;
    CString GetStyleName() const { return m_currentPageStyle.name; }
    // The number of a stock-list category, and the category of a number; -1 when none.
    int GetCategoryNumber(MarketType marketType, int subType) const;
    MarketType FindCategoryByNumber(int number) const;
    // Reads the font-size step setting; no font-size command is checked or enabled: 0.
    int GetFontSizeCommandState(int commandId) const;

    // Star field. The quote field mask and extra-record flags of the items (ids ended by 0,
    // only their low 16 bits read): 1 when any bit is set, else 0.
    int GetStarFieldFieldMask(uint32_t* mask, uint32_t* extraFlags, ...) const;
    // The plotted value of one item for one stock; 0 without the records it needs, for an
    // item not handled and where a divisor is 0.
    double GetStarFieldItemValue(const RealTimeQuote* quote, const RealTimeExtra* extra, const StockEntry* entry,
                                 int priceDivisor, int decimals, int itemId) const;

    ColorItem m_colorMembers[kColorMemberCount];
    FontItem m_fontMembers[kFontMemberCount];
    HCURSOR m_cursors[kCursorSlotCount] = {};
    float m_fontZoom = 1.0f;
    float m_fontZoomAtStart = 1.0f;     // as read by the constructor
    bool m_fontZoomStoredAsIs = true;  // the key held exactly that factor (or did not exist)
    CBrush* m_pSolidBrush = nullptr;
    ColorItem* m_pDynamicTipBackColor = nullptr;
    ColorItem* m_pDynamicTipTextColor = nullptr;
    FontItem* m_pDynamicTipFont = nullptr;
    CExpressionMap* m_formulaMaps[3] = {};             // owned
    void* m_pEvaluationContext = nullptr;
    CObject* m_pFormulaImageList = nullptr;            // owned
    CImageList* m_pChartIcons = nullptr;               // borrowed
    SharedFormulaObjects* m_pSharedFormulaObjects = nullptr;  // owned
    CZqDataSource m_dataSource;
    ColorItemArray m_indicatorLineColors;              // owns its items
    CStringArray* m_pSystemBlockNames = nullptr;       // owned, created on first use
    CString m_selfBlockName;
    uint32_t m_displayFlags[2] = {};
    CFont* m_pUnderlineFont = nullptr;                 // owned
    ColorItemArray m_colorList;
    FontItemArray m_fontList;
    OptionItemArray m_optionList;                      // owns its items
    CMapPtrToPtr m_optionKeyMap;                       // key -> OptionItem*
    ColorItemArray m_defaultColors;                    // owned copies
    FontItemArray m_defaultFonts;                      // owned copies
    OptionItemArray m_defaultOptions;                  // owned copies
    PageStyle m_currentPageStyle;
    CString m_researchStockCode;
    CString m_researchStockName;
    MarketType m_researchStockMarket = 0;

private:
    void LoadDefaultColors();
    void LoadDefaultFonts();
    void LoadDefaultOptions();
    void LoadDefaultCursors();
};

// The one object, built during static initialisation.
CPublicData* GetPublicData();

// The colour of a listed colour item, or the fallback when there is none.
COLORREF FindColorOr(int16_t id, COLORREF fallback);
// The colour word of the listed item of the id, or of a fixed default item; never null.
COLORREF* GetPublicItemById(int id);

// The process-wide default display-option flag pair (zero until the defaults are loaded).
uint32_t* GetDefaultDisplayFlags();

// The flag bits the defaults OR into the first word.
constexpr uint32_t kDefaultDisplayFlags = 0x615710FA;

// The font zoom factor from the stored "Font Zoom" bytes: 1.0 when they are not 4 bytes,
// are 0 or are not a finite number; otherwise clamped to the zoom limits.
float FontZoomFromStoredBytes(const void* bytes, DWORD size);
