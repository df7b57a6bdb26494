/*
 * Keeps several tree windows behind one tab strip and shows one of them at a time. OnCreate makes
 * the strip first and then the pages; a page goes into m_Pages and its pointer into its tab, so a
 * tab message leads back through that pointer to ShowPage, which swaps the windows and lets
 * RecalcLayout size the chosen one. The column and stock selection items come from ini files in
 * the settings folder, filtered by the rights object, and are read again when a packet reports a
 * new file or the selection page comes forward. WindowProc is the entry for registered messages,
 * tip requests, the tip timer and teardown.
 */
#include "tickdesk/info/DlgToolBarInfoTree.h"
#include <windows.h>
#include <commctrl.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include "chartlib/settings/InfoGradeRights.h"
#include "chartlib/settings/PublicData.h"
#include "formula/engine/OpenExpressRequest.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/Font.h"
#include "platform/classlib/ImageList.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/CommNotify.h"
#include "shared/market/FormulaEngineLibrary.h"
#include "shared/market/InfoPaths.h"
#include "shared/market/PacketHeader.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/SeamRegistry.h"
#include "shared/market/SplitString.h"
#include "shared/market/WriteReadStandardConfig.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/CommNotifyWindowList.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/info/InfoShellServices.h"
#include "tickdesk/info/NewsTreeCtrl.h"
#include "tickdesk/pageviews/TabItem.h"
#include "tickdesk/pageviews/VelCoolTab.h"

IMPLEMENT_DYNCREATE(CDlgToolBarInfoTree, CExtControlBarVel)

namespace {

// The packet type on which OnCommData reads InfoTree.ini again.
constexpr uint16_t kInfoTreeReplaced = 0x0505;
constexpr uint16_t kIndicatorTreeRequest = 0x400;
constexpr UINT kInfoTreeCommand = 28508;
// Keys into the display settings. ApplyColoursTo and PaintBackground pass a fallback with the
// colour keys; a missing font leaves the tree's font as it is.
constexpr int16_t kTreeBackColour = 83;
constexpr int16_t kTreeTextColour = 84;
constexpr int16_t kTreeFont = 2009;
// Must agree with the 199 in the sscanf format of OnGetInfoTip; the buffer there is one byte
// longer for the terminator.
constexpr int kTipTextMax = 199;
// Keys of strip tabs that stand for no page: the first opens a menu of the tabs, the second is
// swallowed by OnTabChanged.
constexpr int kTabKeyList = 0x1000;
constexpr int kTabKeyIgnored = 0x2000;

InfoTreeBarFinder g_finder = nullptr;

// Compares bytes, so case counts. The length test comes first, so a text shorter than the prefix
// is refused at once.
bool StartsWith(const CString& text, LPCSTR prefix)
{
    const int n = static_cast<int>(std::strlen(prefix));
    return text.GetLength() >= n && std::strncmp(text.GetString(), prefix, static_cast<size_t>(n)) == 0;
}

// Brings a folder path to a form to which a file name can be appended directly: "C:/a//b" becomes
// "C:\a\b\". AddFolderItems relies on the closing backslash for both its search pattern and the
// stored paths.
CString NormalisedFolder(CString folder)
{
    folder.Replace('/', '\\');
    CString out;
    for (int i = 0; i < folder.GetLength(); ++i)
        if (folder[i] != '\\' || out.IsEmpty() || out[out.GetLength() - 1] != '\\')
            out += folder[i];
    // The empty test also keeps the index from becoming -1; an empty folder comes out as a single
    // backslash.
    if (out.IsEmpty() || out[out.GetLength() - 1] != '\\')
        out += '\\';
    return out;
}

}  // namespace

// Matches by prefix, so a section that carries a number or more text after one of these words is
// kept out of the trees as well.
bool IsReservedInfoSection(const CString& section)
{
    return StartsWith(section, "添加主菜单") || StartsWith(section, "添加资料子菜单") ||
           StartsWith(section, "_系统信息_") || StartsWith(section, "$$$$$$");
}

ZQ_SEAM(InfoTreeBarFinder);
void SetInfoTreeBarFinder(InfoTreeBarFinder finder)
{
    ZQ_SEAM_SET(InfoTreeBarFinder, finder);
    g_finder = finder;
}
// Null until a finder has been set, so callers must be ready for no bar.
CDlgToolBarInfoTree* FindInfoTreeBar() { return g_finder != nullptr ? g_finder() : nullptr; }

CDlgToolBarInfoTree::CDlgToolBarInfoTree() = default;

// The wrapper is detached before its unique_ptr destroys it, so the library's window is not taken
// down with it. The two trees and the strip belong to the bar; m_Pages, m_pCurrentPage and
// m_pIndicatorTree merely borrow their pointers.
CDlgToolBarInfoTree::~CDlgToolBarInfoTree()
{
    ReleaseIndicatorWrapper();
    delete m_pSelectStockTree;
    delete m_pInfoTree;
    delete m_pTabStrip;
}

// The order counts: a page maker inserts its tab only when the strip already exists, and the bar
// registers for notices last, when the trees a packet may refill have been made.
int CDlgToolBarInfoTree::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CExtControlBarVel::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (m_pTabStrip == nullptr) {
        m_pTabStrip = CVelCoolTab::CreateVelCoolTab(this, kTabShow1203 | kTabDark);
    }
    AddIndicatorTreePage();
    FillInfoTree();
    AddSelectStockPage();
    // With show false the information tree becomes the current, enabled page and is laid out, but
    // no window is shown or hidden.
    ShowPage(m_pInfoTree, false);
    if (m_pTabStrip != nullptr)
        m_pTabStrip->SetCurSel(0, FALSE);
    AddNotifyWindow(this);
    return 0;
}

// Asks the formula library for the tree and accepts the answer only as a live window of this
// process that is a direct child of the bar. Other answers count as no tree, and the bar then does
// without that page.
CWnd* CDlgToolBarInfoTree::MakeIndicatorTree()
{
    // The window crosses the library's edge as a handle both ways: the library's window
    // objects live in its own handle map.
    OpenExpressRequest request(kIndicatorTreeRequest);
    request.argument = GetSafeHwnd();
    const HWND made = reinterpret_cast<HWND>(GetFormulaEngineLibrary().VelOpenExpress(0, &request));
    DWORD process = 0;
    // The comma expression fills process just before it is compared, and it runs only once the
    // handle has passed the earlier tests.
    if (made == NULL || !::IsWindow(made) || ::GetParent(made) != GetSafeHwnd() ||
        (::GetWindowThreadProcessId(made, &process), process != ::GetCurrentProcessId()))
        return nullptr;
    // A window has one permanent object per module. If this module already has one it is used as
    // it is, and the bar owns no wrapper.
    if (CWnd* own = CWnd::FromHandlePermanent(made))
        return own;
    auto wrapper = std::make_unique<CWnd>();
    if (!wrapper->Attach(made))
        return nullptr;
    // The member owns the object; the pointer returned here and stored in m_pIndicatorTree and
    // m_Pages borrows it.
    m_pOwnIndicatorWrapper = std::move(wrapper);
    return m_pOwnIndicatorWrapper.get();
}

// Detaches without deleting the object, so the borrowed pointers stay valid and merely answer a
// null handle, which ShowPage and RecalcLayout skip. It runs at WM_DESTROY and again in the
// destructor; the second call finds nothing attached.
void CDlgToolBarInfoTree::ReleaseIndicatorWrapper()
{
    if (m_pOwnIndicatorWrapper != nullptr)
        m_pOwnIndicatorWrapper->Detach();  // the library's window: never destroyed through it
}

// A failed attempt leaves the pointer null, so a later call tries again. Without this page the
// information tree moves up to the first tab, which is why ShowTreePage looks for keys and not for
// fixed positions.
void CDlgToolBarInfoTree::AddIndicatorTreePage()
{
    if (m_pIndicatorTree != nullptr)
        return;
    m_pIndicatorTree = MakeIndicatorTree();
    if (m_pIndicatorTree == nullptr)
        return;
    m_Pages.push_back(m_pIndicatorTree);
    if (m_pTabStrip != nullptr) {
        ApplyColoursTo(m_pIndicatorTree->GetSafeHwnd());
        m_pTabStrip->InsertItem(TCIF_TEXT | TCIF_PARAM, m_pTabStrip->GetItemCount(), "指标树", kIndicatorTreeKey,
                                m_pIndicatorTree);
    }
}

// Makes the window, its tab and its entry in m_Pages together. The caller stores the returned
// pointer in the member that owns it.
CNewsTreeCtrl* CDlgToolBarInfoTree::MakeTreePage(UINT id, DWORD style, LPCSTR tab, int key)
{
    auto* tree = new CNewsTreeCtrl;
    // Set before Create, so the mode is already in place for the messages that creation sends.
    tree->m_nMode = kNewsTreeInfoMode;
    if (!tree->Create(style, CRect(0, 0, 10, 10), this, id)) {
        // The tree has not reached m_Pages or the strip yet, so no pointer to it is left behind.
        delete tree;
        return nullptr;
    }
    // The display settings' shared icons: 9 for folders, 2 for items.
    if (CImageList* images = GetPublicData() != nullptr ? GetPublicData()->GetChartIconList() : nullptr)
        tree->SetImageList(images->GetSafeHandle(), TVSIL_NORMAL);
    m_Pages.push_back(tree);
    if (m_pTabStrip != nullptr)
        m_pTabStrip->InsertItem(TCIF_TEXT | TCIF_PARAM, m_pTabStrip->GetItemCount(), tab, key, tree);
    ApplyColoursTo(tree->GetSafeHwnd());
    return tree;
}

// The first call makes the page; later calls empty it and fill it again from the folders and the
// file.
void CDlgToolBarInfoTree::FillInfoTree()
{
    if (m_pInfoTree == nullptr) {
        m_pInfoTree = MakeTreePage(kInfoTreeControlId, kInfoTreeStyle, "资讯", kInfoTreeKey);
        if (m_pInfoTree == nullptr)
            return;
    }
    // The data goes before the items, because once the items are gone nothing leads to their
    // records any more.
    m_pInfoTree->DeleteItemData(nullptr);
    m_pInfoTree->DeleteAllItems();
    // This top node must exist before the file is loaded: LoadInfoTreeFile keeps the top node of
    // this name and removes the others, so the stored lists survive later reloads.
    HTREEITEM mine = m_pInfoTree->InsertNode(kMyInfoNode, nullptr);
    AddFolderItems(GetFavoritesFolder("Favorites"), "我的收藏", mine);
    AddFolderItems(GetInfoSearchFolder(), "我的检索", mine);
    LoadInfoTreeFile(m_pInfoTree, "InfoTree.ini", nullptr);
}

// Adds one item per file of the folder, without going into subfolders. A missing folder adds
// nothing, not even its node, while an existing empty one leaves an empty node. With an empty
// nodeName the items go straight under parent.
void CDlgToolBarInfoTree::AddFolderItems(const CString& folderPath, const CString& nodeName, HTREEITEM parent)
{
    if (m_pInfoTree == nullptr || folderPath.IsEmpty())
        return;
    const DWORD attributes = ::GetFileAttributesA(folderPath);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return;
    HTREEITEM node = nodeName.IsEmpty() ? parent : m_pInfoTree->InsertNode(nodeName, parent);
    const CString folder = NormalisedFolder(folderPath);
    WIN32_FIND_DATAA found{};
    HANDLE find = ::FindFirstFileA(folder + "*.*", &found);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        const CString name = found.cFileName;
        if (name == "." || name == ".." || (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            continue;
        // Cuts the last extension only: "a.b.txt" gives "a.b". A name whose only dot is its first
        // character, or one without a dot, stays whole.
        const int dot = name.ReverseFind('.');
        const CString title = dot > 0 ? name.Left(dot) : name;
        // For this kind column carries the full path of the file, whereas LoadInfoTreeFile puts
        // the section name there. The record goes to the tree with the item and is not freed here.
        auto* record = new InfoTreeItem;
        record->kind = kInfoTreeStoredList;
        record->target = title;
        record->column = folder + name;
        m_pInfoTree->InsertRecordItem(title, node, record);
    } while (::FindNextFileA(find, &found));
    ::FindClose(find);
}

// A section name is a path of nodes joined by "-", and its keys become the items under the last
// node. Old top nodes except the kept one are removed first, so the call can be repeated on the
// same tree without doubling items.
void CDlgToolBarInfoTree::LoadInfoTreeFile(CNewsTreeCtrl* tree, const CString& fileName, HTREEITEM* lastItem)
{
    if (tree == nullptr || tree->GetSafeHwnd() == NULL)
        return;
    // The name is ours ("InfoTree.ini", "SelectStockTree.ini"): never a path.
    if (fileName.FindOneOf("\\/:") >= 0)
        return;
    const CString path = GetFolderPath(kFolderSetting) + fileName;
    const bool stockSelection = fileName.CompareNoCase("SelectStockTree.ini") == 0;
    CStringArray sections;
    // With a null section the call lists the section names; the same function lists a section's
    // keys further down.
    ReadProfileKeys(nullptr, sections, path);
    for (HTREEITEM top = tree->GetRootItem(); top != nullptr;) {
        // The sibling is fetched first, since a deleted item can no longer be asked for it.
        HTREEITEM next = tree->GetNextSiblingItem(top);
        if (tree->GetItemText(top).CompareNoCase(kMyInfoNode) != 0)
            tree->DeleteItemAndData(top);
        top = next;
    }
    CInfoGradeRights& rights = GetInfoGradeRights();
    HTREEITEM last = nullptr;
    for (INT_PTR s = 0; s < sections.GetSize(); ++s) {
        const CString section = sections[s];
        CString trimmed = section;
        trimmed.Trim();
        // The trimmed copy serves only to find blank names; the rights and the reserved words are
        // checked on the name as it stands in the file.
        if (trimmed.IsEmpty() || IsReservedInfoSection(section) || rights.GetGroupRight(section) == 0)
            continue;
        CStringArray parts;
        SplitString(section, "-", parts);
        HTREEITEM node = nullptr;
        // Once one part of the path is missing, the parts below it must be new too, so the search
        // stops. For "A-B" followed by "A-C" the second section finds A, misses C and adds it
        // beside B.
        bool creating = false;
        for (INT_PTR p = 0; p < parts.GetSize(); ++p) {
            HTREEITEM found = nullptr;
            if (!creating) {
                // Starts at the first child of the node reached so far, or at the first top item
                // for the first part. A node without children gives null, which counts as not
                // found.
                HTREEITEM start = node != nullptr ? tree->GetChildItem(node) : tree->GetRootItem();
                found = start != nullptr ? tree->FindItem(parts[p], start) : nullptr;
                // The find runs on past the node's own children: only a child of it counts.
                if (found != nullptr && tree->GetParentItem(found) != node)
                    found = nullptr;
            }
            if (found == nullptr) {
                creating = true;
                found = tree->InsertNode(parts[p], node);
            }
            node = found;
        }
        if (node == nullptr)
            continue;
        CStringArray keys;
        ReadProfileKeys(section, keys, path);
        for (INT_PTR k = 0; k < keys.GetSize(); ++k) {
            const CString& key = keys[k];
            // Separator keys and keys without a right make no item; other keys of the section are
            // still read.
            if (StartsWith(key, "菜单分割条") || rights.GetItemRight(section, key) == 0)
                continue;
            CString value;
            ReadProfileString(section, key, value, path);
            if (value.IsEmpty())
                continue;
            CStringArray fields;
            // Target and kind are both required. "X;url" makes a web page with target X; another
            // second field makes a stock selection in SelectStockTree.ini and a column item in
            // other files.
            if (SplitString(value, ";", fields) < 2)
                continue;
            auto* record = new InfoTreeItem;
            record->kind = fields[1].CompareNoCase("url") == 0 ? kInfoTreeWebPage
                                                                : (stockSelection ? kInfoTreeStockSelect : kInfoTreeColumnItem);
            record->target = fields[0];
            record->column = section;
            record->title = key;
            if (stockSelection) {
                // "condition;kind;block;parameter": the block named after the key when none is given.
                record->blockName = fields.GetSize() > 2 && !fields[2].IsEmpty() ? fields[2] : key;
                // A missing parameter is 0, and atoi also gives 0 for text that does not start
                // with a number.
                record->parameter = fields.GetSize() > 3 ? std::atoi(fields[3]) : 0;
            }
            HTREEITEM item = tree->InsertRecordItem(key, node, record);
            if (item != nullptr)
                last = item;
        }
    }
    // Null when no item was made; nodes made for sections do not count.
    if (lastItem != nullptr)
        *lastItem = last;
    // Follows the first children down from the first top item to a leaf. Selecting that leaf makes
    // the tree control open the branch above it.
    HTREEITEM deepest = tree->GetRootItem();
    while (deepest != nullptr && tree->GetChildItem(deepest) != nullptr)
        deepest = tree->GetChildItem(deepest);
    if (deepest == nullptr)
        deepest = last;
    if (deepest != nullptr)
        tree->SelectItem(deepest);
}

// Returns the existing page, or makes it once the file is there. The file is tested before the
// window is made, so no empty tab appears; a later call tries again, as ShowTreePage does.
CNewsTreeCtrl* CDlgToolBarInfoTree::AddSelectStockPage()
{
    if (m_pSelectStockTree != nullptr || GetSafeHwnd() == NULL)
        return m_pSelectStockTree;
    const DWORD attributes = ::GetFileAttributesA(GetFolderPath(kFolderSetting) + kSelectStockTreeFile);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return nullptr;
    // Hidden until its tab shows it; no tips (those are the information columns').
    m_pSelectStockTree =
        MakeTreePage(kSelectStockTreeControlId, kInfoTreeStyle & ~(WS_VISIBLE | TVS_INFOTIP), "选股", kSelectStockTreeKey);
    if (m_pSelectStockTree == nullptr)
        return nullptr;
    m_pSelectStockTree->m_strTreeFile = kSelectStockTreeFile;
    // A page just made is not the current one, so it starts disabled until ShowPage brings it
    // forward.
    m_pSelectStockTree->EnableWindow(m_pSelectStockTree == m_pCurrentPage);
    LoadInfoTreeFile(m_pSelectStockTree, kSelectStockTreeFile, nullptr);
    return m_pSelectStockTree;
}

HTREEITEM CDlgToolBarInfoTree::AddMyInfoItem(LPCSTR node, LPCSTR text, int32_t kind, LPCSTR path, int32_t flag)
{
    return m_pInfoTree != nullptr ? m_pInfoTree->AddMyInfoItem(node, text, kind, path, flag) : nullptr;
}

// Removes an item below the named node; a null or empty node name means kMyInfoNode. The result is
// 0 on every path, so callers cannot tell from it whether an item was removed.
int CDlgToolBarInfoTree::RemoveMyInfoItem(LPCSTR node, LPCSTR item)
{
    if (m_pInfoTree == nullptr)
        return 0;
    HTREEITEM parent = m_pInfoTree->FindItem(node != nullptr && *node != '\0' ? node : kMyInfoNode);
    if (parent == nullptr)
        return 0;
    // The search can run on into other branches. Climbing from the hit to the parent proves that
    // it lies somewhere below that node; otherwise an item of the same text elsewhere would be
    // deleted.
    HTREEITEM found = m_pInfoTree->FindItem(item, m_pInfoTree->GetChildItem(parent));
    for (HTREEITEM up = found; up != nullptr; up = m_pInfoTree->GetParentItem(up))
        if (up == parent) {
            m_pInfoTree->DeleteItemAndData(found);
            break;
        }
    return 0;
}

// The strip gets the top of the bar and the current page the rest: with a client height of 200 and
// a strip of 22, the page starts at 22 and is 178 high.
void CDlgToolBarInfoTree::RecalcLayout()
{
    if (GetSafeHwnd() == NULL)
        return;
    CRect client;
    GetClientRect(&client);
    if (m_pTabStrip != nullptr && m_pTabStrip->GetSafeHwnd() != NULL) {
        CRect strip = client;
        m_pTabStrip->CalcBarRect(strip);
        // Held between 0 and the client height, so in a bar lower than its strip the page gets
        // height 0 and not a negative one.
        const int height = std::max(0, std::min(static_cast<int>(strip.Height()), static_cast<int>(client.Height())));
        m_pTabStrip->MoveWindow(client.left, client.top, client.Width(), height, TRUE);
        client.top += height;
    }
    if (m_pCurrentPage != nullptr && m_pCurrentPage->GetSafeHwnd() != NULL)
        m_pCurrentPage->MoveWindow(client.left, client.top, client.Width(), client.Height(), TRUE);
    Invalidate();
}

// Uses the same colour key and fallback as the trees, so the area around them does not stand out.
BOOL CDlgToolBarInfoTree::PaintBackground(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, FindColorOr(kTreeBackColour, RGB(0, 0, 0)));
    return TRUE;
}

// Draws two grooves in a band that ends at y 20, each a dark line with a white one below it. For a
// rect from (0, 0) with width 127 the lines run from x 1 to 106 and start at y 5 and 13, leaving
// the right end free.
void CDlgToolBarInfoTree::PaintGripper(CDC* pDC, CRect rect)
{
    rect.bottom = 20;
    pDC->FillSolidRect(&rect, 0x848284);
    CRect inner = rect;
    inner.DeflateRect(1, 1);
    pDC->FillSolidRect(&inner, 0x848284);
    CRect lines = rect;
    lines.DeflateRect(11, 1);
    lines.OffsetRect(-10, 0);
    const int quarter = lines.Height() / 4;
    for (int y : {lines.top + quarter, lines.top + 3 * quarter}) {
        pDC->FillSolidRect(lines.left, y, lines.Width(), 1, 0x404000);
        pDC->FillSolidRect(lines.left, y + 1, lines.Width(), 1, RGB(255, 255, 255));
    }
}

void CDlgToolBarInfoTree::ApplyColours()
{
    if (m_pInfoTree != nullptr)
        ApplyColoursTo(m_pInfoTree->GetSafeHwnd());
}

// Works by handle and messages, so it serves the library's indicator tree as well as the bar's own
// trees.
void CDlgToolBarInfoTree::ApplyColoursTo(HWND tree)
{
    if (tree == NULL || !::IsWindow(tree))
        return;
    ::SendMessageA(tree, TVM_SETBKCOLOR, 0, FindColorOr(kTreeBackColour, RGB(0, 0, 0)));
    ::SendMessageA(tree, TVM_SETTEXTCOLOR, 0, FindColorOr(kTreeTextColour, RGB(255, 255, 0)));
    if (FontItem* font = GetPublicData() != nullptr ? GetPublicData()->FindFontItem(kTreeFont) : nullptr)
        if (font->font != nullptr)
            ::SendMessageA(tree, WM_SETFONT, reinterpret_cast<WPARAM>(font->font->GetSafeHandle()), TRUE);
}

// Hands the command to the active child frame; without such a frame nothing happens.
void CDlgToolBarInfoTree::ToggleCommand()
{
    if (CZqChildFrame* frame = GetActiveChildFrame())
        frame->SendMessage(WM_COMMAND, kInfoTreeCommand, 0);
}

// Selects a page by its tab key. The result is 0 only when there is no strip: a key without a tab
// still returns 1, but clears the strip's selection with index -1 and leaves the pages as they
// were.
int CDlgToolBarInfoTree::ShowTreePage(int key)
{
    if (m_pTabStrip == nullptr)
        return 0;
    if (key == kSelectStockTreeKey)
        AddSelectStockPage();  // the file may have come with a login after the bar was made
    int index = -1;
    for (int i = 0; i < m_pTabStrip->GetItemCount(); ++i)
        if (TabItem* item = m_pTabStrip->GetItemPtr(i); item != nullptr && item->key == key) {
            index = i;
            break;
        }
    if (index >= 0) {
        auto* page = static_cast<CWnd*>(m_pTabStrip->GetItemPtr(index)->data);
        if (page != nullptr && page == m_pIndicatorTree) {
            // The indicator tree is a plain CWnd here, so its first item is found and opened by
            // message. If its window is gone the query answers 0 and nothing is expanded.
            HWND tree = page->GetSafeHwnd();
            if (HTREEITEM first = reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0)))
                ::SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(first));
        }
        ShowPage(page, true);
    }
    m_pTabStrip->SetCurSel(index, FALSE);
    m_pTabStrip->Invalidate();
    return 1;
}

// With show true the page is shown and the others are hidden; with false only the enabled state
// and the current page change. Pages in the background are disabled so they take no input. A page
// that is not in m_Pages, or has no window, leaves m_pCurrentPage unchanged.
void CDlgToolBarInfoTree::ShowPage(CWnd* page, bool show)
{
    // Read again only when the page comes forward from behind another. A click on the tab already
    // in front would otherwise lose the open branches and the selection.
    if (show && page != nullptr && page == m_pSelectStockTree && page != m_pCurrentPage)
        LoadInfoTreeFile(m_pSelectStockTree, kSelectStockTreeFile, nullptr);
    for (CWnd* one : m_Pages) {
        // The indicator tree goes when the library closes its formula manager.
        if (one == nullptr || one->GetSafeHwnd() == NULL || !::IsWindow(one->GetSafeHwnd()))
            continue;
        if (one == page) {
            if (show)
                one->ShowWindow(SW_SHOW);
            one->EnableWindow(TRUE);
            m_pCurrentPage = one;
        } else {
            if (show)
                one->ShowWindow(SW_HIDE);
            one->EnableWindow(FALSE);
        }
    }
    RecalcLayout();
}

// Forgets the timer and the item but leaves m_strTipText, which OnGetInfoTip overwrites and
// OnTipTimer empties itself.
void CDlgToolBarInfoTree::StopTip()
{
    if (m_nTipTimer != -1 && GetSafeHwnd() != NULL)
        KillTimer(kInfoTipTimer);
    m_nTipTimer = -1;
    m_hTipItem = nullptr;
    m_strTipItemText.Empty();
}

// Prepares the tip and starts the delay; OnTipTimer shows it. The item's text is looked up among
// the columns first and then among the items, and without an entry there is no tip.
void CDlgToolBarInfoTree::OnGetInfoTip(HTREEITEM item)
{
    CInfoGradeRights& rights = GetInfoGradeRights();
    if (m_pInfoTree == nullptr || item == nullptr || rights.GetInfoTipSwitch() == 0)
        return;
    const CString text = m_pInfoTree->GetItemText(item);
    const CInfoGradeRights::RightRecord* entry = rights.FindColumnEntry(text);
    if (entry == nullptr)
        entry = rights.FindItemEntry(text);
    if (entry == nullptr)
        return;
    // An entry with an empty first field uses the item's text alone as the tip.
    CString tip = text;
    if (!entry->first.IsEmpty()) {
        int width = 400, height = 300;
        char body[kTipTextMax + 1] = "";
        // A bounded read: the text part ends at white space and holds at most 199 characters.
        const int got = std::sscanf(entry->first.GetString(), "%d,%d,%199s", &width, &height, body);
        // The defaults are set again because a partial read may have changed one: "500" yields one
        // value and leaves width at 500.
        if (got < 2) {
            width = 400;
            height = 300;
        }
        width = std::clamp(width, 1, ::GetSystemMetrics(SM_CXSCREEN));
        height = std::clamp(height, 1, ::GetSystemMetrics(SM_CYSCREEN));
        // The notice takes text, width, height and title in this order: "250,80,abc" becomes
        // "abc;250;80;" followed by the item's text.
        tip.Format("%s;%d;%d;%s", body, width, height, static_cast<LPCSTR>(text));
    }
    // Hovering over another item drops the old wait, while a repeated request for the same item
    // lets the running timer finish, so small mouse moves do not postpone the tip.
    if (m_hTipItem != nullptr && m_strTipItemText.CompareNoCase(text) != 0)
        StopTip();
    else if (m_hTipItem != nullptr)
        return;  // still pending for this item
    // Both handle and text are kept, because a handle may be stale after a reload; OnTipTimer
    // compares the text before it uses the item.
    m_hTipItem = item;
    m_strTipItemText = text;
    m_strTipText = tip;
    if (GetSafeHwnd() != NULL && SetTimer(kInfoTipTimer, kInfoTipDelay, nullptr) != 0)
        m_nTipTimer = static_cast<int>(kInfoTipTimer);
}

void CDlgToolBarInfoTree::OnTipTimer()
{
    // The item must still be in the tree and the cursor over its text.
    if (m_pInfoTree != nullptr && m_hTipItem != nullptr && !m_strTipItemText.IsEmpty() && !m_strTipText.IsEmpty() &&
        m_pInfoTree->GetItemText(m_hTipItem) == m_strTipItemText) {
        // TVM_GETITEMRECT reads the item's handle from the start of the RECT and then writes the
        // rectangle over it. TRUE asks for the text part alone.
        RECT rect{};
        *reinterpret_cast<HTREEITEM*>(&rect) = m_hTipItem;
        POINT cursor{};
        ::GetCursorPos(&cursor);
        // Taken while cursor still holds screen coordinates; the next call turns them into the
        // tree's own. Comparing the window keeps the tip away when something else covers the tree.
        const HWND under = ::WindowFromPoint(cursor);
        ::ScreenToClient(m_pInfoTree->GetSafeHwnd(), &cursor);
        if (::SendMessageA(m_pInfoTree->GetSafeHwnd(), TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect)) &&
            ::PtInRect(&rect, cursor) && under == m_pInfoTree->GetSafeHwnd())
            if (InfoShellServices* shell = GetInfoShellServices())
                shell->ShowNoticeWindow(this, m_strTipText);
    }
    // A window timer repeats, so it is stopped after this first tick whether or not a tip was
    // shown.
    StopTip();
    m_strTipText.Empty();
}

// For codes -3 and -5 wParam is the address of a tab record, for the other codes handled here a
// tab index. Returns 1 when the notice was taken and 0 when it was not.
LRESULT CDlgToolBarInfoTree::OnTabChanged(WPARAM wParam, int code)
{
    if (code == -6 || m_pTabStrip == nullptr)
        return 0;
    if (code == -3 || code == -5) {
        // Tab records travel as addresses: only one of this strip's own is taken.
        TabItem* item = nullptr;
        // The address is compared with the strip's own records, buttons first and then tabs, and
        // is not dereferenced until one of them matches.
        for (TabItem* own : m_pTabStrip->GetButtonTabs())
            if (reinterpret_cast<WPARAM>(own) == wParam)
                item = own;
        for (int i = 0; item == nullptr && i < m_pTabStrip->GetItemCount(); ++i)
            if (reinterpret_cast<WPARAM>(m_pTabStrip->GetItemPtr(i)) == wParam)
                item = m_pTabStrip->GetItemPtr(i);
        if (item == nullptr || item->key == kTabKeyIgnored)
            return 1;
        if (item->key == kTabKeyList) {
            // The menu answers a one-based choice, with 0 for none: 3 opens the tab at index 2.
            const int chosen = m_pTabStrip->TrackItemMenu(item, 0, m_pTabStrip->GetItemCount());
            if (TabItem* picked = chosen > 0 ? m_pTabStrip->GetItemPtr(chosen - 1) : nullptr)
                ShowPage(static_cast<CWnd*>(picked->data), true);
            return 1;
        }
        ShowPage(static_cast<CWnd*>(item->data), true);
        return 1;
    }
    if (wParam == static_cast<WPARAM>(-1))
        return 0;
    TabItem* item = m_pTabStrip->GetItemPtr(static_cast<int>(wParam));
    auto* page = item != nullptr ? static_cast<CWnd*>(item->data) : nullptr;
    // The tab's data is used as a window only if it is one of the bar's pages.
    if (page == nullptr || std::find(m_Pages.begin(), m_Pages.end(), page) == m_Pages.end())
        return 0;
    // Code -2 is answered with 1 but does not switch the page.
    if (code != -2)
        ShowPage(page, true);
    return 1;
}

// Equal values mean that no tab is named, and of those just the pair -7, -7 is answered with 1. A
// notice that names a tab is handled like a tab change, but still returns 0.
LRESULT CDlgToolBarInfoTree::OnTabRightButtonUp(WPARAM wParam, int code)
{
    if (static_cast<int>(wParam) != code)
        OnTabChanged(wParam, code);
    return static_cast<int>(wParam) == -7 && code == -7 ? 1 : 0;
}

LRESULT CDlgToolBarInfoTree::OnCommData(WPARAM wParam, LPARAM lParam)
{
    const UINT commData = GetCommDataMessage();
    // This form brings no packet: it is passed on to the current page and lParam is not read.
    if (wParam == commData) {
        if (m_pCurrentPage != nullptr && m_pCurrentPage->GetSafeHwnd() != NULL)
            AfxSendInProcess(m_pCurrentPage->GetSafeHwnd(), commData, commData, 0);
        return 0;
    }
    const auto* notify = reinterpret_cast<const CommNotify*>(lParam);
    if (notify == nullptr || notify->size < kCommNotifyDataSize || notify->subKind != kCommComplete ||
        notify->data == nullptr || notify->total < static_cast<int32_t>(sizeof(PacketHeader)))
        return 0;
    PacketHeader head;
    // Copied out, since the packet's bytes need not be aligned for the structure.
    std::memcpy(&head, notify->data, sizeof head);
    if (head.type == kInfoTreeReplaced)
        LoadInfoTreeFile(m_pInfoTree, "InfoTree.ini", nullptr);
    // A stock selection's answer: the tree that owns the asking item writes its block.
    if (head.type == kSelectStockAnswer)
        for (CNewsTreeCtrl* tree : {m_pSelectStockTree, m_pInfoTree})
            if (tree != nullptr && tree->GetSafeHwnd() != NULL)
                if (const LRESULT taken = tree->OnCommData(wParam, lParam))
                    return taken;
    return 0;
}

// Registered message ids are known only at run time, so they are compared here before the switch.
// The tests for 0 keep a failed registration from matching message 0.
LRESULT CDlgToolBarInfoTree::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const UINT commData = GetCommDataMessage();
    if (message == commData && commData != 0) {
        if (wParam != commData && !AcceptRegisteredMessage(GetSafeHwnd(), message, wParam, lParam))
            return 0;
        return OnCommData(wParam, lParam);
    }
    const UINT tabChange = GetRegisteredMessageId(kMsgTabChangeActive);
    const UINT tabRightUp = GetRegisteredMessageId(kMsgTabRightButtonUp);
    if ((message == tabChange || message == tabRightUp) && message != 0) {
        if (lParam == 0 || !AfxCameFromThisProcess(GetSafeHwnd(), message, wParam, lParam))
            return 0;
        const int code = reinterpret_cast<const TabNotify*>(lParam)->code;
        return message == tabChange ? OnTabChanged(wParam, code) : OnTabRightButtonUp(wParam, code);
    }
    switch (message) {
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // The indicator tree has id 1001 too: only the information tree's own notices.
        if (header != nullptr && header->idFrom == kInfoTreeControlId && m_pInfoTree != nullptr &&
            header->hwndFrom == m_pInfoTree->GetSafeHwnd() && (header->code == TVN_GETINFOTIPA || header->code == TVN_GETINFOTIPW)) {
            // The ANSI and the wide structure hold hItem at the same place, so one cast serves
            // both codes.
            OnGetInfoTip(reinterpret_cast<const NMTVGETINFOTIPA*>(lParam)->hItem);
            auto* tip = reinterpret_cast<NMTVGETINFOTIPA*>(const_cast<NMHDR*>(header));
            if (tip->pszText != nullptr && tip->cchTextMax > 0)
                tip->pszText[0] = '\0';  // the standard tool tip is never shown
            return 0;
        }
        break;
    }
    case WM_TIMER:
        if (wParam == kInfoTipTimer) {
            OnTipTimer();
            return 0;
        }
        break;
    // Reports the background as erased even without a context, so the default erasing does not
    // follow.
    case WM_ERASEBKGND: {
        CDC dc;
        if (wParam == 0 || !dc.Attach(reinterpret_cast<HDC>(wParam)))
            return TRUE;
        PaintBackground(&dc);
        dc.Detach();  // the caller's context
        return TRUE;
    }
    // The bar gets this message before its children are destroyed, so the wrapper comes off while
    // the library's window still exists. The timer is stopped here too, since KillTimer needs the
    // bar's handle.
    case WM_DESTROY:
        RemoveNotifyWindow(this);
        ReleaseIndicatorWrapper();
        StopTip();
        if (InfoShellServices* shell = GetInfoShellServices())
            shell->CloseNoticeWindow();
        break;
    default:
        break;
    }
    return CExtControlBarVel::WindowProc(message, wParam, lParam);
}
