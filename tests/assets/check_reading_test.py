#!/usr/bin/python3
"""The reading tables' check finds what is planted in a copy of the tables:
each case changes one line of the real tables (or takes one recording away)
and must be reported on that line, and the untouched copy must pass.

  check_reading_test.py SOURCE_DIR
"""
import os
import shutil
import sys
import tempfile
import unittest

SOURCE = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else os.getcwd()
sys.path.insert(0, os.path.join(SOURCE, "assets", "tools"))
import check_reading  # noqa: E402

TABLES = os.path.join(SOURCE, "assets", "reading")

# (what is planted, file, the line's first field, function of the line, a piece of
# the finding, and where the finding is told when not on the planted line).
CASES = [
    ("a word without its stress mark", "words.tsv", "μπαμπάς",
     lambda l: l.replace("μπαμπάς", "μπαμπας", 1), "2 syllables [baˈbas] but 0 stress marks"),
    ("two stress marks", "words.tsv", "ντομάτα",
     lambda l: l.replace("ντομάτα", "ντόμάτα", 1), "but 2 stress marks"),
    ("a monosyllable with a mark", "words.tsv", "γιος",
     lambda l: l.replace("γιος", "γιός", 1), "a monosyllable with a stress mark"),
    ("σ at a word's end", "words.tsv", "καφές",
     lambda l: l.replace("καφές", "καφέσ", 1), "σ at the end of the word"),
    ("ς inside a word", "words.tsv", "σπίτι",
     lambda l: l.replace("σπίτι", "ςπίτι", 1), "final sigma ς inside the word"),
    ("a unit the spelling does not show", "words.tsv", "μαμά",
     lambda l: l.replace("\tstress\t", "\tou stress\t", 1), "names unit ou, which its spelling does not show"),
    ("a Latin o in a Greek word", "words.tsv", "νερό",
     lambda l: l.replace("νερό", "νeρό", 1), "letters other than Greek"),
    ("a transcription the IPA does not give", "words.tsv", "νερό",
     lambda l: l.replace("неро́", "не́ро", 1), "is not what the IPA gives: неро́"),
    ("a pair that does not name the word back", "words.tsv", "πότε",
     lambda l: l.replace("\tποτέ\t", "\tμαμά\t", 1), "its pair μαμά does not name it back"),
    ("a unit shown by too few words", "words.tsv", "υιοθετημένη",
     lambda l: l.replace("yi stress", "stress", 1), "yi: shown by 7 words, fewer than 8",
     ("units.tsv", "yi")),
    ("an example that is not a word", "units.tsv", "ts",
     lambda l: l.replace("τσάι", "τσάιι", 1), "example τσάιι is not in words.tsv"),
    ("a row with a field too few", "words.tsv", "ψωμί",
     lambda l: l.rsplit("\t", 1)[0], "8 fields where the header names 9"),
]


class PlantedErrors(unittest.TestCase):
    def setUp(self):
        self.folder = self.copy()

    def copy(self):
        folder = tempfile.mkdtemp()
        for name in ("units.tsv", "words.tsv"):
            shutil.copy(os.path.join(TABLES, name), folder)
        os.mkdir(os.path.join(folder, "speech"))
        for name in os.listdir(os.path.join(TABLES, "speech")):
            os.symlink(os.path.join(TABLES, "speech", name), os.path.join(folder, "speech", name))
        self.addCleanup(shutil.rmtree, folder)
        return folder

    def plant(self, file, key, change):
        path = os.path.join(self.folder, file)
        with open(path, encoding="utf-8") as f:
            lines = f.read().split("\n")
        number = next(i for i, l in enumerate(lines) if l.split("\t")[0] == key) + 1
        lines[number - 1] = change(lines[number - 1])
        with open(path, "w", encoding="utf-8") as f:
            f.write("\n".join(lines))
        return "%s:%d: " % (path, number)

    def test_the_tables_as_they_are_pass(self):
        findings, summary = check_reading.check(self.folder)
        self.assertEqual(findings, [])
        self.assertGreaterEqual(summary["words"], 300)

    def test_each_planted_error_is_found_on_its_line(self):
        for what, file, key, change, message, *told in CASES:
            with self.subTest(what):
                self.folder = self.copy()
                where = self.plant(file, key, change)
                if told:
                    where = self.plant(*told[0], lambda l: l)
                findings, _ = check_reading.check(self.folder)
                self.assertTrue(any(f.startswith(where) and message in f for f in findings),
                                "%s: wanted %r at %s, got:\n%s" % (what, message, where, "\n".join(findings)))

    def test_a_word_without_its_recording_is_found(self):
        os.remove(os.path.join(self.folder, "speech", "τσάι.opus"))
        where = self.plant("words.tsv", "τσάι", lambda l: l)
        findings, _ = check_reading.check(self.folder)
        self.assertEqual(len(findings), 1, findings)
        self.assertTrue(findings[0].startswith(where) and "no recording" in findings[0], findings)


if __name__ == "__main__":
    unittest.main()
