/*
 * Keeps the answers on disk as the version-2 review log, and in memory as log_ with the states
 * replayed from it. Each save or import takes the flock (TLock). Synchronize then checks that the
 * named file is still the one open and reads, through ReadFile, only the bytes past read_;
 * ReadFile hands any file that is not version 2 to Migrate. Only after that does Append write
 * waiting_ at the end. read_ and linesRead_ record how far the file has been taken in, so they
 * must move together with the file; failures become system_error, which Save and the constructor
 * turn into notices.
 */
#include "practice/ReviewStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <stdexcept>
#include <system_error>
#include <tuple>

#include "practice/DurableFile.h"
#include "practice/Items.h"
#include "practice/ProgressFormat.h"
#include "practice/ProgressStore.h"
#include "practice/ReviewCsv.h"

namespace practice {

namespace fs = std::filesystem;

namespace {

// Uses errno as it stands at the call, so it must be called before anything else can change errno;
// the path becomes the message.
[[noreturn]] void Fail(const fs::path& file, int error = errno) {
    throw std::system_error(error, std::generic_category(), file.string());
}

std::string Quoted(std::string_view text) {
    std::string quoted(1, '"');
    quoted.append(text);
    quoted += '"';
    return quoted;
}

// A stable sort: entries with the same time keep their order in the log.
std::vector<TReview> InTimeOrder(std::vector<TReview> log) {
    std::stable_sort(log.begin(), log.end(), [](const TReview& a, const TReview& b) { return a.time < b.time; });
    return log;
}

std::string Lines(const std::vector<TReview>& log) {
    std::string text;
    text.reserve(log.size() * 48);
    for (const TReview& review : log) text += FormatLogLine(review);
    return text;
}

}  // namespace

// The exclusive flock on progress.lock, for one read or write of the file.
class TReviewStore::TLock {
public:
    // Throws std::system_error when the lock file cannot be made or locked.
    explicit TLock(TReviewStore& store) : store_(store) {
        const fs::path file = store.folder_ / "progress.lock";
        // The lock file is opened once and kept in lockFile_ until the store is destroyed; each
        // TLock only locks and unlocks it.
        if (store.lockFile_ < 0) {
            store.lockFile_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
            if (store.lockFile_ < 0) Fail(file);
        }
        int result;
        // A signal that interrupts the wait makes it try again; any other failure throws.
        while ((result = ::flock(store.lockFile_, LOCK_EX)) != 0 && errno == EINTR) {
        }
        if (result != 0) Fail(file);
    }
    ~TLock() { ::flock(store_.lockFile_, LOCK_UN); }
    TLock(const TLock&) = delete;
    TLock& operator=(const TLock&) = delete;

private:
    TReviewStore& store_;
};

TReviewStore::TReviewStore(fs::path folder, const TWallClock& clock, TNotice notice, TNotice inform)
    : folder_(std::move(folder)), clock_(clock), notice_(std::move(notice)), inform_(std::move(inform)),
      inMemory_(folder_.empty()) {
    // Without a notice callback, lines go to standard error.
    if (!notice_) notice_ = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
    if (inMemory_) {
        Notice("lirvane: no data folder (neither XDG_DATA_HOME nor HOME is set); progress is kept only while the "
               "program runs");
        return;
    }
    std::error_code ec;
    // A folder that is not there yet is no error: nothing is read, and the first save creates it.
    if (!fs::is_directory(folder_, ec)) return;
    try {
        // Temporaries are removed only under the lock, since another program holding it may be
        // writing one.
        TLock lock(*this);
        CleanTemporaries();
        Synchronize(true);
    } catch (const std::system_error&) {
        // A folder that cannot be written: read what is there all the same.
        try {
            // Without the lock nothing on disk changes: a torn last line only keeps the file from
            // being appended to, and a version-1 file is read into memory.
            Synchronize(false);
        } catch (const std::system_error& e) {
            Notice(std::string("lirvane: cannot read progress (") + e.what() + "); starting afresh");
        }
    }
}

TReviewStore::~TReviewStore() {
    if (file_ >= 0) ::close(file_);
    if (lockFile_ >= 0) ::close(lockFile_);
}

fs::path TReviewStore::DefaultFolder() { return TProgressStore::DefaultFolder(); }

void TReviewStore::CleanTemporaries() {
    // Removes each folder entry whose name starts with the temporary prefix for progress.txt;
    // errors are ignored.
    const std::string prefix = TemporaryPrefix(File());
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder_, ec))
        if (entry.path().filename().string().starts_with(prefix)) fs::remove(entry.path(), ec);
}

void TReviewStore::Reopen() {
    // Forgets the open file and how far it was read, so the next Synchronize reads the whole file
    // again from its header.
    if (file_ >= 0) ::close(file_);
    file_ = -1;
    read_ = 0;
    linesRead_ = 0;
    appendable_ = false;
}

void TReviewStore::Synchronize(bool locked) {
    if (file_ >= 0) {
        // Another program may have replaced the file (an import, a move to version 2), someone may have
        // cut it short or taken it away: then it is read anew.
        struct stat open {}, named {};
        // A different inode or device means the name now points to another file (replaced by
        // rename); a size below read_ means the file was cut; a failed stat means it is gone.
        if (::fstat(file_, &open) != 0 || ::stat(File().c_str(), &named) != 0 || open.st_ino != named.st_ino ||
            open.st_dev != named.st_dev || open.st_size < read_)
            Reopen();
    }
    if (file_ < 0) {
        // Falls back to read-only, so a file that cannot be written is still read.
        file_ = ::open(File().c_str(), O_RDWR | O_APPEND | O_CLOEXEC);
        if (file_ < 0) file_ = ::open(File().c_str(), O_RDONLY | O_CLOEXEC);
        if (file_ < 0 && errno != ENOENT) Fail(File());
        // A whole new reading: what this program has not saved yet comes after it.
        log_ = waiting_;
        states_.Replay(log_);
        if (file_ < 0) {
            appendable_ = true;  // none yet: the first append makes it
            return;
        }
    }
    ReadFile(locked);
}

void TReviewStore::ReadFile(bool locked) {
    struct stat status {};
    if (::fstat(file_, &status) != 0) Fail(File());
    // Nothing new since the last read.
    if (status.st_size == read_) return;
    // pread reads at read_ without moving the file offset.
    std::string text(static_cast<std::size_t>(status.st_size - read_), '\0');
    const ssize_t got = ::pread(file_, text.data(), text.size(), read_);
    if (got < 0) Fail(File());
    text.resize(static_cast<std::size_t>(got));
    // Only a read from byte 0 sees the header, so the version is checked only then.
    if (read_ == 0) {
        const int version = ProgressVersion(text);
        // A newer file is neither read nor written: inMemory_ stops every later save.
        if (version > 2) {
            inMemory_ = true;
            Notice("lirvane: the progress file " + File().string() + " was written by a newer Lirvane (version " +
                   std::to_string(version) + "); progress is kept only while the program runs");
            return;
        }
        if (version != 2 && !text.empty()) return Migrate(text, locked);
    }
    // The header is required only when reading from byte 0; later reads are appended lines,
    // numbered on from linesRead_.
    auto log = ParseLog(text, read_ == 0, linesRead_ + 1);
    if (!log) return Migrate(text, locked);  // a header "lirvane-progress 2" cut short
    appendable_ = true;
    // With the lock, the torn line is cut off so that the next append starts a line of its own;
    // without the lock the file is only read, and appending waits until a locked read has cut it.
    if (log->torn && locked) {
        if (::ftruncate(file_, read_ + static_cast<off_t>(log->wholeLength)) != 0) Fail(File());
        Notice("lirvane: the last line of " + File().string() +
               " was cut short (a crash while it was written) and is dropped: " + Quoted(*log->torn));
    } else if (log->torn) {
        appendable_ = false;
    }
    if (!log->skipped.empty())
        Notice("lirvane: " + std::to_string(log->skipped.size()) + " line(s) of " + File().string() +
               " are no answer and are skipped, the first: line " + std::to_string(log->skipped[0].first) + " " +
               Quoted(log->skipped[0].second));
    // read_ moves only to the end of the last whole line, so a torn line left in the file is read
    // again next time.
    read_ += static_cast<off_t>(log->wholeLength);
    linesRead_ += log->wholeLines;
    bool inOrder = true;
    // The && stops applying at the first entry Apply refuses; the Replay below then rebuilds every
    // state from the merged log.
    for (const TReview& review : log->reviews) inOrder = inOrder && states_.Apply(review);
    if (log_.empty()) {
        log_ = std::move(log->reviews);
    } else {
        log_.insert(log_.end(), std::make_move_iterator(log->reviews.begin()),
                    std::make_move_iterator(log->reviews.end()));
    }
    if (!inOrder) states_.Replay(log_);
}

void TReviewStore::Migrate(std::string_view text, bool locked) {
    // Nothing is appended to a file that is not version 2 yet.
    appendable_ = false;
    std::optional<TLetterBoxes> boxes;
    if (locked) {
        // The older store reads it, or sets it aside as damaged with its
        // notice and saves anew what it could read of it.
        TProgressStore older(folder_, notice_);
        boxes = older.Load();
        if (older.InMemory()) inMemory_ = true;
        std::error_code ec;
        // When the older store has set the file aside, nothing is left to move, so the store
        // starts as if there were no file.
        if (!fs::exists(File(), ec)) {
            Reopen();
            log_ = waiting_;
            states_.Replay(log_);
            appendable_ = !inMemory_;
            return;
        }
    } else {
        // Unlocked, the boxes come from the text already read, and nothing on disk changes.
        boxes = ReadProgress(text).Boxes;
    }
    const TInstant now = clock_.Now();
    std::vector<TReview> starts;
    // Only letters past the first box get starting entries, one for listen and one for watch,
    // stamped now with grade 0; e.g. a letter in box 3 gives two entries with startBox 3.
    for (int letter = 0; boxes && letter < alphabet::LetterCount; ++letter)
        if (boxes->Box(letter) > FirstBox)
            for (TSkill skill : {TSkill::skListen, TSkill::skWatch})
                starts.push_back({now, LetterItem(letter, skill), 0, 0, boxes->Box(letter)});
    if (locked && !inMemory_) {
        try {
            // Kept by a link first: a crash before the rename only repeats the move.
            fs::path kept = File().string() + ".v1";
            // EEXIST means a kept copy exists: if it is this very file, a crashed move is being
            // repeated and the link stands; otherwise the next name is tried: .v1-2, .v1-3 and so
            // on.
            for (int n = 2; ::link(File().c_str(), kept.c_str()) != 0; ++n) {
                if (errno != EEXIST) Fail(kept);
                std::error_code ec;
                if (fs::equivalent(kept, File(), ec)) break;
                kept = File().string() + ".v1-" + std::to_string(n);
            }
            // The folder is synced so that the link is on disk before ReplaceFile puts the new log
            // under the name.
            SyncFolder(folder_);
            ReplaceFile(File(), LogHeader() + Lines(starts));
            Inform("lirvane: the progress file " + File().string() +
                   " now keeps every answer (version 2); the old one is kept as " + kept.string());
            // The new file is read again from its start, and waiting_ comes along through
            // Synchronize.
            Reopen();
            return Synchronize(true);
        } catch (const std::system_error& e) {
            Notice(std::string("lirvane: cannot move the progress file to version 2 (") + e.what() +
                   "); tried again at the next answer");
        }
    }
    // Until it is moved: the boxes' states in memory, nothing appended to the old file.
    log_ = starts;
    log_.insert(log_.end(), waiting_.begin(), waiting_.end());
    states_.Replay(log_);
    // Reopen leaves appendable_ false and read_ 0, so the next Save comes back here and tries the
    // move again.
    Reopen();
}

void TReviewStore::Append() {
    if (file_ < 0) {
        std::error_code ec;
        // The folder and the file are created on the first append when there were none.
        fs::create_directories(folder_, ec);
        file_ = ::open(File().c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (file_ < 0) Fail(File());
    }
    // The header goes only on a file with nothing read from it yet.
    std::string text = read_ == 0 ? LogHeader() : std::string();
    text += Lines(waiting_);
    try {
        WriteAll(file_, text, File());
        // read_ moves only after fdatasync, so an answer counts as saved only once it is on the
        // disk.
        if (::fdatasync(file_) != 0) Fail(File());
    } catch (...) {
        // No part of a line stays behind to be glued to the next one.
        if (::ftruncate(file_, read_) != 0) Reopen();
        throw;
    }
    read_ += static_cast<off_t>(text.size());
    // The header's lines are counted too, so line numbers in later notices match the file.
    linesRead_ += static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    waiting_.clear();
}

void TReviewStore::Save() {
    if (inMemory_) return;
    // Counted before Append clears waiting_, for the notice below.
    const std::size_t waited = waiting_.size();
    try {
        std::error_code ec;
        fs::create_directories(folder_, ec);
        TLock lock(*this);
        Synchronize(true);
        // Synchronize may have found a file of a newer version.
        if (inMemory_) return;
        if (!appendable_) throw std::system_error(std::make_error_code(std::errc::operation_not_permitted),
                                                  File().string() + " is not yet of version 2");
        if (!waiting_.empty()) Append();
        // failing_ makes a run of failed saves give one notice, and the first success after them
        // give another.
        if (failing_) Notice("lirvane: progress saved again (" + std::to_string(waited) + " answers at once)");
        failing_ = false;
    } catch (const std::system_error& e) {
        if (!failing_)
            Notice(std::string("lirvane: cannot save progress (") + e.what() +
                   "); the answers are kept and saved at the next answer");
        failing_ = true;
    }
}

TMemoryState TReviewStore::Record(std::string_view item, TGrade grade, std::chrono::milliseconds took) {
    if (!IsWellFormedItem(item)) throw std::invalid_argument("no item id: " + std::string(item));
    if (static_cast<int>(grade) < FirstGrade || static_cast<int>(grade) > LastGrade)
        throw std::invalid_argument("a grade is 1 to 4");
    // Clamped to 0 through LongestAnswerMs before narrowing to int, so a huge duration cannot
    // overflow.
    const int ms = static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(took.count(), 0, LongestAnswerMs));
    const TReview review{clock_.Now(), std::string(item), static_cast<int>(grade), ms, 0};
    log_.push_back(review);
    waiting_.push_back(review);
    // When Apply refuses the entry, every state is rebuilt from the whole log.
    if (!states_.Apply(review)) states_.Replay(log_);
    // Save turns a failed write into a notice and keeps the answer in waiting_.
    Save();
    return states_.Find(item);
}

void TReviewStore::Refresh() {
    std::error_code ec;
    // With nothing waiting and no folder, there is nothing to read or save, and Save is not
    // called, so it does not create the folder.
    if (!waiting_.empty() || fs::is_directory(folder_, ec)) Save();
}

void TReviewStore::Export(const fs::path& file) {
    Refresh();
    // Writes what is in memory even when Refresh could not save.
    ReplaceFile(file, FormatCsv(InTimeOrder(log_)));
}

TReviewStore::TImported TReviewStore::Import(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw TImportError(0, std::string("cannot be read (") + std::strerror(errno) + ")", file.string());
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    // Only a regular file of known size is checked against MaxImportBytes; the shift by 20 shows
    // the sizes in MiB.
    if (!ec && fs::is_regular_file(file, ec) && size > MaxImportBytes)
        throw TImportError(0, "too large (" + std::to_string(size >> 20) + " MiB; at most " +
                                  std::to_string(MaxImportBytes >> 20) + " MiB)", file.string());
    std::vector<TReview> entries;
    try {
        // The whole CSV is read and checked before the lock is taken or anything changes.
        entries = ReadCsv(in);
    } catch (const TImportError& e) {
        throw e.In(file.string());
    }
    if (inMemory_) throw TImportError(0, "progress cannot be saved here, so nothing is imported", file.string());
    TImported count;
    try {
        fs::create_directories(folder_, ec);
        TLock lock(*this);
        Synchronize(true);
        if (!appendable_) throw std::system_error(std::make_error_code(std::errc::operation_not_permitted),
                                                  File().string() + " is not yet of version 2");
        using TKey = std::tuple<TInstant, std::string, int, int, int>;
        // Entries are the same when all five fields match; a duplicate within the CSV itself is
        // counted as a duplicate too.
        const auto key = [](const TReview& r) { return TKey{r.time, r.item, r.grade, r.startBox, r.durationMs}; };
        std::set<TKey> known;
        for (const TReview& review : log_) known.insert(key(review));
        std::vector<TReview> merged = log_;
        for (TReview& review : entries) {
            if (known.insert(key(review)).second)
                merged.push_back(std::move(review));
            else
                ++count.duplicates;
        }
        count.added = merged.size() - log_.size();
        // With no new entry, the file is not rewritten.
        if (count.added == 0) return count;
        ReplaceFile(File(), LogHeader() + Lines(InTimeOrder(std::move(merged))));
        // The waiting answers are already in log_, and so in the new file.
        waiting_.clear();
        // The replaced file is a new inode: it is read again from the start, and every state
        // replayed.
        Reopen();
        Synchronize(true);
    } catch (const std::system_error& e) {
        throw TImportError(0, std::string("cannot be merged into the progress (") + e.what() + ")", file.string());
    }
    return count;
}

}  // namespace practice
