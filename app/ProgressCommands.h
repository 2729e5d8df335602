// The learner's progress on the command line, without a window: shown as a
// table or JSON, exported as CSV, imported from CSV (practice/ReviewStore.h).
// Each returns the program's exit code: 0 done, 1 failed (said on standard
// error).
#pragma once

namespace app {

int ShowProgress(bool json);
int ExportProgress(const char* file);
int ImportProgress(const char* file);

}  // namespace app
