// Where a letter's handwriting animation is read from. The working directory's
// Gifs folder comes first, by the catalogue's path text as it stands; a letter
// whose file is not there is read from the copy installed with the program, so
// the program shows its animations wherever it is started.
#pragma once

#include <string>

namespace alphabet {

// The installed copy: the data folder beside the program's own folder
// (bin/../share/lirvane/Gifs under any prefix), ending in a slash.
std::string InstalledAnimationFolder();

// AnimationPath(index) when that file exists; else the file of the same name
// in installedFolder when that exists; else AnimationPath(index), which the
// caller then finds missing, as before.
std::string AnimationFile(int index, const std::string& installedFolder);
// The same with InstalledAnimationFolder().
std::string AnimationFile(int index);

}  // namespace alphabet
