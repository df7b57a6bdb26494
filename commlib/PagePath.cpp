#include "commlib/PagePath.h"

#include <string>

#include "platform/classlib/TreeCtrl.h"

namespace {

std::string Unescape(const std::string& text)
{
    std::string colons;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 3, "\\::") == 0) {
            colons += "::";
            i += 2;
        } else {
            colons += text[i];
        }
    }
    std::string plain;
    for (size_t i = 0; i < colons.size(); ++i) {
        if (colons.compare(i, 2, "\\\\") == 0) {
            plain += '\\';
            ++i;
        } else {
            plain += colons[i];
        }
    }
    return plain;
}

}  // namespace

void SplitPagePath(const CString& path, CString& segment, CString& rest)
{
    const std::string text(path.GetString(), static_cast<size_t>(path.GetLength()));
    size_t at = text.find("::");
    while (at != std::string::npos) {
        size_t slashes = 0;
        while (slashes < at && text[at - 1 - slashes] == '\\')
            ++slashes;
        if (slashes % 2 == 0)
            break;
        at = text.find("::", at + 1);
    }
    if (at == std::string::npos) {
        segment = CString(Unescape(text).c_str());
        rest = CString();
        return;
    }
    segment = CString(Unescape(text.substr(0, at)).c_str());
    rest = CString(text.substr(at + 2).c_str());
}

HTREEITEM InsertPagePath(CTreeCtrl& tree, const CString& path, HTREEITEM parent)
{
    CString segment, rest;
    SplitPagePath(path, segment, rest);
    HTREEITEM item = tree.GetChildItem(parent);
    while (item && tree.GetItemText(item) != segment)
        item = tree.GetNextSiblingItem(item);
    if (!item) {
        item = tree.InsertItem(segment, parent, TVI_LAST);
        if (!item)
            return nullptr;
        tree.SetItemData(item, static_cast<DWORD_PTR>(-1));
    }
    return rest.IsEmpty() ? item : InsertPagePath(tree, rest, item);
}
