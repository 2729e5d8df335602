#!/usr/bin/python3
"""Holds the reading tables to their rules and names every row that breaks one.

  check_reading.py [FOLDER]   (default: assets/reading)

Words: a Greek spelling in composed form; words of two syllables or more (by
their IPA) carry exactly one stress mark, monosyllables none but the few that
are told apart by it, words in capitals only none; σ never ends a word and ς
ends it only; the IPA uses the tables' symbols and marks the stress of every
word of two syllables or more; the Russian transcription is the one the IPA
gives; every unit a word names is a known unit its spelling really shows; a
pair is mutual and differs only in the stress mark or the diaeresis; every
word has its recording. Units: all of them, each shown by at least 8 words,
their examples words that show them. Letters: each of the 24 in at least 10
words. At least 20 stress pairs and a diaeresis pair.

Exits non-zero on any finding, one line each, FILE:LINE: what is wrong.
"""
import collections
import os
import sys

import reading_tables as rt

MIN_WORDS_PER_UNIT = 8
MIN_WORDS_PER_LETTER = 10
MIN_STRESS_PAIRS = 20
MIN_DIAERESIS_PAIRS = 1
PLACES = {"initial", "medial", "final", "before-voiced", "before-voiceless", "before-e-i"}
LETTERS = "αβγδεζηθικλμνξοπρστυφχψω"
CYRILLIC = set("абвгдеёжзийклмнопрстуфхцчшщъыьэюя") | {"θ", "ð", "ɣ", rt.ACUTE}


def check_word(path, row, findings):
    word = row["word"]

    def bad(message):
        findings.append("%s:%d: %s: %s" % (path, row.line, word, message))

    if rt.nfc(word) != word:
        bad("not in composed (NFC) form")
    if not word or any(c not in rt.GREEK_LOWER and c not in rt.GREEK_UPPER for c in word):
        bad("letters other than Greek")
        return
    tokens = rt.ipa_tokens(row["ipa"])
    if not tokens:
        bad("IPA [%s] has a symbol the tables do not use" % row["ipa"])
        return
    syllables = rt.syllables(row["ipa"])
    marks = sum(1 for c in word if c in rt.ACCENTED)
    if rt.is_capitals_only(word):
        pass
    elif syllables >= 2 and marks != 1:
        bad("%d syllables [%s] but %d stress marks; a word of two or more carries one" % (syllables, row["ipa"], marks))
    elif syllables == 1 and marks and word not in rt.MARKED_MONOSYLLABLES:
        bad("a monosyllable with a stress mark (only %s carry one)" % ", ".join(sorted(rt.MARKED_MONOSYLLABLES)))
    if tokens.count(rt.STRESS) != (1 if syllables >= 2 else 0):
        bad("IPA [%s] must mark the stress once in a word of two syllables or more, never in a monosyllable"
            % row["ipa"])
    low = word.lower()
    if "ς" in low[:-1]:
        bad("final sigma ς inside the word")
    if low.endswith("σ"):
        bad("σ at the end of the word, where ς is written")
    expected = rt.transcription_ru(row["ipa"])
    if row["transcription_ru"] != expected:
        bad("transcription_ru %s is not what the IPA gives: %s" % (row["transcription_ru"], expected))
    if any(c not in CYRILLIC for c in row["transcription_ru"]):
        bad("transcription_ru has letters other than Russian ones, θ, ð and ɣ")
    for language in rt.LANGUAGES:
        if not row["meaning_" + language].strip():
            bad("no meaning_" + language)
    for unit in row["units"].split():
        if unit not in rt.UNIT_TESTS:
            bad("unknown unit %s" % unit)
        elif not rt.shows(unit, word):
            bad("names unit %s, which its spelling does not show" % unit)


def pair_kind(a, b):
    """"stress" or "diaeresis" when the two differ only in that, else None."""
    if a == b:
        return None
    if rt.plain(a) == rt.plain(b):
        return "stress"
    undo = lambda s: "".join(rt.DIAERESIS.get(rt.base(c), rt.base(c)) for c in s.lower())
    return "diaeresis" if undo(a) == undo(b) else None


def check(folder):
    units_path = os.path.join(folder, "units.tsv")
    words_path = os.path.join(folder, "words.tsv")
    try:
        units, words = rt.tables(folder)
    except (rt.TableError, OSError, UnicodeDecodeError) as e:
        return [str(e)], {}
    findings = []
    by_word = {}
    for row in words:
        if row["word"] in by_word:
            findings.append("%s:%d: %s: written twice (first on line %d)"
                            % (words_path, row.line, row["word"], by_word[row["word"]].line))
            continue
        by_word[row["word"]] = row
        check_word(words_path, row, findings)

    pairs = collections.Counter()
    for word, row in by_word.items():
        other = row["pair"]
        if not other:
            continue
        kind = pair_kind(word, other)
        if other not in by_word:
            findings.append("%s:%d: %s: its pair %s is not in the table" % (words_path, row.line, word, other))
        elif by_word[other]["pair"] != word:
            findings.append("%s:%d: %s: its pair %s does not name it back" % (words_path, row.line, word, other))
        elif kind is None:
            findings.append("%s:%d: %s: its pair %s differs in more than the stress mark or the diaeresis"
                            % (words_path, row.line, word, other))
        elif word < other and (kind == "diaeresis" or rt.syllables(row["ipa"]) >= 2):
            pairs[kind] += 1
    if pairs["stress"] < MIN_STRESS_PAIRS:
        findings.append("%s: %d stress pairs, fewer than %d" % (words_path, pairs["stress"], MIN_STRESS_PAIRS))
    if pairs["diaeresis"] < MIN_DIAERESIS_PAIRS:
        findings.append("%s: no diaeresis pair" % words_path)

    seen_units = {}
    for row in units:
        unit = row["id"]
        where = "%s:%d: %s" % (units_path, row.line, unit)
        if unit not in rt.UNIT_TESTS:
            findings.append("%s: unknown unit (the asset tools know %s)" % (where, ", ".join(rt.UNIT_TESTS)))
            continue
        if unit in seen_units:
            findings.append("%s: written twice (first on line %d)" % (where, seen_units[unit]))
            continue
        seen_units[unit] = row.line
        for column in ["spelling"] + ["rule_" + language for language in rt.LANGUAGES]:
            if not row[column].strip():
                findings.append("%s: no %s" % (where, column))
        for column in ["ipa"] + ["sound_" + language for language in rt.LANGUAGES]:
            for part in row[column].split("; "):
                place, _, sound = part.rpartition("=")
                if (place and place not in PLACES) or not sound or any(not v for v in sound.split("|")):
                    findings.append("%s: %s part %r is not [PLACE=]SOUND[|SOUND...]" % (where, column, part))
        examples = row["examples"].split()
        if not examples:
            findings.append("%s: no examples" % where)
        for example in examples:
            if example not in by_word:
                findings.append("%s: example %s is not in words.tsv" % (where, example))
            elif unit not in by_word[example]["units"].split():
                findings.append("%s: example %s does not name the unit" % (where, example))
        shown_by = sum(1 for r in by_word.values() if unit in r["units"].split())
        if shown_by < MIN_WORDS_PER_UNIT:
            findings.append("%s: shown by %d words, fewer than %d" % (where, shown_by, MIN_WORDS_PER_UNIT))
    for unit in rt.UNIT_TESTS:
        if unit not in seen_units:
            findings.append("%s: no row for unit %s" % (units_path, unit))

    letters = collections.Counter()
    for word in by_word:
        for letter in set(rt.plain(word).replace("ς", "σ").translate(str.maketrans("ϊϋ", "ιυ"))):
            letters[letter] += 1
    for letter in LETTERS:
        if letters[letter] < MIN_WORDS_PER_LETTER:
            findings.append("%s: the letter %s is in %d words, fewer than %d"
                            % (words_path, letter, letters[letter], MIN_WORDS_PER_LETTER))

    for word, row in by_word.items():
        recording = rt.speech_file(folder, word)
        try:
            with open(recording, "rb") as f:
                start = f.read(64)
        except OSError:
            findings.append("%s:%d: %s: no recording %s" % (words_path, row.line, word, recording))
            continue
        if not (start.startswith(b"OggS") and b"OpusHead" in start):
            findings.append("%s:%d: %s: %s is not an Ogg Opus file" % (words_path, row.line, word, recording))

    summary = {"words": len(by_word), "units": len(seen_units), "stress pairs": pairs["stress"],
               "diaeresis pairs": pairs["diaeresis"]}
    return findings, summary


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "reading")
    findings, summary = check(folder)
    for line in findings:
        print(line)
    if summary:
        print(", ".join("%d %s" % (n, what) for what, n in summary.items()))
    if findings:
        print("%d findings" % len(findings))
        return 1
    print("the reading tables keep their rules")
    return 0


if __name__ == "__main__":
    sys.exit(main())
