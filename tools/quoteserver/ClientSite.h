// Points a program folder's quotes site at the loopback server: the site record in
// Setting\Communication.ini, made the current quotes site, with automatic login on; and the
// demo names a real server's login would bring: its information-service user and its
// commentary (Setting\serversetting.ini), unless the folder holds its own.
#pragma once
#include <cstdint>
#include <string>

constexpr char kLoopbackSiteName[] = "行情-本机演示";
// The server test's company in the site list: a second site of the same server and a site on
// a loopback port where nothing listens.
constexpr char kLoopbackSecondSiteName[] = "行情-本机备用";
constexpr char kLoopbackDeadSiteName[] = "行情-本机停用";

// autoLogin false leaves the login to the user: the program's login dialog, the typed login
// used for every site (unified login).
bool PointClientAtServer(const std::string& programFolder, uint16_t port, std::string& error, bool autoLogin = true);

// Adds the two sites of the server test beside the folder's own (the current site and the
// login settings stay): the second one at the server's port, the dead one at deadPort.
bool AddServerTestSites(const std::string& programFolder, uint16_t port, uint16_t deadPort, std::string& error);
// The report web service's address (http://127.0.0.1:port) in the demo user's settings.
bool PointClientAtReportServer(const std::string& programFolder, uint16_t port, std::string& error);
