// The favourites of the server settings' commentary columns: for each commentary name the
// favourites file "<name>.fav" of a sub-folder, read as whole 520-byte information items.
#pragma once
#include <cstdint>
#include <vector>
#include "platform/classlib/String.h"

// The items of every commentary's favourites file under the sub-folder, in the order of the
// names; names and sub-folders that are no plain file names are passed over.
std::vector<uint8_t> LoadCommentaryFavorites(const CString& subFolder);
// Appends the entries of a favourites file (none for a damaged or oversized one).
void AppendFavoriteItems(const CString& path, std::vector<uint8_t>& items);
