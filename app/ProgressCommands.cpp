/*
 * Runs the progress commands against the review store in its default folder: each builds its own
 * store, does one thing, prints the outcome through translated formats and returns the exit code.
 * Show formats the store's states with its scheduler at the wall clock's present time. Export and
 * import each turn only the exception type they catch into exit code 1 on standard error; any
 * other exception leaves the function.
 */
#include "app/ProgressCommands.h"

#include <cstdio>
#include <system_error>

#include "platform/core/Translation.h"
#include "practice/ProgressReport.h"
#include "practice/ReviewCsv.h"
#include "practice/ReviewStore.h"

namespace app {

using practice::TReviewStore;

int ShowProgress(bool json) {
    const TReviewStore store(TReviewStore::DefaultFolder());
    const auto now = practice::WallClock().Now();
    const std::string text = json ? practice::FormatProgressJson(store.States(), store.Scheduler(), now)
                                  : practice::FormatProgressTable(store.States(), store.Scheduler(), now);
    std::fputs(text.c_str(), stdout);
    return 0;
}

int ExportProgress(const char* file) {
    TReviewStore store(TReviewStore::DefaultFolder());
    try {
        store.Export(file);
    } catch (const std::system_error& e) {
        std::fprintf(stderr, platform::Translate("lirvane: cannot export the progress: %s\n"), e.what());
        return 1;
    }
    // The count printed is the size of the store's log, read after the export has finished.
    std::printf(platform::Translate("%zu entries written to %s\n"), store.Log().size(), file);
    return 0;
}

int ImportProgress(const char* file) {
    TReviewStore store(TReviewStore::DefaultFolder());
    try {
        const auto count = store.Import(file);
        std::printf(platform::Translate("%zu entries added from %s, %zu were there already\n"), count.added, file, count.duplicates);
        return 0;
    } catch (const practice::TImportError& e) {
        std::fprintf(stderr, platform::Translate("lirvane: nothing imported: %s\n"), e.what());
        return 1;
    }
}

}  // namespace app
