"""Pages written as HTML manuals are, read by the browser and held against a reference reading of their words."""

import subprocess
import sys
import unittest

import harness

FIXTURES = harness.SOURCE_DIR / "tests" / "language" / "html" / "fixtures"
COMPARISON = harness.SOURCE_DIR / "bench" / "html_words.py"


class ShownWords(unittest.TestCase):
    def test_each_page_keeps_its_words_and_shows_no_mojibake(self):
        pages = sorted(FIXTURES.glob("*.html"))
        result = subprocess.run([sys.executable, COMPARISON, *pages], capture_output=True, text=True,
                                timeout=harness.TIME_LIMIT)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertRegex(result.stdout, rf"^{len(pages)} pages, 1 with a form, 0 failed; of those without a form, 0 ")


if __name__ == "__main__":
    unittest.main()
