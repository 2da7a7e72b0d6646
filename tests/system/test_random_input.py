"""A user who clicks, drags and types at random over the shipped documents.

The browser must stay alive, keep every window painted, and report no error but those that nonsense typed into
a field deserves. For a long run set VORN_RANDOM_EVENTS, VORN_RANDOM_SEED for another one, and
VORN_RANDOM_PAGE to start always from the page of that name, and VORN_RANDOM_WINDOW_MANAGER=1 to have the
windows framed by a window manager. A failure leaves a screenshot in the folder VORN_RANDOM_PICTURES, if that is
set.
"""

import http.server
import os
import random
import re
import shutil
import subprocess
import time
from pathlib import Path

import harness
from xlib_desktop import STAIN, Desktop

EVENTS = int(os.environ.get("VORN_RANDOM_EVENTS", 1500))
SEED = int(os.environ.get("VORN_RANDOM_SEED", 1))
PAGE = os.environ.get("VORN_RANDOM_PAGE", "")
WINDOW_MANAGER = bool(os.environ.get("VORN_RANDOM_WINDOW_MANAGER"))
EVENTS_TO_A_PAGE = 150 if EVENTS < 3000 else 400

BROWSER_SIZE = (750, 700)
FILE_MENU, OPEN_ITEM = (17, 12), (22, 37)
EXIT_ITEM_COLUMNS, EXIT_ITEM_ROWS = range(0, 90), range(62, 90)

# Without a slash or a tilde, no name that is typed leads out of the home folder.
CHARACTERS = "abcdefgilnorstx0123456789 ,-[]'"
EDITING_KEYS = "Return Return BackSpace Delete Left Right Up Down Home End Prior Next Tab Escape Insert F1".split()
WORDS = "if text list let Table View Graphic error format set 42".split()

# The messages go to the console, where they can be read; the error dialog still opens.
FIRST_PAGE = "{let {set {the-current-context}.error-output error-output-port} {output \"ready\"}}"
ROUTINE_LINE = re.compile(r"$|/local/|\w+ GC$|Expanding heap|Setting watch|-?\d+(% free| objects marked)")
DESERVED_ERRORS = re.compile("Open failed on|Save failed on|is not bound|non-procedure|comma not inside backquote|No quoted value")
# A procedure that the user chose to break at stops the browser at the error dialog, just after its call's line.
TRACED_CALL = re.compile(r" *\d+ Calling ")

# The guide's canvas is small and far down its page, and chance would seldom draw on it.
WORKBENCH = """{let canvas:EditCanvas = {new EditCanvas 480 440 fill-color = 'gold background = 'ivory}
  {let tools:Toolbar = {make-toolbar canvas}
    {spaced-hbox {new TextBox width = 150 height = 300} {vbox tool-bar = tools tools canvas}}}}"""


# The user may move, resize and lower windows through their frames, but has no menus, buttons, keys or other
# desktops that would hide a window or end a program behind the browser's back, and cannot maximize the browser
# beyond the reach of the size that each page gives it.
WINDOW_MANAGER_SETTINGS = """<?xml version="1.0"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <desktops><number>1</number></desktops>
  <theme><titleLayout>L</titleLayout></theme>
  <keyboard/>
  <mouse>
    <context name="Frame">
      <mousebind button="A-Left" action="Press"><action name="Focus"/><action name="Raise"/></mousebind>
      <mousebind button="A-Left" action="Drag"><action name="Move"/></mousebind>
      <mousebind button="A-Right" action="Drag"><action name="Resize"/></mousebind>
      <mousebind button="A-Middle" action="Press"><action name="Lower"/></mousebind>
    </context>
    <context name="Client">
      <mousebind button="Left" action="Press"><action name="Focus"/><action name="Raise"/></mousebind>
    </context>
    <context name="Titlebar">
      <mousebind button="Left" action="Press"><action name="Focus"/><action name="Raise"/></mousebind>
      <mousebind button="Left" action="Drag"><action name="Move"/></mousebind>
    </context>
    <context name="Top Bottom Left Right TLCorner TRCorner BLCorner BRCorner">
      <mousebind button="Left" action="Drag"><action name="Resize"/></mousebind>
    </context>
  </mouse>
</openbox_config>
"""


class EmptyAnswers(http.server.BaseHTTPRequestHandler):
    """Stands in for the server that takes searches and bug reports."""

    def handle(self):
        while self.rfile.readline().strip():
            pass
        self.wfile.write(b"HTTP/1.0 200 OK\r\nContent-Type: application/vorn\r\n\r\nok")


class RandomInput(harness.DesktopTest):
    def setUp(self):
        super().setUp()
        self.random = random.Random(SEED)
        self.events = 0
        self.faults = 0

        for name in ("docs", "kernel/Doc", "gui/Doc", "elaborate/Doc", "boxes/Doc"):
            source, copy = harness.SOURCE_DIR / name, self.home / "vorn" / name
            copy.parent.mkdir(parents=True, exist_ok=True)
            (shutil.copytree if source.is_dir() else shutil.copy)(source, copy)
        self.write("vorn/docs/workbench.vorn", WORKBENCH)
        self.pages = sorted(f"/{path.relative_to(self.home)}" for path in self.home.glob("vorn/docs/**/*")
                            if path.suffix in (".vorn", ".html") and PAGE in path.name)
        server = self.serve(handler=EmptyAnswers).replace("http://", "/http/")
        self.write("startup.vorn", f"{{set-logical-name 'vorn \"/local/{self.home}/vorn\"}}"
                                   f"{{set-logical-name 'vorn-server \"{server}\"}}")

        # The emulator hands out addresses in rotation, and the sanitizer knows only the lower half of them.
        self.sandbox.environment["QEMU_RESERVED_VA"] = "0x7f000000"
        if WINDOW_MANAGER:
            self.start_window_manager()
        self.desktop = Desktop(self.sandbox, framed=WINDOW_MANAGER)
        self.addCleanup(self.desktop.close)
        self.vorn = self.start(self.write("first.vorn", FIRST_PAGE))
        self.vorn.wait_for_line("^ready")
        self.lines_judged = len(self.vorn.lines)
        self.part_judged = ""  # of the unfinished line
        (self.browser,) = harness.wait_until(self.desktop.windows, "the browser")

    def start_window_manager(self):
        ready = self.home / ".window-manager-ready"
        manager = subprocess.Popen(
            ["openbox", "--sm-disable", "--config-file", self.write(".openbox.xml", WINDOW_MANAGER_SETTINGS),
             "--startup", f"touch {ready}"],
            env=self.sandbox.environment, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        self.addCleanup(harness.stop, manager)
        harness.wait_until(ready.exists, "the window manager")

    def note_browser(self, windows):
        """Notes where the browser is now, for a window manager lets the user move it."""
        self.browser = next((window for window in windows if window.id == self.browser.id), self.browser)

    def on_browser(self, x, y):
        """The point of the screen at x, y of the browser's contents."""
        return self.browser.x + x, self.browser.y + y

    # Watching

    def describe(self, what):
        if folder := os.environ.get("VORN_RANDOM_PICTURES"):
            self.screenshot().save(Path(folder) / f"seed-{SEED}-event-{self.events}.png")
        return f"seed {SEED}, event {self.events}: {what}"

    def wait_for(self, condition, what):
        deadline = time.monotonic() + harness.TIME_LIMIT
        while self.dismiss_dialogs() or not self.desktop.windows() or not condition():
            if not self.vorn.is_running() or time.monotonic() > deadline:
                problem = f"waiting for {what}, with exit status {self.vorn.process.poll()}"
                self.fail("\n".join([self.describe(problem), *self.vorn.lines[-200:]]))
            time.sleep(0.002)

    def dismiss_dialogs(self):
        """Closes the dialogs with a button that exits or prints, and answers whether there were any."""
        dialogs = [window for window in self.desktop.windows() if window.title in ("Vorn Error", "Print")]
        for dialog in dialogs[-1:]:
            if dialog.title == "Vorn Error":
                self.judge_error()
            self.desktop.ask_to_close(dialog)
            harness.wait_until(lambda: dialog not in self.desktop.windows(), f"{dialog.title} to close")
        return bool(dialogs)

    def judge_error(self):
        """The message may not have ended its line while its dialog waits, and then the next output ends it."""
        seen = []

        def new_lines():
            unfinished = self.vorn.unfinished  # first: the reader ends a line before it starts the next
            complete = self.vorn.lines[self.lines_judged :]
            seen[:] = len(complete), unfinished
            lines = [*complete, unfinished]
            lines[0] = lines[0].removeprefix(self.part_judged)
            return [line for line in lines if not ROUTINE_LINE.match(line)]

        lines = harness.wait_until(new_lines, "the error's message")
        count, self.part_judged = seen
        self.lines_judged += count
        if TRACED_CALL.match(lines[-1]):
            return
        message = "\n".join(lines)
        if not DESERVED_ERRORS.search(message) or any(message.endswith(f" {self.home}{page}") for page in self.pages):
            self.faults += 1
            print(self.describe(message), flush=True)

    def catch_up(self):
        """Painting comes after input, so a browser that has painted has seen all the events."""
        self.desktop.stain(0, 0, 1, 1)
        self.wait_for(lambda: self.desktop.pixel(0, 0) != STAIN, "the browser to answer")

    def check_painting(self):
        self.desktop.stain(0, 0, self.desktop.width, self.desktop.height)
        self.wait_for(lambda: not self.desktop.is_stained(), "every window to paint")

    # Single events

    def move(self, x, y):
        if x - self.browser.x in EXIT_ITEM_COLUMNS and y - self.browser.y in EXIT_ITEM_ROWS:
            y = self.browser.y + EXIT_ITEM_ROWS.stop
        self.desktop.move_pointer(x, y)
        self.events += 1

    def button(self, number, is_down):
        self.desktop.set_button(number, is_down)
        self.events += 1

    def click(self, number=1):
        self.button(number, True)
        self.button(number, False)

    def key(self, name, is_down):
        self.desktop.set_key(name, is_down)
        self.events += 1

    def press(self, *names):
        for name in names:
            self.key(name, True)
            self.key(name, False)

    # Aiming

    def choose_window(self):
        windows = self.desktop.windows()
        self.note_browser(windows)
        window = windows[-1] if self.random.random() < 0.85 else self.random.choice(windows)
        if not window.is_menu:
            self.desktop.activate(window)
            self.catch_up()
        return window

    def any_point(self, window):
        return (min(max(window.x + self.random.randrange(window.width), 0), self.desktop.width - 2),
                min(max(window.y + self.random.randrange(window.height), 0), self.desktop.height - 1))

    def aim(self, window):
        """Most of a window is blank, so this prefers what stands out."""

        def is_edge(x, y):
            return self.desktop.pixel(x, y) != self.desktop.pixel(x + 1, y)

        def is_link(x, y):
            red, _, blue = self.desktop.pixel(x, y)
            return blue > red + 100

        def is_button(x, y):
            return len(set(self.desktop.pixel(x, y))) == 1 and 150 < self.desktop.pixel(x, y)[0] < 230 and y > 100

        def is_coloured(x, y):
            return len(set(self.desktop.pixel(x, y))) > 1 and x > 160 and y > 100

        is_wanted = self.random.choice([is_edge, is_edge, is_link, is_button, is_coloured, lambda *_: True])
        for _ in range(400):
            point = self.any_point(window)
            if is_wanted(*point):
                break
        self.move(*point)

    # Gestures

    def click_somewhere(self, window):
        self.aim(window)
        for _ in range(self.random.choice([1, 1, 1, 1, 2, 3])):
            self.click()

    def click_oddly(self, window):
        modifier = self.random.choice(["Shift_L", "Control_L", "Alt_L"])
        self.aim(window)
        self.key(modifier, True)
        self.click(self.random.choice([1, 1, 1, 1, 1, 2, 3]))
        self.key(modifier, False)

    def drag(self, window):
        self.aim(window)
        self.button(1, True)
        for _ in range(self.random.randint(1, 4)):
            self.catch_up()
            if self.random.random() < 0.1:
                self.move(self.random.randrange(self.desktop.width), self.random.randrange(self.desktop.height))
            else:
                self.aim(self.desktop.windows()[-1])
            if self.random.random() < 0.15:
                self.random.choice([self.type_something, self.turn_wheel, self.close, lambda _: self.click(2)])(window)
        self.button(1, False)

    def draw(self, window):
        """On the workbench: takes a tool, and uses it."""
        self.move(*self.on_browser(self.random.randrange(170, 600), 141))
        self.click()
        for gesture in self.random.choices([self.sweep, self.sweep, self.type_something], k=3):
            self.catch_up()
            gesture(window)

    def sweep(self, _):
        x, y = self.on_browser(self.random.randrange(200, 400), self.random.randrange(170, 350))
        self.move(x, y)
        self.button(1, True)
        for _ in range(self.random.randrange(3)):
            self.move(x + self.random.randrange(-60, 150), y + self.random.randrange(-60, 150))
        self.button(1, False)

    def use_menu_bar(self, window):
        self.move(max(window.x, 0) + self.random.randrange(400), max(window.y, 0) + 12)
        self.button(1, True)
        for _ in range(2):
            self.catch_up()
            self.move(*self.any_point(self.desktop.windows()[-1]))
        self.button(1, False)

    def turn_wheel(self, window):
        self.aim(window)
        direction = self.random.choice([4, 5, 5])
        for _ in range(self.random.randint(1, 4)):
            self.click(direction)

    def use_scroll_bar(self, window):
        self.move(window.x + window.width - 9, self.any_point(window)[1])
        self.click()

    def type_something(self, _):
        choice = self.random.random()
        if choice < 0.25:
            self.press(*self.random.choice(WORDS).lower(), "Return")
        elif choice < 0.5:
            modifier = self.random.choice(["Control_L", "Control_L", "Shift_L"])
            self.key(modifier, True)
            self.press(self.random.choice([*"acvxzekdbfnpy", *EDITING_KEYS]))
            self.key(modifier, False)
        else:
            self.press(*self.random.choices([*CHARACTERS, *EDITING_KEYS * 2], k=self.random.randint(1, 4)))

    def resize(self, window):
        self.desktop.resize(window, *(self.random.choice([1, 40, 150, 400, 600, 900]) for _ in range(2)))
        self.catch_up()
        self.drag(window)
        self.desktop.resize(window, *(self.random.randrange(500, 1000) for _ in range(2)))

    def close(self, window):
        if window.id != self.browser.id and not window.is_menu:
            self.desktop.ask_to_close(window)

    GESTURES = {click_somewhere: 36, click_oddly: 4, drag: 16, use_menu_bar: 6, turn_wheel: 3, use_scroll_bar: 8,
                type_something: 12, aim: 8, resize: 2, close: 5}

    # The tour

    def close_other_windows(self):
        for window in reversed(self.desktop.windows()):
            self.close(window)
            self.catch_up()
        self.move(*self.on_browser(BROWSER_SIZE[0] - 50, 12))
        self.click()
        self.catch_up()
        return len(self.desktop.windows()) == 1

    def browser_is_in_place(self):
        self.note_browser(self.desktop.windows())
        return (self.browser.width, self.browser.height) == BROWSER_SIZE and min(self.browser.x, self.browser.y) >= 0

    def open_page(self, name):
        """Whatever has gone before, the user can get back to a page by the File menu."""
        events = self.events
        self.desktop.place(self.browser, 0, 0, *BROWSER_SIZE)
        self.wait_for(self.browser_is_in_place, "the browser to take its place")
        self.wait_for(self.close_other_windows, "the other windows to close")
        self.move(*self.on_browser(*FILE_MENU))
        self.button(1, True)
        self.wait_for(lambda: self.desktop.windows()[-1].is_menu, "the File menu")
        self.move(*self.on_browser(*OPEN_ITEM))
        self.button(1, False)
        self.wait_for(lambda: [w.is_menu for w in self.desktop.windows()] == [False, False], "the Open dialog")
        self.desktop.activate(self.desktop.windows()[-1])
        self.catch_up()
        lines_before = len(self.vorn.lines)
        self.press(*name, "Return")
        self.wait_for(lambda: any(line.endswith(name) for line in self.vorn.lines[lines_before:]), name)
        self.catch_up()
        self.move(*self.on_browser(BROWSER_SIZE[0] - 9, self.random.randrange(130, 640)))
        for _ in range(self.random.randrange(3)):
            self.click()
        self.events = events

    def test_random_input(self):
        while self.events < EVENTS:
            page = self.pages[(SEED + self.events // EVENTS_TO_A_PAGE) % len(self.pages)]
            self.open_page(page)
            weights = self.GESTURES | ({RandomInput.draw: 40, RandomInput.sweep: 20} if "workbench" in page else {})
            last_event = self.events + EVENTS_TO_A_PAGE
            while self.events < last_event:
                (gesture,) = self.random.choices(list(weights), weights.values())
                window = self.choose_window()
                is_query = window.height < 130 and window.id != self.browser.id and not window.is_menu
                (RandomInput.type_something if is_query and self.random.random() < 0.5 else gesture)(self, window)
                self.catch_up()
            self.check_painting()
        self.assertEqual(self.faults, 0, "errors were reported")
