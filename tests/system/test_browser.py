"""The browser as a user meets it: pages, links, menus, consent to remote code, and a long session."""

import http.server
import itertools
import re
import shutil
import signal
import socket
import struct
import subprocess
import threading
import time
from pathlib import Path

import harness
import sandbox
from harness import wait_until

RED, GREEN, BLUE = (255, 0, 0), (0, 255, 0), (0, 0, 255)
WELCOME_INK, WELCOME_LINK, WELCOME_CHART = (22, 50, 79), (20, 84, 170), (253, 241, 220)

MENU_TITLES = {"File": 17, "Edit": 55, "View": 98, "Go": 138, "Options": 188, "Documentation": 287, "Help": 373}
BUTTONS = {"Back": 26, "Forward": 87, "Reload": 154}
ITEM_HEIGHT = 19
SCROLL_BAR_X = 741
SCROLL_BAR_WIDTH = 16
STATUS_LINE = (0, 672, 750, 28)

# Errors are to end their event without a dialogue.
START_UP = """{debugger-off}
{define {spot red:int green:int blue:int}:Graphic
  {return {new Background 60 30 color = {rgb {* 257 red} {* 257 green} {* 257 blue}}}}}
"""
ERRORS_ON_CONSOLE = "{let {set {the-current-context}.error-output error-output-port} void}"
FILLER = "Some words that take up a line.\n\n" * 80


class BrowserTest(harness.DesktopTest):
    def browse(self, *arguments, start_up="", address_space=None):
        self.write("startup.vorn", START_UP + start_up)
        self.vorn = self.start(*arguments, address_space=address_space)
        self.wait_for_window("Vorn")
        self.window = min(self.windows("Vorn"), key=lambda window: int(window.id))

    def other_windows(self):
        return [window for window in self.windows("Vorn") if window.id != self.window.id]

    def wait_for_others(self, count):
        """Answers the windows besides the browser's, oldest first, once there are that many."""
        wait_until(lambda: len(self.other_windows()) == count, f"{count} more windows")
        return sorted(self.other_windows(), key=lambda window: int(window.id))

    def place_of(self, colour):
        return self.window.screenshot().bounds_of(colour)

    def click_on(self, colour):
        x, y, width, height = self.window.wait_for_colour(colour)
        self.window.click(x + width // 2, y + height // 2)

    def press_button(self, label):
        self.window.click(BUTTONS[label], 45)

    def open_menu(self, title, *indexes):
        """Presses on a title and moves to an item, through any cascades. Index -1 is the last item."""
        self.window.move_pointer(MENU_TITLES[title], 12)
        self.xdotool("mousedown", 1)
        for depth, index in enumerate(indexes, 1):
            pane = self.wait_for_others(depth)[-1]
            pane.move_pointer(20, (index * ITEM_HEIGHT + 10) % pane.geometry()[3])
        return pane

    def choose(self, title, *indexes):
        pane = self.open_menu(title, *indexes)
        self.xdotool("mouseup", 1)
        wait_until(lambda: pane.id not in [window.id for window in self.other_windows()], "the menu to close")

    def answer_query(self, text):
        (query,) = self.wait_for_others(1)
        query.type(text)
        query.press("Return")
        self.wait_for_others(0)

    def press_dialogue_button(self, offset_from_centre):
        (dialogue,) = self.wait_for_others(1)
        _, _, width, height = dialogue.geometry()
        dialogue.click(width // 2 + offset_from_centre, height - 26)
        wait_until(lambda: dialogue.id not in [w.id for w in self.other_windows()], "the dialogue to close")

    def missing_page_dialogue_size(self):
        """Asks for a page that is not there, and closes the error's dialog; answers the dialog's size."""
        self.enter_location("missing.vorn")
        (dialogue,) = self.wait_for_others(1)
        size = dialogue.geometry()[2:]
        self.press_dialogue_button(0)
        return size

    def enter_location(self, name):
        self.window.click(740, 85)
        self.window.press("--delay", 1, *["BackSpace"] * 90)
        self.window.type(name)
        self.window.press("Return")

    def page_ink_right(self):
        x, _, width, _ = self.window.screenshot((0, 110, 700, 530)).bounds_of((0, 0, 0)) or (0, 0, 0, 0)
        return x + width


class Pages(BrowserTest):
    def test_welcome_page_reflows_scrolls_and_links(self):
        self.browse()
        self.vorn.wait_for_line("docs/welcome.vorn$")

        def links_top():
            return (self.place_of(WELCOME_LINK) or (0, None))[1]

        top = wait_until(links_top, "the links")
        self.window.resize(520, 700)
        wait_until(lambda: (links_top() or 0) > top, "the text to take more lines")
        self.window.resize(750, 700)
        wait_until(lambda: links_top() == top, "the text to flow back")

        self.window.click(SCROLL_BAR_X, 643)
        wait_until(lambda: top - 100 < links_top() < top, "the arrow to scroll a little")
        self.window.click(SCROLL_BAR_X, 610)
        self.window.wait_for_colour(WELCOME_CHART)
        self.window.drag((SCROLL_BAR_X, 560), (SCROLL_BAR_X, 110))
        wait_until(lambda: links_top() == top, "the thumb to scroll back")

        # This link starts on one line and ends on the next.
        empty_status = self.window.screenshot(STATUS_LINE)
        self.window.move_pointer(40, top + 24)
        self.window.wait_for_change(empty_status, STATUS_LINE)
        self.window.click(40, top + 24)
        x, y, _, _ = self.window.wait_for_colour(WELCOME_CHART)
        self.window.click(x + 20, y + 12)
        self.window.wait_for_pixel(x + 20, y + 20, WELCOME_INK)

    def test_copy_takes_all_that_the_selection_shows_in_lines_as_shown(self):
        self.browse(self.write("page.vorn", 'Before {code one  two} and\n   {* 6 7}, {eqn {leq x {frac 1 {sup y 2}}}}.\n\n'
                               '{layout-table {row "a" {code b  c}} {row {bold d} 10}}\n\nAfter the table.'))
        left, top, width, height = self.window.wait_for_colour((0, 0, 0), (0, 110, 700, 530))
        self.window.drag((left + 1, 110 + top + 3), (left + width + 40, 110 + top + height - 3))
        self.choose("Edit", 1)
        wait_until(lambda: self.clipboard() == "Before one  two and 42, x <= 1/(y^2).\na\tb  c\nd\t10\nAfter the table.",
                   "the selection on the clipboard")

        # HTML: preformatted lines keep their spaces.
        self.write("page.html", "<h1>Title</h1><p>Some   text\nwith <b>bold</b> and <code>code</code>.</p>"
                                "<pre>  indented line\nsecond    line</pre><table><tr><td>a<td>b<tr><td>c<td>d</table>"
                                "<ul><li>one<li>two</ul><p>End.")
        self.enter_location("page.html")
        self.vorn.wait_for_line("page.html$")
        self.window.click(400, 300)
        self.choose("Edit", -1)
        self.choose("Edit", 1)
        wait_until(lambda: self.clipboard() == "Title\nSome text with bold and code.\n  indented line\n"
                                               "second    line\na\tb\nc\td\none\ntwo\nEnd.", "the HTML page copied")

        self.enter_location("/vorn/docs/welcome.vorn")
        self.vorn.wait_for_line("docs/welcome.vorn$")
        self.window.click(400, 300)
        self.choose("Edit", -1)
        self.choose("Edit", 1)
        copied = wait_until(lambda: "Next:" in self.clipboard() and self.clipboard(), "the welcome page copied")
        for line in ("A form's value takes its place in the text: six times seven is 42.",
                     "You write\tYou get\n{bold Read {italic this} first}\tRead this first\n",
                     "Location takes a name such as /local//tmp/notes.vorn or /http/host/page.html. Vorn asks"):
            self.assertIn(line, copied)
        self.assertNotRegex(copied, "(?m)^ |  |\n\n")

    def test_prose_wraps_to_the_window_beside_what_cannot(self):
        prose = " ".join(["Words of prose that wrap to the window."] * 6)
        code = " ".join(f"w{i:03}" for i in range(60))
        self.write("wide.vorn", f"""{{paragraph color = 'red {prose}}}

{{paragraph color = 'blue {{code {code}}}}}

{{layout-table {{row {{paragraph color = 'green {prose}}}}}}}""")
        self.write("wide.html", f'<p><font color="#ff0000">{prose}</font></p><pre>{code}</pre>')
        view = (0, 110, SCROLL_BAR_X - 8, 515)  # above the horizontal bar

        def right_edge(colour):
            left, _, width, _ = self.window.wait_for_colour(colour, view)
            return left + width

        def check(size, code_colour, *prose_colours):
            """The code runs on beyond the window; the prose, on its own and in a table, keeps a margin from it."""
            for colour in (*prose_colours, code_colour):  # the last painted
                self.window.wait_for_colour(colour, view)
            code_right = right_edge(code_colour)
            self.assertGreater(code_right, view[2] - 6)
            for colour in prose_colours:
                self.assertLessEqual(right_edge(colour), code_right - 10, f"at size {size}")
            self.assertGreater(self.window.screenshot(view).bounds_of(RED)[3], 2 * size)  # more than a line

        def restart(*page, size):
            if hasattr(self, "vorn"):
                self.vorn.close()
                self.wait_for_no_window("Vorn")
            self.browse(*page, start_up=f"{{set default-font-size {size}}}")

        restart("wide.vorn", size=24)
        check(24, BLUE, RED, GREEN)
        # The first lines of the welcome page, above its wide table. At this size the Location, whose black text
        # is as long as the checkout's path, reaches down into the usual view, so look below it.
        restart(size=24)
        page = (view[0], 180, view[2], view[1] + view[3] - 180)
        self.window.wait_for_colour(WELCOME_LINK, page)
        left, _, width, _ = self.window.wait_for_colour((0, 0, 0), page)
        self.assertLessEqual(left + width, view[2] - 10)

        restart("wide.vorn", size=14)
        check(14, BLUE, RED, GREEN)
        self.enter_location("wide.html")
        check(14, (0, 0, 0), RED)

        # Prose wraps again when the window's edge moves, though the page keeps the width of the code.
        self.enter_location("wide.vorn")
        self.window.wait_for_colour(GREEN, view)
        self.window.resize(600, 700)
        wait_until(lambda: right_edge(RED) < 600 - SCROLL_BAR_WIDTH - 10, "the prose to wrap again")

    def test_punctuation_after_a_change_of_style_stays_with_its_word(self):
        # Frames a pixel apart, so that in some the blue comma after the red word would fall past the edge.
        # The red word is a run of text, or a box that is one item on its line.
        words = ["{paragraph color = 'red this}", "{new CodeText color = 'red \"it\"}"]
        frames = " ".join(f"{{new Frame width = {width} {{paragraph so {word}"
                          "{paragraph color = 'blue ,} then}}" for word in words for width in range(60, 100))
        self.browse(self.write("comma.vorn", "{paragraph font-size = 20 " + frames + "}"))
        view = (0, 110, SCROLL_BAR_X - 8, 530)
        self.window.wait_for_colour(BLUE, view)
        page = self.window.screenshot(view)

        def follows_red(x, y):
            return any(page.pixel(x - dx, y - dy) == RED for dx in range(1, min(x, 15)) for dy in range(min(y, 20)))

        blue = [(index % page.width, index // page.width) for index, pixel in enumerate(page.pixels()) if pixel == BLUE]
        self.assertEqual([place for place in blue if not follows_red(*place)], [])

    def test_link_to_a_tag_history_and_reload(self):
        self.write("first.vorn", '{anchor url = "far/second.vorn#end" {spot 255 0 0}}')
        second = ("{define-constant target:Graphic = {spot 0 255 0}}{{get-the-document}.set-tag 'end target}"
                  + FILLER + "{paragraph {cast Graphic target} {spot %s}}\n\n" + FILLER)
        self.write("far/second.vorn", second % "0 0 0")
        self.browse("first.vorn")

        self.click_on(RED)
        place = self.window.wait_for_colour(GREEN)
        self.press_button("Back")
        self.window.wait_for_colour(RED)
        self.choose("Go", 0)
        self.assertEqual(self.window.wait_for_colour(GREEN), place)

        self.write("far/second.vorn", second % "0 0 255")
        self.press_button("Reload")
        self.window.wait_for_colour(BLUE)
        self.assertEqual(self.place_of(GREEN), place)
        self.choose("Go", 1)
        self.window.wait_for_colour(RED)

    def test_html_from_a_server_finds_its_pictures_and_links(self):
        orbit, sun = Path(__file__).parents[2] / "docs/guide/orbit.gif", (254, 214, 0)
        (self.home / "site").mkdir()
        shutil.copy(orbit, self.home / "site")
        self.write("site/first.html", '<img src="missing.gif"><a href="../next.html"><img src="orbit.gif"></a>')
        self.write("next.html", '<body bgcolor="#00ff00">Arrived')
        self.browse(self.serve().replace("http://", "//http/") + "/site/first.html")
        self.click_on(sun)
        self.window.wait_for_colour(GREEN)
        self.assertEqual(self.other_windows(), [])

    def test_a_page_left_while_it_came_is_read_again_on_return(self):
        orbit, sun = (harness.SOURCE_DIR / "docs/guide/orbit.gif").read_bytes(), (254, 214, 0)
        requests, release = [], threading.Event()

        class Server(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                if self.path == "/orbit.gif":
                    self.wfile.write(b"HTTP/1.0 200 OK\r\nContent-Type: image/gif\r\n\r\n" + orbit)
                    return
                requests.append(self.path)
                self.wfile.write(b"HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n<p>Before")
                self.wfile.flush()
                if len(requests) == 1:
                    release.wait(harness.TIME_LIMIT)
                self.wfile.write(b'<img src="/orbit.gif">')

            def log_message(self, *_):
                pass

        self.browse(self.write("first.vorn", "{spot 255 0 0}"))
        self.window.wait_for_colour(RED)
        self.enter_location(self.serve(handler=Server).replace("http://", "/http/") + "/slow.html")
        wait_until(lambda: requests, "the request")
        self.press_button("Back")
        self.window.wait_for_colour(RED)
        release.set()
        self.choose("Go", 0)
        self.window.wait_for_colour(sun)
        self.assertEqual(len(requests), 2)

    def test_a_handler_that_runs_during_a_load(self):
        # Timers are the one kind of event that can be made to arrive at the first yield.
        def page(handler):
            return ("{let {set-timer {action %s} 1} {let start:Time = {new Time} now:Time = {new Time}"
                    " {start.get-time} {now.get-time} {until {> {time-diff now start} 50} {now.get-time}}} void}" % handler
                    + "{+ 1 1}" * 30 + '{spot 0 255 0}{output "complete"}')

        self.write("first.vorn", "{spot 255 0 0}")
        self.write("raises.vorn", page('{output "raising"} {error "in a handler"}'))
        self.write("leaves.vorn", page('{output "leaving"} {the-browser.back} {the-browser.back}'))
        self.browse("first.vorn")
        self.window.wait_for_colour(RED)

        self.enter_location("raises.vorn")
        self.vorn.wait_for_line("raising")
        self.vorn.wait_for_line("complete")
        self.window.wait_for_colour(GREEN)

        self.enter_location("leaves.vorn")
        self.vorn.wait_for_line("leaving")
        self.window.wait_for_colour(RED)
        self.assertIsNone(self.place_of(GREEN))

    def see_out_of_memory_notice_then_go_on(self):
        """The error is reported, the page's notice gives its message, and next.vorn, a green spot, loads."""
        self.vorn.wait_for_line("^Runtime Error: System out of memory")
        wait_until(lambda: self.page_ink_right() > 300, "the notice with the error's message")
        self.enter_location("next.vorn")
        self.window.wait_for_colour(GREEN)

    def test_a_page_that_runs_out_of_memory_ends_alone(self):
        # The list outgrows the address space, whose limit the page cannot reach by the heap's limit alone.
        if harness.limit_address_space(384 << 20) is None:
            self.skipTest("an emulator reserves its own address space")
        self.write("first.vorn", "{spot 255 0 0}")
        self.write("greedy.vorn", ERRORS_ON_CONSOLE + '{let l = {list} {loop {set l {cons "a little text" l}}}}')
        self.write("next.vorn", "{spot 0 255 0}")
        self.browse("first.vorn", address_space=384 << 20)
        self.window.wait_for_colour(RED)
        self.enter_location("greedy.vorn")
        self.see_out_of_memory_notice_then_go_on()
        self.assertTrue(self.vorn.is_running())

    def test_an_html_page_that_runs_out_of_memory_shows_its_notice(self):
        # The start page, which nothing but the load itself protects, and a page entered later.
        if harness.limit_address_space(256 << 20) is None:
            self.skipTest("an emulator reserves its own address space")
        self.write("greedy.html", b"<p>word " * (2**24 // 8))
        self.write("first.vorn", "{spot 255 0 0}")
        self.write("next.vorn", "{spot 0 255 0}")
        for first_page in ("greedy.html", "first.vorn"):
            with self.subTest(first_page):
                self.browse(first_page, address_space=256 << 20, start_up=ERRORS_ON_CONSOLE)
                if first_page == "first.vorn":
                    self.window.wait_for_colour(RED)
                    self.enter_location("greedy.html")
                self.see_out_of_memory_notice_then_go_on()
                self.vorn.close()

    def test_the_contents_of_a_page_of_headings_stay_in_proportion_to_it(self):
        # A megabyte of headings once took more than 300 MB, most of it in the contents pane.
        if harness.limit_address_space(288 << 20) is None:
            self.skipTest("an emulator reserves its own address space")
        self.write("headings.html", "<h1>x</h1>\n" * 100000)
        self.browse("headings.html", address_space=288 << 20, start_up=ERRORS_ON_CONSOLE)
        pane = (0, 110, 100, 300)
        self.window.wait_for_colour((0, 0, 0), pane)
        self.enter_location(self.write("next.vorn", "{spot 0 255 0}"))
        self.window.wait_for_colour(GREEN)
        self.assertNotIn("out of memory", self.vorn.output)

    def test_an_error_in_a_page_names_its_file_and_line(self):
        # A member or binding given twice is refused by its scope, which knows nothing of the page.
        page = ERRORS_ON_CONSOLE + "Some text.\n{define {twice}:int\n  {let a:int = 1\n       a:int = 2\n    a}}"
        self.browse(self.write("page.vorn", page), start_up="{debugger-on}")
        self.vorn.wait_for_line(r"/page\.vorn:4$")
        self.vorn.wait_for_line("Syntax error: a is multiply bound")

    def test_a_page_cut_short_inside_a_form_shows_what_came(self):
        # The page has not lost the end of its form: the browser stopped reading it.
        page = "{spot 0 255 0}\n{bold cut" + " short" * 100 + "}"
        self.browse(self.write("page.vorn", page), start_up="{set page-size-limit 30} {debugger-on}")
        self.window.wait_for_colour(GREEN)
        wait_until(lambda: self.page_ink_right() > 300, "the line that says where the page is cut")
        self.assertEqual(self.other_windows(), [])

    def test_prose_longer_than_the_largest_pooled_buffer_between_two_forms(self):
        page = "{spot 0 255 0}\n" + "A long run of prose. " * 20000 + '\n{output "the page ran to its end"}'
        self.browse(self.write("page.vorn", page))
        self.window.wait_for_colour(GREEN)
        self.vorn.wait_for_line("^the page ran to its end$")
        self.assertEqual(self.other_windows(), [])

    def test_pages_past_half_the_longest_text_show_save_and_show_their_source(self):
        # 9 MB passes the point where growing by doubling reaches an array larger than any there can be; a page
        # as long as the browser reads at most is longer than one text, and is saved all the same; a plain one is
        # shown up to where a text ends.
        line = "plain words on a line of their own\n"
        plain = (line * (9 * 2**20 // len(line))).encode()
        html = b"<p>" + b"word " * (9 * 2**20 // 5)
        longest = (b"<p>" + b"word " * (2**24 // 5))[: 2**24]
        longest_plain = (line * (2**24 // len(line) + 1)).encode()[: 2**24]
        self.write("pages/longest.txt", longest_plain)
        server = self.serve(self.write("pages/plain.txt", plain).parent).replace("http://", "/http/")
        self.write("pages/nine.html", html)
        self.write("pages/longest.html", longest)
        self.browse(self.write("first.vorn", "{spot 0 255 0}"), start_up=ERRORS_ON_CONSOLE)
        self.window.wait_for_colour(GREEN)
        pages = (("plain.txt", plain), ("longest.txt", longest_plain), ("longest.html", longest), ("nine.html", html))
        for name, contents in pages:
            with self.subTest(name):
                self.enter_location(f"{server}/{name}")
                wait_until(lambda: self.window.screenshot((0, 300, 300, 100)).bounds_of((0, 0, 0)), "the words")
                saved = self.home / f"saved-{name}"
                self.choose("File", 1)
                self.answer_query(str(saved))
                wait_until(lambda: saved.exists() and saved.stat().st_size == len(contents), "the saved page")
                self.assertTrue(saved.read_bytes() == contents)
                if name == "longest.html":  # whose source is longer than a text can hold, as the user is told
                    self.choose("View", 0)
                    self.press_dialogue_button(0)
        # The source opens over the browser's window.
        self.choose("View", 0)
        wait_until(lambda: self.windows("^Source of .*nine.html"), "the source")
        self.assertNotIn("Error", self.vorn.output)

    LAMP = """{define-class Lamp {SimpleGraphic EventHandler}
  presses:int
  failures:int
  {define {init} {invoke-method SimpleGraphic 'init self}}
  {define {layout}:{return int int} {return 80 40}}
  {define {draw gc:GraphicContext}:void
    {when {and {= self.presses 1} {= self.failures 0}} {set self.failures 1} {output "failing"} {error "in draw"}}
    {gc.fill-rect 0 0 80 40 {if {< self.presses 2} red blue}}}
  {define {pointer-press event:PointerEvent}:void
    {set self.presses {+ self.presses 1}}
    {output "press " event.x " " event.y}
    {self.invalidate}}}
A lamp: {new Lamp}"""

    def check_graphic_class(self, *mode):
        self.browse(*mode, self.write("lamp.vorn", self.LAMP))
        x, y, *size = self.window.wait_for_colour(RED)
        self.assertEqual(size, [80, 40])
        self.window.click(x + 7, y + 9)
        self.vorn.wait_for_line("press 7 9")
        self.vorn.wait_for_line("failing")
        self.window.click(x + 60, y + 30)
        self.window.wait_for_colour(BLUE)

    def test_graphic_class_compiled(self):
        self.check_graphic_class()

    def test_graphic_class_interpreted(self):
        self.check_graphic_class("-i")

    def test_long_session(self):
        shutil.copy(harness.SOURCE_DIR / "docs" / "banner.gif", self.home)
        shutil.copy(harness.SOURCE_DIR / "docs" / "welcome.vorn", self.home)
        # A thousand loads, among them pages that raise, that cannot be laid out, that are not there, that are cut.
        pages = ("raises.vorn", "spanning.vorn", "missing.vorn", "cut.html", "welcome.vorn")
        self.write("raises.vorn", '{spot 0 0 255}{error "on purpose"}')
        self.write("spanning.vorn", FailingPages.SPANNING)
        self.write("cut.html", "<p>" + FILLER * 2)
        self.write("driver.vorn", """
{define {visit name:text}:void {the-browser.load-file {xresolve-filename name}} {the-browser.view.do-layout}}
{define {batch}:void
  {dotimes {i 100} %s}
  {the-browser.load-file {xresolve-filename "last.vorn"}}
  {gc}
  {output "batch done"}}
{let {set next-batch batch} void}""" % " ".join(f'{{visit "{page}"}}' for page in pages))
        self.write("last.vorn", "{button {spot 0 255 0} action = {next-batch}}")
        self.browse("driver.vorn", start_up="{define-variable next-batch:{proc {}:void}}{set page-size-limit 4000}")
        self.enter_location("last.vorn")

        def executable_bytes():
            maps = Path(f"/proc/{self.vorn.process.pid}/maps").read_text().splitlines()
            ranges = (line.split()[0].split("-") for line in maps if line.split()[1] == "rwxp")
            return sum(int(end, 16) - int(begin, 16) for begin, end in ranges)

        def x_resources():
            """What the X server holds for the program: windows, pixmaps, contexts, fonts, cursors and so on."""
            for client in re.split(r"^\d+ - ", self.tool("xrestop", "-b", "-m", "1"), flags=re.MULTILINE):
                counts = dict(re.findall(r"^\t(\w[\w ]*\w) +: (\S+)$", client, flags=re.MULTILINE))
                if counts and int(self.window.id) & ~int(counts["res_mask"], 16) == int(counts["res_base"], 16):
                    kinds = (name for name in counts if "bytes" not in name and not name.startswith("res_"))
                    return sum(int(counts[kind]) for kind in kinds)
            raise AssertionError("the program is not among the clients of the X server")

        def measures_after_batch():
            self.click_on(GREEN)
            self.vorn.wait_for_line("batch done")
            status = Path(f"/proc/{self.vorn.process.pid}/status").read_text()
            return (int(re.findall(r"(\d+) objects marked", self.vorn.output)[-1]),
                    int(re.search(r"VmRSS:\s+(\d+)", status)[1]), executable_bytes(),
                    len(list(Path(f"/proc/{self.vorn.process.pid}/fd").iterdir())), x_resources())

        # A page that stayed would cost 700 objects and 600 KB, and its machine code 3 KB.
        before, after = measures_after_batch(), measures_after_batch()
        self.assertLess(after[0] - before[0], 3000)
        self.assertLess(after[1] - before[1], 25000)
        if len(harness.vorn_command()) == 1:  # the emulator's own mappings say nothing of the program's code
            self.assertLessEqual(after[2] - before[2], 64 * 1024)
        self.assertEqual(after[3:], before[3:])  # descriptors and X resources
        self.press_button("Back")
        self.window.wait_for_colour(WELCOME_INK)


    def test_what_a_thread_changes_is_shown_with_nothing_else_to_wake_the_windows(self):
        # No timer runs and no input comes, so only the thread itself can wake the windows.
        self.browse(self.write("page.vorn", """
{define-variable shade:Dynamic = {spot 0 255 0}}
{new DynamicBox shade}
{create-thread {sleep 1} {shade.set-value {spot 0 0 255}}}
"""))
        self.window.wait_for_colour(GREEN)
        self.window.wait_for_colour(BLUE)


class FailingPages(BrowserTest):
    """A page that cannot be laid out says so once, and leaves the rest of the browser working."""

    SPANNING = "Before {let t:Table = {new Table} {t.add-object {spot 255 0 0} 0 0 hspan = 2} t} after"
    ENDLESS_LAYOUT = """{define-class Endless {SimpleGraphic}
  {define {init} {invoke-method SimpleGraphic 'init self}}
  {define {width n:int}:int {return {+ 1 {self.width n}}}}
  {define {layout}:{return int int} {return {self.width 1} 40}}}
Before {new Endless} after"""
    TOOLS, LABEL = (0, 0, 750, 60), (0, 60, 66, 40)  # the menus and buttons; the location's label
    NOTICE, STATUS_BAR = (0, 105, 200, 30), (181, 178, 181)

    def test_a_page_that_cannot_be_laid_out(self):
        self.browse(self.write("first.vorn", "{spot 0 255 0}"), start_up="{debugger-on}")
        self.window.wait_for_colour(GREEN)
        tools, label = self.window.screenshot(self.TOOLS), self.window.screenshot(self.LABEL)

        for name, source in (("spanning.vorn", self.SPANNING), ("endless.vorn", self.ENDLESS_LAYOUT)):
            self.write(name, source)
            self.enter_location(name)
            self.press_dialogue_button(0)
            self.window.wait_for_colour((0, 0, 0), self.NOTICE)
            self.assertEqual(self.window.screenshot(self.TOOLS), tools)
            self.assertEqual(self.window.screenshot(self.LABEL), label)

            # A new size lays everything out again: a page that failed once more would bring its dialogue back.
            for width, height in ((600, 500), (750, 700)):
                self.window.resize(width, height)
                self.window.wait_for_colour(self.STATUS_BAR, (0, height - 20, width, 20))
                self.assertEqual(self.other_windows(), [])

            self.press_button("Back")
            self.window.wait_for_colour(GREEN)
            self.choose("Go", 0)
            self.window.wait_for_colour((0, 0, 0), self.NOTICE)
            self.assertEqual(self.other_windows(), [])
            self.press_button("Back")

    def test_the_window_is_painted_behind_the_dialog(self):
        # This page fails before the window has ever been painted, and the dialog waits in the failed pass.
        self.browse(self.write("spanning.vorn", self.SPANNING), start_up="{debugger-on}")
        self.wait_for_others(1)
        self.window.wait_for_colour(self.STATUS_BAR, (0, 680, 750, 20))
        self.window.wait_for_colour((0, 0, 0), self.NOTICE)
        self.press_dialogue_button(0)
        self.window.wait_for_colour((0, 0, 0), self.NOTICE)


class EndlessPage(BrowserTest):
    """A server that never ends its page costs the browser a bounded amount of memory, and no answers."""

    LINE = b"<p>more text and more text</p>\n"

    def serve_endless_page(self):
        self.sent, self.hung_up = [0], threading.Event()
        test = self

        class Server(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                self.wfile.write(b"HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n")
                try:
                    while True:
                        self.wfile.write(test.LINE * 1000)
                        test.sent[0] += len(test.LINE) * 1000
                except OSError:
                    test.hung_up.set()

        return self.serve(handler=Server).replace("http://", "/http/") + "/endless.html"

    def test_a_page_without_end(self):
        page = self.serve_endless_page()
        self.browse(self.write("first.vorn", "{spot 0 255 0}"))
        self.window.wait_for_colour(GREEN)
        self.enter_location(page)
        wait_until(lambda: self.sent[0] > 2 << 20, "the page to come in")
        self.open_menu("Go", 0)
        self.window.move_pointer(600, 500)
        self.xdotool("mouseup", 1)
        self.wait_for_others(0)

        wait_until(self.hung_up.is_set, "the browser to stop reading", time_limit=120)
        self.assertTrue(self.vorn.is_running())
        status = Path(f"/proc/{self.vorn.process.pid}/status").read_text()
        self.assertLess(int(re.search(r"VmRSS:\s+(\d+)", status)[1]), 500 << 10)

        # The last line says why the page ends there, and is wider than the lines of the page.
        self.window.drag((SCROLL_BAR_X, 125), (SCROLL_BAR_X, 660))
        wait_until(lambda: self.page_ink_right() > 450, "the last line")

        self.press_button("Back")
        self.window.wait_for_colour(GREEN)

        # Leaving a page that is still coming in stops the reading.
        self.hung_up.clear()
        self.enter_location(page)
        wait_until(lambda: self.sent[0] > 1 << 20, "the page to come in again")
        self.press_button("Back")
        self.window.wait_for_colour(GREEN)
        wait_until(self.hung_up.is_set, "the browser to stop reading")

    def test_a_dialog_during_a_long_load_does_not_put_off_the_next_turn(self):
        # A page that takes many seconds to read and costs nothing to keep: a comment of zeros, in a sparse file.
        with (self.home / "long.html").open("wb") as page:
            page.write(b"<p>start<!--")
            page.truncate(2000 << 20)
        self.browse(self.write("first.vorn", "{spot 0 255 0}"), start_up="{set page-size-limit 2147483647}")
        self.window.wait_for_colour(GREEN)
        self.enter_location("long.html")
        self.choose("File", 1)
        self.wait_for_others(1)
        time.sleep(2.5)  # the user thinks the answer over, in a turn that has cost the page nothing
        self.press_dialogue_button(0)

        start = time.monotonic()
        self.open_menu("File", 0)
        self.assertLess(time.monotonic() - start, HostileServer.SOON, "the menu opens")
        self.window.move_pointer(600, 500)
        self.xdotool("mouseup", 1)
        self.wait_for_others(0)
        self.press_button("Back")
        self.window.wait_for_colour(GREEN)

    def test_a_page_cut_inside_a_form(self):
        # The cut leaves the form without its end, and the reader blames the page: the notice says why.
        self.browse(self.write("first.vorn", "{spot 0 255 0}"), start_up="{set page-size-limit 3000}")
        self.window.wait_for_colour(GREEN)
        self.write("cut.vorn", "{define {f}:void\n" + "  {output 1}\n" * 300 + "}")
        self.enter_location("cut.vorn")
        self.window.wait_for_colour((0, 0, 0), FailingPages.NOTICE)
        wait_until(lambda: self.page_ink_right() > 450, "the line that says where the page was cut")
        self.press_button("Back")
        self.window.wait_for_colour(GREEN)

    def test_a_reply_shorter_than_it_announced_is_cut(self):
        page = b"A word<br>\n" * 200

        class Server(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                self.wfile.write(b"HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: %d\r\n\r\n"
                                 % (len(page) + 1000) + page)

            def log_message(self, *_):
                pass

        self.browse(self.serve(handler=Server).replace("http://", "//http/") + "/short.html")
        self.window.drag((SCROLL_BAR_X, 125), (SCROLL_BAR_X, 660))
        wait_until(lambda: self.page_ink_right() > 450, "the line that says where the page is cut")
        self.assertEqual(self.other_windows(), [])

        # The notice counts what came, not the attempts to read past its end.
        self.window.click(400, 300)
        self.choose("Edit", -1)
        self.choose("Edit", 1)
        wait_until(lambda: "announced" in self.clipboard(), "the page on the clipboard")
        self.assertIn(f"the server sent {len(page)} of the {len(page) + 1000} characters", self.clipboard())


class HostileServer(BrowserTest):
    """A server that sends slowly, endlessly or wrongly holds up nothing, and each failure says why, once."""

    SOON = 5  # seconds: "at once", on a busy machine

    def serve_hostile(self):
        self.asked, self.hung_up = threading.Event(), threading.Event()
        test = self

        class Server(http.server.BaseHTTPRequestHandler):
            def trickle(self, data, gap):
                for byte in data:
                    self.wfile.write(bytes([byte]))
                    time.sleep(gap)

            def do_GET(self):
                test.asked.set()
                try:
                    if self.path == "/slow.html":  # every gap shorter than the reader's slice
                        self.trickle(b"HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n" + b"x " * 3000, 0.05)
                    elif self.path == "/slow-body.html":
                        self.wfile.write(b"HTTP/1.0 200 OK\r\n\r\n")
                        self.trickle(b"x " * 3000, 0.05)
                    elif self.path == "/slow-head.html":  # every gap longer
                        self.trickle(b"HTTP/1.0 200 OK\r\nX-Slow: " + b"y" * 100, 0.5)
                    elif self.path == "/endless-header.html":
                        self.wfile.write(b"HTTP/1.0 200 OK\r\nX-Long: ")
                        while True:
                            self.wfile.write(b"z" * 65536)
                    elif self.path == "/reset.html":
                        self.wfile.write(b"HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n<p>Some of it")
                        self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
                        self.connection.close()
                except OSError:
                    test.hung_up.set()

            def log_message(self, *_):
                pass

        return self.serve(handler=Server).replace("http://", "/http/")

    def start_browser(self):
        self.server = self.serve_hostile()
        self.write("second.vorn", "{spot 0 0 255}")
        self.browse(self.write("first.vorn", "{spot 0 255 0}"))
        self.window.wait_for_colour(GREEN)

    def soon(self, action, what):
        start = time.monotonic()
        action()
        self.assertLess(time.monotonic() - start, self.SOON, what)

    def test_the_windows_answer_while_a_server_trickles(self):
        self.start_browser()
        for page in ("/slow.html", "/slow-head.html"):
            with self.subTest(page):
                self.asked.clear()
                self.hung_up.clear()
                self.enter_location(self.server + page)
                wait_until(self.asked.is_set, "the request")
                self.soon(lambda: self.open_menu("File", 0), "the menu opens")
                self.window.move_pointer(600, 500)
                self.xdotool("mouseup", 1)
                self.soon(lambda: self.wait_for_others(0), "the menu closes")

                self.soon(lambda: (self.enter_location("second.vorn"), self.window.wait_for_colour(BLUE)),
                          "the location field opens another page")
                self.soon(lambda: (self.press_button("Back"), self.press_button("Back"),
                                   self.window.wait_for_colour(GREEN)), "Back goes back")
                self.soon(lambda: wait_until(self.hung_up.is_set, "the browser to hang up"), "the reading ends")

    def test_a_page_left_while_its_own_code_waits_closes_the_connection(self):
        self.start_browser()
        self.write("reads.vorn", '{let in:InputPort = {read-open "%s/slow-body.html"}'
                   ' {output "reading"} {until {< {in.ReadCh} 0}}}' % self.server)
        descriptors = Path(f"/proc/{self.vorn.process.pid}/fd")
        before = len(list(descriptors.iterdir()))
        for _ in range(3):
            self.asked.clear()
            self.hung_up.clear()
            self.enter_location("reads.vorn")
            self.vorn.wait_for_line("^reading$")
            self.press_button("Back")
            self.window.wait_for_colour(GREEN)
            wait_until(self.hung_up.is_set, "the browser to hang up", self.SOON)
        wait_until(lambda: len(list(descriptors.iterdir())) <= before, "the descriptors to be given back")

    def test_a_page_that_polls_whatever_stops_it_holds_back_no_other_page(self):
        # The page's code catches the throw that was to end its load, waits a second, and asks again.
        self.start_browser()
        server, _ = self.serve_silent()
        self.write("polls.vorn", '{output "polling"} {let n:int = 0 {while {>= n 0}'
                   ' {try {let in:InputPort = {read-open "%s/news"} {set n {in.ReadCh}}} {catch {e} {sleep 1}}}}}'
                   % server)
        self.enter_location("polls.vorn")
        self.vorn.wait_for_line("^polling$")
        self.enter_location("second.vorn")
        self.window.wait_for_colour(BLUE)
        self.enter_location("first.vorn")
        self.window.wait_for_colour(GREEN)

    def serve_silent(self):
        """A server that takes every connection and never answers; answers its address and the connections."""
        listener = socket.create_server(("127.0.0.1", 0), backlog=64)
        connections = []

        def accept():
            while True:
                try:
                    connections.append(listener.accept()[0])
                except OSError:
                    return

        threading.Thread(target=accept, daemon=True).start()
        self.addCleanup(lambda: [each.close() for each in [listener, *connections]])
        return f"/http/127.0.0.1:{listener.getsockname()[1]}", connections

    def test_a_silent_server_holds_up_nothing_and_each_page_left_hangs_up(self):
        # Each wait gives the windows a turn every tenth of a second, however long the server keeps silent.
        self.start_browser()
        server, connections = self.serve_silent()
        descriptors = Path(f"/proc/{self.vorn.process.pid}/fd")
        before = len(list(descriptors.iterdir()))
        self.enter_location(server + "/0.html")
        wait_until(lambda: connections, "the connection")
        self.soon(lambda: self.open_menu("File", 0), "the menu opens")
        self.window.move_pointer(600, 500)
        self.xdotool("mouseup", 1)
        self.soon(lambda: self.wait_for_others(0), "the menu closes")

        for count in range(2, 11):
            self.enter_location(f"{server}/{count}.html")
            wait_until(lambda: len(connections) == count, f"connection {count}")
            self.assertLessEqual(len(list(descriptors.iterdir())), before + 1, "only the newest load is open")
        self.enter_location("second.vorn")
        self.window.wait_for_colour(BLUE)
        self.assertLessEqual(len(list(descriptors.iterdir())), before)

    def test_save_as_gives_turns_and_reads_no_more_than_a_page(self):
        page, release, requests = b"<p>" + b"word " * 1000, threading.Event(), []

        class Server(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                requests.append(self.path)
                reply = b"HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n" + page
                # Saving asks again, and then the server sends a byte every half second until it is let go.
                for sent in itertools.count():
                    if len(requests) == 1 or release.wait(0.5):
                        break
                    self.wfile.write(reply[sent : sent + 1])
                self.wfile.write(reply[sent:])

            def log_message(self, *_):
                pass

        self.browse(self.serve(handler=Server).replace("http://", "//http/") + "/page.html",
                    start_up="{set page-size-limit 4000}")
        self.window.wait_for_colour((0, 0, 0))
        saved = self.home / "saved.html"
        self.choose("File", 1)
        self.answer_query(str(saved))
        wait_until(lambda: len(requests) == 2, "the second request")
        self.soon(lambda: self.open_menu("File", 0), "the menu opens")
        self.window.move_pointer(600, 500)
        self.xdotool("mouseup", 1)
        self.soon(lambda: self.wait_for_others(0), "the menu closes")
        release.set()
        self.vorn.wait_for_line("^Error: The page was not read whole, for it is longer than 4000 characters.$")
        self.assertFalse(saved.exists())

    def test_a_page_that_the_user_goes_on_to_during_save_as_spoils_no_save(self):
        page, release, requests = b"<p>Saved whole", threading.Event(), []

        class Server(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                requests.append(self.path)
                is_load = len(requests) == 1
                release.wait(harness.TIME_LIMIT)  # the load never has an answer, and Save As once let go
                if not is_load:
                    self.wfile.write(b"HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n" + page)

            def log_message(self, *_):
                pass

        self.write("second.vorn", "{spot 0 0 255}")
        self.browse(self.write("first.vorn", "{spot 0 255 0}"))
        self.window.wait_for_colour(GREEN)
        self.enter_location(self.serve(handler=Server).replace("http://", "/http/") + "/page.html")
        wait_until(lambda: requests, "the request of the load")
        saved = self.home / "saved.html"
        self.choose("File", 1)
        self.answer_query(str(saved))
        wait_until(lambda: len(requests) == 2, "the request of Save As")
        self.enter_location("second.vorn")
        self.window.wait_for_colour(BLUE)
        release.set()
        wait_until(saved.exists, "the saved page")
        self.assertEqual(saved.read_bytes(), page)

    def serve_waiting(self, answers):
        """A server whose nth request gets answers[n]: a reply, or None to wait until the browser hangs up.
        Answers its address, the requests and, for each, an event set when the browser hung up."""
        requests, hung_up = [], [threading.Event() for _ in answers]

        class Server(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                number = len(requests)
                requests.append(self.path)
                reply = answers[number]
                if callable(reply):
                    reply = reply()
                if reply is not None:
                    return self.wfile.write(reply)
                self.wfile.write(b"HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n<p>Part of it")
                self.wfile.flush()
                self.connection.settimeout(harness.TIME_LIMIT)
                try:
                    if not self.connection.recv(1):
                        hung_up[number].set()
                except OSError:
                    hung_up[number].set()

            def log_message(self, *_):
                pass

        return self.serve(handler=Server).replace("http://", "/http/"), requests, hung_up

    def begin_save_as_that_waits(self, requests):
        """Saves the page shown as saved.html, from a server that does not answer: the file, and where the status
        line says that Save As waits."""
        self.window.wait_for_colour((0, 0, 0))
        saved = self.home / "saved.html"
        self.choose("File", 1)
        self.answer_query(str(saved))
        wait_until(lambda: len(requests) == 2, "the request of Save As")
        return saved, self.window.wait_for_colour((0, 0, 0), STATUS_LINE)

    def check_save_as_says_that_it_waits_and_escape_stops_it(self, meanwhile):
        page = b"HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n<p>The page"
        server, requests, hung_up = self.serve_waiting([page, None])
        self.browse(f"/{server}/page.html")
        saved, waiting = self.begin_save_as_that_waits(requests)
        meanwhile()
        self.window.press("Escape")
        wait_until(hung_up[1].is_set, "Save As to hang up", self.SOON)
        # The line then says that Save As stopped, which is shorter than what it said before.
        wait_until(lambda: (self.window.screenshot(STATUS_LINE).bounds_of((0, 0, 0)) or (0, 0, 999))[2] < waiting[2],
                   "the status line to change")
        self.window.wait_for_colour((0, 0, 0), STATUS_LINE)
        self.assertFalse(saved.exists())

    def test_save_as_says_that_it_waits_and_escape_stops_it(self):
        self.check_save_as_says_that_it_waits_and_escape_stops_it(lambda: None)

    def test_escape_stops_save_as_wherever_the_window_has_the_keyboard(self):
        self.check_save_as_says_that_it_waits_and_escape_stops_it(lambda: self.window.click(740, 85))

    def test_escape_stops_save_as_under_a_load_in_another_browser(self):
        # The start-up file's timer has another browser load a page once the file "go" is there, in a turn of
        # Save As; the load has the turns until its page comes, and Save As waits under it.
        release = threading.Event()
        page = b"HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n<p>The page"
        server, requests, hung_up = self.serve_waiting([page, None, lambda: (release.wait(harness.TIME_LIMIT), page)[1]])
        go = self.home / "go"
        start_up = ("{define-variable other:any = void}"
                    "{let {set-timer {action {when {void? other} {try {{read-open \"/local/%s\"}.Close}"
                    " {let second:Browser = {make-browser 0} {set other second} {second.view.hide}"
                    " {second.load-file {xresolve-filename \"%s/other.html\"}} {output \"the other loaded\"}}"
                    " {catch {e} {set other void}}}}} 50 repeat = 50} void}" % (go, server))
        self.browse(f"/{server}/page.html", start_up=start_up)
        saved, waiting = self.begin_save_as_that_waits(requests)
        go.touch()
        wait_until(lambda: len(requests) == 3, "the request of the other browser")
        self.window.press("Escape")
        wait_until(hung_up[1].is_set, "Save As to hang up", self.SOON)
        wait_until(lambda: (self.window.screenshot(STATUS_LINE).bounds_of((0, 0, 0)) or (0, 0, 999))[2] < waiting[2],
                   "the status line to say that Save As stopped", self.SOON)
        release.set()
        self.vorn.wait_for_line("^the other loaded$")
        # A menu opens once the windows' thread is back from Save As, which had its turn back when the load ended.
        pane = self.open_menu("File", 0)
        self.window.move_pointer(400, 400)
        self.xdotool("mouseup", 1)
        wait_until(lambda: pane.id not in [window.id for window in self.other_windows()], "the menu to close")
        self.assertFalse(saved.exists())

    def test_a_load_left_during_save_as_hangs_up_at_once(self):
        release = threading.Event()
        saved_page = b"HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n<p>Saved whole"
        server, requests, hung_up = self.serve_waiting(
            [None, lambda: (release.wait(harness.TIME_LIMIT), saved_page)[1]])
        self.write("second.vorn", "{spot 0 0 255}")
        self.browse(self.write("first.vorn", "{spot 0 255 0}"))
        self.window.wait_for_colour(GREEN)
        self.enter_location(server + "/page.html")
        wait_until(lambda: requests, "the request of the load")
        saved = self.home / "saved.html"
        self.choose("File", 1)
        self.answer_query(str(saved))
        wait_until(lambda: len(requests) == 2, "the request of Save As")
        self.enter_location(str(self.home / "second.vorn"))
        self.window.wait_for_colour(BLUE)
        wait_until(hung_up[0].is_set, "the left load to hang up", self.SOON)
        release.set()
        wait_until(saved.exists, "the saved page")
        wait_until(lambda: saved.read_bytes() == b"<p>Saved whole", "the whole page")

    def test_each_failure_gives_its_own_reason_once(self):
        # With the debugger off, what no dialog shows goes to the console, a line to each failure.
        self.start_browser()
        refusing = socket.socket()  # bound, but not listening
        refusing.bind(("127.0.0.1", 0))
        self.addCleanup(refusing.close)
        cases = (
            (self.server + "/endless-header.html", "Error: Bad HTTP response url=" + self.server + "/endless-header.html"),
            (self.server + "/reset.html",
             "Runtime Error: Network receive failed from 127.0.0.1:%s: Connection reset by peer" % self.server.split(":")[-1]),
            (f"/http/127.0.0.1:{refusing.getsockname()[1]}/x.html",
             "Error: Network connect failed on 127.0.0.1: Connection refused"),
            ("missing.vorn", f"Error: Open failed on {self.home}/missing.vorn: No such file or directory"),
        )
        for name, message in cases:
            with self.subTest(name):
                self.enter_location(name)
                self.vorn.wait_for_line("^" + re.escape(message) + "$")
                self.window.wait_for_colour((0, 0, 0), FailingPages.NOTICE)
                self.press_button("Back")
                self.window.wait_for_colour(GREEN)
                self.assertEqual(self.vorn.output.count(message), 1)

    def test_a_reason_that_no_dialog_showed_is_not_shown_later(self):
        self.start_browser()
        self.write("debugger-on.vorn", "{debugger-on}{spot 0 0 255}")

        self.enter_location(self.server + "/endless-header.html")
        self.window.wait_for_colour((0, 0, 0), FailingPages.NOTICE)
        self.enter_location("debugger-on.vorn")
        self.window.wait_for_colour(BLUE)
        self.assertEqual(self.missing_page_dialogue_size(), self.missing_page_dialogue_size())
        self.assertEqual(self.vorn.output.count("Bad HTTP response"), 1)


class Commands(BrowserTest):
    def test_options_and_releases_that_choose_nothing(self):
        self.browse(self.write("page.vorn", "Words before {spot 255 0 0}"))
        x, y, _, _ = self.window.wait_for_colour(RED)

        self.open_menu("File", 2)
        self.window.move_pointer(600, 500)
        self.xdotool("mouseup", 1)
        self.wait_for_others(0)

        for toggle in (1, 2):
            self.choose("Options", toggle)
            wait_until(lambda: self.window.wait_for_colour(RED)[1] < y - 20, "the page to move up")
            self.choose("Options", toggle)
            wait_until(lambda: self.window.wait_for_colour(RED)[1] == y, "the page to move back")

        self.choose("Options", 0, -1)
        self.wait_for_others(0)
        wait_until(lambda: self.window.wait_for_colour(RED)[0] > x + 50, "larger text")

        self.open_menu("File", 2)
        self.xdotool("mouseup", 1)
        self.assertEqual(self.vorn.wait_for_exit(), 0)

    def test_open_save_as_copy_and_index(self):
        source = "{spot 0 255 0} caf\xe9\r\n" + FILLER * 3
        page = self.write("page.vorn", source)
        self.browse(self.write("first.vorn", "First."))
        self.choose("File", 0)
        self.answer_query("page.vorn")
        self.window.wait_for_colour(GREEN)

        # Save As takes the names that Open takes, and asks before it replaces a file.
        original = page.stat().st_ino
        names = ((f"/local/{page}", ["Escape"]), ("~/page.vorn", ["Escape"]), (str(page), ["Tab", "Return"]))
        for name, answer in names:
            self.choose("File", 1)
            self.answer_query(name)
            self.wait_for_window("^Replace File$").press(*answer)
            self.wait_for_no_window("^Replace File$")
        wait_until(lambda: page.stat().st_ino != original, "the file to be replaced")
        self.assertEqual(page.read_bytes(), source.encode(harness.ENCODING))
        self.choose("File", 1)
        self.answer_query(f"{self.home}/missing/page.vorn")
        self.vorn.wait_for_line(
            re.escape(f"Error: Save failed on {self.home}/missing/page.vorn: No such file or directory"))

        self.window.click(400, 300)
        self.choose("Edit", -1)
        self.choose("Edit", 1)
        wait_until(lambda: self.clipboard().count("take up a line") == 240, "the whole page on the clipboard")

        self.choose("Documentation", 0)
        self.vorn.wait_for_line("docs/index.vorn$")
        for name in (str(self.home / "first.vorn"), "~/first.vorn"):
            self.choose("File", 0)
            self.answer_query(name)
            self.vorn.wait_for_line(f"^/local/{re.escape(str(self.home))}/first.vorn$")
            self.choose("Documentation", 0)
            self.vorn.wait_for_line("docs/index.vorn$")

    def test_the_keyboard_in_queries_menus_and_fields(self):
        self.write("second.vorn", "{spot 0 255 0}")
        self.browse(self.write("page.vorn", '{button {spot 255 0 0} action = {error "pressed behind"}}'),
                    start_up="{debugger-on}")
        self.window.wait_for_colour(RED)

        # The query holds its browser, whose button does nothing meanwhile; Escape cancels it, and a menu.
        self.choose("File", 0)
        (query,) = self.wait_for_others(1)
        self.click_on(RED)
        query.press("Escape")
        self.wait_for_others(0)
        self.window.click(MENU_TITLES["Go"], 12)
        self.wait_for_others(1)
        self.window.press("Escape")
        self.wait_for_others(0)

        self.window.click(740, 85)
        self.window.press("ctrl+a", "ctrl+c")
        wait_until(lambda: self.clipboard().endswith("/page.vorn"), "the location on the clipboard")
        self.window.press("ctrl+x")
        self.set_clipboard("second.vorn")
        self.window.press("ctrl+v", "Return")
        self.window.wait_for_colour(GREEN)
        # A paste takes the place of the selection, and the location keeps the first of its lines.
        self.window.click(740, 85)
        self.set_clipboard("page.vorn\nsecond.vorn\n")
        self.window.press("ctrl+a", "ctrl+v", "Return")
        self.window.wait_for_colour(RED)
        self.assertEqual(self.other_windows(), [])

    def test_a_full_entry_of_the_contents_outlives_its_page(self):
        page = "{documentstyle TocDocument}" + ERRORS_ON_CONSOLE + "{section %s}{spot 0 0 255}" % ("Long " * 30)
        self.write("page.vorn2", "Another page")
        self.browse(self.write("page.vorn", page))
        self.window.wait_for_colour(BLUE)
        self.window.click(740, 85)
        self.window.move_pointer(60, 120)
        self.wait_for_others(1)
        self.window.press("2", "Return")
        self.vorn.wait_for_line("page.vorn2")
        self.xdotool("click", 1)
        self.wait_for_others(0)
        self.press_button("Back")
        self.window.wait_for_colour(BLUE)
        self.press_button("Reload")
        self.vorn.wait_for_line("page.vorn$")
        self.assertNotIn("Void view", self.vorn.output)

    def test_motions_that_are_overtaken_by_a_full_entry(self):
        self.browse(self.write("page.vorn", "{documentstyle TocDocument}{section %s}{spot 0 0 255}" % ("Long " * 30)))
        self.window.wait_for_colour(BLUE)
        x, y, _, _ = self.window.geometry()

        # Both motions wait in the queue, and the key keeps them from being merged.
        self.vorn.process.send_signal(signal.SIGSTOP)
        self.xdotool("mousemove", x + 60, y + 120, "key", "shift", "mousemove", x + 62, y + 120)
        self.vorn.process.send_signal(signal.SIGCONT)
        (entry,) = self.wait_for_others(1)
        entry.wait_for_colour(RED)
        self.window.move_pointer(400, 500)
        self.wait_for_others(0)

    def test_nonsense_gets_a_plain_answer(self):
        self.browse(self.write("page.vorn", ERRORS_ON_CONSOLE + "{spot 255 0 0}"))
        self.window.wait_for_colour(RED)
        for name in ("/nowhere", "/nowhere/page.vorn", "/"):
            self.choose("File", 0)
            self.answer_query(name)
            self.choose("Go", 2)
            self.vorn.wait_for_line(f"Open failed on {name}(: [A-Za-z ]+)?(/local|$)")

        self.enter_location("missing.vorn")
        self.vorn.wait_for_line("missing.vorn")

        # A name that a page could not have given: pasted, since typing it would take all day.
        self.set_clipboard("x" * 100_000)
        self.window.click(740, 85)
        self.window.press("--delay", 1, *["BackSpace"] * 90)
        self.choose("Edit", 2)
        self.window.click(740, 85)
        self.window.press("Return")
        self.choose("Go", 2)
        self.vorn.wait_for_line("The address is too long: it has 100000 characters")

        self.choose("File", 3)
        self.press_dialogue_button(0)

    def test_a_window_that_closes_under_a_pressed_button(self):
        self.browse(self.write("page.vorn", """{button {spot 255 0 0} action = {let
  {let field:TextField = {new TextField size = 20 action = {lambda {field}:void {close-popup field 'ok}}}
    {popup {hbox field} key-focus = field}}
  {output "closed"}}}"""))
        self.click_on(RED)
        (popup,) = self.wait_for_others(1)
        popup.move_pointer(30, 10)
        self.xdotool("mousedown", 1)
        popup.press("Return")
        self.vorn.wait_for_line("closed")
        self.xdotool("mousemove", 1200, 900, "mouseup", 1)
        self.click_on(RED)
        self.wait_for_others(1)

    def test_bug_report(self):
        requests = []

        class Server(http.server.BaseHTTPRequestHandler):
            def handle(self):
                requests.append(self.rfile.readline().decode())
                while self.rfile.readline().strip():
                    pass
                if len(requests) == 1:
                    self.wfile.write(b"HTTP/1.0 200 OK\r\n\r\nok")

        server = self.serve(handler=Server).replace("http://", "/http/")
        self.browse(self.write("page.vorn", "{spot 255 0 0}"),
                    start_up=f'{{set-logical-name \'vorn-server "{server}"}}{{debugger-on}}')
        self.window.wait_for_colour(RED)

        alone = self.missing_page_dialogue_size()

        self.choose("Help", -2)
        (dialogue,) = self.wait_for_others(1)
        dialogue.click(300, 32)
        dialogue.type("me@example.invalid")
        dialogue.press("Tab")
        dialogue.type("It broke")
        self.press_dialogue_button(-30)
        wait_until(lambda: requests, "the report")
        self.assertIn('/{/vorndoc.report-bug "me@example.invalid" 0.8 "It broke"}', requests[0])

        # The second time the server hangs up, and the user must hear of it.
        self.choose("Help", -2)
        self.press_dialogue_button(-30)
        self.press_dialogue_button(0)
        self.assertEqual(len(requests), 2)
        # The report is asked for again as it was, and this time cancelled.
        self.press_dialogue_button(30)

        # The failure was told in plain words, and its error stays out of the next error's dialogue.
        self.assertEqual(self.missing_page_dialogue_size(), alone)

    def check_long_messages_fit_on_the_screen(self, procedure):
        self.browse(self.write("first.vorn", "{spot 0 255 0}"), start_up="{debugger-on}")
        self.window.wait_for_colour(GREEN)
        left, top, width, height = self.window.geometry()
        # A word longer than a line, such as a long address, is broken too: it takes as many lines as words do.
        # A message too long for the window scrolls above the buttons, and the console has all of it.
        heights = []
        messages = (("words.vorn", "words of a long message " * 60), ("word.vorn", "x" * 1440),
                    ("essay.vorn", " ".join(f"word{n}" for n in range(1500))),
                    ("lines.vorn", "\n".join(f"line {n} of the message" for n in range(200))))
        for name, message in messages:
            self.write(name, '{%s "%s"}' % (procedure, message))
            self.enter_location(name)
            (dialogue,) = self.wait_for_others(1)
            x, y, dialogue_width, dialogue_height = dialogue.geometry()
            self.assertTrue(left <= x and x + dialogue_width <= left + width, (x, dialogue_width))
            self.assertTrue(top <= y and y + dialogue_height <= top + height, (y, dialogue_height))
            heights.append(dialogue_height)
            self.press_dialogue_button(0)
        self.assertGreater(heights[1], heights[0] * 2 // 3)
        self.vorn.wait_for_line("word1498 word1499$")
        self.vorn.wait_for_line("^line 199 of the message$")

    def test_a_long_error_fits_on_the_screen(self):
        self.check_long_messages_fit_on_the_screen("error")

    def test_a_long_message_to_the_user_fits_on_the_screen(self):
        self.check_long_messages_fit_on_the_screen("user-message")

    def test_installed_program_finds_its_documents(self):
        executable = Path(harness.vorn_command()[-1])
        subprocess.run(["cmake", "--install", executable.parent, "--prefix", self.home], check=True, capture_output=True)
        probe = self.write("probe.vorn", '{define {main a} {output {xresolve-filename "/vorn/docs/welcome.vorn"}}}')
        name = self.tool(*harness.vorn_command()[:-1], self.home / "bin" / "vorn", "-main", probe)
        self.assertEqual(name, f"/local/{self.home}/share/vorn/docs/welcome.vorn")
        self.assertTrue((self.home / "share/vorn/docs/welcome.vorn").exists())


class WindowFrame(BrowserTest):
    window_manager = True

    def ask_to_close(self):
        x, y, width, _ = self.window.geometry()
        self.xdotool("mousemove", x + width - 8, y - 10, "click", 1)

    def test_closing_asks_and_the_window_reopens_in_its_place(self):
        page = self.write("page.vorn", "{spot 255 0 0}")
        self.browse(page)
        self.window.wait_for_colour(RED)
        self.xdotool("windowmove", self.window.id, 150, 90)
        self.window.resize(600, 500)
        place = wait_until(lambda: self.window.geometry()[0] < 160 and self.window.geometry(), "the move")

        self.ask_to_close()
        self.press_dialogue_button(25)
        for _ in range(2):
            self.ask_to_close()
            self.press_dialogue_button(-30)
            self.vorn.wait_for_line("Closing browser")
            self.assertEqual(self.vorn.wait_for_exit(), 0)
            self.browse(page)
            self.window.wait_for_colour(RED)
            self.assertEqual(self.window.geometry(), place)

    def test_once_the_browser_that_dialogs_stand_over_closes_they_stand_over_another(self):
        # The second browser is the one that dialogs are for, the last made with nothing pressed since, until
        # it closes; then the error that a timer raises is shown over the first, not over a window made later
        # that may stand for a browser too but has not been pressed.
        self.browse(self.write("page.vorn", """{debugger-on}
{define-variable second:Browser = {make-browser 0}}
{define-variable unpressed:View = {new View {spot 0 255 0} void browser-view? = true}}
{unpressed.set-caption "Vorn unpressed"}
{unpressed.show}
{define-variable raised:int = 0}
{let {set-timer {action {when {and second.view.destroyed {= raised 0}} {set raised 1} {error "late"}}}
                50 repeat = 50}
  void}
{spot 255 0 0}"""))
        second, unpressed = self.wait_for_others(2)
        for window in (second, unpressed):
            self.xdotool("windowmove", window.id, 400, 300)
            wait_until(lambda: window.geometry()[0] > 350, "the move")
        second.press("alt+F4")
        wait_until(lambda: second.id not in [window.id for window in self.other_windows()], "the close")
        dialog = self.wait_for_others(2)[-1]
        left, _, width, _ = self.window.geometry()
        dialog_left, _, dialog_width, _ = dialog.geometry()
        self.assertLess(abs(dialog_left + dialog_width // 2 - (left + width // 2)), 20)


class SavedPlace(BrowserTest):
    """A damaged place in the settings gives way to the default one, and no window leaves the screen."""

    def test_a_damaged_place_is_not_kept(self):
        setting = self.home / ".config/vorn/registry/software/vorn/experimental/browser/.value"
        page = self.write("page.vorn", "{spot 255 0 0}")
        width, height = map(int, sandbox.SCREEN.split("x")[:2])
        for damage in ("1" * 300_000, "7" * 17_000_000, "0 0 100000 100000", "-5000 -5000 -4000 -4500",
                       "5000 5000 5600 5400"):
            with self.subTest(damage=damage[:20]):
                setting.parent.mkdir(parents=True, exist_ok=True)
                setting.write_text(damage)
                self.browse(page)
                self.window.wait_for_colour(RED)
                x, y, shown_width, shown_height = self.window.geometry()
                self.assertTrue(0 <= x and x + shown_width <= width and 0 <= y and y + shown_height <= height,
                                (x, y, shown_width, shown_height))
                self.vorn.close()


class RemoteCode(BrowserTest):
    RUN, REFUSE = -70, 30

    def serve_document(self, redirect_to=None):
        """Answers the name of a server whose every page writes a file, or else leads to another server."""
        self.evidence = self.home / "evidence"
        source = f'{{let {{{{new FileOutputPort "{self.evidence}"}}.Close}} void}}{{spot 0 255 0}}'

        class Server(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                head = (f"302 Found\r\nLocation: http:/{redirect_to[5:]}/page.vorn" if redirect_to else
                        "200 OK\r\nContent-Type: application/vorn")
                self.wfile.write(f"HTTP/1.0 {head}\r\n\r\n{source}".encode())

        return self.serve(handler=Server).replace("http://", "/http/")

    def test_nothing_runs_without_consent(self):
        stranger = self.serve_document()
        trusted = self.serve_document(redirect_to=stranger)
        self.write("boxed.vorn", f'{{file-box "{stranger}/page.vorn"}}{{spot 0 0 255}}')
        self.browse("//home/page.vorn", start_up=f"{{set-logical-name 'home \"{trusted}\"}}")

        self.press_dialogue_button(self.REFUSE)
        wait_until(lambda: self.window.screenshot((0, 110, 700, 40)).bounds_of((0, 0, 0)), "the source")

        # The refusal holds, for a file inside a page too.
        self.enter_location(f"/local/{self.home}/boxed.vorn")
        self.window.wait_for_colour(BLUE)
        self.assertFalse(self.evidence.exists())

    def test_one_question_for_a_server_which_holds_the_browser(self):
        page = self.serve_document() + "/page.vorn"
        # A load that page code starts while the question is up takes its answer.
        start_up = ("{define-variable again:int = 0}"
                    '{let {set-timer {action {when {= again 1} {set again 2} {output "again"}'
                    ' {the-browser.load-file {xresolve-filename "%s"}}}} 50 repeat = 50} void}' % page)
        self.write("first.vorn", '{button {spot 255 0 0} action = {let {set again 1}'
                   ' {the-browser.load-file {xresolve-filename "%s"}}}}' % page)
        self.browse("first.vorn", start_up=start_up)
        self.click_on(RED)
        self.vorn.wait_for_line("^again$")

        # Nor can the user ask again, or leave, until the question is answered.
        self.enter_location(page)
        self.press_button("Back")
        self.press_dialogue_button(self.RUN)
        self.window.wait_for_colour(GREEN)
        self.assertEqual(self.other_windows(), [])
        self.assertEqual([line for line in self.vorn.lines if line.endswith("/page.vorn")], [page] * 2)

    def test_a_thread_that_opens_a_browser_and_a_page_waits_on_the_one_question(self):
        page = self.serve_document() + "/page.vorn"
        self.write("first.vorn", '{button {spot 255 0 0} action = {create-thread'
                   ' {let second:Browser = {make-browser 0} {second.load-file {xresolve-filename "%s"}}}'
                   ' {output "loaded"}}}' % page)
        self.browse("first.vorn")
        self.click_on(RED)
        self.wait_for_window("^Vorn Window$")
        question = self.wait_for_others(2)[-1]
        _, _, width, height = question.geometry()
        question.click(width // 2 + self.RUN, height - 26)
        self.vorn.wait_for_line("^loaded$")
        (second,) = self.wait_for_others(1)
        second.wait_for_colour(GREEN)
        self.assertTrue(self.evidence.exists())

    def test_a_thread_that_asks_for_windows_has_them_made_on_the_windows_thread(self):
        # Each call waits until its window has been made and answered, and the thread then goes on.
        self.write("first.vorn", '{button {spot 255 0 0} action = {create-thread'
                   ' {the-browser.view-source} {output "source shown"}'
                   ' {open-from-dialogue the-browser} {output "opened"}}}')
        self.write("second.vorn", "{spot 0 0 255}")
        self.browse("first.vorn")
        self.click_on(RED)
        self.vorn.wait_for_line("^source shown$")
        source = self.wait_for_window("^Source of ")
        question = self.wait_for_others(2)[-1]
        question.type("second.vorn")
        question.press("Return")
        self.vorn.wait_for_line("^opened$")
        source.click(30, 22)
        self.wait_for_no_window("^Source of ")
        self.window.wait_for_colour(BLUE)
        said = [line for line in self.vorn.lines if not re.match("/local/|Setting watch", line)]
        self.assertEqual(said, ["source shown", "opened"])

    def test_consent_is_asked_once_for_each_server(self):
        named, asked = self.serve_document(), self.serve_document()
        self.browse("//home/page.vorn", start_up=f"{{set-logical-name 'home \"{named}\"}}")
        self.window.wait_for_colour(GREEN)
        self.evidence.unlink()

        self.enter_location(asked + "/page.vorn")
        self.wait_for_others(1)
        self.assertFalse(self.evidence.exists())
        self.press_dialogue_button(self.RUN)
        self.window.wait_for_colour(GREEN)
        self.evidence.unlink()

        self.press_button("Reload")
        wait_until(self.evidence.exists, "the page to run again")
