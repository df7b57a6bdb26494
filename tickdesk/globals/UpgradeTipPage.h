// The grade-upgrade tip page of the information browser: the no-permission prompt and a red
// link that runs the service-grade dialog, with optional lines of Setting\Send_UpdateGrade.ini.
#pragma once
#include <vector>
#include "platform/classlib/String.h"

// The link block of the page; its two placeholders take the link's target and text.
extern const char InfoLinkTemplate[];
// "对不起，目前您没有权限查看该信息。\r\n可以通过提升会员等级获得相应权限。\r\n".
extern const char NoPermissionPrompt[];

// The page from the file's lines (comment lines already left out): the prompt, three empty
// divisions, the joined lines or the link template, with the placeholders filled.
CString BuildUpgradeTipPage(const std::vector<CString>& lines);
// Reads the Setting folder's Send_UpdateGrade.ini (written with the link template when it
// cannot be read), writes the page as "UpdateGradeTip.htm" in the html folder and returns
// its path; empty when the page could not be written.
CString WriteUpgradeTipPage();
