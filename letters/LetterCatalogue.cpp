#include "letters/LetterCatalogue.h"

#include "platform/core/SysUtils.h"

namespace alphabet {
namespace {

// The stored bytes, Windows-1253, one byte per character.
constexpr const char* kStoredNames[LetterCount] = {
    "\xC1, \xE1 (\xDC\xEB\xF6\xE1)",  // Α, α (άλφα)
    "\xC2, \xE2 (\xE2\xDE\xF4\xE1)",  // Β, β (βήτα)
    "\xC3, \xE3 (\xE3\xDC\xEC\xE1)",  // Γ, γ (γάμα)
    "\xC4, \xE4 (\xE4\xDD\xEB\xF4\xE1)",  // Δ, δ (δέλτα)
    "\xC5, \xE5 (\xDD\xF8\xE9\xEB\xEF\xED)",  // Ε, ε (έψιλον)
    "\xC6, \xE6 (\xE6\xDE\xF4\xE1)",  // Ζ, ζ (ζήτα)
    "\xC7, \xE7 (\xDE\xF4\xE1)",  // Η, η (ήτα)
    "\xC8, \xE8 (\xE8\xDE\xF4\xE1)",  // Θ, θ (θήτα)
    "\xC9, \xE9 (\xE3\xE9\xFE\xF4\xE1)",  // Ι, ι (γιώτα)
    "\xCA, \xEA (\xEA\xDC\xF0\xE1)",  // Κ, κ (κάπα)
    "\xCB, \xEB (\xEB\xDC\xEC\xE4\xE1)",  // Λ, λ (λάμδα)
    "\xCC, \xEC (\xEC\xE9)",  // Μ, μ (μι)
    "\xCD, \xED (\xED\xE9)",  // Ν, ν (νι)
    "\xCE, \xEE (\xEE\xE9)",  // Ξ, ξ (ξι)
    "\xCF, \xEF (\xFC\xEC\xE9\xEA\xF1\xEF\xED)",  // Ο, ο (όμικρον)
    "\xD0, \xF0 (\xF0\xE9)",  // Π, π (πι)
    "\xD1, \xF1 (\xF1\xEF)",  // Ρ, ρ (ρο)
    "\xD3, \xF3, \xF2 (\xF3\xDF\xE3\xEC\xE1)",  // Σ, σ, ς (σίγμα)
    "\xD4, \xF4 (\xF4\xE1\xF5)",  // Τ, τ (ταυ)
    "\xD5, \xF5 (\xFD\xF8\xE9\xEB\xEF\xED)",  // Υ, υ (ύψιλον)
    "\xD6, \xF6 (\xF6\xE9)",  // Φ, φ (φι)
    "\xD7, \xF7 (\xF7\xE9)",  // Χ, χ (χι)
    "\xD8, \xF8 (\xF8\xE9)",  // Ψ, ψ (ψι)
    "\xD9, \xF9 (\xF9\xEC\xDD\xE3\xE1)",  // Ω, ω (ωμέγα)
};

}  // namespace

std::array<std::string, LetterCount> LetterNames;

namespace {

// Module start and end of the unit: the texts are built before main runs and
// released after it returns, in the orders the window's first home used.
struct TLetterNamesModule {
    TLetterNamesModule() {
        for (int i = 0; i < LetterCount; ++i) LetterNames[i] = kStoredNames[i];
    }
    ~TLetterNamesModule() {
        for (int i = LetterCount - 1; i >= 0; --i) {
            LetterNames[i].clear();
            LetterNames[i].shrink_to_fit();
        }
    }
};

// Constructed after LetterNames (same unit, later definition), so destroyed first.
TLetterNamesModule letterNamesModule;

}  // namespace

std::string ReleasedPictureName(int index) { return platform::IntToStr(index) + "U"; }
std::string PressedPictureName(int index) { return platform::IntToStr(index) + "D"; }
std::string PronunciationName(int index) { return "LETTER_" + platform::IntToStr(index); }
std::string AnimationPath(int index) { return "Gifs\\\\" + platform::IntToStr(index) + ".gif"; }

}  // namespace alphabet
