#!/usr/bin/env python3
"""A private home folder and, when asked for, a private X server, so that tests touch nothing of the user's.

As a command it runs a program in such a sandbox:  sandbox.py [--display] PROGRAM [ARGUMENT...]
"""

import functools
import os
import subprocess
import sys
import tempfile
from pathlib import Path

SOURCE_DIR = Path(__file__).resolve().parent.parent
SCREEN = "1280x1024x24"


@functools.cache
def vorn_command():
    """The words that start the executable under test: $VORN, or else the release build."""
    executable = str(Path(os.environ.get("VORN", SOURCE_DIR / "build" / "vorn")).resolve())
    try:
        subprocess.run(["/lib/ld-linux.so.2", "--version"], capture_output=True, check=True)
        return (executable,)
    except (OSError, subprocess.CalledProcessError):
        return ("qemu-i386", executable)


def stop(process):
    """Ends a child process, politely at first."""
    process.terminate()
    try:
        process.wait(5)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


class Sandbox:
    """A context manager. `home` is an empty folder, and `environment` is what to give a program."""

    def __init__(self, display=False):
        self._folder = tempfile.TemporaryDirectory(prefix="vorn-test-")
        self._server = None
        self.home = Path(self._folder.name) / "home"
        self.home.mkdir()
        self.framebuffer = Path(self._folder.name) / "Xvfb_screen0"
        # To the tests VORN names the executable, but the program would look for its start-up file there.
        self.environment = {
            name: value
            for name, value in os.environ.items()
            if not name.startswith("XDG_") and not name.lower().endswith("_proxy") and name not in ("DISPLAY", "VORN")
        }
        self.environment.update(HOME=str(self.home), XDG_CONFIG_HOME=str(self.home / ".config"))
        if display:
            self._start_server()

    def _start_server(self):
        # The server picks a free display and writes its number once it accepts clients.
        self._server = subprocess.Popen(
            ["Xvfb", "-displayfd", "1", "-screen", "0", SCREEN, "-dpi", "96", "-fbdir", self._folder.name,
             "-nolisten", "tcp", "-noreset", "-nocursor"],
            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        number = self._server.stdout.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.environment["DISPLAY"] = ":" + number

    @property
    def server_pid(self):
        """The process of the X server, or None without a display."""
        return self._server.pid if self._server else None

    def close(self):
        if self._server:
            stop(self._server)
            self._server.stdout.close()
        self._folder.cleanup()

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()


def main(arguments):
    display = arguments[:1] == ["--display"]
    command = arguments[1:] if display else arguments
    if not command:
        return __doc__
    with Sandbox(display) as sandbox:
        status = subprocess.run(command, env=sandbox.environment).returncode
    return status if status >= 0 else 128 - status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
