// Where the program's data files are read from: a letter's handwriting
// animation and the reading tables and recordings. The working directory comes
// first (the animations by the catalogue's path text as it stands, the reading
// data under assets/reading/); a file that is not there is read from the copy
// installed with the program, so the program finds its data wherever it is
// started.
#pragma once

#include <string>

namespace alphabet {

// The installed data folder: bin/../share/lirvane under any prefix, ending in
// a slash.
std::string InstalledDataFolder();
// Its Gifs folder, ending in a slash.
std::string InstalledAnimationFolder();

// localPath when that file exists; else installedFolder + installedName when
// that exists; else localPath, which the caller then finds missing.
std::string DataFile(const std::string& localPath, const std::string& installedName,
                     const std::string& installedFolder);

// AnimationPath(index) when that file exists; else the file of the same name
// in installedFolder when that exists; else AnimationPath(index), which the
// caller then finds missing, as before.
std::string AnimationFile(int index, const std::string& installedFolder);
// The same with InstalledAnimationFolder().
std::string AnimationFile(int index);

// A file of the reading data by its name inside the data's folder
// ("words.tsv", "speech/μπαμπάς.opus"): assets/reading/NAME in the working
// directory, else reading/NAME in installedDataFolder.
std::string ReadingFile(const std::string& name, const std::string& installedDataFolder);
// The same with InstalledDataFolder().
std::string ReadingFile(const std::string& name);

}  // namespace alphabet
