"""Menus, list boxes and popups. Labels are patches of colour, by which the tests find them on the screen."""

import harness

PROGRAM = """
{define-class Patch {SimpleGraphic}
  {define {init colour:text} {super.init background = {HParseColor colour}}}
  {define {layout}:{return int int} {return 40 20}}}

{define {say what}:void {output "ran " what}}
{define {item colour:text action = say}:MenuAction
  {return {new MenuAction label = {new Patch colour} action = action value = colour}}}

{define-class Answer {Patch EventHandler}
  {define {init} {invoke-method Patch 'init self "#00ff01"}}
  {define {pointer-release event:PointerEvent}:void
    {if {= event.button FButton1} {close-popup self 'ok} {error "handler failed"}}}}

{define {ask value}:void
  {let contents:Graphic = {new Hbox {new Answer} margin = 40}
    {try {output "answer " {popup contents}} {catch {e} {output "unwound"}}}}}

{define {chosen box}:void {output "chose " {/ {box.get-value}.background.b 256}}}

{define {choices}:ListBox
  {let first:Patch = {new Patch "#ff0100"}
    {return {new ListBox value = first action = chosen height = 60
              first {new Patch "#ff0101"} {new Patch "#ff0102"} {new Patch "#ff0103"} {new Patch "#ff0104"}}}}}

{define {main arguments}
  {debugger-off}
  {set theGuiManager {new GuiManager}}
  {let bar:MenuBar =
         {new MenuBar
           {new SubMenu label = {new Patch "#ff0001"}
             {item "#ff0002"}
             {new SubMenu label = {new Patch "#ff0003"} {item "#ff0004"} {item "#ff0005"}}}
           {new SubMenu label = {new Patch "#ff0006"} {item "#ff0007" action = ask}}}
       at-cursor:PopupMenu = {new PopupMenu label = {new Patch "#ff0008"} popup-at-cursor? = true {item "#ff0009"}}
    {let view:View = {new View {new Vbox {new Hbox bar at-cursor {choices} spacing = 20}} void width = 400 height = 200}
      {view.set-caption "Menus"}
      {view.show}}}
  {loop {HDispatchWindowEvent}}}
"""

FILE, OPEN, MORE, DEEP, DEEPER, HELP, ASK, LABEL, AT_CURSOR = ((255, 0, n) for n in range(1, 10))
ANSWER = (0, 255, 1)


def choice(number):
    return (255, 1, number)


class MenuTest(harness.DesktopTest):
    def setUp(self):
        super().setUp()
        self.vorn = self.start("-main", self.write("menus.vorn", PROGRAM))
        self.window = self.wait_for_window("Menus")

    def find(self, colour):
        """The top left corner of the lowest patch of a colour, or None."""
        screen = self.screenshot()
        run = bytes(colour) * 40
        last = screen.rgb.rfind(run)
        if last < 0:
            return None
        while screen.rgb[last - 3 * screen.width :].startswith(run):
            last -= 3 * screen.width
        return last // 3 % screen.width, last // 3 // screen.width

    def point_at(self, colour, dx=20, dy=8):
        x, y = harness.wait_until(lambda: self.find(colour), f"the patch {colour}")
        self.xdotool("mousemove", x + dx, y + dy)
        return x + dx, y + dy

    def press(self, colour):
        point = self.point_at(colour)
        self.xdotool("mousedown", 1)
        return point

    def release(self):
        self.xdotool("mouseup", 1)

    def click(self, colour, button=1):
        self.point_at(colour)
        self.xdotool("click", button)

    def wait_until_gone(self, *colours):
        harness.wait_until(lambda: not any(map(self.find, colours)), f"the patches {colours} to go")


class Menus(MenuTest):
    def test_only_a_release_on_an_item_runs_it(self):
        self.press(FILE)
        self.point_at(MORE)
        self.point_at(DEEPER)
        self.release()
        self.wait_until_gone(OPEN, DEEP)

        # Outside the menus, and on the border of a pane.
        self.press(FILE)
        self.point_at(OPEN)
        self.window.move_pointer(300, 150)
        self.release()
        self.wait_until_gone(OPEN)
        self.press(FILE)
        self.point_at(OPEN, dx=-3)
        self.release()
        self.wait_until_gone(OPEN)

        # Clicks leave the tree open, even when the pane that was clicked in has closed since.
        self.click(FILE)
        self.click(MORE)
        self.point_at(DEEP)
        self.point_at(HELP)
        self.wait_until_gone(OPEN, DEEP)
        self.point_at(ASK)
        self.window.click(300, 150)
        self.wait_until_gone(ASK)

        x, y = self.press(LABEL)
        self.assertEqual(self.point_at(AT_CURSOR, 0, 0), (x + 6, y + 6))
        self.point_at(AT_CURSOR)
        self.release()
        self.vorn.wait_for_line("ran #ff0009")
        self.assertEqual(self.vorn.lines, ["ran #ff0005", "ran #ff0009"])

    def test_a_list_box_scrolls_and_stays_open_until_a_choice(self):
        self.click(choice(0))
        self.point_at(choice(1))
        self.assertIsNone(self.find(choice(4)))

        left, top = self.find(choice(0))
        self.xdotool("mousemove", left + 53, top + 46, "mousedown", 1)
        harness.wait_until(lambda: self.find(choice(4)) == (left, top + 32), "the list to scroll to its end")
        self.release()
        self.click(choice(3))
        self.wait_until_gone(choice(4), choice(0))

        # The entry keeps its label while the box shows the same value.
        shown = self.point_at(choice(3))
        self.xdotool("click", 1)
        self.point_at(choice(1))
        self.window.click(20, 150)
        self.wait_until_gone(choice(1))
        self.assertEqual(self.point_at(choice(3)), shown)
        self.assertEqual(self.vorn.lines, ["chose 3"])


class Popups(MenuTest):
    window_manager = True

    def ask(self):
        self.press(HELP)
        self.point_at(ASK)
        self.release()
        self.point_at(ANSWER)
        harness.wait_until(lambda: self.tool("xdotool", "getactivewindow", check=False) not in ("", self.window.id),
                           "the popup to have the focus")

    def test_every_way_out_ends_the_wait_and_removes_the_window(self):
        ways_out = {
            "answer ok": lambda: self.click(ANSWER),
            "answer canceled": lambda: self.xdotool("key", "alt+F4"),
            "unwound": lambda: self.click(ANSWER, button=2),
        }
        for outcome, way_out in ways_out.items():
            self.ask()
            way_out()
            self.vorn.wait_for_line(outcome)
            self.wait_until_gone(ANSWER)
