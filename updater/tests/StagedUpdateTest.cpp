// Installing staged files: what is installed, the checks that stop everything, and the
// put-back after a failed copy.
#include <gtest/gtest.h>
#include <random>
#include "updater/StagedUpdate.h"
#include "UpdateFixture.h"

namespace {

// Hooks that wrap the default ones for a test: writes are counted and one of them can be made to
// fail, and messages are collected instead of shown. The lambdas capture this, so a Recorder must
// outlive the hooks it hands out.
struct Recorder {
    std::vector<std::string> messages;
    int failOnWrite = -1;  // index of the write that fails
    int writes = 0;
    UpdateHooks Hooks()
    {
        UpdateHooks h = DefaultUpdateHooks();
        // The default writer is copied before the hook is replaced, and captured by value, so the
        // new hook forwards to the real write rather than to itself.
        auto write = h.writeFile;
        h.writeFile = [this, write](const CString& path, const ByteVector& bytes) {
            // Writes are numbered from 0 and a failed one is counted too: with failOnWrite = 1 the
            // first succeeds and the second fails, leaving writes at 2. The default of -1 matches
            // no write.
            if (writes++ == failOnWrite)
                return false;
            return write(path, bytes);
        };
        h.message = [this](const CString& text) { messages.push_back((LPCSTR)text); };
        return h;
    }
};

// The installation the update starts from, with a staged update of three files and the
// files that must stay staged.
void PrepareUpdate(UpdateFixture& f)
{
    f.Write("A.DLL", "old A");
    f.Write("x.y.exe", "old xy");
    f.Write("Setting\\d.cfg", "old d");
    f.Stage("A.DLL", "new A");
    f.Stage("x.y.exe", "new xy");
    f.Stage("d.cfg", "new d");
    f.Stage("安装.EXE", "setup");
    f.Stage("noext", "no extension");
    f.Stage("loose.txt", "no target");
    f.Stage("sub\\inner.dll", "in a subfolder");
    // A.DLL has no entry here and is still installed under its own name, while d.cfg needs its
    // entry to reach the Setting folder. loose.txt is left out on purpose.
    f.SetExtra({{"x.y.exe", "x.y.exe"}, {"d.cfg", "Setting\\d.cfg"}, {"empty.cfg", ""}});
    f.WritePublicKey();
    // Must come after the Stage calls, because the manifest takes its digests from the staged
    // bytes as they lie on disk.
    f.WriteManifest({{"A.DLL", "A.DLL"}, {"x.y.exe", "x.y.exe"}, {"d.cfg", "Setting\\d.cfg"}});
}

} // namespace

TEST(StagedUpdate, ASignedUpdateReplacesEachListedTargetKeepingABackup)
{
    UpdateFixture f;
    PrepareUpdate(f);
    Recorder r;
    EXPECT_EQ(UpdateFromSelfTemp(f.Folder().c_str(), r.Hooks()), 0);
    EXPECT_TRUE(r.messages.empty());
    EXPECT_EQ(f.Read("A.DLL"), "new A");
    EXPECT_EQ(f.Read("A.DLL.Old"), "old A");
    EXPECT_EQ(f.Read("x.y.exe"), "new xy");
    EXPECT_EQ(f.Read("x.y.exe.Old"), "old xy");
    EXPECT_EQ(f.Read("Setting\\d.cfg"), "new d");
    EXPECT_EQ(f.Read("Setting\\d.cfg.Old"), "old d");
    for (const char* gone : {"SelfTemp\\A.DLL", "SelfTemp\\x.y.exe", "SelfTemp\\d.cfg"})
        EXPECT_FALSE(f.Exists(gone)) << gone;
    // None of these four is in the manifest either, yet their presence must neither stop the
    // update nor raise a message.
    for (const char* kept : {"SelfTemp\\安装.EXE", "SelfTemp\\noext", "SelfTemp\\loose.txt", "SelfTemp\\sub\\inner.dll"})
        EXPECT_TRUE(f.Exists(kept)) << kept;
    EXPECT_FALSE(f.Exists("inner.dll"));
    EXPECT_FALSE(f.Exists("安装.EXE"));
}

TEST(StagedUpdate, ASecondUpdateOfTheSameTargetReplacesTheOldBackup)
{
    UpdateFixture f;
    f.Write("A.DLL", "v1");
    // A backup from an earlier run is already in the way. Only one generation is kept: v1 takes
    // the place of v0.
    f.Write("A.DLL.Old", "v0");
    f.Stage("A.DLL", "v2");
    f.WritePublicKey();
    f.WriteManifest({{"A.DLL", "A.DLL"}});
    Recorder r;
    UpdateFromSelfTemp(f.Folder().c_str(), r.Hooks());
    EXPECT_EQ(f.Read("A.DLL"), "v2");
    EXPECT_EQ(f.Read("A.DLL.Old"), "v1");
}

TEST(StagedUpdate, AnUnlistedFileStaysStagedAndTheRestIsInstalled)
{
    UpdateFixture f;
    f.Stage("A.DLL", "new A");
    f.Stage("B.DLL", "unlisted");
    f.WritePublicKey();
    // Only A.DLL is signed for. B.DLL would be a target by its extension, but an unlisted file is
    // passed over and does not fail the run.
    f.WriteManifest({{"A.DLL", "A.DLL"}});
    Recorder r;
    UpdateFromSelfTemp(f.Folder().c_str(), r.Hooks());
    EXPECT_EQ(f.Read("A.DLL"), "new A");
    EXPECT_FALSE(f.Exists("A.DLL.Old"));  // there was nothing to keep
    EXPECT_FALSE(f.Exists("B.DLL"));
    EXPECT_TRUE(f.Exists("SelfTemp\\B.DLL"));
}

TEST(StagedUpdate, AFailedCheckMovesNothing)
{
    const struct { const char* what; void (*spoil)(UpdateFixture&); } cases[] = {
        {"no key", [](UpdateFixture& f) { f.Remove("Setting\\Bootswap.ini"); }},
        {"no manifest", [](UpdateFixture& f) { f.Remove("SelfTemp\\update.manifest"); }},
        {"no signature", [](UpdateFixture& f) { f.Remove("SelfTemp\\update.sig"); }},
        {"a flipped signature byte", [](UpdateFixture& f) {
             std::string s = f.Read("SelfTemp\\update.sig");
             // Flips one bit in the middle and keeps the length, so a length check alone could not
             // notice it.
             s[s.size() / 2] ^= 0x01;
             f.Write("SelfTemp\\update.sig", s);
         }},
        {"a changed file byte", [](UpdateFixture& f) { f.Stage("d.cfg", "new e"); }},
        {"a target unlike the manifest's", [](UpdateFixture& f) {
             // The whole section is rewritten, so d.cfg now goes to the top folder while the
             // signed manifest still says Setting\d.cfg.
             f.SetExtra({{"x.y.exe", "x.y.exe"}, {"d.cfg", "d.cfg"}});
         }},
        {"a listed file missing", [](UpdateFixture& f) { f.Remove("SelfTemp\\x.y.exe"); }},
        {"another key", [](UpdateFixture& f) { UpdateFixture other; other.WritePublicKey();
             // The other fixture has its own key pair, so this key is well formed but does not
             // belong to the signature.
             f.Write("Setting\\Bootswap.ini", other.Read("Setting\\Bootswap.ini")); }},
    };
    for (const auto& c : cases) {
        UpdateFixture f;
        PrepareUpdate(f);
        c.spoil(f);
        // Taken after the spoiling, so the damage itself is part of the baseline and any
        // difference comes from the update, including a stray .Old file.
        auto before = f.Snapshot();
        Recorder r;
        UpdateFromSelfTemp(f.Folder().c_str(), r.Hooks());
        EXPECT_EQ(f.Snapshot(), before) << c.what;
        // Fatal, because the next line reads messages[0].
        ASSERT_EQ(r.messages.size(), 1u) << c.what;
        EXPECT_EQ(r.messages[0].find("更新文件校验失败"), 0u) << c.what;
        EXPECT_EQ(r.writes, 0) << c.what;
    }
}

TEST(StagedUpdate, AFailedCopyPutsEveryTargetBackAndKeepsAllStaged)
{
    UpdateFixture f;
    PrepareUpdate(f);
    f.Remove("x.y.exe");  // a target that did not exist before must not be left behind
    auto before = f.Snapshot();
    Recorder r;
    // The second of three writes fails, so one target has already been replaced and has to be put
    // back.
    r.failOnWrite = 1;
    UpdateFromSelfTemp(f.Folder().c_str(), r.Hooks());
    auto after = f.Snapshot();
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0], kCopyFailedText);
    EXPECT_EQ(f.Read("A.DLL"), "old A");
    EXPECT_FALSE(f.Exists("x.y.exe"));
    EXPECT_EQ(f.Read("Setting\\d.cfg"), "old d");
    for (const auto& entry : before) {
        // True when the path starts with SelfTemp\. Other entries, such as .Old files, are not
        // compared here.
        if (entry.first.rfind("SelfTemp\\", 0) == 0) {
            // A staged file that vanished yields an empty string from operator[], which differs
            // from its recorded bytes and so fails the check.
            EXPECT_EQ(after[entry.first], entry.second) << entry.first;
        }
    }
    EXPECT_EQ(r.writes, 2);  // the third file was never reached
}

TEST(StagedUpdate, NothingStagedNeedsNoKeyAndSaysNothing)
{
    UpdateFixture f;
    // The fixture has no key, manifest or signature at this point, so silence shows that the
    // checks are not demanded when there is nothing to install.
    f.Stage("loose.txt", "no target");
    Recorder r;
    UpdateFromSelfTemp(f.Folder().c_str(), r.Hooks());
    EXPECT_TRUE(r.messages.empty());
}

TEST(StagedUpdate, MutatedManifestsAndSignaturesInstallNothing)
{
    UpdateFixture f;
    PrepareUpdate(f);
    const std::string manifest = f.Read("SelfTemp\\update.manifest");
    const std::string sig = f.Read("SelfTemp\\update.sig");
    // A fixed seed repeats the same mutations on each run, so the index printed on a failure is
    // enough to find the case again.
    std::mt19937 rng(20261217);
    for (int i = 0; i < 300; ++i) {
        std::string m = manifest, s = sig;
        // Odd rounds damage the manifest and even rounds the signature; the other one stays
        // intact.
        std::string& victim = (i % 2) ? m : s;
        int flips = 1 + static_cast<int>(rng() % 4);
        for (int k = 0; k < flips; ++k) {
            size_t at = rng() % victim.size();
            // The XOR value lies between 1 and 255, never 0, so each flip really changes the byte
            // it hits.
            victim[at] = static_cast<char>(victim[at] ^ (1 + rng() % 255));
        }
        if (rng() % 5 == 0)
            victim.resize(rng() % victim.size());
        // Both files are rewritten from the untouched originals each round, so damage does not
        // pile up.
        f.Write("SelfTemp\\update.manifest", m);
        f.Write("SelfTemp\\update.sig", s);
        Recorder r;
        UpdateFromSelfTemp(f.Folder().c_str(), r.Hooks());
        ASSERT_EQ(r.writes, 0) << "mutation " << i;
        ASSERT_EQ(f.Read("A.DLL"), "old A");
    }
}
