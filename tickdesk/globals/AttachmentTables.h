// The attachment types of the report web service: the icon tag a page shows for each and the
// extension a downloaded attachment is saved with.
#pragma once

constexpr int kAttachmentTypeCount = 5;

// The image tag of the type; any type outside 0..4 takes that of type 2 (PDF).
const char* AttachmentIconTag(int type);
// ".TXT", ".HTM", ".PDF", ".DOC", ".XLS" for 0..4; null for any other type.
const char* AttachmentExtension(int type);

extern const char* const AttachmentIconTags[kAttachmentTypeCount];
extern const char* const AttachmentExtensions[kAttachmentTypeCount];
