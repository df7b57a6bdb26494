/*
 * Checks the DES block cipher against fixed vectors, the login proof made from a password and a
 * text, and the login settings read from an ini file. The cipher cases turn hex into 8-byte blocks
 * and run both directions. The proof cases compare whole hex strings, then show which characters
 * of the two inputs count. The settings case begins without a file, so the defaults are seen
 * first, and then writes two keys that must replace them.
 */
#include "commlib/DesCipher.h"
#include "commlib/LoginProof.h"
#include "commlib/LoginSettings.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cctype>
#include <cstring>
#include <string>

namespace {

// Takes two digits per byte, so "4E6F..." gives 0x4E, 0x6F and so on. The string must hold at
// least 16 hex digits: std::stoul throws on a pair that does not start as a number.
void FromHex(const char* hex, uint8_t out[8])
{
    for (int i = 0; i < 8; ++i)
        out[i] = static_cast<uint8_t>(std::stoul(std::string(hex + 2 * i, 2), nullptr, 16));
}

TEST(DesCipher, MatchesPublishedVectors)
{
    struct Case { const char* key; const char* plain; const char* cipher; };
    const Case cases[] = {
        {"133457799BBCDFF1", "0123456789ABCDEF", "85E813540F0AB405"},
        {"0123456789ABCDEF", "4E6F772069732074", "3FA40E8A984D4815"},  // "Now is t"
        {"0E329232EA6D0D73", "8787878787878787", "0000000000000000"},
        {"0101010101010101", "8000000000000000", "95F8A5E5DD31D900"},  // FIPS variable-plaintext table
        {"8001010101010101", "0000000000000000", "95A8D72813DAA94D"},  // FIPS variable-key table
    };
    for (const Case& c : cases) {
        uint8_t key[8], plain[8], cipher[8], out[8];
        FromHex(c.key, key);
        FromHex(c.plain, plain);
        FromHex(c.cipher, cipher);
        DesEncryptBlock(key, plain, out);
        EXPECT_EQ(0, memcmp(out, cipher, 8)) << c.key;
        // Starts from the listed cipher block, not from the result above, so a failed encryption
        // does not also fail the decryption check.
        DesDecryptBlock(key, cipher, out);
        EXPECT_EQ(0, memcmp(out, plain, 8)) << c.key;
    }
}

TEST(DesCipher, IgnoresParityBits)
{
    uint8_t key[8], keyFlipped[8], plain[8] = {1, 2, 3, 4, 5, 6, 7, 8}, a[8], b[8];
    FromHex("133457799BBCDFF1", key);
    // DES leaves the lowest bit of each key byte out of its key schedule: 0x13 and 0x12 must act
    // as the same byte.
    for (int i = 0; i < 8; ++i)
        keyFlipped[i] = key[i] ^ 1;
    DesEncryptBlock(key, plain, a);
    DesEncryptBlock(keyFlipped, plain, b);
    EXPECT_EQ(0, memcmp(a, b, 8));
}

// Expected values from an independent DES (a system crypto tool, ECB decryption, no padding).
TEST(LoginProof, MatchesIndependentComputation)
{
    struct Case { const char* password; const char* text; const char* proof; };
    const Case cases[] = {
        {"", "velcommlink", "4CB3A383483D01267603F2144FEB339C"},
        {"secret", "velcommlink", "418A829A48A57ABB90C5FB98AB550BE0"},
        {"exactly16chars!!", "velcommlink", "64D6DAAA474FCA79297B4F1C02692DDF"},
        {"twentycharacterslong", "velcommlink", "7D3D4DBF38D057E2BABDA41BAB5E215C"},
        {"secret", "abcdefghijk", "B8D5CC91AF9E4ED96D615941A4A3A39B"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.proof, MakeLoginProof(c.password, c.text)) << c.password;
}

TEST(LoginProof, UsesOnlyTheFirstSixteenCharactersAndSevenLettersOfTheText)
{
    EXPECT_EQ(MakeLoginProof("twentycharacters", "velcommlink"),
              MakeLoginProof("twentycharacterslong", "velcommlink"));
    // A password shorter than 16 characters counts as if filled up with blanks, so none at all
    // equals sixteen blanks.
    EXPECT_EQ(MakeLoginProof("", "velcommlink"), MakeLoginProof("                ", "velcommlink"));
    // "velcomm" is the seven letters that count: changing the eighth onwards keeps the proof,
    // changing the seventh must alter it.
    EXPECT_EQ(MakeLoginProof("pw", "velcommXXXX"), MakeLoginProof("pw", "velcommlink"));
    EXPECT_NE(MakeLoginProof("pw", "velcomXlink"), MakeLoginProof("pw", "velcommlink"));
    std::string proof = MakeLoginProof("any password", "velcommlink");
    ASSERT_EQ(32u, proof.size());
    for (char ch : proof)
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(ch)) || (ch >= 'A' && ch <= 'F')) << proof;
}

TEST(LoginSettings, DefaultsAndOverridesFromTheIni)
{
    LoginSettings d = DefaultLoginSettings();
    EXPECT_EQ(11u, d.proofText.size());
    EXPECT_EQ("63058", d.cookieAccount);
    EXPECT_EQ(32u, d.anonymousSn.size());
    EXPECT_EQ(32u, d.anonymousPw.size());

    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    std::string file = std::string(dir) + "comm2_login_settings.ini";
    // A file left by an earlier run would hide the defaults.
    DeleteFileA(file.c_str());
    LoginSettings missing = LoadLoginSettings(file.c_str());
    EXPECT_EQ(d.proofText, missing.proofText);
    WritePrivateProfileStringA("LoginExchange", "ProofText", "otherproofs", file.c_str());
    // The quotes keep the two trailing blanks in the value and are not part of what is read back.
    WritePrivateProfileStringA("LoginExchange", "AnonymousSN", "\"ABC  \"", file.c_str());
    LoginSettings s = LoadLoginSettings(file.c_str());
    EXPECT_EQ("otherproofs", s.proofText);
    EXPECT_EQ("ABC  ", s.anonymousSn);
    EXPECT_EQ(d.cookieAccount, s.cookieAccount);
    DeleteFileA(file.c_str());
}

} // namespace
