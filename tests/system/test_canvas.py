"""The drawing editor, worked with the pointer and the keyboard."""

import re

import harness

PROGRAM = """
{define-variable drawing:EditCanvas = void}
{define-variable other:EditCanvas = void}

{define {save value}:void
  {drawing.save-in "drawing.vorn"}
  {output "saved"}}

{define {main arguments}
  {debugger-off}
  {set theGuiManager {new GuiManager}}
  {set drawing {new EditCanvas 400 300 background = white draw-color = blue valign = 'top}}
  {set other {new EditCanvas 150 300 background = white valign = 'top}}
  {let tools:Toolbar = {make-toolbar drawing}
    {drawing.set-property tool-bar = tools}
    {let view:View = {new View {new Vbox {new Hbox drawing other} tools {new Button label = "Save" action = save}}
                          void width = 600 height = 400}
      {view.set-caption "Drawing"}
      {view.show}
      {view.do-layout}
      {for column = 0 thru 8 do
        {let place:FRect = {tools.aref 0 column}.clip-rect
          {output "tool " {+ place.left 8} " " {+ place.top 8}}}}
      {output "tool " 10 " " {+ tools.clip-rect.bottom 10}}}}
  {loop {try {HDispatchWindowEvent} {catch {e:Exception} {output e.value}}}}}
"""

TOOLS = ("select", "rectangle", "circle", "line", "text", "embed", "bullets", "outdent", "indent", "save")
RED, BLUE, GREEN, BLACK = (255, 0, 0), (0, 0, 255), (0, 255, 0), (0, 0, 0)
GRAY, DARK_GRAY = (181, 178, 181), (109, 107, 109)
CANVASES = (0, 0, 600, 300)


class Canvas(harness.DesktopTest):
    def setUp(self):
        super().setUp()
        self.vorn = self.start("-main", self.write("editor.vorn", PROGRAM))
        self.tools = {name: tuple(map(int, self.vorn.wait_for_line(r"tool (\d+) (\d+)").groups())) for name in TOOLS}
        self.window = self.wait_for_window("Drawing")
        self.window.wait_for_colour(BLACK)

    def use(self, tool, *drag):
        self.window.click(*self.tools[tool])
        if drag:
            self.window.drag(*drag)

    def expect(self, colour, bounds):
        harness.wait_until(lambda: self.window.screenshot(CANVASES).bounds_of(colour) == bounds,
                           f"{colour} to cover {bounds}")

    def dialogue(self):
        """The window of a dialogue once all of it shows. The server puts a picture on the screen from its top row
        down, so the panel's grey in the bottom row means that the rest is there too."""
        dialogue = self.wait_for_window("^Vorn Window$")
        _, _, width, height = dialogue.geometry()
        harness.wait_until(lambda: dialogue.screenshot().bounds_of(GRAY) == (0, 0, width, height),
                           "the dialogue to show whole")
        return dialogue, width, height

    def save(self):
        self.use("save")
        self.vorn.wait_for_line("saved")
        return (self.home / "drawing.vorn").read_text()

    def test_shapes_are_drawn_moved_resized_and_deleted(self):
        self.use("rectangle", (50, 40), (10, 100))
        self.expect(BLUE, (13, 43, 40, 60))
        self.expect(BLACK, (10, 40, 46, 66))
        self.window.drag((54, 104), (64, 109))
        self.expect(BLUE, (13, 43, 50, 65))
        self.window.drag((12, 42), (22, 47))
        self.expect(BLUE, (23, 48, 40, 60))
        self.window.drag((40, 80), (140, 130))
        self.expect(BLUE, (123, 98, 40, 60))

        self.use("line", (300, 200), (200, 200))
        self.window.click(380, 280)
        self.expect(BLACK, None)
        self.window.wait_for_pixel(250, 203, BLUE)
        self.assertRegex(self.save(), r"\{Rectangle width=40 height=60 .* 120 95\}.*\{Line width=-100 height=0 ")

        self.window.drag((100, 60), (350, 250))
        self.expect(BLACK, (120, 95, 186, 112))
        self.window.press("Delete")
        self.expect(BLUE, None)
        self.assertNotIn("add-item", self.save())

    def test_a_shape_belongs_to_the_canvas_that_it_is_dropped_on(self):
        self.use("circle", (20, 20), (80, 80))
        self.window.wait_for_pixel(50, 50, RED)
        self.window.drag((50, 50), (470, 100))
        self.window.wait_for_pixel(470, 100, RED)
        self.assertNotIn("Circle", self.save())
        self.window.click(470, 100)
        self.window.press("BackSpace")
        self.expect(RED, None)

    def test_text_is_typed_saved_and_read_back(self):
        self.use("text", (20, 20), (250, 60))
        self.window.type("one")
        self.window.press("Return", "BackSpace")
        self.window.click(60, 45)
        self.window.press("Return")
        self.use("indent")
        self.use("bullets")
        self.window.type("two")
        self.window.press("Return")
        self.use("outdent")
        self.use("bullets")
        self.use("text")
        self.window.click(290, 200)
        self.window.type("three")
        saved = self.save()
        self.assertRegex(saved, r'\{CanvasTextBox width=230 .*\{TextElement void 0 itext="one"\} \{Frame height=\d+\} '
                                r'\{TextElement \{ListItemMarker\} 20 itext="two"\} \{Frame height=\d+\} '
                                r'\{TextElement void 0 itext=""\}\} 20 20\}')
        self.assertRegex(saved, r'\{CanvasTextBox width=104 .*\{TextElement void 0 itext="three"\}\} 290 200\}')

        self.start(self.home / "drawing.vorn")
        shown = self.wait_for_window("Vorn")
        harness.wait_until(lambda: shown.screenshot().bounds_of(BLUE) is not None, "the saved text to show")

    def test_a_file_is_embedded_unless_the_dialogue_is_cancelled(self):
        self.write("patch.vorn", '{new Frame width = 30 height = 20 background = {HParseColor "#00ff00"}}')
        for button, colour_bounds in (("cancel", None), ("ok", (23, 23, 30, 20))):
            self.use("embed", (20, 20), (220, 120))
            dialogue, width, height = self.dialogue()
            dialogue.click(100, 28)
            self.xdotool("type", "patch.vorn")
            dialogue.click(width // 2 + {"ok": -55, "cancel": 45}[button], height - 27)
            self.expect(GRAY, None)
            self.expect(GREEN, colour_bounds)
        self.assertEqual(self.save().count("{FileBox width=200 height=100 "), 1)

        self.start(self.home / "drawing.vorn")
        self.wait_for_window("Vorn").wait_for_colour(GREEN)

    def test_a_text_box_made_at_an_edge_stays_on_the_canvas(self):
        """It moves in as it is made, and up as paragraphs and the lines that its text wraps to are added."""
        self.use("text")
        self.window.click(390, 295)
        self.window.type("edge")
        _, _, _, line = self.window.wait_for_colour(BLUE, CANVASES)
        self.window.press("Return")
        self.window.type("two words")
        self.window.press("Return")
        self.window.type("three")
        box = re.search(r'\{CanvasTextBox width=100 .*itext="edge"\} \{Frame height=(\d+)\} .*itext="two words"\} '
                        r'\{Frame height=\d+\} \{TextElement void 0 itext="three"\}\} (\d+) (\d+)\}', self.save())
        self.assertEqual(int(box[2]), 294)
        # The words wrap to four lines in the box's 100 pixels, "edge", "two", "words" and "three", with an empty
        # line between the paragraphs: the blue of the last one shows once all of them do.
        lines_above_last = 3 * line + 2 * int(box[1])
        x, y, width, height = harness.wait_until(
            lambda: (bounds := self.window.screenshot(CANVASES).bounds_of(BLUE)) and bounds[3] > lines_above_last
            and bounds, "the whole of the text to show")
        self.assertLessEqual(x + width, 400)
        self.assertLessEqual(y + height, 300)
        # So does the frame around it while it is selected, its right side too.
        picture = self.window.screenshot(CANVASES)
        left, top, width, height = picture.bounds_of(GRAY)
        self.assertLessEqual(left + width, 400)
        self.assertTrue(all(picture.pixel(left + width - 1, row) == GRAY for row in range(top, top + height)))

    def test_a_text_box_at_the_bottom_edge_moves_up_as_it_is_narrowed(self):
        """By an indent and by a knob of its frame; either wraps its text to more lines."""
        left_half, right_half = (0, 0, 240, 300), (240, 0, 160, 300)

        def moves_up(step, region):
            """The text moves up by a line as `step` wraps it to more lines, and all of it shows."""
            _, top, _, line = self.window.wait_for_colour(BLUE, region)
            step()
            def on_canvas():
                _, y, _, height = self.window.screenshot(region).bounds_of(BLUE)
                return y < top - line // 2 and y + height <= 300
            harness.wait_until(on_canvas, "the text to move up")

        self.use("text")
        self.window.click(250, 295)
        self.window.type("one two")
        moves_up(lambda: [self.use("indent") for _ in range(3)], right_half)

        self.use("text", (20, 295), (160, 295))
        self.window.type("one two three")

        def narrow():
            # The frame shows its knobs once it is pressed again; the middle one on its left narrows it.
            left, top, _, height = self.window.screenshot(left_half).bounds_of(GRAY)
            self.window.click(left + 40, top + 1)
            self.window.drag((left + 2, top + height // 2), (left + 50, top + height // 2))
        moves_up(narrow, left_half)

    def test_embed_takes_the_names_that_open_takes_and_shows_its_scroll_choice(self):
        self.write("patch.vorn", '{new Frame width = 30 height = 20 background = {HParseColor "#00ff00"}}')
        self.use("embed", (20, 20), (220, 120))
        dialogue, width, height = self.dialogue()
        # Between the field and the buttons: the bevels of the choices, of which the first, none, is on.
        choices = dialogue.screenshot((0, 45, width, 40))
        x, y, _, size = choices.bounds_of(DARK_GRAY)
        self.assertEqual(choices.pixel(x + size // 2, y + size // 2), DARK_GRAY)
        dialogue.click(100, 28)
        self.xdotool("type", str(self.home / "patch.vorn"))
        dialogue.click(width // 2 - 55, height - 27)
        self.expect(GREEN, (23, 23, 30, 20))

