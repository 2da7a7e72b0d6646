#!/usr/bin/env python3
"""Compares the words that the browser shows for HTML pages with those of a reference reading.

    bench/html_words.py [--verbose] [PAGE...]        by default every HTML page under /usr/share/doc

The browser's text comes from the real executable (bench/page_text.vorn). The reference is Python's html.parser,
which gives the text of every element but scripts, styles and the head, with its character references decoded;
the page's bytes are decoded as the page says, or as UTF-8 where they all are, or else in the code page. Both
texts are cut into words, runs of letters and digits, after the reference's characters that the code page lacks
have become the browser's stand-in. A page keeps the share of the reference's words that the browser shows as
often. Mojibake is a run of characters of the code page that reads as UTF-8, the several bytes of one character
shown one by one, where the reference has no such run.

Prints one line for each page that keeps less than 99% of its words or shows mojibake, and then the figures;
pages with a form are counted apart, since their controls need not show. The status is 1 when a page without a
form falls short.
"""

import argparse
import collections
import html.parser
import re
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
sys.dont_write_bytecode = True
sys.path.insert(0, str(ROOT / "tests"))
from sandbox import Sandbox, vorn_command  # noqa: E402

CODE_PAGE = "cp1252"
STAND_IN = "?"
WANTED_SHARE = 0.99
PAGES_TO_A_RUN = 20
WORD = re.compile(r"\w+")
UTF8_RUN = re.compile(rb"[\xc2-\xf4][\x80-\xbf]+")
CHARSET = re.compile(rb"""<meta[^>]*?charset\s*=\s*["']?\s*([-\w]+)""", re.IGNORECASE)

# Where a line breaks or a paragraph ends, words that touch in the source are apart.
BREAKS = set("""address article aside blockquote body br caption center dd div dl dt figcaption figure footer form h1
h2 h3 h4 h5 h6 header hr html li main nav ol p pre section table tbody td tfoot th thead tr ul""".split())
HIDDEN = {"head", "script", "style", "title"}
IN_HEAD = {"base", "head", "html", "link", "meta", "noscript", "script", "style", "title"}


class Reference(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.pieces, self.hidden, self.has_form = [], [], False

    def end_head(self):
        self.hidden = [open_tag for open_tag in self.hidden if open_tag != "head"]

    def handle_starttag(self, tag, attributes):
        self.has_form |= tag == "form"
        if tag not in IN_HEAD:  # a head that has no end tag ends here
            self.end_head()
        if tag in HIDDEN:
            self.hidden.append(tag)
        if tag in BREAKS:
            self.pieces.append("\n")

    def handle_endtag(self, tag):
        if tag in self.hidden:
            del self.hidden[len(self.hidden) - 1 - self.hidden[::-1].index(tag) :]
        if tag in BREAKS:
            self.pieces.append("\n")

    def handle_data(self, data):
        if self.hidden == ["head"] and data.strip():
            self.end_head()
        if not self.hidden:
            self.pieces.append(data)


def decoded(page):
    declared = CHARSET.search(page[:4096])
    charset = declared.group(1).decode().lower() if declared else None
    if charset in ("utf-8", "utf8"):
        return page.decode("utf-8", "replace")
    if charset is None:
        try:
            return page.decode("utf-8")
        except UnicodeDecodeError:
            pass
    return page.decode(CODE_PAGE, "replace")


def in_code_page(text):
    text = text.replace("\u00ad", "")  # a soft hyphen shows only where it breaks a line
    return "".join(c if c.encode(CODE_PAGE, "ignore") or c == "\0" else STAND_IN for c in text)


def reference_text(path):
    reader = Reference()
    reader.feed(decoded(path.read_bytes()))
    reader.close()
    return in_code_page("".join(reader.pieces)), reader.has_form


def shown_texts(paths):
    """The text of each page as the browser shows it, or None where it failed."""
    texts = {}
    with Sandbox() as sandbox:
        for start in range(0, len(paths), PAGES_TO_A_RUN):
            run = paths[start : start + PAGES_TO_A_RUN]
            names = ["/local/" + str(path.resolve()) for path in run]
            output = subprocess.run([*vorn_command(), "-main", ROOT / "bench" / "page_text.vorn", *names],
                                    cwd=sandbox.home, env=sandbox.environment, capture_output=True,
                                    timeout=60 * len(run)).stdout
            for path, name in zip(run, names):
                marker = b"=== " + name.encode() + b"\n"
                begins = output.find(marker)
                if begins < 0:
                    texts[path] = None
                    continue
                ends = output.find(b"\n=== ", begins + len(marker))
                piece = output[begins + len(marker) : ends if ends >= 0 else len(output)]
                texts[path] = piece
    return texts


def from_code_page(shown):
    return "".join(bytes([byte]).decode(CODE_PAGE, "ignore") or chr(byte) for byte in shown)


def compare(path, shown):
    reference, has_form = reference_text(path)
    wanted = collections.Counter(WORD.findall(reference))
    if shown is None:
        return 0.0, wanted, has_form, 0
    found = collections.Counter(WORD.findall(from_code_page(shown)))
    missing = wanted - found
    total = sum(wanted.values())
    share = 1.0 if total == 0 else 1 - sum(missing.values()) / total
    mojibake = sum(1 for run in UTF8_RUN.findall(shown) if is_utf8(run) and from_code_page(run) not in reference)
    return share, missing, has_form, mojibake


def is_utf8(run):
    try:
        run.decode("utf-8")
        return True
    except UnicodeDecodeError:
        return False


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--verbose", action="store_true", help="name some missing words of every page")
    parser.add_argument("pages", nargs="*", type=Path)
    options = parser.parse_args()
    pages = options.pages or sorted(
        path for path in Path("/usr/share/doc").rglob("*") if path.suffix in (".html", ".htm") and path.is_file())
    texts = shown_texts(pages)

    short, with_form, mojibake_pages, failed, lowest, lowest_with_form = 0, 0, 0, 0, 1.0, 1.0
    for path in pages:
        share, missing, has_form, mojibake = compare(path, texts[path])
        with_form += has_form
        failed += texts[path] is None
        mojibake_pages += mojibake > 0
        if has_form:
            lowest_with_form = min(lowest_with_form, share)
        else:
            lowest = min(lowest, share)
            short += share < WANTED_SHARE
        if share < WANTED_SHARE or mojibake or options.verbose:
            words = " ".join(word for word, _ in missing.most_common(8))
            note = " (has a form)" if has_form else ""
            failure = " FAILED" if texts[path] is None else ""
            print(f"{share:7.2%} {mojibake:4d} mojibake {path}{note}{failure}: {words}")
    print(f"{len(pages)} pages, {with_form} with a form, {failed} failed; of those without a form, {short} keep "
          f"less than {WANTED_SHARE:.0%} of their words, the fewest {lowest:.2%}, and of those with one the fewest "
          f"{lowest_with_form:.2%}; {mojibake_pages} show mojibake")
    return 1 if short or mojibake_pages or failed else 0


if __name__ == "__main__":
    sys.exit(main())
