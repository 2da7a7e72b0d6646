"""Text in a window: reflow, dragging a highlight and copying it, and typing in fields."""

import harness

BLACK = (0, 0, 0)

PROGRAM = """
{define-variable view:View page:RasterPage first:TextField second:TextField editor:EditVerbatim box:TextBox}

{define-class Command {Frame EventHandler}
  thunk:any
  {define {init color:symbol thunk:any}
    {invoke-method Frame 'init self width = 40 height = 20 background = color}
    {set self.thunk thunk}}
  {define {pointer-press event:PointerEvent}:void {self.thunk} {output "done"}}}

{define {place name:text g:Graphic} {output name " at " g.clip-rect.left " " g.clip-rect.top}}

{define {report}
  {view.do-layout}
  {place "page" page} {place "first" first} {place "editor" editor} {place "box" box}
  {output "height " {page.graphic-get-height}}
  {format debug-output "holds ~s ~s ~s ~s~%" {first.get-value} {second.get-value} {editor.get-text} {box.get-value}}}

{define {start}
  {let form:InputBox = {new InputBox}
    {set first {new TextField size = 6 value = "one"}}
    {set second {new TextField size = 6 action = {lambda {field:any}:void {output "committed " {field.get-value}}}}}
    {form.append-object {new Hbox first second}}
    {set editor {new EditVerbatim itext = "up
down" size = 12}}
    {set box {new TextBox value = "flows" width = 200 height = 50}}
    {set page {new RasterPage "Alpha beta " {new RasterBox "gamma " {new RasterBox "delta" font-size = 24} font-bold? = true}
                              " epsilon zeta eta theta iota kappa lambda mu nu xi omicron pi rho." {br} "Omega"}}
    {set view {new View {new Vbox {new Hbox {new Command 'red report} {new Command 'green copy-to-clipboard}
                                            {new Command 'blue paste-from-clipboard}}
                                  form {new Frame editor height = 60} box page}
                        void width = 400 height = 400 background = 'white}}
    {view.set-caption "Text"}
    {view.show}}}

{define {main arguments}
  {debugger-off}
  {set theGuiManager {new GuiManager}}
  {start}
  {loop {try {HDispatchWindowEvent} {catch {e} {output " (caught)"}}}}}
"""

REPORT, COPY, PASTE = 20, 60, 100


class Text(harness.DesktopTest):
    def setUp(self):
        super().setUp()
        self.vorn = self.start("-main", self.write("text.vorn", PROGRAM))
        self.window = self.wait_for_window("Text")
        self.window.wait_for_colour((255, 0, 0))
        self.report()

    def tearDown(self):
        self.assertNotIn("(caught)", self.vorn.output)

    def command(self, x):
        self.window.click(x, 10)
        self.vorn.wait_for_line("done")

    def report(self):
        self.window.click(REPORT, 10)
        self.corners = {name: tuple(map(int, self.vorn.wait_for_line(name + r" at (\d+) (\d+)").groups()))
                        for name in ("page", "first", "editor", "box")}
        self.height = int(self.vorn.wait_for_line(r"height (\d+)")[1])
        contents = self.vorn.wait_for_line("(?s)holds (.*)")[1]
        self.vorn.wait_for_line("done")
        return contents

    def inside(self, name, x, y):
        left, top = self.corners[name]
        return left + x, top + y

    def test_page_reflows_and_is_copied_across_runs_and_lines(self):
        wide = self.height
        self.window.resize(250, 400)
        harness.wait_until(lambda: self.report() and self.height > wide, "more lines")

        between_lines = self.inside("page", 100, 1)
        self.window.drag(self.inside("page", 2, 20), self.inside("page", 2, self.height - 5))
        self.window.wait_for_pixel(*between_lines, BLACK)
        self.command(COPY)
        self.assertEqual(self.clipboard(),
                         "Alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron pi rho.\nO")

        self.window.click(*self.inside("first", 8, 10))
        harness.wait_until(lambda: self.window.pixel(*between_lines) != BLACK, "the highlight to go")

    def test_typing_and_editing(self):
        self.window.click(*self.inside("first", 70, 10))
        self.window.focus()
        self.window.wait_for_pixel(*self.inside("first", 40, 0), BLACK)
        inside_field = (*self.inside("first", 4, 4), 70, 18)
        for _blink in range(2):
            self.window.wait_for_change(self.window.screenshot(inside_field), inside_field)
        self.window.press("Left", "BackSpace", "w", "Right", "Right", "s", "Escape", "Tab", "t", "w", "o", "Return", "x")
        self.vorn.wait_for_line("committed two$")

        self.window.drag(self.inside("editor", 15, 10), self.inside("editor", 16, 35))
        self.window.press("minus")
        self.set_clipboard("pasted")
        self.command(PASTE)

        self.window.click(*self.inside("box", 190, 40))
        self.window.type(" on and on, well past the edge")
        self.assertEqual(self.report(), '"owes" "two" "u-pastedwn" "flows on and on, well past the edge"')

    def test_caret_keys_end_a_selection_and_a_paste_replaces_it_with_one_line(self):
        # Each caret key ends the selection that Ctrl+A made; only the arrows move the caret.
        self.window.click(*self.inside("first", 70, 10))
        for key, letter in (("End", "a"), ("Home", "b"), ("Right", "c"), ("Left", "d")):
            self.window.press("ctrl+a", key, letter)
        self.assertEqual(self.report(), '"oneabdc" "" "up\\012down" "flows"')

        self.set_clipboard("two\nthree\n")
        self.window.click(*self.inside("first", 70, 10))
        self.window.press("ctrl+a", "ctrl+v", "ctrl+a", "ctrl+c")
        harness.wait_until(lambda: self.clipboard() == "two", "the field's whole text on the clipboard")
        self.window.press("Tab", "ctrl+v", "s")
        self.assertEqual(self.report(), '"two" "twos" "up\\012down" "flows"')
