// The library's files are the same bytes on every system the program runs on:
// tests/data/history-files holds a library of four real draws as the program
// wrote it on Debian (qh.dll, qq.dll, hq.dll) with the installation secret
// that keyed it. This program is also built for Windows and run there, so
// files a copy on one system wrote are checked to read on the other, and a
// copy on either writes exactly the checked-in bytes: a library moved
// between systems reads the same on both. The fixture is remade by
// DISABLED_RemakeFixture (see there) only when the format changes on purpose.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "history/history_store.h"
#include "storage/cipher.h"
#include "storage/file_io.h"
#include "storage/installation.h"
#include "tests/support/temp_dir.h"

using namespace dlt;
namespace fs = std::filesystem;

namespace {

const fs::path kFixtureFolder = fs::path(DLT_SOURCE_DIR) / "tests" / "data" / "history-files";
const std::vector<std::string> kFileNames = {"installation.secret", "qh.dll", "qq.dll", "hq.dll"};

// 10000 digits made the same way everywhere, standing in for a random secret.
std::string fixedSecret() {
    std::string secret;
    while (secret.size() < kSecretLength)
        secret += "3141592653";
    return secret;
}

// Real draws, oldest first: the first one and three of 2026.
const std::vector<DrawRecord> kDraws = {
    {"07001", "2224293135", "0411"},
    {"26110", "0324252635", "0709"},
    {"26111", "1011172629", "0103"},
    {"26112", "0103051022", "0309"},
};

// Writes the secret and the draws as the program does: the secret file by
// the secret's store, the history by the history store keyed from it.
void writeLibrary(const fs::path& folder) {
    const SecretStore secrets(folder);
    {
        const FileLock lock = secrets.lock();
        ASSERT_TRUE(lock.held());
        ASSERT_EQ(secrets.create(fixedSecret()), Creation::Created);
    }
    const HistoryStore store(folder, digestHex(secrets.read()));
    ASSERT_TRUE(store.appendDraws(kDraws));
}

} // namespace

TEST(PortableFiles, TheCheckedInLibraryReadsItsDraws) {
    // Read from a copy: opening a store may leave its lock file in the folder.
    TempDir dir;
    for (const std::string& name : kFileNames)
        fs::copy_file(kFixtureFolder / name, dir.path() / name);

    const std::string secret = SecretStore(dir.path()).read();
    ASSERT_EQ(secret, fixedSecret());
    const LibraryRead library = HistoryStore(dir.path(), digestHex(secret)).read();
    ASSERT_TRUE(library.readable);
    EXPECT_EQ(library.issues, "07001261102611126112");
    EXPECT_EQ(library.fronts, "2224293135032425263510111726290103051022");
    EXPECT_EQ(library.backs, "0411070901030309");
    EXPECT_EQ(library.drawsOldestFirst(), kDraws);
}

TEST(PortableFiles, WritingTheSameDrawsGivesTheCheckedInBytes) {
    TempDir dir;
    ASSERT_NO_FATAL_FAILURE(writeLibrary(dir.path()));
    for (const std::string& name : kFileNames) {
        const std::string expected = fileBytes(kFixtureFolder / name);
        ASSERT_FALSE(expected.empty()) << name;
        EXPECT_EQ(fileBytes(dir.path() / name), expected) << name;
    }
}

// Remakes the fixture after a deliberate change of the files' format:
//   logic_tests --gtest_also_run_disabled_tests
//               --gtest_filter=PortableFiles.DISABLED_RemakeFixture
// then check in what changed under tests/data/history-files.
TEST(PortableFiles, DISABLED_RemakeFixture) {
    TempDir dir;
    ASSERT_NO_FATAL_FAILURE(writeLibrary(dir.path()));
    fs::create_directories(kFixtureFolder);
    for (const std::string& name : kFileNames)
        fs::copy_file(dir.path() / name, kFixtureFolder / name,
                      fs::copy_options::overwrite_existing);
}
