"""A scroll box over a page that is taller than a window system's coordinates can be."""

import harness

PROGRAM = """
{define-class Stripe {SimpleGraphic}
  {define {init colour:symbol} {super.init background = colour}}
  {define {layout}:{return int int} {return 400 100}}}

{define-class Watched {ScrollBox}
  {define {init contents:Graphic} {super.init contents}}
  {define {Scroll direction:symbol value:int}:void {super.Scroll direction value} {output direction " " value}}}

{define {page rows:int marked:Graphic}:Vbox
  {let column:Vbox = {new Vbox {new Stripe 'red}}
    {for i = 2 to rows do {column.append-object {if {= i 400} marked {new Stripe 'yellow}}}}
    {column.append-object {new Stripe 'blue}}
    {return column}}}

{define {open-window contents:Graphic caption:text}:void
  {let view:View = {new View contents void width = 218 height = 218}
    {view.set-caption caption}
    {view.show}}}

{define {main arguments}
  {debugger-off}
  {set theGuiManager {new GuiManager}}
  {let marked:Graphic = {new Stripe 'green}
    %s}
  {loop {HDispatchWindowEvent}}}
"""

RED, BLUE, GREEN, YELLOW = (255, 0, 0), (0, 0, 255), (0, 255, 0), (255, 255, 0)
BAR, ARROW = 209, 9
PAGE_END = 500 * 100 - 200


class Scrolling(harness.DesktopTest):
    def open(self, statements):
        self.vorn = self.start("-main", self.write("scrolling.vorn", PROGRAM % statements))
        self.window = self.wait_for_window("Page")

    def position(self, direction="vertical"):
        return int(self.vorn.wait_for_line(direction + r" (\d+)")[1])

    def test_arrows_track_and_thumb(self):
        self.open('{open-window {new Watched {page 500 marked}} "Page"}')
        self.window.wait_for_pixel(50, 50, RED)

        self.window.click(BAR, 200 - ARROW)
        line = self.position()
        self.assertIn(line, range(12, 25))

        # The thumb is short, and goes on following the pointer outside the bar.
        self.window.drag((BAR, 22), (100, 400))
        self.vorn.wait_for_line(f"vertical {PAGE_END}$")
        self.window.wait_for_pixel(50, 150, BLUE)

        self.window.click(BAR, 100)
        self.assertEqual(self.position(), PAGE_END - (200 - 2 * line))

        # At the very end there is still a thumb to take hold of.
        self.window.drag((BAR, 178), (BAR, 400))
        self.vorn.wait_for_line(f"vertical {PAGE_END}$")
        self.window.drag((BAR, 178), (BAR, 0))
        self.vorn.wait_for_line("vertical 0$")
        self.window.wait_for_pixel(50, 50, RED)

        self.window.click(150, BAR)
        self.assertEqual(self.position("horizontal"), 100)

        # An arrow that is held repeats.
        self.window.move_pointer(BAR, 200 - ARROW)
        self.xdotool("mousedown", 1)
        self.vorn.wait_for_line(f"vertical {10 * line}$")
        self.xdotool("mouseup", 1)

    def test_a_program_scrolls_before_layout_and_without_one_of_the_bars(self):
        self.open("""
            {let box:ScrollBox = {scrollbox {page 1 void} type = 'vertical
                                   init-action = {lambda {box}:void {box.scroll-to x = 5 y = 1000}
                                                   {output "first " {box.get-vertical-position}}}}
              {open-window box "Page"}
              {box.replace-contents {page 500 marked}}
              {output "included " {box.scroll-to-include y = 5}}
              {box.scroll-to-object marked}
              {output "object " {box.get-vertical-position}}
              {box.scroll-to-include x = 300 y = 40150}
              {output "point " {box.get-horizontal-position} " " {box.get-vertical-position}}}""")
        for line in ("first 0", "included 0", "object 39900", "point 0 39933"):
            self.vorn.wait_for_line(f"^{line}$")
        self.window.wait_for_pixel(50, 60, GREEN)
        self.window.wait_for_pixel(50, 75, YELLOW)
