"""Buttons, dialogues and the table of contents, worked with the pointer and the keyboard."""

import harness
from harness import wait_until

# Whatever a test has to find on the screen has a colour of its own.
COLOURS = {
    name: (10 * index + 11, 200, 100)
    for index, name in enumerate("first second check small large open commit reset away back forward goal".split())}
TOOLTIP = (255, 255, 207)
CONTENTS_PANE = (255, 255, 192)
LIST_BOX_VALUE = (0, 0, 144)
THIRD_ENTRY = 62  # pixels below the value

PRELUDE = "".join(
    f"{{define-constant {name}-colour = {{rgb {257 * red} {257 * green} {257 * blue}}}}}\n"
    for name, (red, green, blue) in COLOURS.items()) + """
{define {swatch colour}:Graphic {return {Background 24 12 color = colour}}}
{define {say name}:action-type {return {lambda {widget}:void {output name "=" {widget.get-value}}}}}
{define {questions}:Graphic
  {return {spaced-vbox
    {TextField size = 12 value = "a" background = first-colour action = {say 'first}}
    {TextField size = 12 background = second-colour action = {say 'second}}
    {CheckButton label = {swatch check-colour} action = {say 'check}}
    {RadioButtons action = {say 'size}
      {RadioButton label = {swatch small-colour} value = 'small pressed? = true}
      {RadioButton label = {swatch large-colour} value = 'large}}
    {ListBox value = 'one action = {say 'number} 'one 'two 'three}}}}
"""


class WidgetTest(harness.DesktopTest):
    def browse(self, page):
        self.vorn = self.start(self.write("page.vorn", PRELUDE + page))

    def find(self, colour):
        """The middle of the colour on the screen, once it shows."""
        colour = COLOURS.get(colour, colour)
        x, y, width, height = wait_until(lambda: self.screenshot().bounds_of(colour), f"the colour {colour}")
        return x + width // 2, y + height // 2

    def wait_until_gone(self, colour):
        colour = COLOURS.get(colour, colour)
        wait_until(lambda: not self.screenshot().bounds_of(colour), f"the colour {colour} to go")

    def click(self, colour):
        self.xdotool("mousemove", *self.find(colour), "click", 1)

    def choose_third_number(self):
        x, y = self.find(LIST_BOX_VALUE)
        before = self.screenshot()
        self.xdotool("mousemove", x, y, "mousedown", 1)
        wait_until(lambda: self.screenshot() != before, "the list to open")
        self.xdotool("mousemove", x, y + THIRD_ENTRY, "mouseup", 1)

    def expect_lines(self, *lines):
        for line in lines:
            self.vorn.wait_for_line(f"^{line}$")


class Dialogues(WidgetTest):
    def test_a_form_commits_and_resets_also_after_back_and_forward(self):
        self.write("other.vorn", PRELUDE + "{button {swatch back-colour} action = {the-browser.back}}")
        self.browse("""
            {let box:InputBox = {new InputBox}
              {box.append-object {questions}}
              {spaced-vbox box {commit-button {swatch commit-colour} box} {reset-button {swatch reset-colour} box}
                {button {swatch away-colour} action = {the-browser.load-file-from-anchor "other.vorn"}}
                {button {swatch forward-colour} action = {the-browser.forward}}}}""")
        window = self.wait_for_window("Vorn")
        self.click("first")
        window.type("b\tc")
        self.click("check")
        self.click("large")
        self.choose_third_number()
        for step in ("away", "back", "forward", "back", "commit"):
            self.click(step)
        self.expect_lines("number=three", "size=large", "check=1", "second=c", "first=ab")

        self.click("reset")
        self.click("second")
        window.type("\td")
        self.click("commit")
        self.expect_lines("number=one", "size=small", "check=0", "second=", "first=ad")
        self.assertEqual(sum("=" in line for line in self.vorn.lines), 10)


class PopUps(WidgetTest):
    window_manager = True

    def test_a_dialogue_and_a_query_answer_how_they_were_closed(self):
        self.browse("""
            {button {swatch open-colour} action = {output {popup-dialogue {questions} reset = "" cancel = ""}}}
            {button {swatch away-colour} action = {output {popup-text-query {swatch goal-colour} prefix = "ab"}}}""")
        self.click("open")
        self.click("check")
        dialogue = harness.Window(self, self.xdotool("getactivewindow"))
        width, height = dialogue.geometry()[2:]
        dialogue.click(width // 2, height - 30)
        self.expect_lines("check=1", "first=a", "ok")

        self.wait_until_gone("check")
        self.click("open")
        self.click("check")
        self.xdotool("key", "alt+F4")
        self.expect_lines("canceled")

        self.wait_until_gone("check")
        self.click("away")
        self.find("goal")
        self.xdotool("key", "c", "Return")
        self.expect_lines("abc")
        self.assertEqual(self.vorn.lines.count("check=1"), 1)


class LivePages(WidgetTest):
    def test_a_button_changes_a_dynamic_value_and_has_a_tooltip(self):
        self.browse("""
            {define-variable shown:Dynamic = {Dynamic {swatch first-colour}}}
            {define {advance button}:void {shown.set-value {swatch second-colour}}}
            Press {Button label = {swatch open-colour} action = advance tooltip = "Go on"} to change {value shown}""")
        self.find("first")
        x, y = self.find("open")
        for _ in range(2):
            self.xdotool("mousemove", x, y)
            left, top, _, _ = wait_until(lambda: self.screenshot().bounds_of(TOOLTIP), "the tooltip")
            self.assertAlmostEqual(left, x, delta=3)
            self.assertAlmostEqual(top, y + 15, delta=3)
            self.xdotool("mousemove", x, y + 100)
            self.wait_until_gone(TOOLTIP)
        self.click("open")
        self.find("second")
        self.wait_until_gone("first")

    def test_a_timer_that_a_page_set_ends_when_the_page_is_left(self):
        # Each load of the page numbers its own ticks. The start-up file's timer belongs to no page.
        self.write("startup.vorn", """{define-variable loads:int = 0}
            {define-variable heartbeat:any = {set-timer {lambda {ignored}:void {output "beat"}} 20 repeat = 20}}""")
        self.write("other.vorn", '{let {set-timer {lambda {ignored}:void {output "tock"}} 20 repeat = 20} void}')
        self.browse("""
            {define-constant load:int = {begin {set loads {+ loads 1}} loads}}
            {let {set-timer {lambda {ignored}:void {output "tick " load}} 20 repeat = 20} void}
            {button {swatch first-colour} action = {the-browser.reload}}
            {button {swatch away-colour} action = {the-browser.load-file-from-anchor "other.vorn"}}""")

        def ticks_since_the_load_of(name):
            start = max(index for index, line in enumerate(self.vorn.lines) if line.endswith(name))
            return {line for line in self.vorn.lines[start + 1 :] if line.startswith("tick")}

        self.expect_lines("tick 1")
        self.click("first")
        self.vorn.wait_for_line("page.vorn$")
        self.expect_lines("tick 2", "tick 2", "tick 2")
        self.assertEqual(ticks_since_the_load_of("page.vorn"), {"tick 2"})

        self.click("away")
        self.vorn.wait_for_line("other.vorn$")
        self.expect_lines("tock", "tock", "beat")
        self.assertEqual(ticks_since_the_load_of("other.vorn"), set())

    def test_the_contents_unfold_show_clipped_entries_and_jump(self):
        self.browse("""
            {documentstyle TocDocument}
            {section Start} {Background 1 2000}
            {subsection {swatch first-colour} A heading that is far too long for the pane {swatch second-colour}}
            {vbox {swatch goal-colour} {Background 1 2000}}""")
        left, top, _, _ = wait_until(lambda: self.screenshot().bounds_of(CONTENTS_PANE), "the contents")
        wait_until(lambda: self.screenshot().pixel(left + 8, top + 16) == (0, 0, 0), "the plus sign")
        marker = ("mousemove", left + 8, top + 16, "click", 1)
        self.xdotool(*marker)

        self.xdotool("mousemove", *self.find("first"))
        self.find("second")
        self.xdotool("mousemove", left + 20, top + 200)
        self.wait_until_gone("second")

        self.xdotool("mousemove", *self.find("first"))
        self.find("second")
        self.xdotool("click", 1)
        self.find("goal")

        self.xdotool(*marker)
        wait_until(lambda: self.screenshot().bounds_of(COLOURS["first"])[2] == 24, "the entry to be folded away")
