/*
 * Reads the handwriting model from its line-based text into letters, forms and strokes, and serves
 * one parsed copy from the program's resources. Parse walks the text line by line: the header must
 * come first, then letter, form and stroke items, each form joining the latest letter and each
 * stroke the latest form, so the order of the lines is their nesting. A line that breaks this
 * throws an error naming its line number, and Embedded turns such an error into null.
 */
#include "practice/StrokeModel.h"

#include <memory>
#include <sstream>
#include <stdexcept>

#include "platform/core/Resources.h"

namespace practice {

// Sums the strokes of every form; a capital of 3 strokes and a small form of 2 give 5.
int TLetterModel::StrokeCount() const {
    int count = 0;
    for (const TLetterForm& form : Forms) count += static_cast<int>(form.Strokes.size());
    return count;
}

TStrokeModel TStrokeModel::Parse(std::string_view text) {
    TStrokeModel model;
    std::istringstream in{std::string(text)};
    std::string line;
    int number = 0;
    // Captures number by reference, so the message names the line being read when it is thrown,
    // not when the lambda is made.
    const auto damaged = [&number](const std::string& why) {
        return std::runtime_error("stroke model, line " + std::to_string(number) + ": " + why);
    };
    bool header = false;
    while (std::getline(in, line)) {
        ++number;
        // Skipped lines are still counted, so error messages name the line as it stands in the
        // text.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string word;
        fields >> word;
        // The first line that is not skipped must be the header with version 1, so any item before
        // it fails.
        if (!header) {
            int version = 0;
            if (word != "lirvane-strokes" || !(fields >> version) || version != 1) throw damaged("not a stroke model");
            header = true;
        } else if (word == "letter") {
            TLetterModel letter;
            // Letters must be numbered 0, 1, 2… in the order they appear, because each index must
            // equal the count read so far; Letter(i) then finds the letter numbered i.
            if (!(fields >> letter.Index >> letter.Name) || letter.Index != model.LetterCount())
                throw damaged("letter out of order");
            model.letters_.push_back(std::move(letter));
        } else if (word == "form") {
            if (model.letters_.empty()) throw damaged("form before any letter");
            model.letters_.back().Forms.emplace_back();
        } else if (word == "stroke") {
            if (model.letters_.empty() || model.letters_.back().Forms.empty()) throw damaged("stroke before any form");
            TStroke stroke;
            TPenPoint p;
            while (fields >> p.X >> p.Y) stroke.push_back(p);
            if (!fields.eof() || stroke.size() < 2) throw damaged("a stroke needs two points or more");
            model.letters_.back().Forms.back().Strokes.push_back(std::move(stroke));
        } else {
            throw damaged("unknown item '" + word + "'");
        }
    }
    if (!header) throw std::runtime_error("stroke model: empty");
    // Empty forms are checked only after the whole text is read, because a form's strokes come on
    // the lines after it.
    for (const TLetterModel& letter : model.letters_)
        for (const TLetterForm& form : letter.Forms)
            if (form.Strokes.empty()) throw std::runtime_error("stroke model: a form of " + letter.Name + " is empty");
    return model;
}

const TStrokeModel* TStrokeModel::Embedded() {
    // The lambda runs once, at the first call, and every later call returns the same pointer, null
    // included.
    static const std::unique_ptr<TStrokeModel> model = []() -> std::unique_ptr<TStrokeModel> {
        const platform::TResource* resource = platform::FindResource("STROKES", "RCDATA");
        if (resource == nullptr) return nullptr;
        try {
            return std::make_unique<TStrokeModel>(Parse(
                {reinterpret_cast<const char*>(resource->data), static_cast<std::size_t>(resource->size)}));
        } catch (const std::runtime_error&) {
            return nullptr;
        }
    }();
    return model.get();
}

}  // namespace practice
