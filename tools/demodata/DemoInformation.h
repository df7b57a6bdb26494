// Information for the demo market: the provider "巨潮资讯" in infopath.ini with a key of every
// kind for each source name of the demo markets, an InfoTree.ini with the provider's own news
// item and an online-information section, and (for the loopback server's data) news files of
// a few securities under InfoData\巨潮资讯\<key>\.
#pragma once
#include <string>
#include <vector>
#include "shared/market/StockKey.h"

constexpr char kDemoInfoProvider[] = "巨潮资讯";
// The InfoTree.ini item whose news list the loopback server keeps.
constexpr char kDemoInfoTreeKey[] = "演示公司新闻";
constexpr int kDemoNewsItems = 3;

// Writes Setting\infopath.ini, Setting\InfoTree.ini, Setting\SelectStockTree.ini and
// Setting\SelectStockType.ini of the module folder, each unless the folder has its own. The
// number of files written, or -1 when one could not be written.
int WriteDemoInfoSettings();
// Writes the news files (a "zqinfo" head and three items) of the securities and of the
// InfoTree.ini item under the information data folder, with each item's text file beside
// them; files that exist are kept. The number of files written, or -1.
int WriteDemoInfoNews(const std::vector<StockKey>& securities);

// The commentary category the demo server's settings name; its pushes are filed under it.
constexpr char kDemoCommentaryCategory[] = "演示解盘";
// The section the demo server's settings add to the 资讯 menu.
constexpr char kDemoPushedSection[] = "服务器推送资讯";
// The settings the loopback server sends after a login: the demo information tree and paths
// (so that the rebuilt files keep the demo's items), one pushed section, a quote site of the
// server itself ("$port" stands for its port), the commentary source and a user-rights value.
std::string DemoServerSettingsText();
