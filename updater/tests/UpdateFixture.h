// A temporary installation folder with a signing key of its own: writes staged files, the
// [EXTRA] section, the manifest and its signature, and reads back what lies on disk.
#pragma once
#include <windows.h>
#include <bcrypt.h>
#include <map>
#include <string>
#include <vector>
#include "shared/market/UpdateSignature.h"
#include "shared/market/tests/UpdateSigner.h"

class UpdateFixture {
public:
    explicit UpdateFixture(const std::string& leaf = "");
    ~UpdateFixture();

    const std::string& Folder() const { return m_folder; }
    void Write(const std::string& relative, const std::string& bytes) const;
    std::string Read(const std::string& relative) const;  // "<missing>" when absent
    bool Exists(const std::string& relative) const;
    void Remove(const std::string& relative) const;

    void Stage(const std::string& name, const std::string& bytes) const { Write("SelfTemp\\" + name, bytes); }
    void SetExtra(const std::vector<std::pair<std::string, std::string>>& pairs) const;
    void WritePublicKey() const;
    // Lists the files (name, target) with the digests of their staged bytes, and signs it.
    void WriteManifest(const std::vector<std::pair<std::string, std::string>>& files) const;
    void WriteSignedManifestText(const std::string& text) const;
    ByteVector Sign(const ByteVector& data) const;

    // Every file below the folder with its bytes.
    std::map<std::string, std::string> Snapshot() const;

private:
    std::string m_folder;
    UpdateSigner m_signer;
};
