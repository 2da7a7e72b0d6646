#!/usr/bin/env python3
"""Compares the words that the browser shows for HTML pages with those of a reference reading.

    bench/html_words.py [--verbose] [PAGE...]        by default every HTML page under /usr/share/doc

The browser's text comes from the real executable (bench/page_text.vorn). The reference is Python's html.parser,
which gives the text of every element but scripts, styles and the head, with its character references decoded;
the page's bytes are decoded as the page says, or as UTF-8 where they all are, or else in the code page. The
reference's characters then become what the browser shows for them: one that the code page lacks the browser's
stand-in, a space that it lacks a blank, and a mark that shows nothing nothing. Both texts are cut into words,
runs of letters and digits.

A page falls short where the browser loses words, or shows words that the page lacks, either for 1% of the
reference's words or more; where it shows markup as text, a tag or an attribute with its value that the
reference does not show; where it shows more stand-ins than the reference has, or a stand-in with letters
and digits beside it that the reference lacks, so standing in for characters that the code page holds; or
where it shows mojibake, a run of characters of the code page that reads as UTF-8, the several bytes of one
character shown one by one, where the reference has no such run.

Prints one line for each page that falls short, and then the figures. The status is 1 when a page falls short.
"""

import argparse
import collections
import dataclasses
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
# A stand-in with the letters and digits beside it, so that one that the browser shows where the reference has
# a character counts even where the browser loses a stand-in elsewhere on the page.
STAND_IN_IN_WORD = re.compile(r"\w*" + re.escape(STAND_IN) + r"\w*")
UTF8_RUN = re.compile(rb"[\xc2-\xf4][\x80-\xbf]+")
CHARSET = re.compile(rb"""<meta[^>]*?charset\s*=\s*["']?\s*([-\w]+)""", re.IGNORECASE)
# A tag, or an attribute and its quoted value, as they show where the browser takes markup for text.
MARKUP = re.compile(r"""</?[a-zA-Z][-\w]*(?:\s+[-\w]+(?:=(?:"[^"]*"|'[^']*'|[^\s>]*))?)*\s*/?>|[-\w]+=["'][^"'<>]*["']""")

# Where a line breaks or a paragraph ends, words that touch in the source are apart.
BREAKS = set("""address article aside blockquote body br caption center dd div dl dt figcaption figure footer form h1
h2 h3 h4 h5 h6 header hr html li main nav ol optgroup option p pre section select table tbody td tfoot th thead tr
ul""".split())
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
    if charset not in ("windows-1252", "cp1252", "iso-8859-1", "iso8859-1", "latin1", "l1", "iso-8859-15",
                       "us-ascii", "ascii"):
        try:
            return page.decode("utf-8")
        except UnicodeDecodeError:
            pass
    return page.decode(CODE_PAGE, "replace")


def shown_as(character):
    """What the browser shows for the character: itself where the code page has it."""
    code = ord(character)
    if code == 0xAD or 0x200B <= code <= 0x200F or 0x202A <= code <= 0x202E or 0x2060 <= code <= 0x2064 \
            or code == 0xFEFF:
        return ""
    if character in "\t\n\r\0" or character.encode(CODE_PAGE, "ignore"):
        return character
    if code < 0x20 or 0x7F <= code <= 0x9F or 0x2000 <= code <= 0x200A or code in (0x202F, 0x205F, 0x3000):
        return " "
    return STAND_IN


def in_code_page(text):
    shown = {character: shown_as(character) for character in set(text)}
    return "".join(shown[character] for character in text)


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
                ends = output.find(b"\n=== end\n", begins + len(marker))
                texts[path] = output[begins + len(marker) : ends] if ends >= 0 else None
    return texts


def from_code_page(shown):
    return "".join(bytes([byte]).decode(CODE_PAGE, "ignore") or chr(byte) for byte in shown)


@dataclasses.dataclass
class Comparison:
    total: int  # the reference's words
    missing: collections.Counter
    extra: collections.Counter  # words shown that the reference lacks
    markup: list  # markup shown as text
    stand_ins: int  # beyond those of the reference
    mojibake: int
    has_form: bool
    failed: bool

    def share(self, words):
        return 0.0 if self.failed else 1.0 if self.total == 0 else 1 - sum(words.values()) / self.total

    def falls_short(self):
        return (self.failed or self.share(self.missing) < WANTED_SHARE or self.share(self.extra) < WANTED_SHARE
                or bool(self.markup) or self.stand_ins > 0 or self.mojibake > 0)


def flowed(text):
    """The text as one line, for the two readings break lines in different places."""
    return " ".join(text.split())


def compare(path, shown):
    reference, has_form = reference_text(path)
    wanted = collections.Counter(WORD.findall(reference))
    if shown is None:
        return Comparison(sum(wanted.values()), wanted, collections.Counter(), [], 0, 0, has_form, True)
    text = from_code_page(shown)
    found = collections.Counter(WORD.findall(text))
    markup = collections.Counter(MARKUP.findall(flowed(text))) - collections.Counter(MARKUP.findall(flowed(reference)))
    stand_ins = max(text.count(STAND_IN) - reference.count(STAND_IN),
                    sum((stand_ins_in_words(text) - stand_ins_in_words(reference)).values()))
    mojibake = sum(1 for run in UTF8_RUN.findall(shown) if is_utf8(run) and from_code_page(run) not in reference)
    return Comparison(sum(wanted.values()), wanted - found, found - wanted, list(markup.elements()), stand_ins,
                      mojibake, has_form, False)


def stand_ins_in_words(text):
    return collections.Counter(STAND_IN_IN_WORD.findall(text))


def is_utf8(run):
    try:
        run.decode("utf-8")
        return True
    except UnicodeDecodeError:
        return False


def describe(path, comparison):
    def some(words):
        return " ".join(word for word, _ in words.most_common(6))

    note = " (has a form)" if comparison.has_form else ""
    failure = " FAILED" if comparison.failed else ""
    line = (f"{comparison.share(comparison.missing):7.2%} kept, {sum(comparison.extra.values()):5d} extra, "
            f"{len(comparison.markup):4d} markup, {comparison.stand_ins:4d} stand-ins, {comparison.mojibake:4d} "
            f"mojibake {path}{note}{failure}")
    if comparison.missing:
        line += f"\n    missing: {some(comparison.missing)}"
    if comparison.extra:
        line += f"\n    extra: {some(comparison.extra)}"
    if comparison.markup:
        line += f"\n    markup: {' '.join(comparison.markup[:3])[:200]}"
    return line


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--verbose", action="store_true", help="describe every page, and not only those that fall short")
    parser.add_argument("pages", nargs="*", type=Path)
    options = parser.parse_args()
    pages = options.pages or sorted(
        path for path in Path("/usr/share/doc").rglob("*") if path.suffix in (".html", ".htm") and path.is_file())
    texts = shown_texts(pages)

    counts = collections.Counter()
    lowest, lowest_page = 1.0, None
    for path in pages:
        comparison = compare(path, texts[path])
        share = comparison.share(comparison.missing)
        if share < lowest:
            lowest, lowest_page = share, path
        counts.update({name: int(is_so) for name, is_so in (
            ("with_form", comparison.has_form), ("failed", comparison.failed), ("short", comparison.falls_short()),
            ("losing", share < WANTED_SHARE), ("adding", comparison.share(comparison.extra) < WANTED_SHARE),
            ("markup", bool(comparison.markup)), ("stand_ins", comparison.stand_ins > 0),
            ("mojibake", comparison.mojibake > 0))})
        if comparison.falls_short() or options.verbose:
            print(describe(path, comparison))
    where = f", {lowest_page}" if lowest_page else ""
    print(f"{len(pages)} pages, {counts['with_form']} with a form, {counts['failed']} failed; {counts['short']} fall "
          f"short: {counts['losing']} lose 1% of their words or more (the fewest kept {lowest:.2%}{where}), "
          f"{counts['adding']} show 1% more, {counts['markup']} show markup, {counts['stand_ins']} show stand-ins "
          f"for characters that the code page has, {counts['mojibake']} show mojibake")
    return 1 if counts["short"] else 0


if __name__ == "__main__":
    sys.exit(main())
