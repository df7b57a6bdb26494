// The page frame's page commands carried out by the pages: the page dialogs, the named pages
// and the page documents.
#pragma once

// Puts the pages' services in place of the frame's defaults.
void InstallPageCommandServices();
