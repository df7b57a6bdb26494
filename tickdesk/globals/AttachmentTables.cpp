/*
 * Two parallel tables indexed by attachment type 0 to 4, read through two lookups that check the
 * range first, one falling back to an entry and the other to null.
 */
#include "tickdesk/globals/AttachmentTables.h"

// Written as the pages have always had them, "boder:none" included.
const char* const AttachmentIconTags[kAttachmentTypeCount] = {
    "<IMG boder:none border=0 height=16 width=16 src=\"images\\图标TXT.bmp\">",
    "<IMG boder:none border=0 height=16 width=16 src=\"images\\图标HTM.bmp\">",
    "<IMG boder:none border=0 height=16 width=16 src=\"images\\图标PDF.bmp\">",
    "<IMG boder:none border=0 height=16 width=16 src=\"images\\图标DOC.bmp\">",
    "<IMG boder:none border=0 height=16 width=16 src=\"images\\图标XLS.bmp\">",
};

const char* const AttachmentExtensions[kAttachmentTypeCount] = {".TXT", ".HTM", ".PDF", ".DOC", ".XLS"};

const char* AttachmentIconTag(int type)
{
    // Types -1 and 5 both land on entry 2, so any int yields a printable tag.
    return AttachmentIconTags[type >= 0 && type < kAttachmentTypeCount ? type : 2];
}

const char* AttachmentExtension(int type)
{
    return type >= 0 && type < kAttachmentTypeCount ? AttachmentExtensions[type] : nullptr;
}
