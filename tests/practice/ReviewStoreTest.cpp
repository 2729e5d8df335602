// The review log on a real disk: answers survive a restart and replay to the
// same states; a torn last line is dropped and the next answer starts clean;
// a version-1 file is moved on and kept, a damaged one with its good lines;
// two programs answering at once lose
// nothing; a failed save (a folder that is a file, a disk that is full) is
// tried again at the next answer; a crash's temporaries are cleaned; CSV
// export and import round-trip, merge, and refuse bad input changing nothing.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "practice/Items.h"
#include "practice/ProgressFormat.h"
#include "practice/ReviewCsv.h"
#include "practice/ReviewStore.h"
#include "practice/UtcTime.h"

using namespace practice;
using namespace std::chrono;
namespace fs = std::filesystem;

namespace {

// The fixed instant every test's virtual clock starts at, and the time of a version-1 move's
// starting lines.
const TInstant kStart = *ParseUtc("2025-03-14T09:00:00Z");

// Each test gets its own temporary root, a store folder named inside it but not created, a virtual
// clock at kStart, and a list of every notice a store reports.
class ReviewStore : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the trailing six X characters in place and creates the directory, so
        // the buffer must be writable; a null return means no directory exists and the test stops.
        std::string pattern = (fs::temp_directory_path() / "lirvane-reviews-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        // The folder is only named here, so a test can check that a store leaves it absent until
        // the first answer.
        folder = root / "lirvane";
    }
    void TearDown() override {
        // The error_code overload keeps cleanup from throwing when removal fails.
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    // An empty path means the fixture folder; tests needing a separate log pass another folder
    // under root. Notices are appended in order, so tests can count them to see that each is said
    // once.
    TReviewStore Store(const fs::path& where = {}) {
        return TReviewStore(where.empty() ? folder : where, clock,
                            [this](const std::string& line) { notices.push_back(line); });
    }
    // Answers a few items over three days, one of them missed after it was learned.
    void Answer(TReviewStore& store, int shift = 0) {
        // Twelve answers, four a day for three days and 11 minutes apart; shift moves both the
        // seconds and which item is chosen, so stores answered with different shifts log no equal
        // entries.
        const auto items = LetterItems();
        for (int day = 0; day < 3; ++day)
            for (int n = 0; n < 4; ++n) {
                // The clock is set absolutely, not advanced: day 1, n 3, shift 1 gives kStart + 1
                // day + 33 minutes + 1 second, whatever came before.
                clock.Set(kStart + days(day) + minutes(n * 11) + seconds(shift));
                // Only day 2, n 1 is graded Again; with shift 0 that is items[1], whose lapse
                // count the restart test expects to be one. Durations run 1000 to 1003 ms.
                store.Record(items[(n + shift) % items.size()], day == 2 && n == 1 ? TGrade::grAgain : TGrade::grGood,
                             milliseconds(1000 + n));
            }
    }
    // Binary mode keeps the bytes exact, so comparisons see line endings as written.
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Writing a file into the store folder creates that folder too, so the store starts with it
    // present.
    static void Write(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // Sorted so expected lists don't depend on directory order.
    std::vector<std::string> FilesInFolder() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path File() const { return folder / "progress.txt"; }

    fs::path root, folder;
    // Every store built through Store shares this clock, so several stores in one test agree on
    // the time.
    TVirtualWallClock clock{kStart};
    std::vector<std::string> notices;
};

TEST_F(ReviewStore, AFirstStartWritesNothingAndAnAnswerIsALineOfTheDocumentedText) {
    TReviewStore store = Store();
    EXPECT_FALSE(fs::exists(folder));
    clock.Set(*ParseUtc("2025-03-14T09:26:53.250Z"));
    const TMemoryState state = store.Record("letter:alpha:listen", TGrade::grGood, milliseconds(1840));
    EXPECT_EQ(state.state, TCardState::csLearning);
    EXPECT_EQ(state.due, clock.Now() + minutes(10));
    // One line: UTC time with milliseconds, item, the grade as a number (3 for Good) and the
    // duration in ms, after the header.
    EXPECT_EQ(Read(File()), LogHeader() + "2025-03-14T09:26:53.250Z letter:alpha:listen 3 1840\n");
    EXPECT_EQ(FilesInFolder(), (std::vector<std::string>{"progress.lock", "progress.txt"}));
    EXPECT_TRUE(notices.empty());
}

TEST_F(ReviewStore, AnAnswerOfNoItemOrNoGradeIsRefusedAndNothingLogged) {
    TReviewStore store = Store();
    store.Record("letter:alpha:listen", TGrade::grGood, milliseconds(1));
    const std::string text = Read(File());
    EXPECT_THROW(store.Record("Letter Alpha", TGrade::grGood, milliseconds(1)), std::invalid_argument);
    // Grades 0 and 5 lie just outside the accepted ones; 1 to 4 are all taken elsewhere in these
    // tests.
    EXPECT_THROW(store.Record("letter:alpha:listen", static_cast<TGrade>(0), milliseconds(1)), std::invalid_argument);
    EXPECT_THROW(store.Record("letter:alpha:listen", static_cast<TGrade>(5), milliseconds(1)), std::invalid_argument);
    // The refusals leave one logged answer and the file's bytes as they were.
    EXPECT_EQ(store.Log().size(), 1u);
    EXPECT_EQ(Read(File()), text);
}

TEST_F(ReviewStore, AnswersSurviveARestartAndReplayToTheSameStates) {
    TReviewStore store = Store();
    Answer(store);
    // A second store reads the file when built; equal logs and equal states show that replaying
    // the log rebuilds the same states.
    const TReviewStore again = Store();
    EXPECT_EQ(again.Log(), store.Log());
    EXPECT_EQ(again.States().All(), store.States().All());
    EXPECT_EQ(again.States().Find("letter:alpha:watch").lapses, 1);
    EXPECT_EQ(store.Waiting(), 0u);
    EXPECT_TRUE(notices.empty());
}

// The block destroys the first store before the file is rewritten under it.
TEST_F(ReviewStore, ATornLastLineIsDroppedWithANoticeAndTheNextAnswerStartsClean) {
    {
        TReviewStore store = Store();
        Answer(store);
    }
    const std::string whole = Read(File());
    // The appended text has no newline and stops inside an item name, as an interrupted write
    // would leave it.
    Write(File(), whole + "2025-03-17T09:00:00Z letter:gam");
    TReviewStore store = Store();
    EXPECT_EQ(store.Log().size(), 12u);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("cut short"), std::string::npos) << notices[0];
    EXPECT_NE(notices[0].find("letter:gam"), std::string::npos) << notices[0];
    clock.Set(*ParseUtc("2025-03-17T09:00:00Z"));
    store.Record("letter:gamma:write", TGrade::grHard, milliseconds(2000));
    // The file equals the whole text plus the new line, so the torn bytes were cut from the file,
    // not left before the answer; grade 2 is Hard.
    EXPECT_EQ(Read(File()), whole + "2025-03-17T09:00:00Z letter:gamma:write 2 2000\n");
}

TEST_F(ReviewStore, ALineThatIsNoAnswerIsSkippedByNumberAndLeftInTheFile) {
    const std::string text = LogHeader() +
                             "2025-03-14T09:00:00Z letter:alpha:listen 3 1000\n"
                             "2025-03-14T09:10:00Z letter:alpha:listen three 1000\n"
                             "2025-03-14T09:20:00Z letter:alpha:listen 3 1000\n";
    Write(File(), text);
    TReviewStore store = Store();
    EXPECT_EQ(store.Log().size(), 2u);
    // With the bad line skipped, two Good answers bring alpha listen to review.
    EXPECT_EQ(store.States().Find("letter:alpha:listen").state, TCardState::csReview);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("line 5 \"2025-03-14T09:10:00Z letter:alpha:listen three 1000\""), std::string::npos)
        << notices[0];
    store.Record("letter:beta:listen", TGrade::grGood, milliseconds(1));
    // The new answer is appended after the skipped line, which stays; the notice count stays at
    // one after the write.
    EXPECT_EQ(Read(File()).substr(0, text.size()), text);
    EXPECT_EQ(notices.size(), 1u) << "said once";
}

TEST_F(ReviewStore, AVersionOneFileIsMovedToStartingStatesAndKeptBeside) {
    TLetterBoxes boxes;
    // Boxes cycle 1 to 5 by letter, so every box value appears.
    for (int letter = 0; letter < alphabet::LetterCount; ++letter) boxes.SetBox(letter, letter % 5 + 1);
    const std::string old = FormatProgress(boxes);
    Write(File(), old);
    TReviewStore store = Store();
    // The version-1 bytes are kept unchanged under the .v1 name.
    EXPECT_EQ(Read(folder / "progress.txt.v1"), old);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("progress.txt.v1"), std::string::npos) << notices[0];
    // Listen and watch start where the box says; writing was never asked.
    for (int letter = 0; letter < alphabet::LetterCount; ++letter) {
        SCOPED_TRACE(LatinName(letter));
        // StartingState maps a box to a state on the store's scheduler at kStart; listen and watch
        // must each equal it, write stays default.
        const TMemoryState expected = StartingState(store.Scheduler(), boxes.Box(letter), kStart);
        EXPECT_EQ(store.States().Find(LetterItem(letter, TSkill::skListen)), expected);
        EXPECT_EQ(store.States().Find(LetterItem(letter, TSkill::skWatch)), expected);
        EXPECT_EQ(store.States().Find(LetterItem(letter, TSkill::skWrite)), TMemoryState{});
    }
    // Box 1 is new, and each box up is asked later.
    EXPECT_EQ(StartingState(store.Scheduler(), 1, kStart).state, TCardState::csNew);
    // Each box from 2 up starts in review with no repetitions, and its due time is strictly later
    // than the box below.
    for (int box = 2; box <= 5; ++box) {
        const TMemoryState state = StartingState(store.Scheduler(), box, kStart);
        EXPECT_EQ(state.state, TCardState::csReview);
        EXPECT_EQ(state.reps, 0);
        EXPECT_GT(state.due, StartingState(store.Scheduler(), box - 1, kStart).due);
    }
    // Beta is letter 1, so box 2; its starting line carries "box2" in the grade column and 0 ms,
    // timed at kStart.
    EXPECT_NE(Read(File()).find("\n2025-03-14T09:00:00Z letter:beta:listen box2 0\n"), std::string::npos);
    // The move is made once.
    notices.clear();
    // A day later, a fresh store reads the moved file: same states, no notice, and no further
    // copy.
    clock.Advance(days(1));
    const TReviewStore again = Store();
    EXPECT_EQ(again.States().All(), store.States().All());
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(FilesInFolder(), (std::vector<std::string>{"progress.lock", "progress.txt", "progress.txt.v1"}));
}

TEST_F(ReviewStore, AVersionOneFileWithABadLineMovesItsOtherLettersOn) {
    TLetterBoxes boxes;
    // Every letter in box 3, then alpha's line is set to box 6, which the move refuses: alpha gets
    // no state below.
    for (int letter = 0; letter < alphabet::LetterCount; ++letter) boxes.SetBox(letter, 3);
    std::string old = FormatProgress(boxes);
    old.replace(old.find("alpha 3"), 7, "alpha 6");
    Write(File(), old);
    TReviewStore store = Store();
    const TMemoryState three = StartingState(store.Scheduler(), 3, kStart);
    EXPECT_EQ(store.States().Find(LetterItem(0, TSkill::skListen)), TMemoryState{});
    for (int letter = 1; letter < alphabet::LetterCount; ++letter)
        EXPECT_EQ(store.States().Find(LetterItem(letter, TSkill::skListen)), three) << LatinName(letter);
    // The damaged file kept as it was, and each step said once.
    const auto names = FilesInFolder();
    // The damaged copy's name has an unfixed suffix, so it is found by prefix.
    const auto aside = std::find_if(names.begin(), names.end(),
                                    [](const std::string& n) { return n.starts_with("progress.txt.damaged-"); });
    ASSERT_NE(aside, names.end());
    EXPECT_EQ(Read(folder / *aside), old);
    // Two notices in order: how many letters were moved, then that the file is now version 2.
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_NE(notices[0].find("23 of 24"), std::string::npos) << notices[0];
    EXPECT_NE(notices[1].find("version 2"), std::string::npos) << notices[1];
    notices.clear();
    const TReviewStore again = Store();
    EXPECT_EQ(again.States().All(), store.States().All());
    EXPECT_TRUE(notices.empty());
}

// The hard link makes .v1 the same file as progress.txt, and a temporary holds the new header: a
// move cut short between its two steps.
TEST_F(ReviewStore, AMoveCutShortByACrashIsMadeAgainWithoutASecondCopy) {
    const std::string old = FormatProgress(TLetterBoxes());
    Write(File(), old);
    // The crash came after the old file was kept, before the new one replaced it.
    fs::create_hard_link(File(), folder / "progress.txt.v1");
    Write(folder / "progress.txt.tmp-a1b2c3", LogHeader());
    const TReviewStore store = Store();
    // The temporary is gone and there is one .v1 with the old bytes: the move was finished without
    // keeping a second copy.
    EXPECT_EQ(FilesInFolder(), (std::vector<std::string>{"progress.lock", "progress.txt", "progress.txt.v1"}));
    EXPECT_EQ(Read(folder / "progress.txt.v1"), old);
    // Default boxes move to no starting lines, so the log holds only the header.
    EXPECT_EQ(Read(File()), LogHeader());
}

TEST_F(ReviewStore, AFileOfANewerVersionIsLeftAloneAndProgressKeptInMemory) {
    // The header claims version 3, which the store must not rewrite.
    const std::string newer = "lirvane-progress 3\nsomething new\n";
    Write(File(), newer);
    TReviewStore store = Store();
    store.Record("letter:alpha:listen", TGrade::grGood, milliseconds(1));
    // Answers stay in memory only; the file keeps its bytes and one notice says why.
    EXPECT_TRUE(store.InMemory());
    EXPECT_EQ(store.States().Find("letter:alpha:listen").reps, 1);
    EXPECT_EQ(Read(File()), newer);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("newer"), std::string::npos) << notices[0];
}

TEST_F(ReviewStore, TwoProgramsAnsweringAtOnceLoseNothingAndEachSeesTheOthersAnswers) {
    constexpr int kAnswers = 150;
    // Each child writes a byte to done after its last answer; the parent then writes one byte per
    // child to go, so each Refresh comes after both children have finished writing.
    int done[2], go[2];
    ASSERT_EQ(pipe(done), 0);
    ASSERT_EQ(pipe(go), 0);
    std::vector<pid_t> children;
    for (int program = 0; program < 2; ++program) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The clocks start an hour apart and advance 7 s per answer, 1050 s in all, so the two
            // programs' times never coincide.
            TVirtualWallClock own(kStart + hours(program));
            // Any notice ends the child with code 3, so a notice counts as a failure.
            TReviewStore store(folder, own, [](const std::string&) { _exit(3); });
            const auto items = LetterItems();
            for (int n = 0; n < kAnswers; ++n) {
                own.Advance(seconds(7));
                // Program 0 takes even indexes and program 1 odd ones, modulo the item count.
                store.Record(items[(n * 2 + program) % items.size()], TGrade::grGood, milliseconds(n));
            }
            // Once both have answered, each knows the other's answers too.
            char c = 'd';
            if (write(done[1], &c, 1) != 1 || read(go[0], &c, 1) != 1) _exit(4);
            // Refresh reads the file anew to take in the other program's answers.
            store.Refresh();
            TMemoryStates replayed(store.Scheduler());
            replayed.Replay(store.Log());
            // Exit 0 only if all 300 answers are in the log and the states equal a fresh replay of
            // it.
            _exit(store.Log().size() == 2 * kAnswers && store.States().All() == replayed.All() ? 0 : 1);
        }
        children.push_back(child);
    }
    char c;
    for (int n = 0; n < 2; ++n) ASSERT_EQ(read(done[0], &c, 1), 1);
    // One byte per child; each child reads exactly one.
    ASSERT_EQ(write(go[1], "gg", 2), 2);
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    for (int fd : {done[0], done[1], go[0], go[1]}) close(fd);
    const TReviewStore store = Store();
    EXPECT_EQ(store.Log().size(), 2u * kAnswers);
    EXPECT_TRUE(notices.empty());
    for (int program = 0; program < 2; ++program)
        for (int n = 0; n < kAnswers; ++n) {
            // Advance runs before Record, so answer n is at 7(n+1) seconds after its program's
            // start, Good (3), lasting n ms.
            const TReview wanted{kStart + hours(program) + seconds(7 * (n + 1)),
                                 LetterItems()[(n * 2 + program) % LetterItems().size()], 3, n, 0};
            EXPECT_NE(std::find(store.Log().begin(), store.Log().end(), wanted), store.Log().end()) << n;
        }
}

// Both stores share one folder and clock; each Record takes in the other's answers first.
TEST_F(ReviewStore, TheOtherProgramsAnswersAndImportsAreTakenInBeforeTheNextAnswer) {
    TReviewStore first = Store();
    TReviewStore second = Store();
    clock.Set(kStart);
    first.Record("letter:alpha:listen", TGrade::grGood, milliseconds(1));
    clock.Set(kStart + minutes(1));
    second.Record("letter:beta:listen", TGrade::grGood, milliseconds(2));
    clock.Set(kStart + minutes(2));
    first.Record("letter:gamma:listen", TGrade::grGood, milliseconds(3));
    // Three entries: first's own two and second's answer taken in before the third.
    EXPECT_EQ(first.Log().size(), 3u);
    // The second replaces the file with an import; the first reads it anew.
    const fs::path csv = root / "more.csv";
    // One row dated a day before kStart, grade 4.
    Write(csv, "time,item,grade,duration_ms\n2025-03-13T08:00:00Z,letter:delta:write,4,900\n");
    EXPECT_EQ(second.Import(csv).added, 1u);
    clock.Set(kStart + minutes(3));
    first.Record("letter:alpha:listen", TGrade::grGood, milliseconds(4));
    // Five: the three earlier, the imported one and the new answer.
    EXPECT_EQ(first.Log().size(), 5u);
    EXPECT_EQ(first.States().Find("letter:delta:write").reps, 1);
    // A freshly opened store agrees with first, so nothing first holds is missing from the file.
    EXPECT_EQ(Store().States().All(), first.States().All());
}

TEST_F(ReviewStore, ASaveThatFailedIsTriedAgainAtTheNextAnswer) {
    // A file where the folder should be: nobody, root included, can save there.
    Write(folder, "in the way");
    TReviewStore store = Store();
    store.Record("letter:alpha:listen", TGrade::grGood, milliseconds(1));
    clock.Advance(minutes(1));
    store.Record("letter:alpha:watch", TGrade::grHard, milliseconds(2));
    // Both answers wait, with one notice for the two failed saves.
    EXPECT_EQ(store.Waiting(), 2u);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("saved at the next answer"), std::string::npos) << notices[0];
    // Removing the file lets the next answer create the folder.
    fs::remove(folder);
    clock.Advance(minutes(1));
    store.Record("letter:alpha:write", TGrade::grAgain, milliseconds(3));
    EXPECT_EQ(store.Waiting(), 0u);
    // The successful retry brings the notices to two.
    EXPECT_EQ(notices.size(), 2u);
    EXPECT_EQ(Store().Log(), store.Log());
    EXPECT_EQ(store.Log().size(), 3u);
}

TEST_F(ReviewStore, ADiskThatFillsInTheMiddleOfALineLeavesNoPartOfIt) {
    TReviewStore store = Store();
    store.Record("letter:alpha:listen", TGrade::grGood, milliseconds(1));
    const std::string before = Read(File());
    // The file may grow by 20 bytes only: the next line is written in part.
    struct sigaction ignore {}, saved {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &saved);
    rlimit limit{}, full{};
    getrlimit(RLIMIT_FSIZE, &full);
    limit = full;
    // The next line is about 45 bytes, so only its first 20 fit under this limit.
    limit.rlim_cur = before.size() + 20;
    setrlimit(RLIMIT_FSIZE, &limit);
    clock.Advance(minutes(1));
    store.Record("letter:alpha:watch", TGrade::grGood, milliseconds(2));
    const std::string during = Read(File());
    // The limit and handler are restored before any expectation, so a failing one leaves the
    // process unlimited.
    setrlimit(RLIMIT_FSIZE, &full);
    sigaction(SIGXFSZ, &saved, nullptr);
    // The file equals its earlier bytes: the partial line was removed.
    EXPECT_EQ(during, before);
    EXPECT_EQ(store.Waiting(), 1u);
    ASSERT_EQ(notices.size(), 1u);
    clock.Advance(minutes(1));
    store.Record("letter:alpha:write", TGrade::grGood, milliseconds(3));
    // The waiting answer is written before the new one, each at its own time.
    EXPECT_EQ(Read(File()), before + "2025-03-14T09:01:00Z letter:alpha:watch 3 2\n"
                                     "2025-03-14T09:02:00Z letter:alpha:write 3 3\n");
}

TEST_F(ReviewStore, ACrashsTemporariesAreCleanedAtStart) {
    Write(File(), LogHeader());
    // A leftover temporary named like the store's own, beside a file the store must not touch.
    Write(folder / "progress.txt.tmp-Zx81qP", "half a file");
    Write(folder / "notes.txt", "the learner's own");
    const TReviewStore store = Store();
    EXPECT_EQ(FilesInFolder(), (std::vector<std::string>{"notes.txt", "progress.lock", "progress.txt"}));
}

TEST_F(ReviewStore, ExportThenImportIntoAFreshFolderGivesTheSameStates) {
    TLetterBoxes boxes;
    // Beta in box 4, so the exported log starts with a moved starting line.
    boxes.SetBox(1, 4);
    Write(File(), FormatProgress(boxes));
    TReviewStore store = Store();
    Answer(store);
    const fs::path csv = root / "progress.csv";
    store.Export(csv);
    // 29 characters: the 28-byte header with its newline, then the "2" of the first time.
    EXPECT_EQ(Read(csv).substr(0, 29), "time,item,grade,duration_ms\n2");
    TReviewStore fresh = Store(root / "elsewhere");
    const auto count = fresh.Import(csv);
    EXPECT_EQ(count.added, store.Log().size());
    EXPECT_EQ(fresh.States().All(), store.States().All());
    // Reopening the other folder reads the imported file back to the same states.
    EXPECT_EQ(Store(root / "elsewhere").States().All(), store.States().All());
    // Again: every entry is there already, and the file is not touched.
    const std::string text = Read(root / "elsewhere" / "progress.txt");
    // All entries are duplicates, and the file's bytes stay the same.
    const auto again = fresh.Import(csv);
    EXPECT_EQ(again.added, 0u);
    EXPECT_EQ(again.duplicates, store.Log().size());
    EXPECT_EQ(Read(root / "elsewhere" / "progress.txt"), text);
}

TEST_F(ReviewStore, AnImportMergesInTimeOrderAndReplaysEveryState) {
    // Shift 1 makes every time one second later and the items shifted by one, so no entry equals
    // one in store's log.
    TReviewStore other = Store(root / "other");
    Answer(other, 1);
    const fs::path csv = root / "other.csv";
    other.Export(csv);
    TReviewStore store = Store();
    Answer(store);
    const auto count = store.Import(csv);
    EXPECT_EQ(count.added, other.Log().size());
    EXPECT_EQ(count.duplicates, 0u);
    // The same states as all answers replayed in time order.
    std::vector<TReview> all = store.Log();
    TMemoryStates replayed(store.Scheduler());
    replayed.Replay(all);
    // The store's states equal a replay of its whole merged log.
    EXPECT_EQ(store.States().All(), replayed.All());
    const auto log = ParseLog(Read(File()));
    ASSERT_TRUE(log.has_value());
    // The file lists all 24 answers, 12 from each store, in time order.
    EXPECT_TRUE(std::is_sorted(log->reviews.begin(), log->reviews.end(),
                               [](const TReview& a, const TReview& b) { return a.time < b.time; }));
    EXPECT_EQ(log->reviews.size(), 24u);
}

TEST_F(ReviewStore, BadInputToImportIsRefusedNamingTheLineAndChangesNothing) {
    TReviewStore store = Store();
    Answer(store);
    const std::string text = Read(File());
    const auto states = store.States().All();
    const std::string head = "time,item,grade,duration_ms\n2025-03-20T09:00:00Z,letter:alpha:listen,3,1840\n";
    const struct {
        std::string name, text, says;
    } cases[] = {
        {"unknown.csv", head + "2025-03-20T09:01:00Z,letter:alfa:listen,3,100\n", "unknown.csv: line 3: unknown item"},
        {"grade.csv", head + "2025-03-20T09:01:00Z,letter:alpha:listen,7,100\n", "grade.csv: line 3: the grade \"7\""},
        {"time.csv", head + "2025-03-20 09:01,letter:alpha:listen,3,100\n", "time.csv: line 3: \"2025-03-20 09:01\" is no UTC time"},
        {"missing.csv", "", "missing.csv: cannot be read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The missing case has empty text, so its file is never written and the import cannot read
        // it.
        if (!c.text.empty()) Write(root / c.name, c.text);
        try {
            store.Import(root / c.name);
            ADD_FAILURE() << "imported";
        } catch (const TImportError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
        EXPECT_EQ(Read(File()), text);
        EXPECT_EQ(store.States().All(), states);
    }
    // A file of a gigabyte (sparse: it takes no room) is refused before it is read.
    const fs::path huge = root / "huge.csv";
    Write(huge, head);
    // 2^30 bytes, 1024 MiB, over the 32 MiB limit the message names.
    fs::resize_file(huge, std::uintmax_t{1} << 30);
    try {
        store.Import(huge);
        ADD_FAILURE() << "imported";
    } catch (const TImportError& e) {
        EXPECT_NE(std::string(e.what()).find("huge.csv: too large (1024 MiB; at most 32 MiB)"), std::string::npos)
            << e.what();
    }
    EXPECT_EQ(Read(File()), text);
}

}  // namespace
