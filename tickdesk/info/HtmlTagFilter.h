// The editor's allow-list over its document tree: scripts, frames, objects, forms' lists,
// style sheets and refresh meta tags go with their content; class names, event attributes,
// styles outside FONT, TABLE, IMG and P and script addresses go; tags the editor does not
// know are unwrapped (their content stays); blank inline elements go. The reported tags
// (" <SCRIPT> <X>", each once, in the order met) come back.
#pragma once
#include <string>

class CHtmlDomNode;

std::string FilterUnsupportedNodes(CHtmlDomNode* root);
