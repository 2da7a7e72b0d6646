"""A window without the toolkit: a subclass of RootFrame on the host's primitives."""

import harness

PROGRAM = """
{define-variable ink:any fail-once?:int}

{define-class Probe {RootFrame}
  name:text
  {define {init name:text} {set self.name name}}
  {define {say what event:WindowEvent} {output self.name " " what " " event.x " " event.y " " event.state}}
  {define {SetRootParameters width:int height:int x:int y:int left:int top:int w:int h:int}:void
    {output self.name " size " width " " height}}
  {define {Repaint damage:FRect}:void
    {when fail-once? {set fail-once? 0} {error "cannot paint"}}
    {let gc:GraphicContext = {new GraphicContext self} grey:FColor = {HParseColor "grey"}
      {gc.set-clip-rect-global damage}
      {gc.fill-rect 0 0 300 20 ink}
      {gc.draw-bevel-rect 10 30 90 70 'raised 3 grey}
      {gc.draw-bevel-rect 100 30 180 70 'ridge 4 grey}
      {gc.draw-bevel-triangle 200 70 220 30 240 70 2 0 'white 'black 'grey}
      {gc.fill-polygon 'orange 250 45 270 30 290 45 283 70 257 70}
      {gc.set-color 'black}
      {gc.set-font {FCreateFont "serif" pointsize = 18}}
      {gc.draw-text 10 110 "Bevels and text" 0 15}
      {gc.set-font {FCreateFont "symbol" pointsize = 18}}
      {gc.draw-text 10 150 "abgdp SW" 0 8}}}
  {define {close}:void {HDestroyRootFrame self}}
  {define {ButtonDownEventHandler event:PointerEvent}:void
    {self.say "down" event}
    {when {= event.button FButton3}
      {let menu:Probe = {new Probe "menu"}
        {HDeclareRootFrame menu FMenuWindow self 0 100 100 200 200}
        {menu.Show}}}}
  {define {ButtonUpEventHandler event:PointerEvent}:void {self.say "up" event}}
  {define {PointerMotionEventHandler event:PointerEvent}:void {self.say "motion" event}}
  {define {EnterEventHandler event:WindowEvent}:void {self.say "enter" event}}
  {define {LeaveEventHandler event:WindowEvent}:void {self.say "leave" event}}
  {define {SetFocusEventHandler event:WindowEvent}:void {self.say "focus" event}}
  {define {LoseFocusEventHandler event:WindowEvent}:void {self.say "blur" event}}
  {define {RawKeyDownEventHandler event:KeyEvent}:void {output "raw " event.key}}
  {define {KeyDownEventHandler event:KeyEvent}:void
    {output "key " event.key " " event.state}
    {cond {{= event.key FF1Key} {set ink 'blue} {gc} {HInvalRect self 20 5 30 15}}
          {{= event.key FF2Key} {set fail-once? 1} {HInvalRect self 0 0 32778 10}}
          {{= event.key FF3Key} {output "pasted " {HGetClipboardText}} {HSetClipboardText "from Vorn"}}
          {{= event.key FF4Key} {output "chose " {HFileDialog "chosen.txt" "Pick" 0 void}}}
          {{= event.key FEscKey} {self.close}}}}}

{define {open-window}
  {let frame:Probe = {new Probe "main"}
    {HDeclareRootFrame frame FStandardWindow void 0 50 50 350 220}
    {HSetRootFrameCaption frame "Probe"}
    {frame.Show}}}

{define {main arguments}
  {debugger-off}
  {set ink 'red}
  {open-window}
  {loop {try {HDispatchWindowEvent} {catch {e:Exception} {output e.value " (caught)"}}}}}
"""

RED, BLUE = (255, 0, 0), (0, 0, 255)


class RootFrame(harness.DesktopTest):
    def setUp(self):
        super().setUp()
        self.vorn = self.start("-main", self.write("probe.vorn", PROGRAM))
        self.window = self.wait_for_window("Probe")
        self.window.wait_for_pixel(5, 5, RED)

    def expect(self, *patterns):
        for pattern in patterns:
            self.vorn.wait_for_line(pattern)

    def test_painting_survives_a_collection_and_an_error(self):
        self.expect("main size 300 170")
        self.assertEqual(self.window.pixel(10, 50), (222, 222, 222))
        self.assertEqual(self.window.pixel(89, 50), (114, 114, 114))
        self.assertEqual(self.window.pixel(270, 55), (255, 165, 0))
        self.window.press("F2")
        self.expect(r"cannot paint \(caught\)")
        self.window.press("F1")
        self.assertEqual(self.window.wait_for_colour(BLUE), (20, 5, 10, 10))

    def test_pointer(self):
        self.window.move_pointer(10, 10)
        self.expect("main enter 10 10 0")
        self.window.drag((20, 20), (400, 30))
        self.expect("main down 20 20 1", "main motion 400 30 1", "main up 400 30 0", "main leave 450 80 0")

        self.window.move_pointer(70, 70)
        self.xdotool("mousedown", 3)
        self.expect("menu enter")
        self.xdotool("mouseup", 3)
        self.expect("menu up 20 20 0")

    def test_keys_clipboard_dialog_and_exit(self):
        self.set_clipboard("ab")
        self.window.press("shift+a", "ctrl+c", "Delete", "F3")
        self.expect("main focus", "raw 208", "raw 65", "key 65 32", "raw 67", "key 3 64", "key 127 0", "pasted ab")
        harness.wait_until(lambda: self.clipboard() == "from Vorn", "our text on the clipboard")

        self.window.press("F4")
        self.wait_for_window("Pick").press("Return")
        self.expect("chose /.*/chosen.txt")

        self.window.focus()
        self.xdotool("key", "Escape")
        self.assertEqual(self.vorn.wait_for_exit(), 0)


class NoDisplay(harness.ConsoleTest):
    def test_one_line_and_status_1(self):
        result = self.run_vorn("-main", self.write("probe.vorn", PROGRAM))
        self.assertEqual((result.returncode, len(result.stderr.splitlines())), (1, 1))
