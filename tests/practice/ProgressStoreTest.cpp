// The progress file on a real disk: it survives a restart; a process killed
// between writing and renaming leaves the old progress readable; a damaged
// file is set aside, never deleted, with one notice, and the letters on its
// good lines keep their boxes; a
// folder that cannot be written keeps the program going with one notice; two
// programs saving at once never leave a torn file.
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

// Each line of the documented text but the one whose letter is named.
std::string WithoutLine(const std::string& text, const std::string& line) {
    const std::size_t at = text.find("\n" + line + "\n");
    return text.substr(0, at + 1) + text.substr(at + line.size() + 2);
}

TEST_F(ProgressStore, ADamagedFileIsSetAsideAndItsGoodLinesKeepTheirBoxes) {
    const std::string whole = FormatProgress(Sample(1));  // alpha 2, beta 3, gamma 4, ...
    TLetterBoxes two;  // alpha 2, beta 3 and the rest new
    two.SetBox(0, 2);
    two.SetBox(1, 3);
    TLetterBoxes noAlpha = Sample(1);
    noAlpha.SetBox(0, FirstBox);
    const struct {
        std::string text;
        TLetterBoxes kept;
    } damaged[] = {
        {"", {}},                                                         // cut to nothing
        {"lirvane-progress 1\nalpha 2\nbeta 3\n", two},                   // cut short
        {"lirvane-progress 1\nalpha 2\nbeta 3\ngam", two},                // cut inside a line
        {whole.substr(0, whole.find("gamma")) + "\xff\xfe", two},         // torn with garbage
        {WithoutLine(whole, "alpha 2") + "alpha 6\n", noAlpha},           // one bad line
        {"alpha 2\nbeta 3\n", two},                                       // no header
        {"lirvane-progress 2\n" + whole.substr(60), {}},                 // another version's lines
        {"lirvane-progress 1\nalpha 9\n", {}},
    };
    for (const auto& [text, kept] : damaged) {
        SCOPED_TRACE(text);
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::ofstream(folder / "progress.txt", std::ios::binary) << text;
        notices.clear();
        TProgressStore store = Store();
        EXPECT_EQ(store.Load(), kept);
        ASSERT_EQ(notices.size(), 1u);
        const auto names = FilesInFolder();
        const bool anyKept = kept != TLetterBoxes();
        // progress.txt.damaged-YYYYMMDD-HHMMSS, holding the text as it was;
        // beside it, what could be read, saved anew.
        ASSERT_EQ(names.size(), anyKept ? 2u : 1u);
        EXPECT_EQ(names.back().rfind("progress.txt.damaged-", 0), 0u);
        EXPECT_EQ(names.back().size(), std::string("progress.txt.damaged-").size() + 15);
        EXPECT_NE(notices[0].find(names.back()), std::string::npos) << notices[0];
        EXPECT_EQ(Read(folder / names.back()), text);
        EXPECT_EQ(notices[0].find("keep their boxes") != std::string::npos, anyKept) << notices[0];
        EXPECT_EQ(Store().Load(), kept);
        // The next save goes on beside the damaged copy.
        store.Save(Sample(2));
        EXPECT_EQ(Store().Load(), Sample(2));
        EXPECT_EQ(FilesInFolder().size(), 2u);
        EXPECT_EQ(notices.size(), 1u);
    }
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
