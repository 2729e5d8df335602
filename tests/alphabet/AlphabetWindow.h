// The alphabet window on the headless backend, as the tests drive and watch
// it: a scratch folder made current with a Gifs/ folder of fixtures, the
// recorder standing in for the sound card, the window created by the
// application object and input posted to its event queue. What the tests
// observe is read from the window's back buffer, the recorder and the record
// of error boxes.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "alphabet/Unit1.h"
#include "platform/backends/HeadlessBackend.h"
#include "platform/backends/HeadlessSound.h"
#include "platform/controls/Application.h"
#include "platform/core/SysUtils.h"
#include "tests/alphabet/HiddenResource.h"
#include "tests/alphabet/Oracles.h"
#include "tests/sound/SoundTestSupport.h"

namespace alphabettest {

namespace fs = std::filesystem;

inline const std::string kManifest = LIRVANE_MANIFEST;
inline const fs::path kFixtures = LIRVANE_ALPHABET_DATA;

// The panel fixtures' flat colours (see tests/data/alphabet/make_fixtures.sh).
inline constexpr platform::TColor kRed = platform::RGB(0xC0, 0x20, 0x20);
inline constexpr platform::TColor kGreen = platform::RGB(0x20, 0xA0, 0x40);
inline constexpr platform::TColor kBlue = platform::RGB(0x20, 0x40, 0xC0);

// Where things are in the window's client area, from the layout's numbers.
inline constexpr platform::TPoint kGroupBox1{2, 2};
inline constexpr platform::TPoint kPanel{496 + 10, 2 + 20};
inline constexpr platform::TPoint kLabel{170, 120};

inline platform::TPoint ButtonOrigin(int letter) {
    return {kGroupBox1.X + (letter % 12) * 40 + 10, kGroupBox1.Y + (letter < 12 ? 20 : 60)};
}

// A fresh folder, current while the object lives, with Gifs/ holding
// single-frame animations for some letters, a PNG under letter 8's name, a
// folder under letter 10's and files whose screens would need gigabytes under
// 13's (8000 x 8000) and 14's (65535 x 65535). Letter 7 has none.
class TScratchFolder {
public:
    TScratchFolder() : previous_(fs::current_path()) {
        std::string pattern = (fs::temp_directory_path() / "lirvane-window-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a scratch folder");
        path_ = pattern;
        fs::create_directory(path_ / "Gifs");
        const std::pair<int, const char*> files[] = {
            {4, "panel_red.gif"},  {5, "panel_green.gif"}, {6, "panel_blue.gif"},
            {9, "panel_green.gif"}, {17, "panel_blue.gif"}, {8, "png_named_gif.gif"},
            {13, "../gif/hostile/screen_8000.gif"}, {14, "../gif/hostile/screen_65535.gif"},
        };
        for (auto [letter, file] : files)
            fs::copy_file(kFixtures / file, path_ / "Gifs" / (std::to_string(letter) + ".gif"));
        fs::create_directory(path_ / "Gifs" / "10.gif");
        fs::current_path(path_);
        // The window reads the learner's progress once it shows: a new
        // learner's, never the progress of whoever runs the tests.
        if (const char* data = getenv("XDG_DATA_HOME")) savedData_ = data;
        setenv("XDG_DATA_HOME", (path_ / "data").c_str(), 1);
    }
    ~TScratchFolder() {
        if (savedData_) setenv("XDG_DATA_HOME", savedData_->c_str(), 1);
        else unsetenv("XDG_DATA_HOME");
        std::error_code ignored;
        fs::current_path(previous_, ignored);
        fs::remove_all(path_, ignored);
    }
    TScratchFolder(const TScratchFolder&) = delete;
    TScratchFolder& operator=(const TScratchFolder&) = delete;

private:
    fs::path previous_, path_;
    std::optional<std::string> savedData_;
};

class AlphabetWindow : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::make_unique<TScratchFolder>();
        backend = &platform::UseHeadlessBackend();
        if (backendPrepared) backendPrepared(*backend);
        recorder = &platform::UseHeadlessSound();
        platform::Application.Initialize();
        platform::Application.SetTitle("Lirvane");
        platform::Application.CreateForm(alphabet::Form1);
        form = alphabet::Form1;
        ButtonOracle("0U");  // read while every picture is still there
    }
    void TearDown() override {
        platform::Application.DestroyForms();
        alphabet::Form1 = nullptr;
        hidden.reset();
        platform::SetSoundBackend(nullptr);
        platform::SetBackend(nullptr);
        folder.reset();
    }

    platform::THeadlessWindow& Window() const { return *static_cast<platform::THeadlessWindow*>(form->Window()); }

    // What Run does first: show the main form; then everything queued is
    // handled and painted. Forgets the greeting.
    void ShowWindow() {
        form->Show();
        platform::Application.ProcessMessages();
        recorder->Clear();
        soundsSeen = 0;
    }

    void Post(platform::TEventKind kind, platform::TPoint at,
              platform::TMouseButton button = platform::TMouseButton::mbLeft, int clicks = 1) {
        backend->PostEvent({kind, form->Window()->Id(), at.X, at.Y, button, clicks});
    }
    // Handles and paints everything that is queued, through the loop's own dispatch.
    void HandleQueued() { platform::Application.ProcessMessages(); }

    void Click(int letter) {
        const platform::TPoint p = Plus(ButtonOrigin(letter), 14, 14);
        Post(platform::TEventKind::evMouseDown, p);
        Post(platform::TEventKind::evMouseUp, p);
        HandleQueued();
    }
    static platform::TPoint Plus(platform::TPoint p, int dx, int dy) { return {p.X + dx, p.Y + dy}; }

    // --- observations ---------------------------------------------------------------------------

    platform::TColor Pixel(int x, int y) const { return form->BackBuffer().Pixel(x, y); }

    // Whether the back buffer shows the picture keyed over the group box:
    // its key colour's pixels give the group box's background, the others
    // the picture's own.
    bool ShowsKeyed(platform::TPoint origin, const TPictureOracle& picture) const {
        const platform::TColor key = KeyColour(picture);
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) {
                const platform::TColor want = picture.At(x, y) == key ? platform::clBtnFace : picture.At(x, y);
                if (Pixel(origin.X + x, origin.Y + y) != want) return false;
            }
        return true;
    }
    // The 48 button pictures, read once: some tests take one out of the
    // executable later.
    static const TPictureOracle& ButtonOracle(const std::string& name) {
        static const std::map<std::string, TPictureOracle> pictures = [] {
            std::map<std::string, TPictureOracle> all;
            for (int i = 0; i < alphabet::LetterCount; ++i)
                for (const std::string& n : {alphabet::ReleasedPictureName(i), alphabet::PressedPictureName(i)})
                    all.emplace(n, ButtonPicture(n));
            return all;
        }();
        return pictures.at(name);
    }
    std::string ButtonShows(int letter) const {
        const platform::TPoint at = ButtonOrigin(letter);
        if (ShowsKeyed(at, ButtonOracle(alphabet::ReleasedPictureName(letter)))) return "released";
        if (ShowsKeyed(at, ButtonOracle(alphabet::PressedPictureName(letter)))) return "pressed";
        return "neither";
    }

    std::string PanelShows() const {
        static const TPictureOracle photograph = Photograph();
        bool isPhoto = true, flat = true;
        const platform::TColor first = Pixel(kPanel.X, kPanel.Y);
        for (int y = 0; y < kPanelHeight; ++y)
            for (int x = 0; x < kPanelWidth; ++x) {
                const platform::TColor c = Pixel(kPanel.X + x, kPanel.Y + y);
                isPhoto = isPhoto && c == photograph.At(x, y);
                flat = flat && c == first;
            }
        if (isPhoto) return "photograph";
        if (flat && first == kRed) return "red";
        if (flat && first == kGreen) return "green";
        if (flat && first == kBlue) return "blue";
        return "something else";
    }

    platform::TLabel* Label() const { return form->NameLabel; }
    std::string LabelText(const platform::TLabel& label) const {
        return platform::CharsetToUtf8(label.Caption(), label.Font().Charset());
    }

    // The recordings started since the last call, by name.
    std::vector<std::string> NewSounds() {
        std::vector<std::string> names;
        const auto started = recorder->Started();
        for (std::size_t k = soundsSeen; k < started.size(); ++k) names.push_back(NameOf(started[k]));
        soundsSeen = started.size();
        return names;
    }
    static std::string NameOf(const platform::THeadlessSound::TRecord& record) {
        std::vector<std::string> candidates{"GOOD_NIGT",     "GOOD_MORN",      "GOOD_NOON",     "GOOD_EVEN",
                                            "FEEDBACK_GOOD", "FEEDBACK_AGAIN", "FEEDBACK_WRONG"};
        for (int i = 0; i < alphabet::LetterCount; ++i) candidates.push_back(alphabet::PronunciationName(i));
        for (const std::string& name : candidates)
            if (record.Clip->Samples == soundtest::LayoutSamples(name)) return name;
        return "unknown sound";
    }

    // The error boxes shown since the last call, as "caption: text".
    std::vector<std::string> NewBoxes() {
        std::vector<std::string> texts;
        const auto boxes = backend->Boxes();
        for (std::size_t k = boxesSeen; k < boxes.size(); ++k)
            texts.push_back(boxes[k].caption + ": " + boxes[k].text);
        boxesSeen = boxes.size();
        return texts;
    }

    // Set by a test that needs another display before the window is made.
    std::function<void(platform::THeadlessBackend&)> backendPrepared;
    std::unique_ptr<TScratchFolder> folder;
    std::unique_ptr<THiddenResource> hidden;
    platform::THeadlessBackend* backend = nullptr;
    platform::THeadlessSound* recorder = nullptr;
    alphabet::TForm1* form = nullptr;
    std::size_t soundsSeen = 0, boxesSeen = 0;
};

}  // namespace alphabettest
