// Points a program folder's quotes site at the loopback server: the site record in
// Setting\Communication.ini, made the current quotes site, with automatic login on; and the
// demo names a real server's login would bring: its information-service user and its
// commentary (Setting\serversetting.ini), unless the folder holds its own.
#pragma once
#include <cstdint>
#include <string>

constexpr char kLoopbackSiteName[] = "行情-本机演示";

// autoLogin false leaves the login to the user: the program's login dialog, the typed login
// used for every site (unified login).
bool PointClientAtServer(const std::string& programFolder, uint16_t port, std::string& error, bool autoLogin = true);
