"""What the code generator refuses, and what it tells the debugger."""

import harness

DECLARATIONS = ("{define-class Empty {}} {define {none}:void} {define {one n:int}:int {return n}}"
                " {define {sized n:int = 1 ...}:int {return n}}"
                " {define-class Sized {} {define {init n:int} void} {define {grow by:int = 1}:int {return by}}}\n")

REFUSED = [
    ("{define {f}:int {+ 1 2}}", "Procedure f can end without return"),
    ("{define {f}:int {return}}", "Returning no values"),
    ("{define {f}:void {return 1}}", "Returning too many values"),
    ("{define {f}:{return int int} {return 1 2 3}}", "Returning wrong number of values"),
    ("{define {f} {return {if 1 2}}}", "Returning value from one-armed if"),
    ("{define {f} {return {none}}}", "Wrong number of values received"),
    ("{define {f} {return {loop {break}}}}", "Block unexpectedly returning no value"),
    ("{define {f} {return {loop {if 1 {break}} {break 2}}}}", "Block expecting return value"),
    ("{define {f} {one}}", "Too few arguments to procedure one"),
    ("{define {f} {one 1 2}}", "Too many arguments to procedure one"),
    ("{define {f} {one 1 extra = 2}}", "Unknown keyword extra to procedure one"),
    ("{define {f} {sized n = 1 n = 2}}", "Keyword n given twice to procedure sized"),
    ("{define {f} {new Sized}}", "Too few arguments to procedure Sized"),
    ("{define {f} {new Sized 1 m = 2}}", "Unknown keyword m to procedure Sized"),
    ("{define {f s:Sized} {s.grow by = 1 by = 2}}", "Keyword by given twice to procedure grow"),
    ("{define {f} {one {new Empty}}}", "Bad cast from Empty to int\n"),
    ('{define {f} {return {cast {array int} "text"}}}', "Bad cast from text to {array int}\n"),
    ("{define {f} {new Empty 1}}", "Arguments to new but no init method"),
    ('{define {f} {return {eq? 1 "x"}}}', "eq? type mismatch"),
    ("{define {f} {return {lambda {} {return {void? 1}}}}}", "void? applyed to numeric type"),
]

# Each drops the value of an expression that fails a check, on line 5.
DROPPED = ["{/ 1 zero}", "{% 7 zero}", "{- {/ 1 zero}}", "{aref cells 2}", "{< {aref cells -1} 1}", "none.size",
           "{length empty}", "{cast Square shape}", "{eq? none {cast Square shape}}", "{typeof {aref cells 2}}",
           "{cast float {aref cells 2}}", "{begin 1 {aref cells 2}}", "{dotimes {i 3} {aref cells i}}",
           "{loop {break {/ 1 zero}}}", "{+ {set zero 7} {aref cells zero}}"]

CHECKED = """{define-class Shape {} size:int} {define-class Square {Shape}}
{define {main arguments}
  {debugger-off}
  {let zero:int = 0 cells:{array int} = {new {array int} 2} none:Shape shape:Shape = {new Shape} empty:{array int}
    EXPRESSION
    {output "carried on"}}}
"""

FAULTY = """{define-class Thing {} size:int
  {define {compare other:Thing}:int
    {let shared:int = 40 label = "left"
      {{lambda {} {set shared {+ shared 1}}}}
      {return {- {+ self.size
                    1}
                 other.size}}}}}
{define {main arguments} {let thing:Thing = {new Thing} {thing.compare void}}}
"""


def chain(head, operand, count):
    return "{" + head + f" {operand}" * count + "}"


# Arithmetic down a chain of left operands as long as the sum has operands, and its answer.
LONG_CHAINS = [
    (chain("+", "1", 100000), "100000"),
    (chain("- 0", "2", 200000), "-400000"),
    (chain("* 1.5", "1", 40000), "1.50000"),
    (chain("bit-or", "{+ 1 2}", 100000), "3"),
    ("{+ " + chain("+", "1", 100000) + " " + chain("+", "1", 100000) + "}", "200000"),
]


class NativeCode(harness.ConsoleTest):
    def test_a_long_chain_of_operands_is_computed(self):
        for expression, answer in LONG_CHAINS:
            program = self.write("long.vorn", "{define {main arguments}\n  {output " + expression + "}}\n")
            for mode in "-n", "-i":
                with self.subTest(expression[:20], mode=mode):
                    run = self.run_vorn(mode, "-main", program)
                    self.assertEqual((run.stdout, run.stderr, run.returncode), (answer + "\n", "", 0))

    def test_an_error_in_a_long_chain_keeps_its_line(self):
        source = ("{define {main arguments}\n  {let zero:int = 0\n    {output {+ 1" + " 1" * 30000 + "\n"
                  "      {/ 1 zero}\n" + " 1" * 30000 + "}}}}\n")
        for mode in "-n", "-i":
            with self.subTest(mode=mode):
                run = self.run_vorn(mode, "-main", self.write("long.vorn", source), input="q\n")
                self.assertRegex(run.stdout, r"Division by zero\n#0 .*main.*long.vorn:4")

    def test_a_procedure_too_long_to_compile_is_refused_by_name(self):
        source = "{define {main arguments}\n  {let f:float = 0.5\n    {output " + chain("+ f", "1", 300000) + "}}}\n"
        program = self.write("long.vorn", source)
        run = self.run_vorn("-n", "-main", program)
        self.assertEqual(run.returncode, 1)
        self.assertIn("long.vorn:2\nSyntax error: Procedure main is too long to compile: divide it into procedures",
                      run.stderr)
        self.assertEqual(self.run_vorn("-i", "-main", program).stdout, "300000.\n")

    def test_nesting_too_deep_to_compile_is_refused_where_it_stands(self):
        too_deep_to_read = "{+ 1 " * 5000 + "1" + "}" * 5000
        for expression, message in ((chain("or", "0", 100000), "Expression nested too deeply to compile"),
                                    (too_deep_to_read, "Forms are nested too deeply")):
            source = "{define {size}:int {return 1}}\n{define {main arguments}\n  {output " + expression + "}}\n"
            for mode in "-n", "-i":
                with self.subTest(message, mode=mode):
                    run = self.run_vorn(mode, "-main", self.write("deep.vorn", source))
                    self.assertEqual(run.returncode, 1)
                    self.assertIn("deep.vorn:3\nSyntax error: " + message, run.stderr)

    def test_refusals_name_their_line(self):
        for source, message in REFUSED:
            with self.subTest(source):
                run = self.run_vorn("-n", "-main", self.write("refused.vorn", DECLARATIONS + source))
                self.assertEqual(run.returncode, 1)
                self.assertIn("refused.vorn:2\nSyntax error: " + message, run.stderr)

    def test_a_fault_is_traced_to_its_line_and_variables(self):
        run = self.run_vorn("-n", "-main", self.write("faulty.vorn", FAULTY), input="e {+ shared 1}\ne label\nq\n",
                            terminal=True)
        self.assertRegex(run.stdout, r"#0 .*Thing.*compare.*faulty.vorn:7")
        self.assertRegex(run.stdout, r"#1 .*main.*faulty.vorn:8")
        self.assertRegex(run.stdout, r"(?s)debug: .*42.*debug: .*left")

    def test_a_dropped_value_keeps_its_checks(self):
        for expression in DROPPED:
            program = self.write("checked.vorn", CHECKED.replace("EXPRESSION", expression))
            for mode in "-n", "-i":
                with self.subTest(expression, mode=mode):
                    run = self.run_vorn(mode, "-main", program)
                    self.assertEqual(run.returncode, 1, run.stdout + run.stderr)
                    self.assertIn("checked.vorn:5", run.stdout)  # where it ran, not refused
                    self.assertNotIn("carried on", run.stdout)
