// Writing files so that a crash or a power cut leaves the old or the new
// content, never a torn file: a temporary file in the same folder, flushed to
// the disk, renamed over the old one, and the folder's entry flushed too.
// Errors are thrown as std::system_error naming the file.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace practice {

// Writes all of text to fd, going on after interruptions.
void WriteAll(int fd, std::string_view text, const std::filesystem::path& file);
// Makes the folder's entries (a rename, a new file) last.
void SyncFolder(const std::filesystem::path& folder);
// The temporaries of file are named file.tmp-XXXXXX (what a crash may leave).
std::string TemporaryPrefix(const std::filesystem::path& file);
// text in a new, flushed temporary beside file, readable like the user's
// other files.
std::filesystem::path WriteTemporary(const std::filesystem::path& file, std::string_view text);
// Renames temporary over file (removing the temporary when that fails).
void CommitTemporary(const std::filesystem::path& temporary, const std::filesystem::path& file);
void ReplaceFile(const std::filesystem::path& file, std::string_view text);

}  // namespace practice
