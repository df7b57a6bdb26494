// Seeded random Communication.ini files opened on every kind's address page: sections of every
// kind, of the record and the proxies, with random names and letter-pair values, whole,
// truncated and overlong, some records stored under another name. Nothing crashes or traps,
// and every listed row names a section that reads back as a site of the page's kind.
#include <winsock2.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "commlib/PropertyPageAddress.h"
#include "commlib/SiteNames.h"
#include "shared/market/CommSiteSettings.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "shared/skin/ZqPropertySheetBase.h"

namespace {

const char* const kWords[] = {"行情", "期货", "资讯", "外汇", "港股", "外盘", "交易", "代理", "站点公共信息", "", "行情X"};
constexpr UINT kTemplates[] = {11001, 11004, 11003, 11005, 11006, 11008, 11019};

std::string RandomName(std::mt19937& random)
{
    static const char* const parts[] = {"本机", "A", "b", "-", "电信", "x y", "网通", "备用", "Z9", "\xB0"};
    std::string name;
    const int n = static_cast<int>(random() % 6);
    for (int i = 0; i < n; ++i)
        name += parts[random() % (sizeof parts / sizeof *parts)];
    if (random() % 10 == 0)
        name.append(150, 'n');  // longer than a record's name field
    return name;
}

std::string LetterPairs(std::mt19937& random, size_t bytes)
{
    std::string text;
    for (size_t i = 0; i < bytes; ++i) {
        text += static_cast<char>('A' + random() % 16);
        text += static_cast<char>('A' + random() % 16);
    }
    return text;
}

void WriteRandomFile(std::mt19937& random, const std::string& ini, CommSiteSettings& settings)
{
    ::DeleteFileA(ini.c_str());
    const int sections = 5 + static_cast<int>(random() % 25);
    for (int i = 0; i < sections; ++i) {
        std::string section = kWords[random() % (sizeof kWords / sizeof *kWords)];
        if (random() % 4 != 0)
            section += "-";
        section += RandomName(random);
        if (section.empty())
            continue;
        switch (random() % 5) {
        case 0:
        case 1: {
            // A real record, mostly under its own name, sometimes under another.
            ConnectInfo site = {};
            std::string stored = random() % 4 == 0 ? std::string(kWords[random() % 7]) + "-" + RandomName(random)
                                                   : section;
            lstrcpynA(site.siteName, stored.c_str(), sizeof site.siteName);
            lstrcpyA(site.host, "127.0.0.1");
            site.port = static_cast<uint16_t>(random());
            site.tradingSite = static_cast<uint16_t>(random() % 2);
            settings.WriteSiteRecord(section.c_str(), &site, ini.c_str());
            if (random() % 3 == 0) {
                // Truncated: the stored text cut short.
                char text[4096] = {};
                ::GetPrivateProfileStringA(section.c_str(), section.c_str(), "", text, sizeof text, ini.c_str());
                text[random() % (lstrlenA(text) + 1)] = 0;
                ::WritePrivateProfileStringA(section.c_str(), section.c_str(), text, ini.c_str());
            }
            break;
        }
        case 2:
            ::WritePrivateProfileStringA(section.c_str(), section.c_str(), LetterPairs(random, 830).c_str(), ini.c_str());
            break;
        case 3:
            ::WritePrivateProfileStringA(section.c_str(), section.c_str(),
                                         LetterPairs(random, random() % 1200).c_str(), ini.c_str());
            break;
        default:
            ::WritePrivateProfileStringA(section.c_str(), "other", "x", ini.c_str());
            break;
        }
    }
    SiteCommonInfo record = {};
    for (int kind = 0; kind < 6; ++kind)
        lstrcpynA(record.currentSite[kind], (std::string(kWords[kind]) + "-" + RandomName(random)).c_str(), 128);
    record.tradingRow = static_cast<uint8_t>(random() % 4);
    if (random() % 3 == 0)
        ::WritePrivateProfileStringA("站点公共信息", "站点公共信息", LetterPairs(random, random() % 2000).c_str(),
                                     ini.c_str());
    else
        settings.WriteSiteCommonInfo(&record, ini.c_str());
}

TEST(AddressPageFuzz, RandomFilesListOnlySitesThatReadBack)
{
    MarketTempFolder folder;
    const std::string ini = folder.File("Communication.ini");
    CommSiteSettings settings;
    std::mt19937 random(20261229);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        WriteRandomFile(random, ini, settings);
        SiteCommonInfo record = {};
        std::vector<std::unique_ptr<CPropertyPageAddress>> pages;
        CZqPropertySheetBase sheet("通讯设置", nullptr);
        for (UINT id : kTemplates) {
            pages.push_back(std::make_unique<CPropertyPageAddress>(id, random() % 5 == 0 ? 0x20 : 0, record, ini.c_str()));
            sheet.AddPage(pages.back().get());
        }
        ASSERT_TRUE(sheet.Create(nullptr, WS_POPUP | WS_CAPTION));
        for (size_t p = 0; p < pages.size(); ++p)
            sheet.SetActivePage(static_cast<int>(p));  // every page made and shown once
        for (auto& page : pages) {
            const int kind = page->GetSiteKind();
            ASSERT_NE(page->m_list.GetSafeHwnd(), nullptr);
            for (int row = 0; row < page->m_list.GetItemCount(); ++row) {
                const CString section = MakeSiteSectionName(kind, page->m_list.GetItemText(row, 0));
                ConnectInfo site = {};
                EXPECT_GT(settings.ReadSiteRecord(section, &site, kind, ini.c_str()), 0)
                    << "kind " << kind << " row " << row << " [" << section.GetString() << "]";
            }
        }
        CPropertyPageAddress::ClearLivePages();
        sheet.DestroyWindow();
    }
}

}  // namespace
