// The loopback quote server:
//   quoteserver [--port N] [--control-port N] [--data PATH] (--users FILE | --accept-any)
//               [--login-settings FILE] [--seed N] [--poll]
//               [--client-folder PATH [--manual-login] [--client-test-sites]]
//               [--updates PATH] [--mutate-updates SEED] [--settings FILE]
//               [--forward-target [--forward-password N]]
// Prints "port N" first, then "control N" and "http N" (the report web port), then its log.
// --client-folder writes the report web address into the demo user's settings and points the quotes
// site of that program folder's Communication.ini at the server, with automatic login unless
// --manual-login is given (the program then asks in its login dialog); --client-test-sites adds
// the server test's two other sites there, 本机备用 on this server and 本机停用 on a loopback
// port where nothing listens. --settings sends the file's
// ini text as the settings block after every accepted login ("$port" becomes the port, "$class"
// the login's rights word from publish\publishers.ini); the data folder holds a demo one,
// settings.ini.
#include "tools/quoteserver/QuoteServer.h"
#include "tools/quoteserver/ReportWebServer.h"

#include <windows.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "commlib/LoginSettings.h"
#include "tools/quoteserver/ClientSite.h"

namespace {

int Usage()
{
    std::fprintf(stderr,
                 "usage: quoteserver [--port N] [--control-port N] [--data PATH] (--users FILE | --accept-any)\n"
                 "                   [--login-settings FILE] [--seed N] [--check-word N] [--poll]\n"
                 "                   [--client-folder PATH [--manual-login] [--client-test-sites]]\n"
                 "                   [--updates PATH] [--mutate-updates SEED] [--settings FILE]\n"
                 "                   [--forward-target [--forward-password N]]\n");
    return 2;
}

std::string WithBackslash(std::string folder)
{
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/')
        folder += '\\';
    return folder;
}

bool ParsePort(const char* text, uint16_t& port)
{
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (!*text || *end || v < 0 || v > 65535)
        return false;
    port = static_cast<uint16_t>(v);
    return true;
}

// Profile files are found by full path only (a relative one names the Windows folder).
std::string FullPath(const std::string& path)
{
    char full[MAX_PATH] = {};
    const DWORD n = GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
    return n > 0 && n < MAX_PATH ? std::string(full, n) : path;
}

std::string OwnFolder()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string s = path;
    return s.substr(0, s.find_last_of("\\/") + 1);
}

// A loopback port that nothing listens on: bound for a moment and let go.
uint16_t FreeLoopbackPort()
{
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET)
        return 0;
    sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof addr;
    const bool bound = bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
                       getsockname(s, reinterpret_cast<sockaddr*>(&addr), &length) == 0;
    closesocket(s);
    return bound ? ntohs(addr.sin_port) : 0;
}

} // namespace

int main(int argc, char** argv)
{
    QuoteServerConfig config;
    config.dataFolder = OwnFolder() + "quoteserver-data\\";
    std::string usersFile, loginSettings, clientFolder;
    bool autoLogin = true, testSites = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--port" && hasValue) {
            if (!ParsePort(argv[++i], config.port))
                return Usage();
        } else if (arg == "--control-port" && hasValue) {
            if (!ParsePort(argv[++i], config.controlPort))
                return Usage();
        } else if (arg == "--data" && hasValue) {
            config.dataFolder = WithBackslash(FullPath(argv[++i]));
        } else if (arg == "--users" && hasValue) {
            usersFile = argv[++i];
        } else if (arg == "--manual-login") {
            autoLogin = false;
        } else if (arg == "--client-test-sites") {
            testSites = true;
        } else if (arg == "--accept-any") {
            config.acceptAny = true;
        } else if (arg == "--settings" && hasValue) {
            config.settingsFile = FullPath(argv[++i]);
        } else if (arg == "--login-settings" && hasValue) {
            loginSettings = argv[++i];
        } else if (arg == "--seed" && hasValue) {
            config.seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        } else if (arg == "--check-word" && hasValue) {
            config.checkWordChange = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        } else if (arg == "--forward-target") {
            config.forwardTarget = true;
        } else if (arg == "--forward-password" && hasValue) {
            config.checkForwardPassword = true;
            config.forwardPassword = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        } else if (arg == "--poll") {
            config.pollMode = true;
        } else if (arg == "--updates" && hasValue) {
            config.updateFolder = WithBackslash(FullPath(argv[++i]));
        } else if (arg == "--mutate-updates" && hasValue) {
            // Tests: the served update files arrive changed (seeded), as over a bad line.
            config.mutateUpdates = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        } else if (arg == "--client-folder" && hasValue) {
            clientFolder = WithBackslash(FullPath(argv[++i]));
        } else {
            return Usage();
        }
    }
    std::string error;
    if (!usersFile.empty() && !config.users.Load(usersFile, error)) {
        std::fprintf(stderr, "quoteserver: %s\n", error.c_str());
        return 1;
    }
    config.proofText = LoadLoginSettings(loginSettings.empty() ? nullptr : loginSettings.c_str()).proofText;
    config.log = [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    };
    // The report web service on a port of its own; the control port's "http" lines reach it.
    ReportWebServer web;
    web.log = config.log;
    if (!web.Start(0, error)) {
        std::fprintf(stderr, "quoteserver: %s\n", error.c_str());
        return 1;
    }
    config.httpControl = [&web](const std::string& words) { return web.RunControl(words); };
    QuoteServer server;
    if (!server.Start(std::move(config), error)) {
        std::fprintf(stderr, "quoteserver: %s\n", error.c_str());
        return 1;
    }
    std::printf("port %u\ncontrol %u\nhttp %u\n", server.Port(), server.ControlPort(), web.Port());
    std::fflush(stdout);
    if (!clientFolder.empty()) {
        if (!PointClientAtServer(clientFolder, server.Port(), error, autoLogin) ||
            !PointClientAtReportServer(clientFolder, web.Port(), error)) {
            std::fprintf(stderr, "quoteserver: %s\n", error.c_str());
            return 1;
        }
        const uint16_t deadPort = testSites ? FreeLoopbackPort() : 0;
        if (testSites && (deadPort == 0 || !AddServerTestSites(clientFolder, server.Port(), deadPort, error))) {
            std::fprintf(stderr, "quoteserver: %s\n", deadPort == 0 ? "no free loopback port" : error.c_str());
            return 1;
        }
        std::printf("quotes site of %sSetting\\Communication.ini points at 127.0.0.1:%u\n", clientFolder.c_str(),
                    server.Port());
        std::fflush(stdout);
    }
    for (;;)
        Sleep(1000);
}
