"""Graphics that programs define, in a real window: painting, presses, timers and pictures of them."""

import harness

PROGRAM = """
{define-variable fail-once?:int}

{define-class Lamp {SimpleGraphic EventHandler}
  size:int = 30
  {define {init ...} {invoke-method SimpleGraphic 'init self ...}}
  {define {layout}:{return int int} {return self.size self.size}}
  {define {draw gc:GraphicContext}:void
    {when fail-once? {set fail-once? false} {error "cannot draw"}}
    {gc.fill-rect 0 0 self.size self.size {self.get-property 'color}}}
  {define {timer}:Graphic
    {set self.size 50}
    {self.invalidate-layout}
    {return void}}
  {define {pointer-press event:PointerEvent}:void
    {output "pressed at " event.x " " event.y}
    {cond {{= event.x 1} {self.set-timer 10}}
          {{= event.x 2} {set fail-once? true} {self.invalidate}}
          {{= event.x 3} {self.set-property color = 'blue} {self.invalidate}}
          {{= event.x 4} {show-copies self}}}}}

{define {place g:Graphic x:int y:int}:Graphic {g.set-position x = x y = y} {return g}}

{define {show-copies lamp:Lamp}
  {let first:Graphic = {new Background 5 5} hidden:Graphic = {new Background 40 20 color = 'yellow}
       holder:Frame = {new Frame first hidden {new Background 5 5}}
    {lamp.parent.append-object {place {new Image {render-bitmap lamp scale = 0.5}} 100 20}}
    {lamp.parent.append-object {place {new Image {render-bitmap hidden}} 150 20}}
    {output "put back " {eq? first.next hidden} {eq? hidden.parent holder} hidden.connected-to-root?}}}

{define {main arguments}
  {debugger-off}
  {let view:View = {new View {new Frame {place {new Lamp color = 'red} 20 20} width = 200 height = 100} void}
    {view.set-caption "Lamp"}
    {view.show}}
  {loop {try {HDispatchWindowEvent} {catch {e:Exception} {output e.value}}}}}
"""

RED, BLUE, YELLOW = (255, 0, 0), (0, 0, 255), (255, 255, 0)


class DefinedGraphic(harness.DesktopTest):
    def check(self, mode):
        vorn = self.start(mode, "-main", self.write("lamp.vorn", PROGRAM))
        window = self.wait_for_window("Lamp")

        def press(x):
            window.click(20 + x, 20 + 6 * x)  # too far apart to make a double click
            vorn.wait_for_line(f"pressed at {x} {6 * x}")

        def expect(colour, bounds, region=None):
            harness.wait_until(lambda: window.screenshot(region).bounds_of(colour) == bounds, f"{colour} at {bounds}")

        expect(RED, (20, 20, 30, 30))
        press(1)
        expect(RED, (20, 20, 50, 50))

        press(2)
        vorn.wait_for_line("cannot draw")
        press(3)
        expect(BLUE, (20, 20, 50, 50))

        press(4)
        vorn.wait_for_line("put back 110")
        expect(YELLOW, (150, 20, 40, 20))
        expect(BLUE, (10, 20, 25, 25), (90, 0, 110, 100))
        expect(BLUE, (20, 20, 50, 50), (0, 0, 90, 100))

    def test_compiled(self):
        self.check("-n")

    def test_interpreted(self):
        self.check("-i")


# A paragraph whose holder keeps its size and asks for no repaint when the paragraph changes: the block below
# the one that grows is drawn where it moves only if the pass that moves it asks for its new place.
MOVING_PROGRAM = """
{define-class Block {SimpleGraphic EventHandler}
  size:int = 10
  {define {init ...} {invoke-method SimpleGraphic 'init self ...}}
  {define {layout}:{return int int} {return self.size self.size}}
  {define {draw gc:GraphicContext}:void {gc.fill-rect 0 0 self.size self.size {self.get-property 'color}}}
  {define {pointer-press event:PointerEvent}:void
    {set self.size 60}
    {self.invalidate-layout}
    {output "grown"}}}

{define-class Holder {Frame}
  {define {init ...} {invoke-method Frame 'init self ...}}
  {define {child-layout-changed child:Graphic}:void {self.set-descendant-needs-layout}}}

{define {main arguments}
  {debugger-off}
  {let page:RasterBox = {new RasterBox {new RasterBox {new Block color = 'green}} {br}
                                       {new RasterBox {new RasterBox {new Block color = 'red}}}}
       view:View = {new View {new Holder page width = 200 height = 150} void}
    {view.set-caption "Blocks"}
    {view.show}}
  {loop {try {HDispatchWindowEvent} {catch {e:Exception} {output e.value}}}}}
"""

class MovedInsideAPass(harness.DesktopTest):
    def check(self, mode):
        vorn = self.start(mode, "-main", self.write("blocks.vorn", MOVING_PROGRAM))
        window = self.wait_for_window("Blocks")
        harness.wait_until(lambda: window.screenshot().bounds_of(RED) is not None, "the red block")
        red_top = window.screenshot().bounds_of(RED)[1]
        window.click(5, 5)
        vorn.wait_for_line("grown")
        harness.wait_until(lambda: window.screenshot().bounds_of(RED) == (0, red_top + 50, 10, 10), "red moved down")

    def test_compiled(self):
        self.check("-n")

    def test_interpreted(self):
        self.check("-i")
