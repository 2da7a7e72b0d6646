"""A direct line to the sandbox's X server, for tests that send too many events to start a tool for each."""

import collections
import ctypes
import mmap
import struct
from ctypes import POINTER, byref, c_char_p, c_int, c_long, c_uint, c_ulong, c_void_p

STAIN = (254, 1, 253)

TopLevel = collections.namedtuple("TopLevel", "id title x y width height is_menu")

_xlib, _xtest = ctypes.CDLL("libX11.so.6"), ctypes.CDLL("libXtst.so.6")
_xlib.XOpenDisplay.restype = c_void_p
for _name in ("XDefaultRootWindow", "XCreateSimpleWindow", "XInternAtom", "XStringToKeysym"):
    getattr(_xlib, _name).restype = c_ulong

# A window may go at any moment, and a request that comes too late is of no consequence.
_ignore_error = ctypes.CFUNCTYPE(c_int, c_void_p, c_void_p)(lambda *_: 0)
_xlib.XSetErrorHandler(_ignore_error)

_VIEWABLE, _CLIENT_MESSAGE, _REVERT_TO_POINTER_ROOT, _OVERRIDE_REDIRECT = 2, 33, 1, 1 << 9
_ATTRIBUTES = struct.Struct("4i 2i P L 4i 2L i L 2i 3l i P")
_MESSAGE = struct.Struct("i L i P 2L i l")


class _SetAttributes(ctypes.Structure):
    _fields_ = [("background_pixmap", c_ulong), ("background_pixel", c_ulong), ("border_pixmap", c_ulong),
                ("border_pixel", c_ulong), ("bit_gravity", c_int), ("win_gravity", c_int), ("backing_store", c_int),
                ("backing_planes", c_ulong), ("backing_pixel", c_ulong), ("save_under", c_int),
                ("event_mask", c_long), ("do_not_propagate_mask", c_long), ("override_redirect", c_int),
                ("colormap", c_ulong), ("cursor", c_ulong)]


class Desktop:
    """The pointer, the keyboard, the screen, and the little that a window manager would do.

    Where a window manager is `framed` a window is the program's, inside the frame: its place is that of its
    contents, and the frame's decorations are not part of it.
    """

    def __init__(self, sandbox, framed=False):
        self._display = c_void_p(_xlib.XOpenDisplay(sandbox.environment["DISPLAY"].encode()))
        self._root = c_ulong(_xlib.XDefaultRootWindow(self._display))
        self._framed = framed
        self._clients = _xlib.XInternAtom(self._display, b"_NET_CLIENT_LIST", False)
        red, green, blue = STAIN
        self._cover = c_ulong(_xlib.XCreateSimpleWindow(
            self._display, self._root, 0, 0, 1, 1, 0, c_ulong(0), c_ulong(red << 16 | green << 8 | blue)))
        unmanaged = _SetAttributes(override_redirect=True)
        _xlib.XChangeWindowAttributes(self._display, self._cover, c_ulong(_OVERRIDE_REDIRECT), byref(unmanaged))
        with sandbox.framebuffer.open("rb") as dump:
            self._screen = mmap.mmap(dump.fileno(), 0, prot=mmap.PROT_READ)
        header = struct.unpack(">20I", self._screen[:80])
        self.width, self.height, self._stride = header[4], header[5], header[12]
        self._first_pixel = header[0] + 12 * header[19]

    def close(self):
        self._screen.close()
        _xlib.XCloseDisplay(self._display)

    def _request(self, function, *arguments):
        function(self._display, *arguments)
        _xlib.XSync(self._display, False)

    def move_pointer(self, x, y):
        self._request(_xtest.XTestFakeMotionEvent, 0, x, y, c_ulong(0))

    def set_button(self, button, is_down):
        self._request(_xtest.XTestFakeButtonEvent, button, is_down, c_ulong(0))

    def set_key(self, name, is_down):
        symbol = ord(name) if len(name) == 1 else _xlib.XStringToKeysym(name.encode())
        code = _xlib.XKeysymToKeycode(self._display, c_ulong(symbol)) & 255
        self._request(_xtest.XTestFakeKeyEvent, code, is_down, c_ulong(0))

    def pixel(self, x, y):
        offset = self._first_pixel + y * self._stride + 4 * x
        return tuple(self._screen[offset : offset + 3][::-1])

    def stain(self, x, y, width, height):
        """Covers and uncovers a rectangle. Vorn's windows have no background, so it stays until they paint."""
        _xlib.XMoveResizeWindow(self._display, self._cover, x, y, width, height)
        _xlib.XMapRaised(self._display, self._cover)
        self._request(_xlib.XUnmapWindow, self._cover)

    def is_stained(self):
        return self._screen.find(bytes(STAIN[::-1]), self._first_pixel) >= 0

    def windows(self):
        """The visible top-level windows on the screen, from the bottom to the top."""
        top_levels = self._children(self._root.value)
        if self._framed:
            in_frame = {self._parent(client): client for client in self._managed()}
            top_levels = [in_frame.get(window, window) for window in top_levels]
        found = [window for window in map(self._describe, top_levels) if window and self._is_on_screen(window)]
        # A frame that holds no window yet, or the window manager's own, is not there for the user.
        return [window for window in found if not self._framed or window.is_menu or window.id in in_frame.values()]

    def _children(self, parent):
        children, count, unused = POINTER(c_ulong)(), c_uint(), c_ulong()
        _xlib.XQueryTree(self._display, c_ulong(parent), byref(unused), byref(unused), byref(children), byref(count))
        identifiers = children[: count.value]
        _xlib.XFree(children)
        return identifiers

    def _parent(self, window):
        children, count, parent, unused = POINTER(c_ulong)(), c_uint(), c_ulong(), c_ulong()
        if _xlib.XQueryTree(self._display, c_ulong(window), byref(unused), byref(parent), byref(children),
                            byref(count)):
            _xlib.XFree(children)
        return parent.value

    def _managed(self):
        """The windows that the window manager says it has framed."""
        kind, size, count, left, data = c_ulong(), c_int(), c_ulong(), c_ulong(), POINTER(c_ulong)()
        _xlib.XGetWindowProperty(self._display, self._root, c_ulong(self._clients), c_long(0), c_long(1024), False,
                                 c_ulong(0), byref(kind), byref(size), byref(count), byref(left), byref(data))
        if not data:
            return []
        windows = data[: count.value]
        _xlib.XFree(data)
        return windows

    def _is_on_screen(self, window):
        return -window.width < window.x < self.width and -window.height < window.y < self.height

    def _describe(self, identifier):
        attributes, name = ctypes.create_string_buffer(_ATTRIBUTES.size), c_char_p()
        _xlib.XGetWindowAttributes(self._display, c_ulong(identifier), attributes)
        x, y, width, height, *_, state, _, _, _, is_menu, _ = _ATTRIBUTES.unpack(attributes)
        if state != _VIEWABLE:
            return None
        if self._framed:
            x, y, unused = c_int(), c_int(), c_ulong()
            _xlib.XTranslateCoordinates(self._display, c_ulong(identifier), self._root, 0, 0, byref(x), byref(y),
                                        byref(unused))
            x, y = x.value, y.value
        _xlib.XFetchName(self._display, c_ulong(identifier), byref(name))
        title = (name.value or b"").decode("latin-1")
        _xlib.XFree(name)
        return TopLevel(identifier, title, x, y, width, height, bool(is_menu))

    def activate(self, window):
        _xlib.XRaiseWindow(self._display, c_ulong(window.id))
        self._request(_xlib.XSetInputFocus, c_ulong(window.id), _REVERT_TO_POINTER_ROOT, c_ulong(0))

    def resize(self, window, width, height):
        self._request(_xlib.XResizeWindow, c_ulong(window.id), width, height)

    def place(self, window, x, y, width, height):
        """Where a window manager frames the window, x and y are those of the frame."""
        self._request(_xlib.XMoveResizeWindow, c_ulong(window.id), x, y, width, height)

    def ask_to_close(self, window):
        protocols, delete = (
            _xlib.XInternAtom(self._display, name, False) for name in (b"WM_PROTOCOLS", b"WM_DELETE_WINDOW"))
        message = _MESSAGE.pack(_CLIENT_MESSAGE, 0, 0, 0, window.id, protocols, 32, delete)
        self._request(_xlib.XSendEvent, c_ulong(window.id), False, c_long(0), message.ljust(192, b"\0"))
