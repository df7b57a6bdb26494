// The change-password dialog: its checks in order, the 192-byte record and the encoding that
// goes into it.
#include <gtest/gtest.h>
#include "ModalCloser.h"
#include "PageTestApp.h"
#include <cstring>
#include <string>
#include <vector>
#include "shared/market/PasswordText.h"
#include "tickdesk/shell/DlgChangePassword.h"

namespace {

// The encoding undone: letter pairs to bytes, the XOR chain forward, the lead byte dropped;
// twice. Empty when the text is no encoding.
std::string DecodeRound(const std::string& text)
{
    if (text.size() < 2 || text.size() % 2 != 0)
        return {};
    std::vector<int8_t> chain;
    for (size_t i = 0; i < text.size(); i += 2)
        chain.push_back(static_cast<int8_t>((text[i + 1] - 'A') * 16 + (text[i] - 'A')));
    if (chain[0] == 0)
        return {};
    for (size_t i = 1; i < chain.size(); ++i)
        chain[i] = static_cast<int8_t>(chain[i] ^ chain[i - 1]);
    return std::string(chain.begin() + 1, chain.end());
}

std::string Decode(const std::string& text) { return DecodeRound(DecodeRound(text)); }

TEST(PasswordText, EncodesTwiceWithARandomLeadAndDecodesBack)
{
    for (const char* plain : {"", "a", "secret12", "密码ab", "\x7f\x80\xff"}) {
        const std::string encoded = EncodePasswordText(plain).GetString();
        EXPECT_EQ(static_cast<int>(encoded.size()), EncodedPasswordLength(static_cast<int>(std::strlen(plain))));
        EXPECT_EQ(Decode(encoded), plain);
        for (char c : encoded)
            EXPECT_TRUE(c >= '2' && c <= 'P') << encoded;
    }
    // The lead byte varies: a handful of encodings of one text are not all alike.
    const std::string first = EncodePasswordText("same").GetString();
    bool differs = false;
    for (int i = 0; i < 8 && !differs; ++i)
        differs = EncodePasswordText("same").GetString() != first;
    EXPECT_TRUE(differs);
}

// Records the check messages in place of message boxes.
class TestedPasswordDialog : public CDlgChangePassword {
public:
    std::vector<std::string> messages;
    HWND Edit(UINT id) const { return ::GetDlgItem(m_hWnd, static_cast<int>(id)); }
    void Fill(const std::string& user, const std::string& oldPw, const std::string& newPw, const std::string& confirm)
    {
        ::SetWindowTextA(Edit(kPasswordUserEdit), user.c_str());
        ::SetWindowTextA(Edit(kPasswordOldEdit), oldPw.c_str());
        ::SetWindowTextA(Edit(kPasswordNewEdit), newPw.c_str());
        ::SetWindowTextA(Edit(kPasswordConfirmEdit), confirm.c_str());
    }

protected:
    void ShowCheckMessage(LPCSTR lpszText) override { messages.push_back(lpszText); }
};

std::string FieldText(const char (&field)[64]) { return std::string(field, strnlen(field, sizeof field)); }
bool ZeroPadded(const char (&field)[64], size_t from)
{
    for (size_t i = from; i < sizeof field; ++i)
        if (field[i] != 0)
            return false;
    return true;
}

TEST(ChangePasswordDialog, ChecksInOrderOnTheirEditAndStaysOpen)
{
    const std::string user64(64, 'u');
    const std::string user65(65, 'u');
    struct Case {
        std::string user, oldPw, newPw, confirm;
        const char* message;
        UINT edit;
    } cases[] = {
        {"", "o", "n", "n", "用户名不能为空或者长度超过最大长度!", kPasswordUserEdit},
        {user65, "o", "n", "n", "用户名不能为空或者长度超过最大长度!", kPasswordUserEdit},
        {"zhang", "o", "", "", "密码不能为空或者长度超过最大长度!", kPasswordNewEdit},
        {"zhang", "o", "abc", "abd", "您输入的新密码不匹配,请重新输入!", kPasswordNewEdit},
        // 15 characters encode into 66 bytes: refused before anything is cut or sent.
        {"zhang", "o", std::string(15, 'p'), std::string(15, 'p'), "密码不能为空或者长度超过最大长度!",
         kPasswordNewEdit},
        {user64, "o", "", "x", "密码不能为空或者长度超过最大长度!", kPasswordNewEdit},
    };
    for (const Case& c : cases) {
        TestedPasswordDialog dialog;
        ASSERT_TRUE(dialog.Create(kChangePasswordDialog, nullptr));
        dialog.ShowWindow(SW_SHOW);
        dialog.Fill(c.user, c.oldPw, c.newPw, c.confirm);
        dialog.OnOK();
        ASSERT_EQ(dialog.messages, (std::vector<std::string>{c.message})) << c.user << "/" << c.newPw;
        EXPECT_TRUE(dialog.IsWindowVisible()) << c.message;
        EXPECT_EQ(::GetFocus(), dialog.Edit(c.edit)) << c.message;
        DWORD start = 1, end = 0;
        ::SendMessageA(dialog.Edit(c.edit), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, 0u);
        EXPECT_EQ(static_cast<int>(end), ::GetWindowTextLengthA(dialog.Edit(c.edit)));
        // Nothing of the passwords went into the record.
        EXPECT_TRUE(ZeroPadded(dialog.GetRecord().oldPassword, 0));
        EXPECT_TRUE(ZeroPadded(dialog.GetRecord().newPassword, 0));
        dialog.DestroyWindow();
    }
}

TEST(ChangePasswordDialog, AValidChangeFillsTheRecord)
{
    // 14 characters: the longest whose encoding (62 bytes) fits its field.
    const std::string newPw(14, 'n');
    const std::string user64(64, 'u');
    for (const std::string& user : {std::string("zhang"), user64}) {
        TestedPasswordDialog dialog;
        std::memcpy(dialog.GetRecord().userName, user.data(), user.size());
        EXPECT_EQ(std::string(dialog.GetRecordUserName().GetString()), user);
        ModalCloser closer("修改密码", [&](HWND hwnd) {
            ::SetDlgItemTextA(hwnd, kPasswordOldEdit, "old#1");
            ::SetDlgItemTextA(hwnd, kPasswordNewEdit, newPw.c_str());
            ::SetDlgItemTextA(hwnd, kPasswordConfirmEdit, newPw.c_str());
            ::PostMessageA(hwnd, WM_COMMAND, IDOK, 0);
        });
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_TRUE(dialog.messages.empty());
        const PasswordChangeRecord& record = dialog.GetRecord();
        EXPECT_EQ(std::string(record.userName, std::min(user.size(), sizeof record.userName)), user);
        EXPECT_TRUE(ZeroPadded(record.userName, user.size()));
        EXPECT_EQ(Decode(FieldText(record.newPassword)), newPw);
        EXPECT_EQ(FieldText(record.newPassword).size(), 62u);
        EXPECT_TRUE(ZeroPadded(record.newPassword, 62));
        EXPECT_EQ(Decode(FieldText(record.oldPassword)), "old#1");
        dialog.WipeRecord();
        EXPECT_TRUE(ZeroPadded(dialog.GetRecord().userName, 0));
    }
}

}  // namespace
