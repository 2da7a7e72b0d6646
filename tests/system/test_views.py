"""Windows of the toolkit: painting, the pointer and the keys, dragging between windows, and printing."""

import re
from pathlib import Path

import harness

RED, GREEN, BLUE, WHITE = (255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255)

COMMON = """
{define {at g:Graphic x:int y:int}:Graphic {g.set-position x = x y = y} {return g}}

{define {open-view caption:text x:int content:Graphic}:View
  {let view:View = {new View content void width = 300 height = 200}
    {view.set-position x = x y = 50}
    {view.set-caption caption}
    {view.show}
    {return view}}}

{define {main arguments}
  {debugger-off}
  {start}
  {loop {try {HDispatchWindowEvent} {catch {e:Exception} {output e.value " (caught)"}}}}}
"""

PADS = """
{define-class Pad {SimpleGraphic EventHandler}
  name:text ink:any fail:any
  {define {init name:text} {invoke-method SimpleGraphic 'init self} {set self.name name} {set self.ink 'red}}
  {define {fail-in where:any}
    {when {eq? self.fail where} {set self.fail void} {error "cannot " where}}}
  {define {layout}:{return int int} {self.fail-in 'layout} {return 60 40}}
  {define {draw gc:GraphicContext}:void {self.fail-in 'draw} {gc.fill-rect 0 0 60 40 self.ink}}
  {define {say what event:WindowEvent} {output self.name " " what " " event.x " " event.y}}
  {define {enter event:WindowEvent}:void {output self.name " enter"}}
  {define {leave event:WindowEvent}:void {output self.name " leave"}}
  {define {pointer-press event:PointerEvent}:void {self.say "press" event} {request-key-focus self}}
  {define {pointer-dbl-clk event:PointerEvent}:void {self.say "double" event}}
  {define {pointer-release event:PointerEvent}:void {self.say "release" event}}
  {define {key-focus-out event:WindowEvent}:void {output self.name " blur"}}
  {define {key-press event:KeyEvent}:void
    {cond {{= event.key FF1Key} {set self.fail 'draw} {self.invalidate}}
          {{= event.key FF2Key} {set self.fail 'layout} {self.invalidate-layout} {{get-view self}.invalidate-layout}}
          {{= event.key FF3Key} {set self.ink 'blue} {self.invalidate-layout}}
          {{= event.key FF4Key} {set self.ink 'green} {self.invalidate-layout}}
          {{= event.key FF5Key} {output "modal " {{get-view self}.enter-modal-loop}}}
          {{= event.key FF6Key} {{modal-loop-exit 'done} self}}
          {{= event.key FEscKey} {{get-view self}.close}}}}}

{define {start}
  {let view:View = {new View {new Frame {at {new Pad "a"} 10 10} {at {new Pad "b"} 100 10}} void
                             width = 300 height = 200 vorn-window-type = "pads"}
    {view.set-caption "Pads"}
    {view.show}}}
"""

DRAGGING = """
{define-class Chip {Background Dragee}
  name:text
  {define {init name:text}
    {invoke-method Background 'init self 40 30 color = 'red}
    {invoke-method Dragee 'init self}
    {set self.name name}}
  {define {on-select}:void {self.set-property color = 'blue} {self.invalidate}}
  {define {on-deselect}:void {self.set-property color = 'red} {self.invalidate}}}

{define-class SolidChip {Chip}
  {define {init name:text} {super.init name}}
  {define {get-drag-image}:Graphic {return {new Background 40 30 color = 'green}}}}

{define-class Bin {Background DropTarget}
  {define {init} {invoke-method Background 'init self 200 120 color = 'yellow}}
  {define {drag-enter source:DataSource}:void {self.invalidate} {output "over the bin"}}
  {define {will-accept-drop? t:type x:int y:int}:bit {return true}}
  {define {accept-drop data:any x:int y:int}:void
    {output "dropped " {if {eq? {typeof data} text} data {cast Chip data}.name} " " x " " y}}}

{define {start}
  {set gbl-host-drag-drop %(through_host)d}
  {open-view "Chips %(name)s" %(x)d
    {new Frame {at {new Chip "one"} 10 10} {at {new Chip "two"} 60 10} {at {new SolidChip "solid"} 110 10}}}
  {open-view "Bin %(name)s" {+ %(x)d 310} {new Frame {at {new Bin} 50 40}}}}
"""

PRINTING = """
{define-class Page {Frame EventHandler}
  {define {init ...} {invoke-method Frame 'init self ...}}
  {define {pointer-press event:PointerEvent}:void {print-graphic self} {output "printed"}}}

{define-variable fail?:int}

{define-class Fragile {Background EventHandler}
  {define {init} {invoke-method Background 'init self 20 20 color = 'blue}}
  {define {pointer-press event:PointerEvent}:void
    {set fail? true}
    {print-graphic self.parent}}
  {define {draw gc:GraphicContext}:void
    {when {and fail? {> gc.scale-factor 1.0}} {set fail? false} {error "out of ink"}}
    {invoke-method Background 'draw self gc}}}

{define {start}
  {let words:RasterBox = {new RasterBox}
    {for i:int = 0 to 1200 do {words.append-object {new RasterText {format void "word~d " i}}}}
    {open-view "Long" 20
      {new Page {new Background 20 20 color = 'red} {at {new Fragile} 30 0} {at words 0 30}}}}}
"""

PRINTING_A_CELL = """
{define-class Stamp {Background EventHandler}
  {define {init} {invoke-method Background 'init self 20 20 color = 'red}}
  {define {pointer-press event:PointerEvent}:void {print-graphic self} {output "printed"}}
  {define {draw gc:GraphicContext}:void
    {when {> gc.scale-factor 1.0}
      {output "at " self.x-window " " self.y-window " in " {self.get-property 'link-color}}}
    {invoke-method Background 'draw self gc}}}

{define {start}
  {let table:Table = {new Table link-color = 'green}
    {table.add-object {new Background 20 20 color = 'blue} 0 0}
    {table.add-object {new Stamp} 1 1}
    {open-view "Cell" 20 table}}}
"""

LARGE = """
{define {start}
  {let view:View = {new View {new Background 1200 900 color = 'blue} void width = 1200 height = 900}
    {view.set-caption "Large"}
    {view.show}}}
"""

RELIT = """
{define-class Lamp {SimpleGraphic}
  ink:any
  {define {init} {invoke-method SimpleGraphic 'init self} {set self.ink 'red}}
  {define {layout}:{return int int} {return 20 20}}
  {define {draw gc:GraphicContext}:void {gc.fill-rect 0 0 20 20 self.ink}}}

{define-variable lamp:Lamp = {new Lamp}}

| Laid out again, it turns the lamp outside its frame blue.
{define-class Switch {SimpleGraphic EventHandler}
  pressed:bool
  {define {init} {invoke-method SimpleGraphic 'init self}}
  {define {layout}:{return int int}
    {when self.pressed {set lamp.ink 'blue} {lamp.invalidate}}
    {return 40 20}}
  {define {draw gc:GraphicContext}:void {gc.fill-rect 0 0 40 20 'green}}
  {define {pointer-press event:PointerEvent}:void {set self.pressed true} {self.invalidate-layout}}}

{define {start}
  {open-view "Relit" 20 {new Vbox {new Frame {new Switch} width = 60 ascent = 40 descent = 0} lamp}}}
"""


class ViewTest(harness.DesktopTest):
    def launch(self, source, *options):
        return self.start(*options, "-main", self.write(f"{hash(source)}.vorn", source + COMMON))


class Input(ViewTest):
    def test_a_graphic_defined_by_a_program(self):
        for option in ("-n", "-i"):
            with self.subTest(option):
                vorn = self.launch(PADS, option)
                window = self.wait_for_window("Pads")
                window.wait_for_pixel(20, 20, RED)

                # While the first has the grab, the second hears nothing.
                window.drag((20, 25), (110, 15))
                window.move_pointer(111, 16)
                vorn.wait_for_line("b enter")
                self.assertEqual(vorn.lines, ["a enter", "a press 10 15", "a leave", "a release 100 5", "b enter"])

                for failing_key, error, mending_key, colour in [("F1", "draw", "F3", BLUE),
                                                                ("F2", "layout", "F4", GREEN)]:
                    window.press(failing_key)
                    vorn.wait_for_line(f"cannot {error}")
                    window.press(mending_key)
                    window.wait_for_pixel(20, 20, colour)

                window.press("F5", "F6")
                vorn.wait_for_line("modal done")
                window.click(105, 15)
                vorn.wait_for_line("a blur")
                vorn.wait_for_line("b press 5 5")
                harness.wait_until(lambda: window.click(105, 15, times=2) or "b double 5 5" in vorn.lines,
                                   "a double click")

                # The second run finds the window as the first has left it.
                self.assertEqual(window.geometry()[2:], (300, 200) if option == "-n" else (330, 220))
                window.resize(330, 220)
                window.move_pointer(320, 210)
                window.wait_for_pixel(325, 215, WHITE)
                window.click(20, 20)
                window.press("Escape")
                self.assertEqual(vorn.wait_for_exit(), 0)
                self.xdotool("mousemove", 700, 500)


class Painting(ViewTest):
    def test_a_large_window_is_painted_without_an_image_of_all_of_it_at_once(self):
        vorn = self.launch(LARGE, "-n")
        self.wait_for_window("Large").wait_for_pixel(1190, 890, BLUE)
        status = dict(line.split(":", 1) for line in Path(f"/proc/{vorn.process.pid}/status").read_text().splitlines())
        peak, now = (int(status[name].split()[0]) for name in ("VmHWM", "VmRSS"))
        # An image of the whole window would take 1200 x 900 x 4 bytes, some 4 MB.
        self.assertLess(peak - now, 2048)

    def test_a_repaint_that_a_layout_asks_for_is_painted(self):
        # The switch's frame keeps its size, so only the frame is painted again, and the lamp only if the layout's
        # own request reaches the window.
        self.launch(RELIT, "-n")
        window = self.wait_for_window("Relit")
        window.wait_for_pixel(10, 50, RED)
        window.click(10, 10)
        window.wait_for_pixel(10, 50, BLUE)


class Dragging(ViewTest):
    def open_windows(self, name, x=0, through_host=True):
        vorn = self.launch(DRAGGING % {"name": name, "x": x, "through_host": through_host})
        chips, bin = self.wait_for_window(f"Chips {name}"), self.wait_for_window(f"Bin {name}")
        chips.wait_for_pixel(20, 20, RED)
        bin.wait_for_pixel(60, 50, (255, 255, 0))
        return vorn, chips, bin

    def carry(self, source, x, target):
        """Picks up what is at x, and holds it over the bin."""
        source.move_pointer(x, 20)
        self.xdotool("mousedown", 1)
        source.wait_for_pixel(x, 20, BLUE)
        source.move_pointer(x + 4, 24)
        source.move_pointer(x + 10, 80)
        target.move_pointer(140, 90)
        target.move_pointer(150, 100)

    def drag_between_windows(self, through_host):
        vorn, chips, bin = self.open_windows("A", through_host=through_host)
        empty_bin = bin.screenshot()
        chips.click(20, 20)
        self.xdotool("keydown", "ctrl")
        chips.click(70, 20)
        self.xdotool("keyup", "ctrl")
        chips.wait_for_pixel(70, 20, BLUE)
        two_selected = chips.screenshot()

        def leaves_no_trace():
            harness.wait_until(lambda: bin.screenshot() == empty_bin and chips.screenshot() == two_selected,
                               "the outlines to go")

        chips.focus()
        self.carry(chips, 20, bin)
        vorn.wait_for_line("over the bin")
        bin.wait_for_change(empty_bin)
        self.xdotool("key", "Escape")
        leaves_no_trace()
        self.xdotool("mouseup", 1)

        self.carry(chips, 70, bin)
        self.xdotool("mouseup", 1)
        vorn.wait_for_line("dropped one 100 60")
        vorn.wait_for_line("dropped two 100 60")
        leaves_no_trace()

        self.carry(chips, 120, bin)
        harness.wait_until(lambda: bin.screenshot().bounds_of(GREEN) == (140, 90, 40, 30), "the image to follow")
        self.xdotool("mouseup", 1)
        vorn.wait_for_line("dropped solid")
        harness.wait_until(lambda: bin.screenshot() == empty_bin, "the image to go")
        self.assertEqual(chips.screenshot().count(GREEN), 0)
        self.assertEqual(vorn.output.count("dropped"), 3)
        self.assertNotIn("caught", vorn.output)

    def test_through_the_host(self):
        self.drag_between_windows(through_host=True)

    def test_through_pointer_events(self):
        self.drag_between_windows(through_host=False)

    def test_another_program_gets_text(self):
        _, chips, _ = self.open_windows("A")
        receiver, _, bin = self.open_windows("B", x=400)
        self.carry(chips, 120, bin)
        receiver.wait_for_line("over the bin")
        self.xdotool("mouseup", 1)
        receiver.wait_for_line("dropped vorn text 100 60")
        harness.wait_until(lambda: not chips.screenshot().count(GREEN), "the image to go")


class Printing(ViewTest):
    def test_a_long_page(self):
        vorn = self.launch(PRINTING)
        window = self.wait_for_window("Long")
        window.wait_for_pixel(10, 10, RED)
        before = window.screenshot()
        document = self.home / "document.pdf"

        def answer_dialog(x, key, outcome):
            window.click(x, 10)
            self.wait_for_window("^Print$").press(key)
            vorn.wait_for_line(outcome)
            window.resize(310, 200)
            window.resize(300, 200)
            harness.wait_until(lambda: window.screenshot() == before, "the window to be as it was")

        answer_dialog(10, "Escape", "printed")
        answer_dialog(40, "Return", "out of ink")
        self.assertFalse(document.exists())
        answer_dialog(10, "Return", "printed")

        pages = self.tool("pdftotext", "-layout", document, "-").split("\f")[:-1]
        self.assertGreater(len(pages), 1)
        self.assertEqual({int(n) for n in re.findall(r"word(\d+)", "".join(pages))}, set(range(1200)))

    def test_the_file_is_named_in_full_and_replaced_only_if_the_user_agrees(self):
        # The program starts in another folder than the home folder, where the file is proposed.
        (self.home / "user").mkdir()
        self.sandbox.environment["HOME"] = str(self.home / "user")
        document = self.home / "user" / "document.pdf"
        vorn = self.launch(PRINTING_A_CELL)
        window = self.wait_for_window("Cell")
        window.wait_for_pixel(30, 30, RED)

        window.click(30, 30)
        self.wait_for_window("^Print$").press("Return")
        vorn.wait_for_line("printed")
        self.assertTrue(document.exists())
        self.assertFalse((self.home / "document.pdf").exists())

        printed = document.stat().st_mtime_ns
        window.click(30, 30)
        self.wait_for_window("^Print$").press("Return")
        self.wait_for_window("^Replace File$").press("Escape")
        self.wait_for_no_window("^Replace File$")
        self.wait_for_window("^Print$").press("Escape")
        vorn.wait_for_line("printed")
        self.assertEqual(document.stat().st_mtime_ns, printed)

    def test_a_cell_of_a_table_prints_in_the_corner_and_goes_back(self):
        vorn = self.launch(PRINTING_A_CELL)
        window = self.wait_for_window("Cell")
        window.wait_for_pixel(30, 30, RED)
        window.click(30, 30)
        self.wait_for_window("^Print$").press("Return")
        vorn.wait_for_line("at 0 0 in green")
        vorn.wait_for_line("printed")
        window.resize(310, 200)
        window.wait_for_pixel(30, 30, RED)
