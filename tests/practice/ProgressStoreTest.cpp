// The progress file on a real disk: it survives a restart; a process killed
// between writing and renaming leaves the old progress readable; a damaged
// file is set aside, never deleted, with one notice and a fresh start; a
// folder that cannot be written keeps the program going with one notice; two
// programs saving at once never leave a torn file; a file that has become
// the review log is left to it.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "practice/ProgressFormat.h"
#include "practice/ProgressStore.h"

using namespace practice;
namespace fs = std::filesystem;

namespace {

class ProgressStore : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "lirvane-progress-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        folder = root / "data" / "lirvane";
    }
    void TearDown() override {
        std::error_code ignored;
        fs::permissions(root / "data", fs::perms::owner_all, ignored);
        fs::remove_all(root, ignored);
    }
    TProgressStore Store() {
        return TProgressStore(folder, [this](const std::string& line) { notices.push_back(line); });
    }
    static TLetterBoxes Sample(int shift) {
        TLetterBoxes boxes;
        for (int i = 0; i < alphabet::LetterCount; ++i) boxes.SetBox(i, (i + shift) % TopBox + 1);
        return boxes;
    }
    std::vector<std::string> FilesInFolder() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path root, folder;
    std::vector<std::string> notices;
};

TEST_F(ProgressStore, AFirstStartHasEveryLetterInTheFirstBoxAndWritesNothing) {
    const TLetterBoxes boxes = Store().Load();
    for (int i = 0; i < alphabet::LetterCount; ++i) EXPECT_EQ(boxes.Box(i), FirstBox);
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_TRUE(notices.empty());
}

TEST_F(ProgressStore, ProgressSurvivesARestartInTheDocumentedText) {
    Store().Save(Sample(0));
    Store().Save(Sample(2));
    EXPECT_EQ(Store().Load(), Sample(2));
    EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"progress.txt"});
    const std::string text = Read(folder / "progress.txt");
    EXPECT_NE(text.find("\nlirvane-progress 1\nalpha 3\nbeta 4\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nomega 1\n"), std::string::npos) << text;
    EXPECT_TRUE(notices.empty());
}

TEST_F(ProgressStore, AHandMendedFileInAnyOrderWithCommentsIsRead) {
    std::string text = FormatProgress(Sample(1));
    // Reversed lines: the header must come first, so put it back on top.
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::string mended = "# mended by hand\r\n\nlirvane-progress 1\n";
    for (std::size_t k = lines.size(); k-- > 2;) mended += lines[k] + "\n";
    EXPECT_EQ(ParseProgress(mended), Sample(1));
}

TEST_F(ProgressStore, AProcessKilledBetweenWritingAndRenamingLeavesTheOldProgress) {
    Store().Save(Sample(1));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TProgressStore store(folder);
        store.WriteTemporary(Sample(3));
        _exit(0);  // the power goes out before the rename
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // The new text is there in full, beside the old file, which is untouched.
    const auto names = FilesInFolder();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "progress.txt");
    EXPECT_EQ(names[1].rfind("progress.txt.tmp-", 0), 0u) << names[1];
    EXPECT_EQ(Store().Load(), Sample(1));
    EXPECT_TRUE(notices.empty());
    // The next save goes on as usual.
    Store().Save(Sample(4));
    EXPECT_EQ(Store().Load(), Sample(4));
}

TEST_F(ProgressStore, ADamagedFileIsSetAsideWithATimeStampAndAFreshStartMade) {
    const std::string damaged[] = {
        "",                                                      // cut to nothing
        "lirvane-progress 1\nalpha 2\nbeta 3\n",                 // cut short
        FormatProgress(Sample(0)).substr(0, 200) + "\xff\xfe",  // torn with garbage
        "lirvane-progress 2\n" + FormatProgress(Sample(0)).substr(60),
        "lirvane-progress 1\nalpha 9\n",
    };
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text);
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::ofstream(folder / "progress.txt", std::ios::binary) << text;
        notices.clear();
        TProgressStore store = Store();
        EXPECT_EQ(store.Load(), TLetterBoxes());
        ASSERT_EQ(notices.size(), 1u);
        const auto names = FilesInFolder();
        ASSERT_EQ(names.size(), 1u);
        // progress.txt.damaged-YYYYMMDD-HHMMSS, holding the text as it was.
        EXPECT_EQ(names[0].rfind("progress.txt.damaged-", 0), 0u);
        EXPECT_EQ(names[0].size(), std::string("progress.txt.damaged-").size() + 15);
        EXPECT_NE(notices[0].find(names[0]), std::string::npos) << notices[0];
        EXPECT_EQ(Read(folder / names[0]), text);
        // A fresh start, saved beside the damaged one.
        store.Save(Sample(2));
        EXPECT_EQ(Store().Load(), Sample(2));
        EXPECT_EQ(FilesInFolder().size(), 2u);
        EXPECT_EQ(notices.size(), 1u);
    }
}

TEST_F(ProgressStore, AReviewLogIsNeitherSetAsideNorWrittenOverAndTheBoxesLiveInMemory) {
    const std::string log = "lirvane-progress 2\n2025-03-14T09:26:53Z word:μπαμπάς:hear 3 1840\n";
    const std::string texts[] = {log, "# a newer one\nlirvane-progress 3\nwhatever it holds\n"};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::ofstream(folder / "progress.txt", std::ios::binary) << text;
        notices.clear();
        TProgressStore store = Store();
        EXPECT_EQ(store.Load(), TLetterBoxes());
        store.Save(Sample(2));
        EXPECT_TRUE(store.InMemory());
        EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"progress.txt"});
        EXPECT_EQ(Read(folder / "progress.txt"), text);
        EXPECT_EQ(notices.size(), 1u);
    }
    // The file becomes the log while the boxes are in use: it is kept.
    fs::remove_all(folder);
    notices.clear();
    TProgressStore store = Store();
    store.Save(Sample(1));
    std::ofstream(folder / "progress.txt", std::ios::binary) << log;
    store.Save(Sample(2));
    store.Save(Sample(3));
    EXPECT_EQ(Read(folder / "progress.txt"), log);
    EXPECT_EQ(notices.size(), 1u);
}

TEST_F(ProgressStore, TwoDamagedFilesInOneSecondKeepBothCopies) {
    fs::create_directories(folder);
    std::ofstream(folder / "progress.txt") << "first";
    Store().Load();
    std::ofstream(folder / "progress.txt") << "second";
    Store().Load();
    const auto names = FilesInFolder();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_NE(Read(folder / names[0]), Read(folder / names[1]));
}

TEST_F(ProgressStore, AFolderThatCannotBeWrittenKeepsProgressInMemoryWithOneNotice) {
    // A file where the folder should be: no user, root included, can write there.
    fs::create_directories(folder.parent_path());
    std::ofstream(folder) << "not a folder";
    TProgressStore store = Store();
    EXPECT_EQ(store.Load(), TLetterBoxes());
    store.Save(Sample(1));
    store.Save(Sample(2));
    EXPECT_TRUE(store.InMemory());
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("kept only while the program runs"), std::string::npos) << notices[0];
    EXPECT_EQ(Read(folder), "not a folder");
}

TEST_F(ProgressStore, AReadOnlyFolderKeepsTheOldFileAndTheProgramGoingForAnOrdinaryUser) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root; the test above covers it";
    Store().Save(Sample(1));
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    TProgressStore store = Store();
    EXPECT_EQ(store.Load(), Sample(1));
    store.Save(Sample(2));
    EXPECT_TRUE(store.InMemory());
    EXPECT_EQ(notices.size(), 1u);
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(Store().Load(), Sample(1));
}

TEST_F(ProgressStore, TwoProgramsSavingAtOnceNeverLeaveATornFile) {
    Store().Save(Sample(0));
    std::vector<pid_t> children;
    for (int shift : {1, 2}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            TProgressStore store(folder);
            for (int n = 0; n < 300; ++n) store.Save(Sample(shift));
            _exit(store.InMemory() ? 1 : 0);
        }
        children.push_back(child);
    }
    // Read all the while: every look finds a whole file of one program or the other.
    int looks = 0;
    bool running = true;
    while (running) {
        const auto boxes = ParseProgress(Read(folder / "progress.txt"));
        ASSERT_TRUE(boxes.has_value());
        EXPECT_TRUE(*boxes == Sample(0) || *boxes == Sample(1) || *boxes == Sample(2));
        ++looks;
        running = false;
        for (pid_t child : children) running = running || waitpid(child, nullptr, WNOHANG) == 0;
    }
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
    }
    EXPECT_GT(looks, 0);
    const TLetterBoxes last = Store().Load();
    EXPECT_TRUE(last == Sample(1) || last == Sample(2));
    EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"progress.txt"});
    EXPECT_TRUE(notices.empty());
}

TEST(ProgressFolder, FollowsXdgDataHomeAndFallsBackToTheHomeFolder) {
    const std::string savedHome = getenv("HOME") ? getenv("HOME") : "";
    const char* data = getenv("XDG_DATA_HOME");
    const std::string savedData = data ? data : "";
    setenv("HOME", "/home/learner", 1);
    setenv("XDG_DATA_HOME", "/data/here", 1);
    EXPECT_EQ(TProgressStore::DefaultFolder(), fs::path("/data/here/lirvane"));
    setenv("XDG_DATA_HOME", "relative/is/ignored", 1);
    EXPECT_EQ(TProgressStore::DefaultFolder(), fs::path("/home/learner/.local/share/lirvane"));
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(TProgressStore::DefaultFolder(), fs::path("/home/learner/.local/share/lirvane"));
    unsetenv("HOME");
    EXPECT_EQ(TProgressStore::DefaultFolder(), fs::path());
    setenv("HOME", savedHome.c_str(), 1);
    if (data) setenv("XDG_DATA_HOME", savedData.c_str(), 1);
}

}  // namespace
