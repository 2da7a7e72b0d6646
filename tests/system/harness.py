"""What the end-to-end tests share: the real executable on a private desktop, driven as a user would.

    class Greeting(harness.DesktopTest):
        def test_button_prints(self):
            vorn = self.start("-main", self.write("hello.vorn", SOURCE))
            window = self.wait_for_window("Hello")
            window.click(20, 10)
            vorn.wait_for_line("pressed")

Nothing here sleeps for a fixed time: every wait is for a condition, and fails the test when time is up.
"""

import functools
import http.server
import os
import pty
import re
import resource
import struct
import subprocess
import sys
import termios
import threading
import time
import unittest
import zlib
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
from sandbox import SOURCE_DIR, Sandbox, stop, vorn_command  # noqa: E402,F401

TIME_LIMIT = 60
ENCODING = "latin-1"


def wait_until(condition, what, time_limit=TIME_LIMIT):
    """Polls `condition` until it answers something true, and answers that."""
    deadline = time.monotonic() + time_limit
    while not (result := condition()):
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(0.03)
    return result


def limit_address_space(bytes):
    """What a child runs before Vorn to have at most that many bytes of address space, if it runs natively: an
    emulator reserves its own. None if there is no limit to set."""
    if bytes is None or len(vorn_command()) != 1:
        return None
    return lambda: resource.setrlimit(resource.RLIMIT_AS, (bytes, bytes))


class Picture:
    """A rectangle of pixels. A colour is a tuple (red, green, blue)."""

    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    @classmethod
    def from_framebuffer(cls, path, x=0, y=0, width=None, height=None):
        """Reads the part of the given rectangle that is on the screen from Xvfb's window dump.

        The server draws into the dump while it is being read, so one reading can hold the lower rows of a
        paint without its upper ones. Two readings in a row that agree show every pixel as it was at the
        moment between them, so the answer is the first such pair."""
        with path.open("rb", buffering=0) as dump:
            header = struct.unpack(">20I", os.pread(dump.fileno(), 80, 0))
            screen_width, screen_height, stride = header[4], header[5], header[12]
            right = screen_width if width is None else min(x + width, screen_width)
            bottom = screen_height if height is None else min(y + height, screen_height)
            x, y = max(x, 0), max(y, 0)
            first_row = header[0] + 12 * header[19] + y * stride

            def read_region():
                rows = os.pread(dump.fileno(), max(bottom - y, 0) * stride, first_row)
                return b"".join(rows[row + 4 * x : row + 4 * right] for row in range(0, len(rows), stride))

            bgrx, last = read_region(), None
            while bgrx != last:
                bgrx, last = read_region(), bgrx
        rgb = bytearray(len(bgrx) // 4 * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = bgrx[2::4], bgrx[1::4], bgrx[0::4]
        return cls(right - x, bottom - y, bytes(rgb))

    def __eq__(self, other):
        return isinstance(other, Picture) and (self.width, self.rgb) == (other.width, other.rgb)

    def pixel(self, x, y):
        offset = 3 * (y * self.width + x)
        return tuple(self.rgb[offset : offset + 3])

    def pixels(self):
        return zip(self.rgb[0::3], self.rgb[1::3], self.rgb[2::3])

    def count(self, colour):
        return sum(pixel == colour for pixel in self.pixels())

    def bounds_of(self, colour):
        """The smallest (x, y, width, height) around all pixels of a colour, or None."""
        found = [index for index, pixel in enumerate(self.pixels()) if pixel == colour]
        if not found:
            return None
        columns = [index % self.width for index in found]
        top, bottom = found[0] // self.width, found[-1] // self.width
        return min(columns), top, max(columns) - min(columns) + 1, bottom - top + 1

    def save(self, path):
        """Writes a PNG file."""

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

        stride = 3 * self.width
        rows = b"".join(b"\0" + self.rgb[row * stride : (row + 1) * stride] for row in range(self.height))
        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        Path(path).write_bytes(
            b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


class Process:
    """A running Vorn. `lines` grows with its standard output and standard error together, and `unfinished` is
    what has come after the last line end: a message that waits in a dialog may not have ended its line."""

    def __init__(self, arguments, sandbox, address_space=None):
        self.lines = []
        self.unfinished = ""
        self._lines_seen = 0
        self.process = subprocess.Popen(
            [*vorn_command(), *map(str, arguments)], cwd=sandbox.home, env=sandbox.environment,
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, encoding=ENCODING,
            preexec_fn=limit_address_space(address_space))
        self._reader = threading.Thread(target=self._read_lines, daemon=True)
        self._reader.start()

    def _read_lines(self):
        with self.process.stdout:
            while chunk := os.read(self.process.stdout.fileno(), 65536):
                *complete, unfinished = (self.unfinished + chunk.decode(ENCODING)).split("\n")
                self.lines.extend(complete)
                self.unfinished = unfinished
            if self.unfinished:
                self.lines.append(self.unfinished)
                self.unfinished = ""

    @property
    def output(self):
        return "\n".join(self.lines)

    def is_running(self):
        return self.process.poll() is None

    def send(self, line):
        print(line, file=self.process.stdin, flush=True)

    def wait_for_line(self, pattern):
        """Waits for a line, later than the last one waited for, with a match in it; answers the match."""

        def next_match():
            ended = not self._reader.is_alive()
            while self._lines_seen < len(self.lines):
                self._lines_seen += 1
                if found := re.search(pattern, self.lines[self._lines_seen - 1]):
                    return found
            if ended:
                raise AssertionError("the program has ended")

        try:
            return wait_until(next_match, "output")
        except AssertionError as failure:
            raise AssertionError(f"{failure}: no line matches {pattern!r} in:\n{self.output}") from None

    def wait_for_exit(self):
        """Answers the exit status."""
        wait_until(lambda: not self.is_running(), "the program to exit")
        self._reader.join(TIME_LIMIT)
        return self.process.returncode

    def close(self):
        stop(self.process)
        try:
            self.process.stdin.close()
        except BrokenPipeError:
            pass


class Window:
    """A top-level window. Coordinates count from the corner of its contents."""

    def __init__(self, test, identifier):
        self._test, self.id = test, identifier

    def title(self):
        return self._test.xdotool("getwindowname", self.id)

    def geometry(self):
        """(x, y, width, height) on the screen."""
        report = self._test.tool("xwininfo", "-id", self.id)
        labels = ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")
        return tuple(int(re.search(label + r": +(-?\d+)", report)[1]) for label in labels)

    def screenshot(self, region=None):
        """The whole window, or the region (x, y, width, height) of it."""
        left, top, width, height = self.geometry()
        x, y, width, height = region or (0, 0, width, height)
        return Picture.from_framebuffer(self._test.sandbox.framebuffer, left + x, top + y, width, height)

    def pixel(self, x, y):
        return self.screenshot((x, y, 1, 1)).pixel(0, 0)

    def wait_for_pixel(self, x, y, colour):
        wait_until(lambda: self.pixel(x, y) == colour, f"the pixel at {x},{y} to be {colour}")

    def wait_for_colour(self, colour, region=None):
        """Answers the bounds of the colour, within the region, once it shows."""
        return wait_until(lambda: self.screenshot(region).bounds_of(colour), f"the colour {colour}")

    def wait_for_change(self, before, region=None):
        """Waits until the window, or the region, no longer looks like the picture `before`."""
        wait_until(lambda: self.screenshot(region) != before, "the window to change")

    def move_pointer(self, x, y):
        left, top, _, _ = self.geometry()
        self._test.xdotool("mousemove", left + x, top + y)

    def click(self, x, y, button=1, times=1):
        self.move_pointer(x, y)
        self._test.xdotool("click", "--repeat", times, "--delay", 30, button)

    def drag(self, start, end):
        self.move_pointer(*start)
        self._test.xdotool("mousedown", 1)
        self.move_pointer((start[0] + end[0]) // 2, (start[1] + end[1]) // 2)
        self.move_pointer(*end)
        self._test.xdotool("mouseup", 1)

    def focus(self):
        self._test.xdotool("windowfocus", "--sync", self.id)

    def type(self, text):
        self.focus()
        self._test.xdotool("type", "--", text)

    def press(self, *keys):
        """Keys have their X names: "Return", "ctrl+c"."""
        self.focus()
        self._test.xdotool("key", *keys)

    def resize(self, width, height):
        self._test.xdotool("windowsize", self.id, width, height)
        wait_until(lambda: self.geometry()[2:] == (width, height), "the window to take its size")


class _QuietFileHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *_):
        pass


class ConsoleTest(unittest.TestCase):
    """Each test has a private home folder, in which programs start, and no display."""

    display = False

    def setUp(self):
        self.sandbox = Sandbox(self.display)
        self.addCleanup(self.sandbox.close)
        self.home = self.sandbox.home

    def write(self, name, contents):
        """Puts text or bytes in a file of the home folder, and answers its path."""
        path = self.home / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(contents.encode(ENCODING) if isinstance(contents, str) else contents)
        return path

    def run_vorn(self, *arguments, input="", terminal=False, address_space=None):
        """Runs Vorn to its end; the answer has `stdout`, `stderr` and `returncode`. With `terminal`, standard
        input is a terminal that has the input typed ahead, without echo, and then ends each later read. With
        `address_space`, Vorn has at most that many bytes of it, as `limit_address_space` gives."""
        run = functools.partial(
            subprocess.run, [*vorn_command(), *map(str, arguments)], cwd=self.home, env=self.sandbox.environment,
            capture_output=True, encoding=ENCODING, timeout=TIME_LIMIT,
            preexec_fn=limit_address_space(address_space))
        if not terminal:
            return run(input=input)
        typing, keyboard = pty.openpty()
        try:
            attributes = termios.tcgetattr(keyboard)
            attributes[3] &= ~termios.ECHO
            termios.tcsetattr(keyboard, termios.TCSANOW, attributes)
            # Each end of input, Ctrl-D at the start of a line, answers one read.
            os.write(typing, (input + "\x04" * 16).encode(ENCODING))
            return run(stdin=keyboard)
        finally:
            os.close(typing)
            os.close(keyboard)

    def start(self, *arguments, address_space=None):
        process = Process(arguments, self.sandbox, address_space)
        self.addCleanup(process.close)
        return process

    def tool(self, *command, check=True):
        """Runs some other program in the sandbox, and answers its output."""
        return subprocess.run(
            list(map(str, command)), cwd=self.home, env=self.sandbox.environment, stdin=subprocess.DEVNULL,
            capture_output=True, encoding=ENCODING, check=check, timeout=TIME_LIMIT).stdout.removesuffix("\n")

    def serve(self, folder=None, handler=None):
        """Serves a folder (the home folder by default) or a request handler class; answers the base URL."""
        handler = handler or functools.partial(_QuietFileHandler, directory=folder or self.home)
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=server.serve_forever, args=(0.05,), daemon=True).start()
        self.addCleanup(server.server_close)
        self.addCleanup(server.shutdown)
        return f"http://127.0.0.1:{server.server_port}"


class DesktopTest(ConsoleTest):
    """Each test also has an X server; a subclass that sets `window_manager` gets one of those too."""

    display = True
    window_manager = False

    def setUp(self):
        super().setUp()
        # The server's keyboard takes the map of the device that typed last, and tells every client when that
        # changes; a window manager then takes its key bindings back and grabs them anew, and a key pressed
        # meanwhile passes it by. So the device that the tests type with types first, before anyone listens;
        # asking for the pointer afterwards waits until the server has dealt with the key.
        self.xdotool("key", "shift", "getmouselocation")
        if self.window_manager:
            ready = self.home / ".window-manager-ready"
            manager = subprocess.Popen(
                ["openbox", "--sm-disable", "--startup", f"touch {ready}"], env=self.sandbox.environment,
                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            self.addCleanup(stop, manager)
            wait_until(ready.exists, "the window manager")

    def xdotool(self, *arguments):
        return self.tool("xdotool", *arguments)

    def windows(self, title):
        """The visible windows whose title has a match of the pattern."""
        found = self.tool("xdotool", "search", "--onlyvisible", "--name", title, check=False)
        return [Window(self, identifier) for identifier in found.split()]

    def wait_for_window(self, title):
        return wait_until(lambda: self.windows(title), f"a window named {title!r}")[-1]

    def wait_for_no_window(self, title):
        wait_until(lambda: not self.windows(title), f"the window named {title!r} to go")

    def screenshot(self):
        return Picture.from_framebuffer(self.sandbox.framebuffer)

    def clipboard(self):
        return self.tool("xclip", "-selection", "clipboard", "-out", check=False)

    def set_clipboard(self, text):
        # xclip stays behind to own the selection, and ends with the X server.
        subprocess.run(["xclip", "-selection", "clipboard"], input=text, encoding=ENCODING, check=True,
                       env=self.sandbox.environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_until(lambda: self.clipboard() == text.removesuffix("\n"), "the clipboard")
