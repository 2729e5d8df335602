// Where the learner's answers last from one run to the next: the review log
// (ReviewLog.h, version 2 of the progress file) in the user's data folder,
// $XDG_DATA_HOME/lirvane/progress.txt (by default
// ~/.local/share/lirvane/progress.txt, ProgressStore.h's place), e.g.
//
//   # Lirvane: every answer: the time (UTC), the item, the grade (1 missed,
//   # 2 hard, 3 good, 4 easy) and the milliseconds it took.
//   lirvane-progress 2
//   2025-03-14T09:00:00Z letter:beta:listen box3 0
//   2025-03-14T09:26:53Z letter:alpha:listen 3 1840
//
// Each item's memory state is not kept: it is the log replayed through the
// scheduler (MemoryStates.h). The promises:
//
// - Every answer is one line, appended and flushed to the disk (fdatasync)
//   before Record returns; nothing already written is rewritten, so a crash
//   loses at most the line being written. A last line cut short by a crash is
//   dropped when read (and cut off the file before the next line goes on).
// - Two programs at once merge their logs: every read and append of the file
//   holds an exclusive flock on progress.lock in the same folder; an append
//   first reads what the other programs appended since this one last looked
//   (or the whole file again, when one of them replaced it), so no answer of
//   either is lost and each sees the other's.
// - A save that fails (disk full, folder read-only or gone) keeps the answers
//   in memory, says so once, and is tried again, with every answer since, at
//   the next answer (or Refresh); a line written in part is taken back.
// - A version-1 file (boxes) is moved to version 2 at the first start: the
//   old file is kept beside it as progress.txt.v1 (a link made before the new
//   file replaces it by rename, so a crash in between only repeats the move),
//   and the listen and watch items of every letter past box 1 get a line
//   "boxN" with the moment of the move: their starting memory states
//   (MemoryStates.h says how boxes map to states). A damaged file is set aside
//   as ProgressStore.h does, the letters on its good lines moved on; a file of a newer version is left alone and
//   progress kept only in memory.
// - A line that is no entry is skipped and left as it is in the file, with a
//   notice naming it.
// - Leftover temporary files of a crash (progress.txt.tmp-*) are removed when
//   the store opens.
// - Import (ReviewCsv.h) checks the whole file before it changes anything,
//   then writes the merged log, in time order, by temporary file and rename.
//
// Notices are single lines, for standard error by default.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "practice/Clock.h"
#include "practice/Fsrs.h"
#include "practice/MemoryStates.h"
#include "practice/ReviewLog.h"

namespace practice {

class TReviewStore {
public:
    using TNotice = std::function<void(const std::string&)>;

    // Reads the progress at once (moving a version-1 file on, cleaning up
    // after a crash). folder empty: no folder could be found; progress lives
    // in memory. Never throws. notice takes what went wrong; inform, when
    // given, what went well and needs no answer (a file moved on), else notice.
    explicit TReviewStore(std::filesystem::path folder, const TWallClock& clock = WallClock(),
                          TNotice notice = nullptr, TNotice inform = nullptr);
    ~TReviewStore();
    TReviewStore(const TReviewStore&) = delete;
    TReviewStore& operator=(const TReviewStore&) = delete;

    // ProgressStore.h's folder.
    static std::filesystem::path DefaultFolder();
    std::filesystem::path File() const { return folder_ / "progress.txt"; }

    // An answer given now, by the clock: logged, saved (or kept to be saved),
    // and the item's new state. Throws std::invalid_argument for an id that is
    // not well formed (Items.h) or a grade out of range, and nothing else.
    TMemoryState Record(std::string_view item, TGrade grade, std::chrono::milliseconds took);
    // Takes in what other programs saved meanwhile; saves what waits.
    void Refresh();

    const TFsrs& Scheduler() const { return fsrs_; }
    const TMemoryStates& States() const { return states_; }
    // Every entry, the saved ones and those waiting.
    const std::vector<TReview>& Log() const { return log_; }
    // Answers not on the disk yet.
    std::size_t Waiting() const { return waiting_.size(); }
    // Whether nothing is saved this run: no folder, or a newer program's file.
    bool InMemory() const { return inMemory_; }

    // The log as CSV into file (by temporary file and rename); throws
    // std::system_error.
    void Export(const std::filesystem::path& file);
    struct TImported {
        std::size_t added = 0;
        std::size_t duplicates = 0;
    };
    // Merges a CSV file's entries into the log, the ones already there left
    // out, and replays it. Throws TImportError naming the file (and the line)
    // before anything is changed.
    TImported Import(const std::filesystem::path& file);

private:
    class TLock;
    void Save();
    // With the lock (or, locked false, only reading): the file's new lines.
    void Synchronize(bool locked);
    void ReadFile(bool locked);
    void Migrate(std::string_view text, bool locked);
    void Append();
    void Reopen();
    void CleanTemporaries();
    void Notice(const std::string& line) { notice_(line); }
    void Inform(const std::string& line) { (inform_ ? inform_ : notice_)(line); }

    std::filesystem::path folder_;
    const TWallClock& clock_;
    TNotice notice_;
    TNotice inform_;
    TFsrs fsrs_;
    TMemoryStates states_{fsrs_};
    std::vector<TReview> log_;
    std::vector<TReview> waiting_;
    int file_ = -1;      // progress.txt, open to read and append
    int lockFile_ = -1;  // progress.lock
    off_t read_ = 0;     // the bytes of the file taken in
    int linesRead_ = 0;
    bool appendable_ = false;  // the file open is a version-2 log (or empty)
    bool inMemory_ = false;
    bool failing_ = false;
};

}  // namespace practice
