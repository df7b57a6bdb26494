// The real program, started with "/seamreport", reports every seam its files declare: each is
// installed by the start-up or listed as neutral with what will install it.
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include "PeltomarkProgram.h"

namespace {

bool ReadReport(const std::string& path, std::map<std::string, std::string>& seams, std::string& whole)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::stringstream text;
    text << in.rdbuf();
    whole = text.str();
    std::istringstream lines(whole);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t space = line.find(' ');
        if (space == std::string::npos)
            continue;
        std::string name = line.substr(space + 1);
        name = name.substr(0, name.find(':'));
        seams[name] = line.substr(0, space);
    }
    return true;
}

TEST(PeltomarkEndToEndSeams, TheStartUpInstallsEverySeamWhoseRealFormExists)
{
    InProcessServer server{[](QuoteServerConfig& c) { c.acceptAny = true; }};
    MarketTempFolder folder;
    PeltomarkProgram program;
    ASSERT_TRUE(server.Started());
    std::string error;
    ASSERT_TRUE(PeltomarkProgram::Install(folder.Path(), server.Port(), error)) << error;
    ASSERT_TRUE(program.Start(folder.Path(), "/seamreport"));
    const std::string report = folder.Path() + "seamreport.txt";
    std::map<std::string, std::string> seams;
    std::string whole;
    for (const ULONGLONG from = GetTickCount64(); GetTickCount64() - from < 90000 && !ReadReport(report, seams, whole);)
        Sleep(200);
    ASSERT_FALSE(whole.empty()) << "the program wrote no seam report";

    // Seams from every layer are declared, and the start-up's own installs are seen.
    for (const char* name : {"MainCommandServices", "GridStockKeyHandler", "TechAnalysisOpener", "DataRequestSender",
                             "PageFrameOfTypeFinder", "StockListRequestMaker", "DetailPageOpener"})
        EXPECT_EQ(seams[name], "installed") << name << " in\n" << whole;
    for (const auto& [name, state] : seams) {
        EXPECT_NE(state, "missing") << name << ": its real form exists but the start-up does not install it";
        EXPECT_NE(state, "unknown") << name << ": listed as neutral, but no seam of that name is linked";
    }
    if (HasFailure())
        std::printf("the program's seam report:\n%s", whole.c_str());
}

}  // namespace
