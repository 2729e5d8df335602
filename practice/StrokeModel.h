// The handwriting model: for every letter, the forms its animation writes
// (the capital, then the small form; sigma's two small forms) and each form's
// strokes in writing order, each stroke the pen's path in its direction.
// Points are in the writing panel's pixels (192 x 144, y down), where the
// animations draw them. The model is the embedded text resource STROKES,
// made by assets/tools/make_strokes.py from the same tables as the GIFs:
//
//   lirvane-strokes 1
//   letter INDEX NAME
//   form
//   stroke X Y X Y ...
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace practice {

struct TPenPoint {
    double X = 0, Y = 0;
    bool operator==(const TPenPoint&) const = default;
};
using TStroke = std::vector<TPenPoint>;

struct TLetterForm {
    std::vector<TStroke> Strokes;
};

struct TLetterModel {
    int Index = -1;
    std::string Name;
    std::vector<TLetterForm> Forms;
    int StrokeCount() const;
};

class TStrokeModel {
public:
    // Throws std::runtime_error naming the line of anything else than the
    // format above, or of a letter out of order.
    static TStrokeModel Parse(std::string_view text);
    // The program's own model, read from its resources at the first call;
    // null when the resource is missing or damaged (the writing mode is then
    // not offered).
    static const TStrokeModel* Embedded();

    int LetterCount() const { return static_cast<int>(letters_.size()); }
    const TLetterModel& Letter(int index) const { return letters_.at(index); }

private:
    std::vector<TLetterModel> letters_;
};

}  // namespace practice
