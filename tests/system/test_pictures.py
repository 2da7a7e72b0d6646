"""GIF pictures through both decoders: what shows through them, and files that are cut short or damaged."""

import re
import struct

import harness

GREEN, BLUE, RED = (0, 255, 0), (0, 0, 255), (255, 0, 0)

# Prints each picture's size and its first and last rows, "#" for a pixel and "." for none, as the toolkit's
# decoder and the host's see it.
PROGRAM = """
{define {pixel-row pixmap:FPixmap y:int}:text
  {let out:text = ""
    {for x:int = 0 to pixmap.width do
      {set out {format void "~a~a" out {if {eq? {pixmap.GetPixel x y} void} "." "#"}}}}
    {return out}}}

{define {rows pixmap:FPixmap}:text
  {return {format void "~ax~a ~a ~a" pixmap.width pixmap.height {pixel-row pixmap 0} {pixel-row pixmap {- pixmap.height 1}}}}}

{define {main arguments:textarray}
  {debugger-off}
  {for i:int = 1 to {length arguments} do
    {let name:text = {aref arguments i} host:FPixmap = {LoadGIFFile name}
      {output "host " {if {eq? host void} "none" {rows host}}}
      {try {let image:Image = {LoadGif name} {output "toolkit " {rows image.bits}}}
        {catch {e:Exception} {output e.value}}}}}}
"""


def lzw_data(codes, width):
    """Codes of one width, least significant bit first, in sub-blocks."""
    bits = sum(code << (width * place) for place, code in enumerate(codes))
    data = bits.to_bytes((width * len(codes) + 7) // 8, "little")
    return b"".join(bytes([len(data[i : i + 255])]) + data[i : i + 255] for i in range(0, len(data), 255)) + b"\0"


def gif(rows, colours, transparent=None, codes=None, trailer=True):
    """A picture of colour indices, with a table of eight colours. Its codes are all four bits wide: a clear
    code before every two indices keeps the string table from growing."""
    code_size, clear = 3, 8
    if codes is None:
        indices = [index for row in rows for index in row]
        codes = [code for at in range(0, len(indices), 2) for code in [clear, *indices[at : at + 2]]] + [clear + 1]
    table = b"".join(bytes(colour) for colour in (colours + [(0, 0, 0)] * 8)[:8])
    # A control block, which names the colour to see through unless that is -1.
    control = b"" if transparent is None else b"!\xf9\4" + bytes([transparent >= 0, 0, 0, max(transparent, 0)]) + b"\0"
    size = struct.pack("<HH", len(rows[0]), len(rows))
    return (b"GIF89a" + size + b"\x82\0\0" + table + control + b",\0\0\0\0" + size + b"\0" + bytes([code_size])
            + lzw_data(codes, code_size + 1) + (b";" if trailer else b""))


# Green on the left, which is the colour to see through, and blue on the right.
HALVES = [[0] * 4 + [1] * 4] * 6
SEE_THROUGH = gif(HALVES, [GREEN, BLUE], transparent=0)


class Decoders(harness.ConsoleTest):
    def test_each_reads_what_is_there_and_names_the_file_of_a_failure(self):
        whole = gif(HALVES, [GREEN, BLUE])
        # After one index, a code two beyond the table's end, then the one before it: two entries that lead to
        # each other, and then a code that spells one of them.
        circle = gif([[0] * 4] * 4, [GREEN], codes=[8, 0, 12, 11, 0, 11, 0, 0, 9])
        files = {
            "clear.gif": (SEE_THROUGH, "8x6 ....#### ....####"),
            "no-trailer.gif": (gif(HALVES, [GREEN, BLUE], trailer=False), "8x6 ######## ########"),
            "cut.gif": (whole[:-6], "8x6 ######## ####...."),
        }
        paths = {name: self.write(name, contents) for name, (contents, _) in files.items()}
        paths["circle.gif"] = self.write("circle.gif", circle)
        run = self.run_vorn("-main", self.write("pictures.vorn", PROGRAM), *paths.values())

        expected = []
        for name, (_, picture) in files.items():
            expected += [f"host {picture}", f"toolkit {picture}"]
        expected += ["host 4x4 #... ....",
                     f"Runtime Error: Cannot read GIF file {paths['circle.gif']} at byte position "
                     f"{len(circle) - 2}: circular table entry BIG ERROR"]
        self.assertEqual(run.stdout.splitlines(), expected)
        self.assertEqual(run.stderr.splitlines(),
                         [f"GIF2FPixmap:  {paths['cut.gif']}: This GIF file seems to be truncated.  Winging it."])

    def test_a_frame_shows_through_only_where_its_own_control_block_says(self):
        # The frame after the one to see through, with a control block that names no colour, and one with none.
        header = 13 + 3 * 8  # and the colour table
        paths = [self.write(f"{name}.gif", SEE_THROUGH[:-1] + frame[header:])
                 for name, frame in (("control", gif(HALVES, [GREEN, BLUE], transparent=-1)),
                                     ("bare", gif(HALVES, [GREEN, BLUE])))]
        second = PROGRAM.replace("{LoadGif name}", "{LoadGif name ImageNumber = 2}")
        run = self.run_vorn("-main", self.write("pictures.vorn", second), *paths)
        self.assertEqual(run.stdout.splitlines(), ["host 8x6 ....#### ....####", "toolkit 8x6 ######## ########"] * 2)

    def test_the_reason_for_a_picture_that_fails_stands_on_its_own_line(self):
        cases = {"words.gif": (b"Some words", "not a GIF file"),
                 "descriptor.gif": (SEE_THROUGH[:50], "no image data found in GIF file")}  # cut before its data
        paths = [self.write(name, contents) for name, (contents, _) in cases.items()]
        run = self.run_vorn("-main", self.write("pictures.vorn", PROGRAM), *paths)
        self.assertEqual(run.stderr.splitlines(),
                         [f"GIF2FPixmap:  {path}: {reason}" for path, (_, reason) in zip(paths, cases.values())])
        self.assertEqual(run.stdout.splitlines()[::2], ["host none"] * 2)


class Pages(harness.DesktopTest):
    def test_the_page_shows_through_a_picture(self):
        self.write("clear.gif", SEE_THROUGH)
        self.write("page.vorn", "{new Frame background = 'red {image \"clear.gif\"}}")
        self.write("page.html", '<img src="clear.gif">')
        for page, behind in (("page.vorn", RED), ("clear.gif", None), ("page.html", None)):
            vorn = self.start(self.home / page)
            window = self.wait_for_window("Vorn")
            window.wait_for_colour(BLUE)
            shot = window.screenshot()
            self.assertEqual(shot.count(GREEN), 0, page)
            if behind:
                x, y, width, height = shot.bounds_of(BLUE)
                self.assertEqual(shot.pixel(x - 1, y), behind)
            vorn.close()
            self.wait_for_no_window("Vorn")
