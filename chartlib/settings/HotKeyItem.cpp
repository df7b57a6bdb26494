#include "chartlib/settings/HotKeyItem.h"
#include "chartlib/settings/HotKeys.h"

CString CHotKeyItem::GetKeyText() const
{
    CString text;
    if (chord.modifiers & kHotKeyCtrl)
        text += "Ctrl+";
    if (chord.modifiers & kHotKeyShift)
        text += "Shift+";
    if (chord.modifiers & kHotKeyAlt)
        text += "Alt+";
    text += KeyCodeName(chord.key);
    return text;
}
