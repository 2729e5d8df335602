// The animation of a letter is taken from the working directory's Gifs first,
// by the catalogue's path text, and from the installed copy where it is missing;
// the reading data likewise, from assets/reading/ and then the installed reading/.
#include "letters/AnimationFiles.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using alphabet::AnimationFile;
using alphabet::ReadingFile;

namespace {

// A fresh folder made current, holding a working-directory Gifs/ and an
// installed copy, each with some letters.
class TTwoFolders {
public:
    TTwoFolders() : previous_(fs::current_path()) {
        std::string pattern = (fs::temp_directory_path() / "lirvane-anim-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a scratch folder");
        path_ = pattern;
        fs::create_directories(path_ / "work" / "Gifs");
        fs::create_directories(path_ / "share" / "Gifs");
        for (int letter : {1, 2}) std::ofstream(path_ / "work" / "Gifs" / (std::to_string(letter) + ".gif")) << "x";
        for (int letter : {2, 3, 4}) std::ofstream(path_ / "share" / "Gifs" / (std::to_string(letter) + ".gif")) << "x";
        // A folder under a letter's name is no animation.
        fs::create_directory(path_ / "work" / "Gifs" / "4.gif");
        fs::create_directories(path_ / "work" / "assets" / "reading" / "speech");
        fs::create_directories(path_ / "share" / "reading" / "speech");
        for (const char* name : {"words.tsv", "speech/μαμά.opus"})
            std::ofstream(path_ / "work" / "assets" / "reading" / name) << "x";
        for (const char* name : {"words.tsv", "units.tsv", "speech/μαμά.opus", "speech/γάλα.opus"})
            std::ofstream(path_ / "share" / "reading" / name) << "x";
        fs::current_path(path_ / "work");
    }
    ~TTwoFolders() {
        std::error_code ignored;
        fs::current_path(previous_, ignored);
        fs::remove_all(path_, ignored);
    }
    std::string Installed() const { return (path_ / "share" / "Gifs").string() + "/"; }
    std::string InstalledData() const { return (path_ / "share").string() + "/"; }

private:
    fs::path previous_, path_;
};

}  // namespace

TEST(AnimationFiles, WorkingDirectoryFirstThenTheInstalledCopy) {
    TTwoFolders folders;
    const std::string installed = folders.Installed();
    struct Case {
        int letter;
        std::string expected;
    } cases[] = {
        {1, "Gifs\\\\1.gif"},            // only in the working directory
        {2, "Gifs\\\\2.gif"},            // in both: the working directory wins
        {3, installed + "3.gif"},        // only installed
        {4, installed + "4.gif"},        // a folder of that name in the working directory
        {5, "Gifs\\\\5.gif"},            // nowhere: the catalogue's text, found missing
    };
    for (const Case& k : cases) EXPECT_EQ(AnimationFile(k.letter, installed), k.expected) << k.letter;
    EXPECT_EQ(AnimationFile(3, ""), "Gifs\\\\3.gif");
}

TEST(AnimationFiles, ReadingDataFromTheWorkingDirectoryFirstThenTheInstalledCopy) {
    TTwoFolders folders;
    const std::string installed = folders.InstalledData();
    struct Case {
        std::string name, expected;
    } cases[] = {
        {"words.tsv", "assets/reading/words.tsv"},                    // in both: the working directory wins
        {"units.tsv", installed + "reading/units.tsv"},               // only installed
        {"speech/μαμά.opus", "assets/reading/speech/μαμά.opus"},
        {"speech/γάλα.opus", installed + "reading/speech/γάλα.opus"},
        {"speech/νερό.opus", "assets/reading/speech/νερό.opus"},      // nowhere: found missing
    };
    for (const Case& k : cases) EXPECT_EQ(ReadingFile(k.name, installed), k.expected) << k.name;
}
