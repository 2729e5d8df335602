"""The reading tables (assets/reading/units.tsv and words.tsv) as the asset
tools see them: reading the files, where each unit shows in a spelling, the
syllables and stress of the broad IPA, and the Russian transcription the IPA
gives. make_reading.py and check_reading.py share it, so the recordings and
the check hold the tables to the same rules.
"""
import os
import re
import unicodedata

# The learner's languages: each has its unit sounds and rules and its word meanings.
LANGUAGES = ["ru", "en", "uk"]
UNIT_COLUMNS = (["id", "spelling", "ipa"] + [c + "_" + l for l in LANGUAGES for c in ("sound", "rule")]
                + ["examples"])
WORD_COLUMNS = (["word", "ipa", "transcription_ru"] + ["meaning_" + l for l in LANGUAGES]
                + ["units", "pair", "speech"])

# Monosyllables written with a stress mark: it tells them from their unmarked
# twins (ή "or" against η "the", πού "where?" against που "that").
MARKED_MONOSYLLABLES = {"ή", "πού", "πώς"}

ACCENTED = {"ά": "α", "έ": "ε", "ή": "η", "ί": "ι", "ό": "ο", "ύ": "υ", "ώ": "ω", "ΐ": "ϊ", "ΰ": "ϋ"}
DIAERESIS = {"ϊ": "ι", "ϋ": "υ", "ΐ": "ι", "ΰ": "υ"}
GREEK_LOWER = set("αβγδεζηθικλμνξοπρστυφχψωςάέήίόύώϊϋΐΰ")
GREEK_UPPER = set("ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩΪΫ")
VOICED_CONSONANTS = set("βγδλμνρ")
# Spellings of e and i after a consonant: what makes γ, κ and χ soft.
FRONT_VOWELS = ("αι", "αί", "ει", "εί", "οι", "οί", "υι", "υί", "ε", "έ", "ι", "ί", "η", "ή", "υ", "ύ", "ϊ", "ΐ")

IPA_VOWELS = set("aeiou")
IPA_CONSONANTS = ["ts", "dz", "p", "b", "t", "d", "k", "g", "c", "ɟ", "f", "v", "θ", "ð", "s", "z", "x", "ɣ", "ç",
                  "ʝ", "m", "n", "ɲ", "ŋ", "l", "ʎ", "r"]
STRESS = "ˈ"


class TableError(Exception):
    pass


class Row(dict):
    """A table row: its columns by name, and the line it came from."""
    line = 0


def read_table(path, columns):
    """Rows of a tab-separated table whose first line that is not a comment
    names the columns. Lines starting with "#" and blank lines are skipped."""
    rows = []
    header = None
    with open(path, encoding="utf-8") as f:
        for number, text in enumerate(f, 1):
            text = text.rstrip("\n")
            if not text.strip() or text.startswith("#"):
                continue
            fields = text.split("\t")
            if header is None:
                header = fields
                missing = [c for c in columns if c not in header]
                if missing:
                    raise TableError("%s:%d: the header lacks the columns %s" % (path, number, ", ".join(missing)))
                continue
            if len(fields) != len(header):
                raise TableError("%s:%d: %d fields where the header names %d" % (path, number, len(fields), len(header)))
            row = Row(zip(header, fields))
            row.line = number
            rows.append(row)
    if header is None:
        raise TableError("%s: no header line" % path)
    return rows


def tables(folder):
    return (read_table(os.path.join(folder, "units.tsv"), UNIT_COLUMNS),
            read_table(os.path.join(folder, "words.tsv"), WORD_COLUMNS))


def speech_file(folder, word):
    """Where a word's recording lies: speech/WORD.opus beside the tables."""
    return os.path.join(folder, "speech", word + ".opus")


def base(letter):
    return ACCENTED.get(letter, letter)


def plain(spelling):
    """Lower case without stress marks; the diaeresis is kept."""
    return "".join(base(c) for c in spelling.lower())


def is_capitals_only(spelling):
    return all(c in GREEK_UPPER for c in spelling)


# A vowel pair is one sound unless its first letter carries the stress mark
# (ρολόι, τσάι) or its second the diaeresis (παϊδάκια).
def _pair(spelling, first, second):
    low = spelling.lower()
    return any(low[i] == first and base(low[i + 1]) == second and low[i + 1] not in DIAERESIS
               for i in range(len(low) - 1))


def _letters_before_front_vowel(spelling, letter):
    low = spelling.lower()
    for i, c in enumerate(low):
        if c != letter or (i > 0 and low[i - 1] == "γ" and letter in "γκ"):
            continue
        if letter == "γ" and i + 1 < len(low) and low[i + 1] in "γκχξ":
            continue
        if low.startswith(FRONT_VOWELS, i + 1):
            return True
    return False


def _consonant_pair(pair):
    return lambda s: pair in plain(s)


UNIT_TESTS = {
    "ai": lambda s: _pair(s, "α", "ι"),
    "ei": lambda s: _pair(s, "ε", "ι"),
    "oi": lambda s: _pair(s, "ο", "ι"),
    "yi": lambda s: _pair(s, "υ", "ι"),
    "ou": lambda s: _pair(s, "ο", "υ"),
    "au": lambda s: _pair(s, "α", "υ"),
    "eu": lambda s: _pair(s, "ε", "υ"),
    "mp": _consonant_pair("μπ"),
    "nt": _consonant_pair("ντ"),
    "gk": _consonant_pair("γκ"),
    "gg": _consonant_pair("γγ"),
    "gch": _consonant_pair("γχ"),
    "gx": _consonant_pair("γξ"),
    "ts": _consonant_pair("τσ"),
    "tz": _consonant_pair("τζ"),
    "soft-g": lambda s: _letters_before_front_vowel(s, "γ"),
    "soft-k": lambda s: _letters_before_front_vowel(s, "κ"),
    "soft-ch": lambda s: _letters_before_front_vowel(s, "χ"),
    "voiced-s": lambda s: any(a == "σ" and b in VOICED_CONSONANTS for a, b in zip(plain(s), plain(s)[1:])),
    "stress": lambda s: any(c in ACCENTED for c in s),
    "diaeresis": lambda s: any(c in DIAERESIS for c in s),
    "final-s": lambda s: s.endswith("ς"),
}


def shows(unit, spelling):
    """Whether the spelling has the unit's letters where its rule applies."""
    return UNIT_TESTS[unit](spelling)


def ipa_tokens(ipa):
    """The IPA's sounds, stress marks apart; None where a symbol is not one of the table's."""
    out = []
    i = 0
    while i < len(ipa):
        if ipa[i] == STRESS or ipa[i] in IPA_VOWELS:
            out.append(ipa[i])
            i += 1
            continue
        for c in IPA_CONSONANTS:
            if ipa.startswith(c, i):
                out.append(c)
                i += len(c)
                break
        else:
            return None
    return out


def syllables(ipa):
    return sum(1 for t in ipa_tokens(ipa) or [] if t in IPA_VOWELS)


# The Russian transcription: Cyrillic letters for the sounds Russian has, θ, ð
# and ɣ for the three it lacks, the stress as an acute over the vowel.
ACUTE = "\u0301"
_RU_CONSONANTS = {"p": "п", "b": "б", "t": "т", "d": "д", "k": "к", "g": "г", "c": "к", "ɟ": "г", "f": "ф",
                  "v": "в", "θ": "θ", "ð": "ð", "s": "с", "z": "з", "x": "х", "ɣ": "ɣ", "ç": "х", "ʝ": "й",
                  "m": "м", "n": "н", "ɲ": "н", "ŋ": "н", "l": "л", "ʎ": "л", "r": "р", "ts": "ц", "dz": "дз"}
_RU_VOWELS = {"a": "а", "e": "е", "i": "и", "o": "о", "u": "у"}
_RU_AFTER_PALATAL = {"a": "я", "o": "ьо", "u": "ю", "e": "е", "i": "и"}
_PALATAL = {"c", "ɟ", "ç", "ʎ", "ɲ"}


def transcription_ru(ipa):
    out = []
    stressed = False
    previous = None
    for t in ipa_tokens(ipa) or []:
        if t == STRESS:
            stressed = True
            continue
        if t in IPA_VOWELS:
            if previous in _PALATAL:
                letter = _RU_AFTER_PALATAL[t]
            elif t == "e" and (previous is None or previous in IPA_VOWELS):
                letter = "э"
            else:
                letter = _RU_VOWELS[t]
            if stressed:
                letter += ACUTE
                stressed = False
            out.append(letter)
        else:
            out.append(_RU_CONSONANTS[t])
        previous = t
    return "".join(out)


def nfc(text):
    return unicodedata.normalize("NFC", text)


# espeak-ng's IPA brought to the table's broad symbols: its secondary stress
# and its near-close [ɪ] (the second of two vowels it runs together) dropped
# or read as [i], its [j] as the fricative [ʝ] it voices, and every stress
# mark moved from the syllable's start to just before its vowel, since the
# two place it differently; it marks monosyllables too, the table does not.
def comparable(ipa):
    ipa = ipa.replace("ˌ", "").replace("ɡ", "g").replace("ɪ", "i").replace("j", "ʝ").replace(".", "")
    ipa = re.sub(r"\s+", "", ipa)
    out = []
    pending = False
    for ch in ipa:
        if ch == STRESS:
            pending = True
            continue
        if pending and ch in IPA_VOWELS:
            out.append(STRESS)
            pending = False
        out.append(ch)
    if sum(1 for ch in out if ch in IPA_VOWELS) < 2:
        out = [ch for ch in out if ch != STRESS]   # a monosyllable's stress goes without saying
    return "".join(out)
