"""Signs that are built from pieces of the symbol font."""

import harness

PROGRAM = """
{define {tall}:Graphic {return {new Frame width = 20 ascent = 150}}}

{define {main arguments}
  {set theGuiManager {new GuiManager}}
  {let view:View = {new View {new Hbox {eqn {SIGN {value {tall}}}} font-size = 24 margin = 10} void
                        width = 120 height = 200}
    {view.set-caption "Sign"}
    {view.show}}
  {loop {HDispatchWindowEvent}}}
"""


def inked_rows(picture, columns):
    return [y for y in range(picture.height) if any(picture.pixel(x, y)[0] < 160 for x in columns)]


class TallSigns(harness.DesktopTest):
    def test_they_are_unbroken_and_as_tall_as_their_content(self):
        for sign in ("round-brackets", "square-brackets", "brace-brackets", "vertical-bars", "integral"):
            with self.subTest(sign):
                vorn = self.start("-main", self.write("sign.vorn", PROGRAM.replace("SIGN", sign)))
                window = self.wait_for_window("Sign")
                window.wait_for_pixel(119, 199, (255, 255, 255))
                window.wait_for_colour((0, 0, 0))
                picture = window.screenshot()
                vorn.close()
                self.wait_for_no_window("Sign")
                for columns in (range(0, 36),) if sign == "integral" else (range(0, 36), range(36, 120)):
                    rows = inked_rows(picture, columns)
                    self.assertGreater(len(rows), 135)
                    self.assertEqual(rows, list(range(rows[0], rows[-1] + 1)))
