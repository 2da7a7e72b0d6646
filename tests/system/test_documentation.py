"""What the documentation shows works: every example and program in the shipped pages and the README, and the
README's commands on an installed copy."""

import re
import shutil
import subprocess

import harness

DOCS = harness.SOURCE_DIR / "docs"
# Put at the top level of a page, it sends the page's errors to the console, where the test can read them.
ERRORS_ON_CONSOLE = "{let {set {the-current-context}.error-output error-output-port} void}"


def skip_comment(source, index):
    """Where reading goes on after a comment that starts at `index`, or None when none starts there."""
    if source.startswith("#|", index):
        return source.index("|#", index) + 2
    if source[index] == "|":
        line_end = source.find("\n", index)
        return len(source) if line_end < 0 else line_end
    return None


def group_end(source, start):
    """The index just past the brace group that opens at `start`."""
    depth, index = 0, start
    while index < len(source):
        if (after := skip_comment(source, index)) is not None:
            index = after
            continue
        character = source[index]
        if character == '"':
            index += 1
            while source[index] != '"':
                index += 2 if source[index] == "\\" else 1
        elif character == "\\":
            index += 1
        elif character == "{":
            depth += 1
        elif character == "}":
            depth -= 1
            if depth == 0:
                return index + 1
        index += 1
    raise ValueError(f"the group at {start} has no end")


def top_level_groups(source):
    """(start, end) of each brace group in the prose of a page, as the reader finds them."""
    index = 0
    while index < len(source):
        if (after := skip_comment(source, index)) is not None:
            index = after
        elif source[index] in "\\#":
            index += 2
        elif source[index] == "{":
            end = group_end(source, index)
            yield index, end
            index = end
        else:
            index += 1


def marker(line):
    return f"example at line {line} ran"


class Examples(harness.DesktopTest):
    """Each page is opened in the browser, with a line printed after each of its examples. An example that fails
    prints its error where that line was due, and stops the page."""

    def test_every_example_runs_compiled_and_interpreted(self):
        shutil.copytree(DOCS, self.home / "docs")
        for page in sorted((self.home / "docs").rglob("*.vorn")):
            source = page.read_text(harness.ENCODING)
            examples = [(source.count("\n", 0, start) + 1, start, end) for start, end in top_level_groups(source)
                        if re.match(r"\{example\s", source[start:end])]
            self.assertEqual(len(examples), source.count("{example"), f"{page} has an example that is not on its own")
            if not examples:
                continue
            page.write_text(self.marked(source, examples), harness.ENCODING)
            for mode in ([], ["-i"]):
                with self.subTest(page.relative_to(self.home), mode=mode):
                    vorn = self.start(*mode, page)
                    for line, start, end in examples:
                        seen = vorn.wait_for_line(r"^example at line \d+ ran$|^.*rror.*$")[0]
                        self.assertEqual(seen, marker(line), f"\n{source[start:end]}\n\n{vorn.output}")
                    vorn.close()

    @staticmethod
    def marked(source, examples):
        """The page with errors sent to the console before its first example, and a line printed after each."""
        for line, _, end in reversed(examples):
            source = f'{source[:end]}{{output "{marker(line)}"}}{source[end:]}'
        first = examples[0][1]
        return source[:first] + ERRORS_ON_CONSOLE + source[first:]


class Widths(harness.DesktopTest):
    """Prose wraps to the window, but a column is as wide as its widest element, and a page that holds one wider
    than the window scrolls sideways. No shipped page holds one."""

    # Put at the end of a page: once the page is laid out, it says whether the scroll bar below shows.
    PROBE = ERRORS_ON_CONSOLE + """
{define-variable probed-page:Graphic = {get-the-document}.document-graphic}
{define {report-the-bar-below ignored}:void
  {let box:Graphic = probed-page
    {until {isa ScrollBox box} {set box box.parent}}
    {if box.layout-valid?
      {output "the bar below is " {if {= {cast ScrollBox box}.hscroll.hidden 0} "shown" "hidden"}}
      {set-timer report-the-bar-below 20}}}}
{set-timer report-the-bar-below 20}
"""

    def bar_below(self, page, *start_up):
        self.write("startup.vorn", "".join(start_up))
        vorn = self.start(page)
        window = self.wait_for_window("Vorn")
        seen = vorn.wait_for_line(r"^the bar below is \w+$|^.*rror.*$")[0]
        return vorn, window, seen

    def test_every_page_fits_the_default_window(self):
        # A page with a frame too wide for the window shows the bar, where the user sees it.
        wide = self.write("wide.vorn", "{new Frame width = 800 height = 20 background = 'red}" + self.PROBE)
        vorn, window, seen = self.bar_below(wide)
        self.assertEqual(seen, "the bar below is shown")
        window.wait_for_colour((0, 0, 0), (700, 645, 40, 25))
        vorn.close()

        # One page includes another, so only the page that is opened has the probe.
        shutil.copytree(DOCS, self.home / "docs")
        for page in sorted((self.home / "docs").rglob("*.vorn")):
            source = page.read_text(harness.ENCODING)
            page.write_text(source + self.PROBE, harness.ENCODING)
            with self.subTest(page.relative_to(self.home)):
                vorn, _, seen = self.bar_below(page)
                self.assertEqual(seen, "the bar below is hidden")
                vorn.close()
            page.write_text(source, harness.ENCODING)


class Programs(harness.ConsoleTest):
    SHOWN = "{new IndentedBox {code "

    def test_every_program_that_the_pages_and_the_readme_show_runs_to_its_end(self):
        programs = [source[start + len(self.SHOWN):end - 2]
                    for page in sorted(DOCS.rglob("*.vorn")) if (source := page.read_text(harness.ENCODING))
                    for start, end in top_level_groups(source)
                    if source.startswith(self.SHOWN + "{define {main ", start)]
        readme = (harness.SOURCE_DIR / "README.md").read_text(harness.ENCODING)
        in_readme = re.findall(r"(?s)```\n(\{define \{main .*?)```", readme)
        self.assertTrue(programs and in_readme, "the patterns no longer find the programs")
        programs += in_readme
        for program in programs:
            for mode in ("-n", "-i"):
                with self.subTest(program, mode=mode):
                    result = self.run_vorn(mode, "-main", self.write("program.vorn", program))
                    self.assertNotIn("debug:", result.stdout)
                    self.assertTrue(result.stdout.strip(), result.stderr)
                    self.assertEqual(result.returncode, 0, result.stderr)


class Installed(harness.ConsoleTest):
    def test_the_examples_run_from_an_installed_copy(self):
        build = harness.Path(harness.vorn_command()[-1]).parent
        prefix = self.home / "installed"
        subprocess.run(["cmake", "--install", build, "--prefix", prefix], check=True, capture_output=True)
        examples = prefix / "share/vorn/examples"

        def run_installed(*arguments, input=""):
            command = [*harness.vorn_command()[:-1], prefix / "bin/vorn", *arguments]
            result = subprocess.run(list(map(str, command)), cwd=self.home, env=self.sandbox.environment, input=input,
                                    capture_output=True, encoding=harness.ENCODING, timeout=harness.TIME_LIMIT)
            return result.stdout + result.stderr, result.returncode

        self.assertEqual(run_installed("-main", examples / "hello.vorn", "Ada"), ("Hello, Ada!\n", 0))
        self.assertEqual(run_installed("-main", examples / "repl.vorn", input="{+ 1 2}\n"), ("vorn> 3\nvorn> ", 0))
