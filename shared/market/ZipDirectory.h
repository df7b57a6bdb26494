// The names in a zip archive's central directory, read without unpacking anything.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The entry names of the archive's bytes (its central directory, each checked against its
// local header); false when the directory cannot be read whole.
bool ReadZipEntryNames(const uint8_t* bytes, size_t size, std::vector<std::string>& names);
// A name that unpacks inside the destination folder: relative, no drive, no ".." element.
bool IsContainedZipName(const std::string& name);
// Both for the archive file: false when any entry could land outside its folder.
bool ZipEntriesStayInside(const char* archive);
