// Where the learner's progress lasts from one run to the next: a file in the
// user's data folder, $XDG_DATA_HOME/lirvane/progress.txt (by default
// ~/.local/share/lirvane/progress.txt), in the text of ProgressFormat.h.
//
// Every save writes a temporary file of its own in the same folder, flushes
// it to the disk and renames it over the old file, so a crash or a power cut
// at any moment leaves either the old or the new progress, never a torn file;
// two programs saving at once each rename a whole file, and the last one wins.
// A damaged or unreadable file is moved aside with a time stamp, never
// deleted; the letters on its good lines keep their boxes (ProgressFormat.h),
// written at once to a new file; a folder that cannot be written keeps the progress in memory while
// the program runs. Either is said once, in one line on standard error.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "practice/Boxes.h"

namespace practice {

class TProgressStore {
public:
    // folder empty: no folder could be found; the progress lives in memory.
    // notice receives each line meant for standard error (by default it is
    // written there).
    explicit TProgressStore(std::filesystem::path folder,
                            std::function<void(const std::string&)> notice = nullptr);

    // $XDG_DATA_HOME/lirvane when that is an absolute path, else
    // $HOME/.local/share/lirvane; empty when neither is set.
    static std::filesystem::path DefaultFolder();

    std::filesystem::path File() const { return folder_ / "progress.txt"; }
    // Whether saving has given up (or there is no folder).
    bool InMemory() const { return inMemory_; }

    // The progress saved last; a first start when there is none. A damaged
    // file is set aside first, and what could be read of it saved anew.
    TLetterBoxes Load();
    // Never throws: on failure the progress stays in memory from now on.
    void Save(const TLetterBoxes& boxes);

    // The two halves of Save, apart so that a test can stop between them:
    // the written and flushed temporary file (throws std::system_error), and
    // its rename over the progress file.
    std::filesystem::path WriteTemporary(const TLetterBoxes& boxes);
    void Commit(const std::filesystem::path& temporary);

private:
    void Notice(const std::string& line);
    // Moves the file aside, saying why and what then; false when it could
    // not be moved.
    bool SetAside(const std::string& why, const std::string& then);

    std::filesystem::path folder_;
    std::function<void(const std::string&)> notice_;
    bool inMemory_ = false;
};

}  // namespace practice
