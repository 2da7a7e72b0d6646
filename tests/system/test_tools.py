"""The documentation window, the error dialog, the inspector and the Debug menu, as a user works them."""

import itertools
import re
import socket
import socketserver
import struct
import threading
import time
import unittest

import harness

# Lets a test read the screen. Whenever the file `request` holds a new serial number and a point, this lists
# the texts of the window at that point, each with a place to click. It is the start-up file, whose timer
# belongs to no page and so goes on when the browser leaves the first one.
PROBE = r"""
{define-variable last-request:int = 0}

{define {list-texts graphic:Graphic serial:int}:void
  {when {isa Text graphic}
    {let x:int = 0 y:int = 0
      {set x y {screen-coordinates graphic {+ graphic.f-offset 3} 6}}
      {output "@" serial " " x " " y " " {format void "~w" {{cast Text graphic}.get-text}}}}}
  {let child:Graphic = graphic.children
    {while {not {void? child}} {list-texts child serial} {set child child.next}}}}

{define {answer-request ignored}:void
  {let request:form = {vorn-open REQUEST}
    {let serial:int = {pop request} x:int = {pop request} y:int = {pop request}
      {request.Close}
      {when {> serial last-request}
        {set last-request serial}
        {let view:View = {get-view-at-point x y}
          {unless {void? view} {view.do-layout} {list-texts view serial}}}
        {output "@" serial " done"}}}}}

{define-variable probe-timer:any = {set-timer answer-request 50 repeat = 50}}
"""

BROWSER = "^Vorn Window$"
RED, BLACK = (255, 0, 0), (0, 0, 0)


class ToolsTest(harness.DesktopTest):
    window_manager = True

    def open_page(self, source, *options):
        self.seen = []
        self.serials = itertools.count(1)
        request = self.write("request", "0 0 0")
        self.write("startup.vorn", PROBE.replace("REQUEST", f'"/local/{request}"'))
        self.vorn = self.start(*options, self.write("page.vorn", source))
        self.browser = self.wait_for_window(BROWSER)

    def texts_at(self, x, y):
        """The texts of the window at a point of the screen, as (text, x, y)."""
        serial = next(self.serials)
        self.write("request.new", f"{serial} {x} {y}").replace(self.home / "request")
        self.vorn.wait_for_line(f"^@{serial} done")
        lines = (re.match(rf'@{serial} (-?\d+) (-?\d+) "(.*)"$', line) for line in self.vorn.lines)
        return [(line[3], int(line[1]), int(line[2])) for line in lines if line]

    def texts(self, window):
        left, top, width, height = window.geometry()
        return self.texts_at(left + width // 2, top + height // 2)

    def find(self, window, pattern):
        """Waits until the window shows a text that matches as a whole, and answers it with its place."""
        def found():
            self.seen = self.texts(window)
            return next((entry for entry in self.seen if re.fullmatch(pattern, entry[0].strip())), None)

        try:
            return harness.wait_until(found, repr(pattern))
        except AssertionError as failure:
            raise AssertionError(f"{failure} among {self.seen}") from None

    def click_at(self, x, y, button=1):
        self.xdotool("mousemove", x, y, "click", button)

    def click(self, window, pattern, button=1):
        self.click_at(*self.find(window, pattern)[1:], button)

    def value_beside(self, window, label):
        _, left, row = self.find(window, label)
        return next(entry for entry in self.seen if entry[2] == row and entry[1] > left)

    def visible(self, kind=("--class", "vorn")):
        return set(self.tool("xdotool", "search", "--onlyvisible", *kind, check=False).split())

    def window_opened_by(self, action, kind=("--class", "vorn")):
        before = self.visible(kind)
        action()
        return harness.Window(self, harness.wait_until(lambda: self.visible(kind) - before, "a new window").pop())

    def open_menu(self, window, label):
        return self.window_opened_by(lambda: self.click(window, label), kind=("--maxdepth", 1, "--name", ""))

    def choose(self, window, *path):
        """Goes down the menus to an item that asks a question, and answers the window that it asks in."""
        for label in path[:-1]:
            window = self.open_menu(window, label)
        return self.window_opened_by(lambda: self.click(window, path[-1]))

    def answer(self, question, text):
        self.find(question, "Cancel")
        question.type(text)
        question.press("Return")

    def close_from_title_bar(self, window):
        window.press("alt+F4")


class Documentation(ToolsTest):
    def test_links_history_and_local_searches(self):
        self.open_page("See {docref Frame}.")
        self.click(self.browser, "Frame")
        docs = self.wait_for_window("Vorn Documentation")
        self.find(docs, "Class")

        self.answer(self.choose(docs, "Search", "Find Name"), "Frame.draw")
        self.find(docs, r"Graphic\.draw")

        # After Back, the Show menu is about the class on show, not the method that was looked up last.
        self.click(docs, "Back")
        self.find(docs, "Class")
        self.click(self.open_menu(docs, "Show"), "Base Classes")
        harness.wait_until(lambda: "Class " not in [entry[0] for entry in self.texts(docs)], "the tree of bases")
        self.click(docs, "Frame")
        self.find(docs, "Class")

        self.answer(self.choose(docs, "Search", "All Names"), "sort-lis")
        self.find(docs, "sort-list!")
        self.assertEqual([text for text, _, _ in self.seen if "sort" in text], ["sort-list", "sort-list!"])

        self.close_from_title_bar(docs)
        self.wait_for_no_window("Vorn Documentation")
        self.click(self.browser, "Frame")
        docs = self.wait_for_window("Vorn Documentation")
        self.find(docs, "Class")
        self.click(docs, "Close")
        self.wait_for_no_window("Vorn Documentation")

        self.click(self.open_menu(self.browser, "Documentation"), "Index")
        self.find(self.browser, ".*/docs/index.vorn")
        self.assertFalse(self.windows("Vorn Error"))

    def test_prints_a_long_list_whole(self):
        self.open_page("")
        self.answer(self.choose(self.browser, "Documentation", "Search", "All Names"), "Key")
        docs = self.wait_for_window("Vorn Documentation")
        self.find(docs, "FF15Key")
        self.click(docs, "Print")
        self.wait_for_window("^Print$").press("Return")
        # The page goes back to its window once the job is done, and the probe answers only after that.
        self.wait_for_no_window("^Print$")
        self.find(docs, "FF15Key")

        pages = self.tool("pdftotext", self.home / "document.pdf", "-").split("\f")[:-1]
        self.assertGreater(len(pages), 1)
        self.assertEqual(pages[-1].split()[-1], "KeyEvent")

    def test_server_gets_the_search_as_one_string(self):
        requests = []

        class Server(socketserver.StreamRequestHandler):
            def handle(self):
                requests.append(self.rfile.readline().decode().strip())
                while self.rfile.readline().strip():
                    pass
                self.wfile.write(b"HTTP/1.0 200 OK\r\nContent-Type: application/vorn\r\n\r\n{bold One match}")

        address = self.serve(handler=Server).removeprefix("http://")
        self.open_page(f'{{begin {{set-logical-name \'vorn-server "/http/{address}"}} void}}')
        question = self.choose(self.browser, "Documentation", "Search", "Doc Names")
        consent = self.window_opened_by(lambda: self.answer(question, 'a"} {exit} \\ #?/../b'))
        self.click(consent, "Run")
        self.find(self.wait_for_window("Vorn Documentation"), "One match")
        self.assertEqual(requests, [r'GET /{/vorndoc.search-names "a\"} {exit} \\ #?/../b"} HTTP/1.0'])

    def test_the_windows_answer_while_a_search_waits(self):
        release = threading.Event()

        class Server(socketserver.StreamRequestHandler):
            def handle(self):
                while self.rfile.readline().strip():
                    pass
                reply = b"HTTP/1.0 200 OK\r\nContent-Type: application/vorn\r\n\r\n{bold One match}"
                for sent in itertools.count():  # a byte every half second, until the server is let go
                    if release.wait(0.5):
                        break
                    self.wfile.write(reply[sent : sent + 1])
                self.wfile.write(reply[sent:])

        address = self.serve(handler=Server).removeprefix("http://")
        self.open_page(f'{{begin {{set-logical-name \'vorn-server "/http/{address}"}} void}}')
        self.answer(self.choose(self.browser, "Documentation", "Search", "All Doc Text"), "match")
        start = time.monotonic()
        self.find(self.browser, "File")  # the probe answers in the windows' turn
        self.assertLess(time.monotonic() - start, 5)
        self.click(self.window_opened_by(release.set), "Run")
        self.find(self.wait_for_window("Vorn Documentation"), "One match")

    def test_a_bug_report_waits_with_turns_and_one_that_fails_is_kept(self):
        release, requests = threading.Event(), []

        class Server(socketserver.StreamRequestHandler):
            def handle(self):
                requests.append(self.rfile.readline().decode())
                while self.rfile.readline().strip():
                    pass
                if len(requests) == 1:
                    release.wait(harness.TIME_LIMIT)  # and then hangs up without an answer
                else:
                    self.wfile.write(b"HTTP/1.0 200 OK\r\n\r\nok")

        address = self.serve(handler=Server).removeprefix("http://")
        self.open_page(f'{{begin {{set-logical-name \'vorn-server "/http/{address}"}} void}}')
        report = self.window_opened_by(lambda: self.choose(self.browser, "Help", "Report Bug"))
        _, x, y = self.find(report, "Return e-mail:")
        self.click_at(x + 200, y)
        report.type("ada@example.com")
        _, x, y = self.find(report, "Bug report:")
        self.click_at(x + 200, y + 20)
        report.type("It broke.")
        self.click(report, "Send")
        harness.wait_until(lambda: requests, "the report")

        start = time.monotonic()
        self.find(self.browser, "File")  # the probe answers in the windows' turn
        self.assertLess(time.monotonic() - start, 5)
        message = self.window_opened_by(release.set)
        self.find(message, r"Couldn't send bug report\..*")
        again = self.window_opened_by(lambda: self.click(message, "Close"))
        self.find(again, "It broke.")
        self.click(again, "Send")
        harness.wait_until(lambda: len(requests) == 2, "the report sent again")
        self.assertIn('"ada@example.com"', requests[1])
        self.assertIn('"It broke."', requests[1].replace("%20", " "))
        harness.wait_until(lambda: self.visible() == {self.browser.id}, "the report to close, and no message")

    def test_a_search_names_the_server_that_it_could_not_reach(self):
        with socket.socket() as unused:
            unused.bind(("127.0.0.1", 0))
            address = "127.0.0.1:%d" % unused.getsockname()[1]
        self.open_page(f'{{begin {{set-logical-name \'vorn-server "/http/{address}"}} void}}')
        self.answer(self.choose(self.browser, "Documentation", "Search", "Doc Names"), "match")
        self.find(self.wait_for_window("Vorn Error"),
                  f"Error: Searching the documentation server at /http/{address} failed: "
                  "Network connect failed on 127.0.0.1: Connection refused")

    def test_index_from_an_untrusted_server_runs_nothing(self):
        for package in ("kernel", "gui", "elaborate", "boxes"):
            self.write(f"library/{package}/Doc", '0 {Doc trap -1 0 {{output "sprung"}}}')
        address = self.serve().removeprefix("http://")
        self.open_page(f'{{begin {{set-logical-name \'vorn "/http/{address}/library"}} void}}')
        question = self.choose(self.browser, "Documentation", "Search", "Find Name")
        consent = self.window_opened_by(lambda: self.answer(question, "trap"))
        self.find(self.window_opened_by(lambda: self.click(consent, "Show Source Only")), "No matches found")
        self.assertNotIn("sprung", self.vorn.lines)


FAULTY_PAGE = """
{define {share total:int people:int}:int
  {let remark:text = "fair"
    {when {< people 1} {error "nobody to share with"}}
    {return {/ total people}}}}
{define {divide ignored}:void {share 120 0}}
{define {misspell ignored}:void {elaborate-text "{shear 120 4}"}}
{new Button label = "Divide" action = divide}
{new Button label = "Misspell" action = misspell}
"""


class Errors(ToolsTest):
    def dialog_after(self, label):
        self.click(self.browser, label)
        return self.wait_for_window("Vorn Error")

    def test_debug_leads_to_variables_and_source(self):
        self.open_page(FAULTY_PAGE)
        dialog = self.dialog_after("Divide")
        self.find(dialog, "Runtime Error: nobody to share with")
        self.click(dialog, "Debug")

        inspector = self.wait_for_window("Inspector")
        self.assertEqual(self.value_beside(inspector, r"#\d share")[0], "page.vorn:4")
        self.click(inspector, r"#\d share")
        for name, value in (("total", "120"), ("people", "0"), ("remark", "fair")):
            self.assertEqual(self.value_beside(inspector, name)[0], value)
        self.click_at(*self.value_beside(inspector, r"\*previous")[1:])
        self.find(inspector, r"#\d divide")

        self.click(inspector, "page.vorn:4")
        source = self.wait_for_window("Source of")
        source.wait_for_colour(RED)
        self.click(source, "Close")
        self.wait_for_no_window("Source of")

        # However a report is closed, the next error gets one too, with only its own message.
        self.close_from_title_bar(inspector)
        self.wait_for_no_window("Inspector")
        dialog = self.dialog_after("Misspell")
        self.find(dialog, r"Syntax error: shear is not bound(\\012)*")
        self.assertNotIn("Debug", [text for text, _, _ in self.seen])
        self.close_from_title_bar(dialog)
        self.wait_for_no_window("Vorn Error")
        self.find(self.dialog_after("Divide"), "Debug")

    def test_the_dialog_holds_its_browser_and_answers_the_keyboard(self):
        self.open_page(FAULTY_PAGE)
        misspell = self.find(self.browser, "Misspell")[1:]

        def stacking(name):
            return [int(window, 16) for window in
                    self.tool("xprop", "-root", name).split("#")[-1].replace(",", " ").split()]

        for key in ("Escape", "Return", "space"):
            with self.subTest(key):
                dialog = self.dialog_after("Divide")
                # The click is answered by the dialog, which stays above the browser and takes the focus back.
                self.click_at(*misspell)
                harness.wait_until(lambda: stacking("_NET_ACTIVE_WINDOW") == [int(dialog.id)], "the focus")
                order = stacking("_NET_CLIENT_LIST_STACKING")
                self.assertGreater(order.index(int(dialog.id)), order.index(int(self.browser.id)))
                dialog.press(key)
                self.wait_for_no_window("Vorn Error")

        # Had a click reached the browser, its error would have gone to the console, the dialog being up.
        self.find(self.dialog_after("Misspell"), r"Syntax error: shear is not bound(\\012)*")
        self.assertNotIn("Syntax error", [line[:12] for line in self.vorn.lines])

    def test_errors_meanwhile_go_to_the_console(self):
        self.open_page("""
{define {fail-later ignored}:void {error "second"}}
{define {fail-twice ignored}:void {set-timer fail-later 1} {error "first"}}
{new Button label = "Fail" action = fail-twice}
""")
        dialog = self.dialog_after("Fail")
        self.vorn.wait_for_line("Runtime Error: second")
        self.find(dialog, "Runtime Error: first")
        self.assertEqual(len(self.windows("Vorn Error")), 1)

    def test_a_picture_that_cannot_be_shown_says_why(self):
        def one_colour(width, height, code_size):
            size = struct.pack("<HH", width, height)
            return b"GIF89a" + size + b"\x80\0\0\0\0\0\xff\xff\xff,\0\0\0\0" + size + bytes([0, code_size]) + b"\2\x4c\1\0;"

        self.write("empty.gif", b"GIF89a\1\0\1\0\0\0\0;")
        self.write("words.gif", b"Some words")
        self.write("coded.gif", one_colour(1, 1, 72))
        self.write("large.gif", one_colour(2048, 2048, 2))
        reasons = {
            "Empty": "no image data found in GIF file",
            "Words": "not a GIF file",
            "Coded": "invalid LZW minimum code size 72",
            "Large": "picture of 2048 x 2048 pixels is too large: one holds at most 4194302 pixels (about 4 Mpx)",
        }
        self.open_page(" ".join(f'{{anchor url = "{link.lower()}.gif" {link}}}' for link in reasons))
        for link, reason in reasons.items():
            self.click(self.browser, link)
            dialog = self.wait_for_window("Vorn Error")
            self.find(dialog, rf"Runtime Error: Could not read the GIF image \S*/{link.lower()}\.gif: {re.escape(reason)}")
            self.click(dialog, "Close")
            self.wait_for_no_window("Vorn Error")
            self.click(self.browser, "Back")

    def test_overflow_and_other_threads(self):
        self.open_page("""
{define {dive depth:int}:int {return {+ 1 {dive depth}}}}
{define {work ignored}:void {create-thread {try {error "on a thread"} {catch {e} {output "caught"}}}}}
{new Button label = "Work" action = work}
{new Button label = "Dive" action = {lambda {ignored}:void {dive 0}}}
""")
        self.click(self.browser, "Work")
        self.vorn.wait_for_line("Runtime Error: on a thread")
        self.vorn.wait_for_line("caught")
        self.assertFalse(self.windows("Vorn Error"))
        self.find(self.dialog_after("Dive"), "(?i)(?!.*thread).*stack overflow.*")

    def check_a_thread_that_an_error_ends(self, *options):
        # Of the three boxes that follow the value, the middle one fails and keeps its old value, and the others
        # show the new one.
        self.open_page("""
{define-variable count:Dynamic = 10}
{define {checked n:int}:int {when {> n 10} {error "more than ten: " n}} {return n}}
{define {more ignored}:void {create-thread {count.set-value {+ {count.get-value} 1}}}}
{new Button label = "More" action = more}
{new DynamicBox count} {new DynamicBox {checked count}} {new DynamicBox {* count count}}
""", *options)
        self.click(self.browser, "More")
        self.vorn.wait_for_line("^Thread terminated with exception")
        dialog = self.wait_for_window("Vorn Error")
        self.find(dialog, r'Runtime Error: more than ten: 11\\012Thread terminated with exception \\"Runtime Error: more than ten: 11\\"')
        self.assertNotIn("Debug", [text for text, _, _ in self.seen])

        # Behind the dialog the page is painted, and shows the value that the thread set.
        left, top, width, height = self.browser.geometry()
        self.assertEqual(self.browser.screenshot((0, height - 90, width, 30)).count(BLACK), 0)
        shown = [text for text, _, _ in self.texts_at(left + 10, top + height - 60) if text.isdigit()]
        self.assertEqual(shown, ["11", "10", "121"])
        self.click(dialog, "Close")
        self.wait_for_no_window("Vorn Error")

    def check_boxes_that_a_thread_changes(self, *options):
        # While a thread counts, the window lays out and paints the boxes that follow the count, which change
        # width as it grows, and a box of its own that a timer changes all the time.
        self.open_page("""
{define-variable count:Dynamic = 0}
{define-variable ticks:Dynamic = 0}
{define {tick ignored}:void {ticks.set-value {+ {ticks.get-value} 1}}}
{define {count-up ignored}:void
  {create-thread
    {let i:int = 0 {while {< i 3000} {set i {+ i 1}} {count.set-value i}}}
    {output "counted"}}}
{new DynamicBox count} {new DynamicBox {* count 7}} {new DynamicBox ticks}
{set-timer tick 2 repeat = 2}
{set-timer count-up 100}
""", *options)
        self.vorn.wait_for_line("^counted$")
        left, top, width, height = self.browser.geometry()
        harness.wait_until(lambda: [text for text, _, _ in self.texts_at(left + 10, top + height - 60)
                                    if text in ("3000", "21000")] == ["3000", "21000"], "the last count")
        self.assertNotIn("Error", self.vorn.output)
        self.assertFalse(self.windows("Vorn Error"))

    def test_a_thread_that_ends_while_another_is_shown_is_shown_next(self):
        self.open_page("""
{define {fail-twice ignored}:void
  {create-thread {error "first"}}
  {create-thread {sleep 1} {error "second"}}}
{new Button label = "Fail" action = fail-twice}
""")
        dialog = self.dialog_after("Fail")
        self.find(dialog, r"Runtime Error: first\\012.*")
        self.vorn.wait_for_line('^Thread terminated with exception "Runtime Error: second"')
        # The windows' thread has taken what the second thread left it before it answers this.
        self.find(dialog, r"Runtime Error: first\\012.*")
        self.assertEqual(len(self.windows("Vorn Error")), 1)
        self.click(dialog, "Close")
        harness.wait_until(lambda: self.windows("Vorn Error") and self.windows("Vorn Error")[0].id != dialog.id,
                           "the second dialog")
        self.find(self.wait_for_window("Vorn Error"), r"Runtime Error: second\\012.*")

    def test_boxes_that_a_thread_changes_compiled(self):
        self.check_boxes_that_a_thread_changes()

    def test_boxes_that_a_thread_changes_interpreted(self):
        self.check_boxes_that_a_thread_changes("-i")

    def test_a_thread_that_an_error_ends_compiled(self):
        self.check_a_thread_that_an_error_ends()

    def test_a_thread_that_an_error_ends_interpreted(self):
        self.check_a_thread_that_an_error_ends("-i")


class Sources(ToolsTest):
    def test_lines_and_the_button_stay_whole(self):
        # The first line of one file is empty, and the name of the other is wider than the window.
        long_name = "a-name-that-is-wider-than-the-window-" * 3 + ".vorn"
        self.write("first.vorn", '\n{define {inner ignored}:void\n  {error "on the third line"}}\n')
        self.write(long_name, "{define {outer ignored}:void {inner void}}\n")
        self.open_page(f'{{include "first.vorn"}} {{include "{long_name}"}}\n'
                       '{new Button label = "Fail" action = outer}')
        self.click(self.browser, "Fail")
        self.click(self.wait_for_window("Vorn Error"), "Debug")
        inspector = self.wait_for_window("Inspector")
        self.click(inspector, "first.vorn:3")
        first = self.wait_for_window("Source of .*first")
        gap = self.gap_after_button(first)

        # The line in red is the third, two rows below the top of the text.
        left, top = first.geometry()[:2]
        _, code_x, code_y = next(entry for entry in self.seen if "\\012" in entry[0])
        code_top = code_y - 6 - top
        red_top = first.wait_for_colour(RED)[1]
        above = first.screenshot((code_x - left, code_top, 300, red_top - code_top)).bounds_of(BLACK)
        self.assertEqual(round((red_top - code_top) / (red_top - code_top - above[1])), 2)

        self.click(first, "Close")
        self.wait_for_no_window("Source of")
        self.click(inspector, f"{long_name}:1")
        self.assertEqual(self.gap_after_button(self.wait_for_window("Source of .*wider")), gap)

    def gap_after_button(self, window):
        """How far the name of the file starts from the text on the Close button."""
        self.find(window, "Close")
        places = {text.split("/")[-1]: x for text, x, _ in self.seen}
        return min(x for text, x in places.items() if text.endswith(".vorn")) - places["Close"]


class Inspecting(ToolsTest):
    def test_walks_a_live_graphic(self):
        self.open_page('{hbox flavour = "mint" {new Verbatim "Sample"}}')
        self.click(self.browser, "Sample", button=3)
        inspector = self.wait_for_window("Inspector")
        self.assertIn("Sample", self.value_beside(inspector, r"\*self")[0])

        self.click(inspector, "Graphic")
        self.click_at(*self.value_beside(inspector, "parent")[1:])
        self.find(inspector, "Hbox")
        self.click(inspector, "PropertyList")
        self.assertEqual(self.value_beside(inspector, "flavour")[0], "mint")
        self.click_at(*self.value_beside(inspector, r"\*previous")[1:])
        self.find(inspector, "total-height")

        self.answer(self.choose(inspector, "Eval"), "{row 10 20 30}")
        self.assertEqual(self.value_beside(inspector, "2")[0], "30")
        self.click(inspector, "Close")
        self.wait_for_no_window("Inspector")

    def test_shows_the_fields_of_the_whole_object_that_a_reference_to_one_part_leads_to(self):
        self.open_page("""
{define-class Counter {} count:int}
{define-class Left {Counter} left-mark:int = 11}
{define-class Right {Counter} right-mark:int = 22}
{define-class Both {Left Right} own:int = 33}
{let both:Both = {new Both} left:Left = both right:Right = both
  {set left.count 1} {set right.count 2}
  {inspect-object right}}
{new Verbatim "Sample"}
""")
        inspector = self.wait_for_window("Inspector")
        self.assertEqual(self.value_beside(inspector, "own")[0], "33")
        self.click(inspector, "Right")
        self.assertEqual(self.value_beside(inspector, "right-mark")[0], "22")
        self.click(inspector, "Left")
        self.assertEqual(self.value_beside(inspector, "left-mark")[0], "11")

    def test_a_dialog_and_the_inspector_opened_from_it_answer_in_turn(self):
        self.open_page('{new Verbatim "Sample"}')
        question = self.choose(self.browser, "Help", "Debug", "Trace")
        _, x, y = self.find(question, "Trace:")
        self.click_at(x + 100, y, button=3)
        inspector = self.wait_for_window("Inspector")
        self.find(inspector, "TextField")
        self.click(inspector, "Close")
        self.wait_for_no_window("Inspector")
        self.click(question, "Cancel")
        harness.wait_until(lambda: question.id not in self.tool("xdotool", "search", "--onlyvisible", "--name", ""),
                           "the question to close")

    def test_trace_from_the_menu(self):
        self.open_page("""
{define {double n:int}:int {return {* 2 n}}}
{new Button label = "Double" action = {lambda {ignored}:void {double 21}}}
""")
        self.answer(self.choose(self.browser, "Help", "Debug", "Trace"), "double")
        question = self.choose(self.browser, "Help", "Debug", "Break")
        message = self.window_opened_by(lambda: self.answer(question, "double"))
        self.find(message, "double is already instrumented")
        self.click(message, "Close")
        self.click(self.browser, "Double")
        self.vorn.wait_for_line(r"^0 Returned from double with values \{42\}")

    def test_a_break_stops_at_the_dialog_whose_debug_shows_the_frame(self):
        self.open_page("""
{define {double n:int}:int {return {* 2 n}}}
{new Button label = "Double" action = {lambda {ignored}:void {output "got " {double 21}}}}
""")
        self.answer(self.choose(self.browser, "Help", "Debug", "Break"), "double")
        self.click(self.browser, "Double")
        dialog = self.wait_for_window("Vorn Error")
        self.find(dialog, r"Break at double, line 2 of page\.vorn\.\\012The program waits .*")
        self.click(dialog, "Debug")
        inspector = self.wait_for_window("Inspector")
        self.assertEqual(self.value_beside(inspector, "n")[0], "21")
        self.assertEqual(self.value_beside(inspector, r"#0 double")[0], "page.vorn:2")
        self.assertNotIn("got 42", self.vorn.output)
        self.close_from_title_bar(inspector)
        self.vorn.wait_for_line("^got 42$")

        # A program without windows stops at the console's prompt instead.
        program = self.write("program.vorn", """
{define {double n:int}:int {return {* 2 n}}}
{define {main arguments} {instrument "double" true} {double 21}}
""")
        self.assertIn("debug:", self.run_vorn("-main", program, input="q\n", terminal=True).stdout)

    def test_a_break_names_its_own_procedure_while_another_thread_stops_too(self):
        # Printing the arguments of the first waits until the other thread is printing those of the second, which
        # then stops at the console's prompt.
        self.open_page("""
{define-variable announced:int = 0}
{define-class Announcing {}
  {define {print port:OutputPort}:void {set announced 1} {format port "announcing"}}}
{define {stops-too announcing:Announcing}:void {output "the other went on"}}
{define-class Waiting {}
  {define {print port:OutputPort}:void
    {create-thread {stops-too {new Announcing}}}
    {while {= announced 0} {sleep 0}}
    {format port "waiting"}}}
{define {stops-here waiting:Waiting}:void {output "went on"}}
{new Button label = "Stop" action = {lambda {ignored}:void
  {instrument "stops-too" true} {instrument "stops-here" true} {stops-here {new Waiting}}}}
""")
        self.click(self.browser, "Stop")
        self.vorn.wait_for_line("Calling stops-too with arguments")
        dialog = self.wait_for_window("Vorn Error")
        self.find(dialog, r"Break at stops-here, line 11 of page\.vorn\.\\012The program waits .*")

    def test_a_break_that_goes_to_the_console_leaves_no_name_for_the_next(self):
        # The timer's break comes while the error's dialog is up, and so stops at the console's prompt.
        self.open_page("""
{define {stops-late ignored}:void {output "went on"}}
{new Button label = "Fail" action = {lambda {ignored}:void
  {instrument "stops-late" true} {set-timer stops-late 1} {error "first"}}}
{new Button label = "Stop" action = {lambda {ignored}:void {instrumented-breakpoint}}}
""")
        self.click(self.browser, "Fail")
        dialog = self.wait_for_window("Vorn Error")
        self.vorn.wait_for_line("Calling stops-late with arguments")
        self.vorn.send("q")
        self.vorn.wait_for_line("went on")
        self.click(dialog, "Close")
        self.wait_for_no_window("Vorn Error")
        self.click(self.browser, "Stop")
        self.find(self.wait_for_window("Vorn Error"), r"Break\.\\012The program waits .*")

    def check_a_break_shows_the_rest_arguments(self, *options):
        self.open_page("""
{define {first-of first:int ...}:int {return first}}
{new Button label = "Call" action = {lambda {ignored}:void {output "got " {first-of 7 8 9}}}}
""", *options)
        self.answer(self.choose(self.browser, "Help", "Debug", "Break"), "first-of")
        self.click(self.browser, "Call")
        self.click(self.wait_for_window("Vorn Error"), "Debug")
        inspector = self.wait_for_window("Inspector")
        self.assertEqual(self.value_beside(inspector, "first")[0], "7")
        self.assertEqual(self.value_beside(inspector, r"\.\.\.")[0], "#{8 9}")
        self.click(inspector, "Close")
        self.vorn.wait_for_line("^got 7$")

    def test_a_break_shows_the_rest_arguments_compiled(self):
        self.check_a_break_shows_the_rest_arguments()

    def test_a_break_shows_the_rest_arguments_interpreted(self):
        self.check_a_break_shows_the_rest_arguments("-i")

    def check_a_break_in_a_method(self, *options):
        self.open_page("""
{define-class Pad {SimpleGraphic EventHandler}
  {define {init ...} {invoke-method SimpleGraphic 'init self ...}}
  {define {layout}:{return int int} {return 120 60}}
  {define {draw gc:GraphicContext}:void {gc.fill-rect 0 0 120 60 'red}}
  {define {pointer-press event:PointerEvent}:void
    {output "pressed at " event.x " " event.y}}}
{new Pad}
""", *options)
        left, top, _, _ = self.browser.wait_for_colour(RED)
        press = (left + 80, top + 37)
        self.browser.click(*press)
        pressed_at = self.vorn.wait_for_line(r"^pressed at (\d+ \d+)$")[1]
        self.answer(self.choose(self.browser, "Help", "Debug", "Break"), "Pad.pointer-press")
        self.browser.click(*press)
        dialog = self.wait_for_window("Vorn Error")
        self.find(dialog, r"Break at Pad\.pointer-press, line 7 of page\.vorn\.\\012The program waits .*")
        self.click(dialog, "Debug")

        inspector = self.wait_for_window("Inspector")
        self.assertIn("Pad", self.value_beside(inspector, "self")[0])
        self.assertIn("PointerEvent", self.value_beside(inspector, "event")[0])
        self.assertFalse({"argv", "a0", "a1"} & {text for text, _, _ in self.seen})
        # The press on Close is an event of its own, which leaves the stopped one as it was.
        self.click(inspector, "Close")
        self.assertEqual(self.vorn.wait_for_line(r"^pressed at (\d+ \d+)$")[1], pressed_at)

    def test_a_break_in_a_method_compiled(self):
        self.check_a_break_in_a_method()

    def test_a_break_in_a_method_interpreted(self):
        self.check_a_break_in_a_method("-i")

    def test_a_name_typed_in_a_dialog_is_placed_there(self):
        self.open_page('{new Verbatim "Sample"}')

        def answer_with_an_unbound_name(window, path, place):
            question = self.choose(window, *path)
            dialog = self.window_opened_by(lambda: self.answer(question, "nosuchname"))
            self.find(dialog, rf"{place}:1\\012Syntax error: nosuchname is not bound(\\012)*")
            self.click(dialog, "Close")
            self.wait_for_no_window("Vorn Error")

        answer_with_an_unbound_name(self.browser, ("Help", "Debug", "Trace"), "Trace")
        self.click(self.browser, "Sample", button=3)
        answer_with_an_unbound_name(self.wait_for_window("Inspector"), ("Eval",), "Evaluate")

    def test_browsers_that_come_and_go_leave_one_inspector(self):
        self.open_page("""
{define {churn ignored}:void
  {dotimes {i 20} {let browser:Browser = {make-browser 0} {browser.view.destroy}}}
  {output "churned"}}
{new Button label = "Churn" action = churn} {new Verbatim "Sample"}
""")
        self.click(self.browser, "Churn")
        self.vorn.wait_for_line("^churned$")
        self.assertEqual(len(self.tool("xdotool", "search", "--name", "^Vorn Inspector$").split()), 1)
        self.click(self.browser, "Sample", button=3)
        self.find(self.wait_for_window("Inspector"), r"\*self")

    def test_the_inspector_holds_a_browser_made_after_it(self):
        self.open_page("""
{define {open-second ignored}:void
  {let second:Browser = {make-browser 0} {second.load-file {xresolve-filename "second.vorn"}}}}
{new Button label = "Open" action = open-second} {new Verbatim "Sample"}
""")
        self.write("second.vorn", """
{define {press ignored}:void {output "pressed"}}
{new Button label = "Press" action = press}
""")
        second = self.window_opened_by(lambda: self.click(self.browser, "Open"))
        self.xdotool("windowmove", second.id, 800, 0)
        self.click(second, "Press")
        self.vorn.wait_for_line("^pressed$")
        self.click(self.browser, "Sample", button=3)
        inspector = self.wait_for_window("Inspector")
        self.click(second, "Press")
        self.click(inspector, "Close")
        self.wait_for_no_window("Inspector")
        self.click(second, "Press")
        harness.wait_until(lambda: self.vorn.output.count("pressed") > 1, "the press after the inspector")
        self.assertEqual(self.vorn.output.count("pressed"), 2)

    def test_a_close_asked_for_during_a_dialog_is_taken_once_it_is_answered(self):
        self.open_page('{new Verbatim "Sample"}')
        message = self.window_opened_by(lambda: self.choose(self.browser, "Help", "Version"))
        self.find(message, "Vorn Version .*")
        left, top, width, _ = self.browser.geometry()
        self.click_at(left + width - 10, top - 10)  # the close box on the window manager's title bar
        self.find(message, "Vorn Version .*")
        question = self.window_opened_by(lambda: self.click(message, "Close"))
        self.find(question, r"Are you sure you want to exit Vorn\?")
        self.click(question, "Cancel")
        harness.wait_until(lambda: self.visible() == {self.browser.id}, "the question to close")

    def check_tracing_across_a_reload(self, *options):
        self.open_page("""
{define {greet n:int}:int {return {+ n 1}}}
{new Button label = "Greet" action = {lambda {ignored}:void {greet 41}}}
""", *options)

        def trace_and_greet():
            self.answer(self.choose(self.browser, "Help", "Debug", "Trace"), "greet")
            self.click(self.browser, "Greet")
            self.vorn.wait_for_line(r"^0 Returned from greet with values \{42\}")

        trace_and_greet()
        # Read again, the page has a greet of its own, which may be traced as the first was.
        self.click(self.browser, "Reload")
        self.vorn.wait_for_line("page.vorn$")
        trace_and_greet()

    def test_tracing_across_a_reload_compiled(self):
        self.check_tracing_across_a_reload()

    def test_tracing_across_a_reload_interpreted(self):
        self.check_tracing_across_a_reload("-i")


if __name__ == "__main__":
    unittest.main()
