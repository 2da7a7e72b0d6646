"""Pages written as HTML manuals are, read by the browser and held against a reference reading of their words."""

import http.server
import random
import shlex
import string
import subprocess
import sys
import unittest

import harness

FIXTURES = harness.SOURCE_DIR / "tests" / "language" / "html" / "fixtures"
COMPARISON = harness.SOURCE_DIR / "bench" / "html_words.py"
PAGE_TEXT = harness.SOURCE_DIR / "bench" / "page_text.vorn"


class ShownWords(unittest.TestCase):
    def test_each_page_shows_its_words_and_nothing_else(self):
        pages = sorted(FIXTURES.glob("*.html"))
        result = subprocess.run([sys.executable, COMPARISON, *pages], capture_output=True, text=True,
                                timeout=harness.TIME_LIMIT)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertRegex(result.stdout, rf"^{len(pages)} pages, 1 with a form, 0 failed; 0 fall short")


class FaultsFound(harness.ConsoleTest):
    def test_a_browser_that_misreads_a_page_makes_it_fall_short(self):
        """The browser's output spoilt by a filter, by a few characters of a long page, is a page that falls short."""
        if len(harness.vorn_command()) > 1:
            self.skipTest("an emulator runs the browser, and the filter that spoils its output is no program for it")
        words = " ".join(f"word{i}" for i in range(400))
        page = self.write("page.html", f"<p>{words} caf&eacute; &#x110000; <b>bold</b> ok")
        faults = {  # a stand-in for a character of the code page, beside a blank where the reference has one
            "stand-in": (r"s/\xe9/?/", "1 show stand-ins"),
            "markup": (r"s/bold/<b class=\"x\">bold/", "1 show markup")}
        for fault, (edit, complaint) in faults.items():
            with self.subTest(fault):
                command = f"{shlex.join(harness.vorn_command())} \"$@\" | sed '{edit}'"
                browser = self.write(f"{fault}.sh", f"#!/bin/sh\n{command}\n")
                browser.chmod(0o755)
                result = subprocess.run([sys.executable, COMPARISON, page], capture_output=True, text=True,
                                        env={**self.sandbox.environment, "VORN": str(browser)},
                                        timeout=harness.TIME_LIMIT)
                self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
                self.assertIn("1 fall short: 0 lose 1% of their words", result.stdout)
                self.assertIn(complaint, result.stdout)


class DebugOutput(harness.ConsoleTest):
    def test_a_page_of_many_unknown_names_names_each_once_in_time_that_grows_with_the_page(self):
        letters = random.Random(1)
        names = {"qz" + "".join(letters.choices(string.ascii_lowercase, k=letters.randint(4, 30)))
                 for _ in range(100000)}
        page = self.write("names.html", "".join(f"<{name}>w &{name}; <{name}>" for name in names))
        output = self.run_vorn("-main", PAGE_TEXT, f"/local/{page}").stdout
        self.assertEqual(output.count("\nunkown tag qz"), len(names))
        self.assertEqual(output.count("\nSymbolic entity qz"), len(names))


class UnclosedTags(harness.ConsoleTest):
    def test_pages_of_tags_left_open_are_read_in_memory_in_proportion_to_them(self):
        lines = "".join(f"line {number}\n" for number in range(1000))
        pages = {"headings": "<h1>x" * 100000, "links": "<a href=x>x" * 100000,
                 "styled-headings": "<h2><b>x " * 5000, "blocks": f"<pre>{lines}" * 150}
        for name, body in pages.items():
            self.write(f"{name}.html", f"<html><body>{body} end-of-{name}")
        result = self.run_vorn("-main", PAGE_TEXT, *(f"/local/{self.home}/{name}.html" for name in pages),
                               address_space=512 << 20)
        self.assertEqual(result.returncode, 0, result.stderr[-2000:])
        self.assertNotIn("=== failed", result.stdout)
        for name in pages:
            self.assertIn(f"end-of-{name}", result.stdout)


class Charsets(harness.ConsoleTest):
    def test_the_reply_says_how_a_page_is_written_before_the_page_does(self):
        page = b"<meta charset=utf-8><p>caf\xc3\xa9 and \xe9."

        class Server(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                charset = self.path.strip("/").removesuffix(".html")
                self.send_response(200)
                self.send_header("Content-Type", "text/html" + (f"; Charset={charset}" if charset != "none" else ""))
                self.end_headers()
                self.wfile.write(page)

            def log_message(self, *_):
                pass

        server = self.serve(handler=Server).replace("http://", "/http/")
        shown = {"ISO-8859-1": "caf\xc3\xa9 and \xe9.", "UTF-8": "caf\xe9 and ?.", "none": "caf\xe9 and ?."}
        pages = [f"{server}/{charset}.html" for charset in shown]
        output = self.run_vorn("-main", PAGE_TEXT, *pages).stdout
        for (charset, text), page in zip(shown.items(), pages):
            with self.subTest(charset=charset):
                self.assertIn(f"=== {page}\n{text}", output.replace("\n\n", "\n"))


if __name__ == "__main__":
    unittest.main()
