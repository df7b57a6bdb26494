// The stored body of an information item: the text, its signature records, "\r\n" and the
// attachment directory (80-byte name and "\r\n" per attachment, as many as the index record
// counts). Reading never leaves the data.
#pragma once
#include <string>
#include "shared/market/InfoIndexRecord.h"
#include "tickdesk/infoservice/AttachmentEntry.h"
#include "tickdesk/infoservice/InfoSignRecord.h"

constexpr int kAttachmentDirectoryEntry = 82;

// Splits a body: the text, the record's attachments as stubs named from the directory and
// the author and return-note records (when both are given). 0 for no data or a length below
// 1, else 1.
int ParseInfoContent(const InfoIndexRecord* record, const uint8_t* data, int length, std::string& text,
                     AttachmentList* attachments, InfoSignRecord* authorRecord, InfoSignRecord* returnRecord);
