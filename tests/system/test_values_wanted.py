"""A form that gives no value, or several, where one value is wanted is refused by both engines with the same
syntax error at the same line: compiled code when it is made, the interpreter and the top level when the form
runs."""

import harness

DEFINITIONS = """{define {pair a:int}:{return int int} {return a {+ a 1}}}
{define {nothing}:void {return}}
"""

# The form, on the sixth line of the program, and what it is refused with.
REFUSED = [
    ("{output {pair 5}}", "Wrong number of values received"),
    ("{let x:int = {pair 20} {output x}}", "Wrong number of values received"),
    ("{output {make-list 1 {pair 2}}}", "Wrong number of values received"),
    ("{output {typeof {nothing}}}", "Wrong number of values received"),
    ("{output {eq? {nothing} 1}}", "Wrong number of values received"),
    ("{output {cast any {nothing}}}", "Wrong number of values received"),
    ("{output {{lambda {}:int {return {pair 2}}}}}", "Wrong number of values received"),
    ("{output {try {output 1} {catch {e:Exception} {output 2}}}}", "Wrong number of values received"),
    ("{output {block {if {= 1 {+ 0 1}} {break {nothing}}} {break 5}}}", "Wrong number of values received"),
    ("{output {block 5}}", "Block unexpectedly returning no value"),
    ("{output {block {break {if {= 1 {+ 0 1}} 2}}}}", "Returning value from one-armed if"),
    ("{output {block {break {if {= 1 {+ 0 1}} {when {= 1 2} 2} 3}}}}", "Returning value from one-armed if"),
    ("{output {if {= 1 {+ 0 1}} 5}}", "Returning value from one-armed if"),
    ("{output {let y = 1 {when {= y 1} 5}}}", "Returning value from one-armed if"),
    ("{output {in-area {return 1 2}}}", "Returning wrong number of values"),
]

# Where no value is wanted, or what is left as a block's or a conditional's value has none, nothing is refused.
ALLOWED = [
    ("{pair 5} {nothing} {block 5} {try {output 1} {finally {output 2}}}", "1\n2"),
    ("{block {if {= 1 {+ 0 1}} {break {pair 3}}} {output 4}}", ""),
    ("{output {block {if {= 1 {+ 0 1}} {break 7}} {nothing}}}", "7"),
    ("{block {break {if {= 1 {+ 0 1}} 2}}} {output 3}", "3"),
    ("{output {block {break {let {block {break {nothing}}} 5}}}}", "5"),
    ("{output {if {= 1 {+ 0 1}} {nothing} 5}}", "<void>"),
    ("{output {if {= 1 {+ 0 1}} {pair 3} \"text\"}}", "<void>"),
    ("{output {void? {{lambda {} {return void}}}}}", "1"),
]


class ValuesWanted(harness.ConsoleTest):
    def run_both_ways(self, source):
        program = self.write("program.vorn", source)
        return {mode: self.run_vorn(mode, "-main", program) for mode in ("-n", "-i")}

    def assert_refused(self, run, line, message):
        self.assertEqual(run.returncode, 1, run.stdout + run.stderr)
        self.assertIn(f"program.vorn:{line}\nSyntax error: {message}\n", run.stderr)

    def test_both_engines_refuse_a_missing_value_at_its_line(self):
        for form, message in REFUSED:
            with self.subTest(form):
                runs = self.run_both_ways(
                    DEFINITIONS + '{define {main arguments}\n  {output "before"}\n\n  ' + form + "}\n")
                for run in runs.values():
                    self.assert_refused(run, 6, message)
                self.assertEqual(runs["-n"].stdout.strip(), "")  # refused as it was made
                self.assertEqual(runs["-i"].stdout.strip(), "before")  # and as it ran

    def test_no_value_is_refused_where_none_is_wanted(self):
        for statements, output in ALLOWED:
            with self.subTest(statements):
                runs = self.run_both_ways(DEFINITIONS + "{define {main arguments}\n  " + statements + "}\n")
                for run in runs.values():
                    self.assertEqual((run.stdout.strip(), run.returncode), (output, 0), run.stderr)

    def test_the_top_level_refuses_it_when_the_form_runs(self):
        for mode in ("-n", "-i"):
            with self.subTest(mode):
                program = self.write("program.vorn", DEFINITIONS + '{output "at the top"}\n{output {pair 5}}\n'
                                     + "{define {main arguments} {output 1}}\n")
                run = self.run_vorn(mode, "-main", program)
                self.assertEqual(run.stdout.strip(), "at the top")
                self.assert_refused(run, 4, "Wrong number of values received")

                program = self.write("program.vorn", DEFINITIONS + """{define {main arguments}
  {debugger-off}
  {try {eval '{output {block 5}}} {catch {e:Exception} {output e.value}}}}
""")
                self.assertEqual(self.run_vorn(mode, "-main", program).stdout,
                                 "Syntax error: Block unexpectedly returning no value\n")

    def test_the_console_refuses_it_and_goes_on(self):
        """The prompt shows a form's one value: a statement shows void, and several values are refused."""
        run = self.run_vorn("-main", harness.SOURCE_DIR / "examples" / "repl.vorn",
                            input=DEFINITIONS + "{output {pair 5}}\n{output {typeof {nothing}}}\n{pair 6}\n"
                            + "{eval '{pair 7}}\n{block 5}\n{+ 2 3}\n")
        self.assertEqual(run.stderr.count("Syntax error: Wrong number of values received"), 4, run.stderr)
        self.assertIn("standard input:5\nSyntax error: Wrong number of values received", run.stderr)
        for vector in "#{5 6}", "#{6 7}", "#{7 8}":
            self.assertNotIn(vector, run.stdout)
        self.assertTrue(run.stdout.endswith("vorn> <void>\nvorn> 5\nvorn> "), run.stdout)

    def test_eval_answers_one_value_or_none(self):
        for mode in ("-n", "-i"):
            with self.subTest(mode):
                program = self.write("program.vorn", DEFINITIONS + """{define {main arguments}
  {debugger-off}
  {output {eval '{block 5}}}
  {output {void? {eval '{nothing}}}}
  {try {eval '{pair 5}} {catch {e:Exception} {output e.value}}}}
""")
                self.assertEqual(self.run_vorn(mode, "-main", program).stdout,
                                 "<void>\n1\nSyntax error: Wrong number of values received\n")
