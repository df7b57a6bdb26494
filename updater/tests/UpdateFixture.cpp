/*
 * Builds a throwaway installation below the temp folder and turns short strings into the files an
 * update reads. Paths are relative to m_folder, and all files are created through Write.
 * WriteManifest reads the staged files back to compute their digests, then WriteSignedManifestText
 * signs the text and stores both parts, so files must be staged first. The public key comes from
 * the same signer but is written separately, which lets a test leave it out.
 */
#include "UpdateFixture.h"
#include <wincrypt.h>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <gtest/gtest.h>
#include "shared/market/tests/MarketTempFolder.h"

namespace {

ByteVector Bytes(const std::string& s)
{
    return ByteVector(s.begin(), s.end());
}

} // namespace

UpdateFixture::UpdateFixture(const std::string& leaf)
{
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    static unsigned counter = 0;
    char unique[64];
    // The counter separates fixtures that one process creates within the same clock tick.
    std::snprintf(unique, sizeof unique, "bootswap%lu_%lu_%u\\", GetCurrentProcessId(), GetTickCount(), ++counter);
    m_folder = std::string(temp) + unique;
    CreateDirectoryA(m_folder.c_str(), nullptr);
    if (!leaf.empty()) {
        m_folder += leaf + "\\";
        CreateDirectoryA(m_folder.c_str(), nullptr);
    }
    CreateDirectoryA((m_folder + "SelfTemp").c_str(), nullptr);
    CreateDirectoryA((m_folder + "Setting").c_str(), nullptr);
}

UpdateFixture::~UpdateFixture()
{
    std::string top = m_folder.substr(0, m_folder.find("\\", m_folder.find("bootswap")) + 1);
    MarketTempFolder::RemoveTree(top);
}

void UpdateFixture::Write(const std::string& relative, const std::string& bytes) const
{
    std::string path = m_folder + relative;
    // Creates the parents one by one: "a\b\c.txt" makes a, then a\b. For a folder that already
    // exists the call merely fails, which is ignored.
    for (size_t i = m_folder.size(); i < path.size(); ++i) {
        if (path[i] == '\\')
            CreateDirectoryA(path.substr(0, i).c_str(), nullptr);
    }
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << bytes;
}

std::string UpdateFixture::Read(const std::string& relative) const
{
    std::ifstream f(m_folder + relative, std::ios::binary);
    if (!f)
        return "<missing>";
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

bool UpdateFixture::Exists(const std::string& relative) const
{
    return GetFileAttributesA((m_folder + relative).c_str()) != INVALID_FILE_ATTRIBUTES;
}

void UpdateFixture::Remove(const std::string& relative) const
{
    DeleteFileA((m_folder + relative).c_str());
}

void UpdateFixture::SetExtra(const std::vector<std::pair<std::string, std::string>>& pairs) const
{
    std::string text = "[EXTRA]\r\n";
    for (const auto& p : pairs)
        text += p.first + "=" + p.second + "\r\n";
    Write("Setting\\clientversion.ini", text);
}

void UpdateFixture::WritePublicKey() const
{
    Write("Setting\\Bootswap.ini", "[Update]\r\nPublicKey=" + m_signer.PublicKeyBase64() + "\r\n");
}

ByteVector UpdateFixture::Sign(const ByteVector& data) const
{
    return m_signer.Sign(data);
}

void UpdateFixture::WriteSignedManifestText(const std::string& text) const
{
    Write("SelfTemp\\update.manifest", text);
    // Signs exactly the bytes just written; Write works in binary mode, so line ends are not
    // altered on the way to disk.
    ByteVector sig = Sign(Bytes(text));
    Write("SelfTemp\\update.sig", std::string(sig.begin(), sig.end()));
}

void UpdateFixture::WriteManifest(const std::vector<std::pair<std::string, std::string>>& files) const
{
    std::string text;
    for (const auto& f : files) {
        std::string staged = Read("SelfTemp\\" + f.first);
        text += f.first + "\t" + f.second + "\t" + std::string((LPCSTR)Sha256Hex(Bytes(staged))) + "\r\n";
    }
    WriteSignedManifestText(text);
}

std::map<std::string, std::string> UpdateFixture::Snapshot() const
{
    std::map<std::string, std::string> out;
    MarketTempFolder::Collect(m_folder, "", out);
    return out;
}
