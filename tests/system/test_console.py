"""Vorn without windows: the command line, the read-eval-print loop, packages and the debugger."""

import http.server
import os
import re
import resource
import socket
import subprocess
import threading
import time
from pathlib import Path

import harness

MODES = ("-i", "-n")
EXAMPLES = harness.SOURCE_DIR / "examples"


class CommandLine(harness.ConsoleTest):
    def run_program(self, source, *arguments, mode="-n"):
        return self.run_vorn(mode, "-main", self.write("program.vorn", source).name, *arguments)

    def test_hello(self):
        for words, greeting in [([], "world"), (["two words"], "two words")]:
            for mode in ([], ["-i"], ["-n"]):
                result = self.run_vorn(*mode, "-main", EXAMPLES / "hello.vorn", *words)
                self.assertEqual((result.stdout, result.returncode), (f"Hello, {greeting}!\n", 0))

    def test_main_gets_what_its_parameters_ask_for(self):
        for source, arguments, expected in [
            ("{define {main words} {output words}}", ["a"], "#{program.vorn a}"),
            ("{define {main file:text} {output file}}", [], "program.vorn"),
            ("{define {main file a:text ...} {output a {rest-as-list}}}", ["a", "b"], "a{b}"),
            ("{define {main words:textarray} {output {length words}}}", ["x"] * 150, "151"),
            ("{define {main words:textarray} {output {length words} {aref words {- {length words} 1}}}}",
             [str(word) for word in range(1, 20001)], "2000120000"),
        ]:
            with self.subTest(source):
                self.assertEqual(self.run_program(source, *arguments).stdout, expected + "\n")

    def peak_megabytes(self, mode, body):
        """Runs the body as the program's main; answers the most memory that the process has held."""
        # Under the sanitizers the C++ heap holds back what is freed for a while, to catch later uses of it: none
        # of that is the program's, and it would grow with every exception thrown.
        environment = self.sandbox.environment
        options = environment.get("ASAN_OPTIONS", "")
        if "quarantine_size_mb=0" not in options:
            environment["ASAN_OPTIONS"] = f"{options}:quarantine_size_mb=0".lstrip(":")
        source = f'{{define {{main words}} {body} {{output "done"}} {{while 1 {{sleep 1}}}}}}'
        vorn = self.start(mode, "-main", self.write("program.vorn", source))
        vorn.wait_for_line("^done$")
        status = Path(f"/proc/{vorn.process.pid}/status").read_text()
        vorn.close()
        self.assertEqual(vorn.output, "done")  # what the program printed, and no report of its collections
        return int(re.search(r"VmHWM:\s*(\d+) kB", status)[1]) / 1024

    def test_dropped_objects_are_collected(self):
        # Each program drops 240 MB of arrays or more, one at a time. Threads that allocate together race for the
        # room that a collection leaves, and the heap must not grow by what they race for. What is thrown out of
        # a temporary area, or answered by its body, takes the area's memory along, some 64 KB each time.
        dropping = "{dotimes {i 600000} {new {array int} 100}}"
        throwing = """{dotimes {i 200000}
                        {try {in-area {let junk = {new {array int} 10} {throw {make-list junk 'inside}}}}
                          {catch {e:list} {set i i}}}}"""
        returning = """{dotimes {i 200000}
                         {in-area {let junk = {new {array int} 10} {return {make-list junk 'inside}}}}}"""
        in_threads = f"""{{let guard:int = {{new-lock}} finished:int = 0
                           {{dotimes {{k 4}}
                             {{create-thread
                               {dropping} {dropping}
                               {{lock guard}}
                               {{set finished {{+ finished 1}}}}
                               {{unlock guard}}}}}}
                           {{while {{< finished 4}} {{sleep 0}}}}}}"""
        for mode in MODES:
            at_rest = self.peak_megabytes(mode, "")
            programs = [("one thread", dropping), ("four threads", in_threads), ("thrown", throwing),
                        ("returned", returning)]
            for name, body in programs:
                with self.subTest(name, mode=mode):
                    grown = self.peak_megabytes(mode, body) - at_rest
                    self.assertLess(grown, 4)

    def test_texts_and_calls_longer_than_the_largest_pooled_buffer(self):
        long_text = '"' + "x" * 300000 + '"'
        many = " ".join(str(i) for i in range(40000))
        cases = [
            (f"{{output {{length {long_text}}}}}", "300000"),
            (f"{{output {{length {{format void \"~a~a\" {long_text} {long_text}}}}}}}", "600000"),
            (f"{{output {{list-length {{make-list {many}}}}}}}", "40000"),
            (f"{{output {{list-length {{apply make-list {{list->vector {{make-list {many}}}}}}}}}}}", "40000"),
        ]
        for body, expected in cases:
            for mode in MODES:
                with self.subTest(expected=expected, mode=mode):
                    result = self.run_program(f"{{define {{main words}} {body}}}", mode=mode)
                    self.assertEqual((result.stdout[-200:], result.returncode), (expected + "\n", 0))

    def test_texts_up_to_the_longest_there_can_be_and_a_clear_error_past_it(self):
        longest = 2**24 - 8
        nine = '"' + "x" * (9 * 2**20) + '"'
        # Pieces of 1,000 characters fill a buffer to the longest text, and the next character is refused.
        filling = """{let b:StringBuffer = {get-string-buffer} piece:text = {new text 1000}
          {dotimes {i %d} {b.WriteText piece}}
          {b.WriteText {new text %d}}
          {output b.len}
          {debugger-off}
          {try {b.WriteCh #\\y} {catch {e:Exception} {output e.value}}}}""" % (longest // 1000, longest % 1000)
        cases = [
            (f"{{output {{length {nine}}}}}", f"{9 * 2**20}\n"),
            (filling, f"{longest}\nError: cannot allocate string buffer of size {longest + 1}\n"),
            ("{let b:Buffer = {get-buffer} {dotimes {i 2000000} {b.put i}} {output {b.aref 1999999}}}", "1999999\n"),
        ]
        for body, expected in cases:
            for mode in MODES:
                with self.subTest(expected=expected[:20], mode=mode):
                    result = self.run_program(f"{{define {{main words}} {body}}}", mode=mode)
                    self.assertEqual((result.stdout[-200:], result.returncode), (expected, 0))

        # A literal longer than any text ends the start-up file, not the process.
        self.write("settings/startup.vorn", '{debugger-off}{output "' + "x" * (20 * 2**20) + '"}')
        self.sandbox.environment["VORN"] = str(self.home / "settings")
        result = self.run_program('{define {main words} {output "the program ran"}}')
        self.assertEqual((result.stdout[-200:], result.returncode),
                         (f"Error: cannot allocate string buffer of size {longest + 1} at /local/{self.home}"
                          "/settings/startup.vorn:1\nthe program ran\n", 0))

    def test_the_switch_chooses_how_files_are_compiled(self):
        source = "{define {main words} {output NativeCodeSupported}}"
        self.assertEqual([self.run_program(source, mode=mode).stdout for mode in MODES], ["0\n", "1\n"])

    def test_failures_end_with_status_1_without_waiting_for_input(self):
        cases = [
            ("{define {helper}}", "main is not bound"),
            ("{define-variable main = 3}", "main cannot be called"),
            ('{error "while loading"}', "while loading"),
            ('{define {main words} {error "while running"}}', "while running"),
            ("{define {main words} {let cell:list {output cell.first}}}", ""),
            ("{define {main words} {main words}}", ""),
            ("{" * 5000, "nested too deeply"),
            ("{value " + "'" * 400000 + "}", ""),
        ]
        for mode in MODES:
            for source, message in cases:
                with self.subTest(source[:60], mode=mode):
                    result = subprocess.run(
                        [*harness.vorn_command(), mode, "-main", self.write("program.vorn", source)],
                        env=self.sandbox.environment, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                        preexec_fn=lambda: os.close(0), encoding=harness.ENCODING, timeout=harness.TIME_LIMIT)
                    self.assertIn(message, result.stdout)
                    self.assertEqual(result.returncode, 1)

    def test_a_file_or_connection_that_fails_says_which_and_why_once(self):
        few_descriptors = lambda: resource.setrlimit(resource.RLIMIT_NOFILE, (16, 16))  # noqa: E731
        words = self.write("words.txt", "words")
        silent = socket.create_server(("127.0.0.1", 0))  # takes connections, and never answers
        self.addCleanup(silent.close)
        port = silent.getsockname()[1]
        cases = [
            (f'{{let p:NetworkPort = {{connect-to-host "127.0.0.1" {port} timeout = 300}} {{p.ReadCh}}}}', None,
             f"Network Timeout from 127.0.0.1:{port}"),
            ('{let p:FileOutputPort = {new FileOutputPort "/dev/full"} {p.WriteText "words"} {p.Flush}}', None,
             "Write failed on /dev/full: No space left on device"),
            (f'{{while true {{new FileInputPort "{words}"}}}}', few_descriptors,
             f"Open failed on {words}: Too many open files"),
            (f'{{new FileInputPort "{self.home}"}}', None, f"Open failed on {self.home}: Is a directory"),
        ]
        for mode in MODES:
            for body, limit, message in cases:
                with self.subTest(message, mode=mode):
                    result = subprocess.run(
                        [*harness.vorn_command(), mode, "-main", self.write("program.vorn", f"{{define {{main w}} {body}}}")],
                        env=self.sandbox.environment, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                        stderr=subprocess.STDOUT, preexec_fn=limit, encoding=harness.ENCODING, timeout=harness.TIME_LIMIT)
                    # The debugger's trace begins with it, and the closing line gives it with its place.
                    said = [line for line in result.stdout.splitlines() if message in line]
                    self.assertEqual([line.count(message) for line in said], [1, 1], result.stdout)
                    self.assertEqual(said[-1], result.stdout.splitlines()[-1])
                    self.assertNotIn("errno", result.stdout)

    def test_a_program_that_runs_out_of_memory_catches_the_error_and_carries_on(self):
        # The address space ends long before the heap's limit would; so does a start-up file's, which is never
        # collected.
        if harness.limit_address_space(256 << 20) is None:
            self.skipTest("an emulator reserves its own address space")
        greedy = '{let l = {list} {loop {set l {cons "a little text" l}}}}'
        program = self.write("program.vorn", "{define {main arguments} {debugger-off}\n"
                             f"  {{try {greedy} {{catch {{e:Exception}} {{output e.value}}}}}}\n"
                             f"  {{try {greedy} {{catch {{e:Exception}} {{output e.value}}}}}}\n"
                             '  {output "Carried on."}}')
        self.write("startup.vorn", "{debugger-off}\n" + greedy)
        for mode in MODES:
            with self.subTest(mode=mode):
                result = self.run_vorn(mode, "-main", program, address_space=256 << 20)
                self.assertEqual(result.returncode, 0, result.stdout[-2000:])
                self.assertIn("System out of memory at ", result.stdout)
                self.assertIn("System out of memory\nRuntime Error: System out of memory\nCarried on.\n",
                              result.stdout)

    def test_a_write_that_standard_output_refuses_is_an_error_told_on_standard_error(self):
        refused = "Write failed on standard output: No space left on device"
        cases = [
            ('{output "lost"}', refused),
            ('{format {stdout} "lost~%"}', refused),
            ('{format {stdout} "left for the end"}', refused),
            ('{debugger-off} {try {output "lost"} {catch {e:Exception} {output "caught"}}} {exit 3}',
             "caught\n"),
        ]
        for mode in MODES:
            for body, message in cases:
                with self.subTest(body, mode=mode), open("/dev/full", "w") as full:
                    result = subprocess.run(
                        [*harness.vorn_command(), mode, "-main", self.write("program.vorn", f"{{define {{main w}} {body}}}")],
                        env=self.sandbox.environment, stdin=subprocess.DEVNULL, stdout=full, stderr=subprocess.PIPE,
                        encoding=harness.ENCODING, timeout=harness.TIME_LIMIT)
                    self.assertIn(message, result.stderr)
                    self.assertEqual(result.returncode, 3 if "exit" in body else 1)

    def test_threads_write_whole_lines_on_the_console(self):
        source = """{define-constant guard:int = {new-lock}}
{define-variable finished:int}
{define {start-writer n:int}
  {create-thread
    {dotimes {i 100}
      {output "output " n " " i " ends"}
      {format {stdout} "format ~a ~a ends~%" n i}
      {{stdout}.WriteText {format void "text ~a ~a ends~%" n i}}}
    {lock guard}
    {set finished {+ finished 1}}
    {unlock guard}}}
{define {main arguments}
  {dotimes {n 8} {start-writer n}}
  {while {< finished 8} {sleep 0}}}"""
        lines = sorted(f"{way} {n} {i} ends" for way in ("output", "format", "text") for n in range(8) for i in range(100))
        for mode in MODES:
            with self.subTest(mode=mode):
                self.assertEqual(sorted(self.run_program(source, mode=mode).stdout.splitlines()), lines)

    def test_a_line_begun_as_the_program_ends_comes_out_once(self):
        # The writers are mostly inside a print method, so the end of the program finds lines half made; one that
        # a writer finishes just then must not come out a second time, whole.
        source = """{define-class Slow {}
  n:int
  {define {init n:int} {set self.n n}}
  {define {print port:OutputPort}:void
    {let s:int = 0 {dotimes {i 20000} {set s {+ s i}}}}
    {format port "slow ~a" self.n}}}
{define-constant guard:int = {new-lock}}
{define-variable started:int}
{define {start-writer n:int}
  {create-thread
    {lock guard}
    {set started {+ started 1}}
    {unlock guard}
    {let i:int = 0
      {while 1
        {set i {+ i 1}}
        {output "output " n " " i " " {new Slow i}}}}}}
{define {main arguments}
  {dotimes {n 4} {start-writer n}}
  {while {< started 4} {sleep 0}}
  {dotimes {i 3000} {new {array int} 100}}}"""
        for mode in MODES:
            for _ in range(20):
                begun = re.findall(r"output \d+ \d+ ", self.run_program(source, mode=mode).stdout)
                self.assertEqual(len(begun), len(set(begun)), f"{mode}: {begun}")

    def test_bad_command_lines(self):
        # Each message ends its line where a terminal shows standard output and standard error together.
        for words, message in [(["a", "b"], "Too many arguments"),
                               (["-main", "absent"], f"Open failed on {self.home}/absent: No such file or directory"),
                               (["-main"], "Usage: vorn [-i] -main FILE [ARGUMENT ...]"),
                               (["//nowhere/page.html"], 'Nothing is called "nowhere" in /nowhere/page.html'),
                               (["//nowhere"], "Open failed on /nowhere")]:
            with self.subTest(words):
                result = subprocess.run(
                    [*harness.vorn_command(), *words], cwd=self.home, env=self.sandbox.environment,
                    stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                    encoding=harness.ENCODING, timeout=harness.TIME_LIMIT)
                self.assertIn(message + "\n", result.stdout)
                self.assertNotIn("debug:", result.stdout)
                self.assertEqual(result.returncode, 1)

    def test_syntax_errors_name_the_file_and_line(self):
        cases = [
            ("text\n{define {main words}\n  | comment\n  {output\n    missing}}", 5, "missing is not bound"),
            ("{define {main words}\n  {when 1\n    {output 1}\n    {missing}}}", 4, "missing is not bound"),
            ("{define {main words}\n  {if missing\n\n    {output 1}}}", 2, "missing is not bound"),
            ("{define-form {p}}\n{p {+ 1\n\n1}\n{missing}}", 5, "missing is not bound"),
            ("\n{define-form x}", 2, "Bad define-form"),
            ("{define-form {p}}\n{p 1 = 2}", 2, "bad = form"),
            ("{define-macro {twice n:int}\n  {return n}}", 1, "The expander of twice must be a {proc {list}:any}"),
            ("\n{define-macro {twice operands}\n  {return 2}}", 2, "The expander of twice must be a {proc {list}:any}"),
            ("{define-macro {twice operands:list}:list\n  {return operands}}", 1,
             "The expander of twice must be a {proc {list}:any}"),
            ("{define-form-reader\n  {as-typed source:form}\n  {return 1}}", 2,
             "The expander of as-typed must be a {proc {form env}:any}"),
            # A file that cannot be found or reached, for the reason given.
            ('{define {main words}}\n{require "//nowhere/x.vorn"}', 2, 'Nothing is called "" in //nowhere/x.vorn'),
            ('{define {main words}}\n\n{include "/usr"}', 3, "No file is called /usr"),
            ('{define {main words}}\n{import "/http/127.0.0.1:1/x.vorn"}', 2, "Network connect failed on 127.0.0.1: Connection refused"),
        ]
        for mode in MODES:
            for source, line, message in cases:
                with self.subTest(source, mode=mode):
                    result = self.run_program(source, mode=mode)
                    self.assertIn(f"{self.home}/program.vorn:{line}\n", result.stderr)
                    self.assertIn(f"Syntax error: {message}\n", result.stderr)
                    self.assertEqual(result.returncode, 1)

    def test_an_error_in_a_text_that_the_program_reads_names_no_place(self):
        for body, message in [('{elaborate-from-text "+ 1 nosuch"}', "nosuch is not bound"),
                              ('{elaborate-from-text "99999999999"}', "99999999999 does not fit in an int")]:
            for mode in MODES:
                with self.subTest(body, mode=mode):
                    result = self.run_program(f"{{define {{main w}}\n  {body}}}", mode=mode)
                    self.assertEqual((result.stderr, result.returncode), (f"\nSyntax error: {message}\n", 1))

    def test_a_reply_that_ends_inside_a_form_is_refused_only_when_it_lost_its_end(self):
        body = b"{define {other}:void\n  {output 2}\n"

        class Server(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                announced = len(body) + (50 if "short" in self.path else 0)
                self.wfile.write(b"HTTP/1.0 200 OK\r\nContent-Length: %d\r\n\r\n" % announced + body)

            def log_message(self, *_):
                pass

        server = self.serve(handler=Server).replace("http://", "/http/")
        for mode in MODES:
            with self.subTest(mode=mode):
                whole = self.run_program(f'{{include "{server}/whole.vorn"}}\n{{define {{main words}} {{other}}}}',
                                         mode=mode)
                self.assertEqual(whole.stdout, f"Warning: nothing closes the form that opens at {server}/whole.vorn:1,"
                                               " so it ends where the input ends\n2\n")
                cut = self.run_program(f'{{include "{server}/short.vorn"}}\n{{define {{main words}} {{other}}}}',
                                       mode=mode)
                self.assertIn(f"{server}/short.vorn:1\nSyntax error: No }} closes this form, for the reply ended"
                              " before the length that it announced\n", cut.stderr)
                self.assertEqual((cut.stdout, cut.returncode), ("", 1))

    def test_a_reply_that_has_come_to_its_announced_length_is_whole_though_the_server_stays(self):
        release = threading.Event()
        bodies = {"/page.vorn": b"{define {other}:void {output 2}}", "/words.txt": b"eleven char and more that was not announced"}

        class Server(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                body = bodies[self.path]
                announced = 11 if self.path == "/words.txt" else len(body)
                self.wfile.write(b"HTTP/1.0 200 OK\r\nContent-Length: %d\r\n\r\n" % announced + body)
                self.wfile.flush()
                release.wait(harness.TIME_LIMIT)  # the connection stays open

            def log_message(self, *_):
                pass

        server = self.serve(handler=Server).replace("http://", "/http/")
        self.addCleanup(release.set)
        opened = f'in:InputPort = {{read-open "{server}/words.txt"}}'
        cases = [
            (f'{{include "{server}/page.vorn"}}\n{{define {{main words}} {{other}}}}', "2\n"),
            (f"{{define {{main words}} {{let {opened} n:int = 0 {{while {{>= {{in.ReadCh}} 0}} {{set n {{+ n 1}}}}}}"
             " {output n}}}", "11\n"),
            (f"{{define {{main words}} {{let {opened} t:text = {{new text 100}} {{output {{in.ReadText t 100}}}}}}}}",
             "11\n"),
        ]
        for mode in MODES:
            for source, expected in cases:
                with self.subTest(expected=expected, mode=mode):
                    result = self.run_vorn(mode, "-main", self.write("program.vorn", source))
                    self.assertEqual((result.stdout, result.returncode), (expected, 0))

    def test_outside_text_in_a_message_cannot_act_on_the_terminal(self):
        # A header's word ends at a blank or a control, so a server's location carries only the others.
        location = "\x9b31m\x7f\x85caf\xe9\\"

        class Server(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                self.wfile.write(f"HTTP/1.0 302 Found\r\nLocation: file:{location}\r\n\r\n".encode(harness.ENCODING))

            def log_message(self, *_):
                pass

        server = self.serve(handler=Server).replace("http://", "/http/")
        missing = f"{self.home}/x\x1b[2J\ty"
        cases = [
            (f'{{read-open "{server}/x"}}', r"Error: Redirection refused to file:\x9B31m\x7F\x85caf" + f"\xe9\\ url={server}/x"),
            (f'{{new FileInputPort "{missing}"}}', rf"Error: Open failed on {self.home}/x\x1B[2J\x09y: No such file or directory"),
            # A program's own message keeps its lines and columns, but what it quotes from outside cannot act.
            ('{error "said: " "\x1b[2J\x9b\r\tb\nc"}', r"Runtime Error: said: \x1B[2J\x9B\x0D" + "\tb\nc"),
        ]
        for mode in MODES:
            for body, message in cases:
                with self.subTest(message, mode=mode):
                    result = self.run_program(f"{{define {{main words}} {{debugger-off}} {body}}}", mode=mode)
                    self.assertEqual(result.stdout.partition(" at /local/")[0], message)
            # A page's names reach messages too.
            result = self.run_program("{define {main words} {output {zz\x9b\x7f 1}}}", mode=mode)
            self.assertIn(r"Syntax error: zz\x9B\x7F is not bound", result.stderr)

    def test_a_message_on_standard_error_comes_out_whole_before_the_trace(self):
        source = """{define-class Crate {}}
                    {define {main words}
                      {set {the-current-context}.error-output error-output-port}
                      {try {error "jammed " {new Crate}}
                        {catch {e:Exception} {output "carried on"}}}}"""
        result = self.run_vorn("-main", self.write("program.vorn", source), input="q\n")
        self.assertRegex(result.stderr, r"^Runtime Error: jammed \{Crate \d+\}\n")
        self.assertRegex(result.stdout, r"^#0 error .*\n(?s:.*)carried on\n$")

    def test_an_error_that_nothing_catches_says_what_it_was_on_a_line_of_its_own_with_the_debugger_off(self):
        endless = "{define {endless n:int}:int\n  {return {+ 1 {endless n}}}}\n"
        here = " at /local/.*/program.vorn:3"
        cases = [
            ("{define {main w}\n  {let z:int = 0 {output {/ 1 z}}}}", "Division by zero" + here),
            ("{let z:int = 0\n  {output {/ 1 z}}}\n{define {main w}}", "Division by zero" + here),
            (endless + "{define {main w} {endless 0}}", "Stack overflow" + here),
            (endless + "{endless 0}\n{define {main w}}", "Stack overflow" + here),
            # These name their own place, or have none.
            ("{define-macro {first-of forms:list} {return {car {car forms}}}}\n{define {main w} {first-of 3}}",
             "Error: Bad cast from int to list: 3 in the expansion of first-of" + here),
            ("{define-variable zero:int = 0}\n{define-macro {div-now forms:list} {return {/ 1 zero}}}\n"
             "{define {main w} {output {div-now}}}",
             "Division by zero in the expansion of div-now at /local/.*/program.vorn:4"),
            # A syntax error is written on standard error, as with the debugger on.
            ("{define {main w}\n  {nosuch 1}}", "\n/local/.*/program.vorn:3\nSyntax error: nosuch is not bound"),
            ('{define {main w}\n  {elaborate-from-text "+ 1 nosuch"}}', "\nSyntax error: nosuch is not bound"),
            ("{define {main}}", r"\n/local/.*/program.vorn:0\nSyntax error: main needs a parameter for its arguments, "
             r"as in \{define \{main arguments\} \.\.\.\}"),
        ]
        for mode in MODES:
            for source, output in cases:
                with self.subTest(source, mode=mode):
                    result = self.run_program("{debugger-off}\n" + source, mode=mode)
                    self.assertRegex(result.stdout + result.stderr, f"^{output}\n$")
                    self.assertEqual(result.returncode, 1)
        # One that is caught stays quiet.
        for body in ["{let z:int = 0 {output {/ 1 z}}}", '{elaborate-from-text "+ 1 nosuch"}']:
            caught = f'{{define {{main w}} {{try {body} {{catch {{e}} {{output "caught"}}}}}}}}'
            for mode in MODES:
                result = self.run_program("{debugger-off}\n" + caught, mode=mode)
                self.assertEqual((result.stdout, result.stderr), ("caught\n", ""))

    def test_an_error_that_ends_a_thread_says_what_it_was_with_the_debugger_off(self):
        here = " at /local/.*/program.vorn:3"
        for body, message in [('{error "jammed"}', "Runtime Error: jammed" + here),
                              ("{let z:int = 0 {output {/ 1 z}}}", "Division by zero" + here),
                              ('{elaborate-from-text "+ 1 nosuch"}', "\nSyntax error: nosuch is not bound")]:
            for mode in MODES:
                with self.subTest(message, mode=mode):
                    source = f"{{define {{main w}}\n  {{create-thread {body}}}\n  {{while 1 {{sleep 1}}}}}}"
                    vorn = self.start(mode, "-main", self.write("program.vorn", "{debugger-off}\n" + source))
                    vorn.wait_for_line("Thread terminated with exception")
                    told = message.split(" at ")[0].strip()
                    self.assertRegex(vorn.output, f'^{message}\nThread terminated with exception "{told}"$')

    def test_with_nobody_at_a_terminal_the_debugger_neither_asks_nor_reads(self):
        # Input from a pipe is the program's: the debugger runs none of it, and waits for none while it stays open.
        source = '{define {main w}\n  {try {error "jammed"} {catch {e:Exception} {output "carried on"}}}\n  {error "again"}}'
        program = self.write("program.vorn", source)
        for mode in MODES:
            for typed in ("e {output 'ran}\nq\n", None):
                with self.subTest(mode=mode, typed=typed):
                    vorn = subprocess.Popen(
                        [*harness.vorn_command(), mode, "-main", program], env=self.sandbox.environment,
                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, encoding=harness.ENCODING)
                    self.addCleanup(vorn.stdin.close)
                    self.addCleanup(harness.stop, vorn)
                    if typed:
                        vorn.stdin.write(typed)
                        vorn.stdin.flush()
                    status = vorn.wait(timeout=harness.TIME_LIMIT)
                    output = vorn.stdout.read() + vorn.stderr.read()
                    vorn.stdout.close()
                    vorn.stderr.close()
                    self.assertRegex(output, r"^Runtime Error: jammed\n#0 error .*\n(?s:.*)\ncarried on\n"
                                             r"Runtime Error: again\n#0 (?s:.*)\nRuntime Error: again at .*program.vorn:3\n$")
                    self.assertNotIn("debug:", output)
                    self.assertEqual(status, 1)

    def test_an_error_that_ends_a_thread_is_told_once_with_the_debugger_on(self):
        # The trace names the place, and the thread's ending follows it: with nobody at a terminal to answer,
        # the debugger does not ask.
        source = '{define {main w}\n  {create-thread {error "jammed"}}\n  {sleep 2}}'
        for mode in MODES:
            with self.subTest(mode=mode):
                output = self.run_program(source, mode=mode).stdout
                self.assertRegex(output, r"^Runtime Error: jammed\n#0 error \(\).*\n#1 +anon0 \(\) at /local/.*/program\.vorn:2\n")
                self.assertRegex(output, r'\n#\d .*\nThread terminated with exception "Runtime Error: jammed"\n$')

    def test_threads_that_overflow_their_stacks_while_they_write_leave_the_console_to_the_others(self):
        # Every level writes, so that overflows strike while a thread takes the console or lets it go.
        source = """{define-constant guard:int = {new-lock}}
                    {define-variable finished:int}
                    {define {dive n:int}:int {output "x"} {return {+ 1 {dive {+ n 1}}}}}
                    {define {overflow-many times:int}
                      {dotimes {i times} {try {dive 0} {catch {e:Exception} void}}}}
                    {define {main arguments}
                      {debugger-off}
                      {dotimes {i 2}
                        {create-thread {overflow-many 3} {lock guard} {set finished {+ finished 1}} {unlock guard}}}
                      {overflow-many 3}
                      {while {< finished 2} {sleep 0}}
                      {output "done"}}"""
        for mode in MODES:
            with self.subTest(mode=mode):
                result = self.run_program(source, mode=mode)
                self.assertEqual((result.stdout[-5:], result.returncode), ("done\n", 0))

    def test_errors_of_threads_reach_the_console_in_whole_lines(self):
        ending = """{define-variable finished:int}
                    {define-constant guard:int = {new-lock}}
                    {define {main arguments}
                      {debugger-off}
                      {dotimes {t 8} {create-thread {try {error "thread failed"}
                        {finally {lock guard} {set finished {+ finished 1}} {unlock guard}}}}}
                      {while {< finished 8} {sleep 0}} {sleep 1}}"""
        line = (r"Runtime Error: thread failed at /local/.*/program\.vorn:\d+"
                r'|Thread terminated with exception "Runtime Error: thread failed"')
        for run in range(10):
            with self.subTest(run=run):
                lines = self.run_program(ending, mode=MODES[run % 2]).stdout.splitlines()
                self.assertEqual(len(lines), 16)
                for written in lines:
                    self.assertRegex(written, f"^({line})$")
        # Caught errors say nothing, while what their handlers write comes whole.
        caught = """{define-variable finished:int}
                    {define-constant guard:int = {new-lock}}
                    {define {main arguments}
                      {debugger-off}
                      {dotimes {t 4} {create-thread {dotimes {i 500} {try {error "no " i} {catch {e:Exception} {output e.value}}}}
                        {lock guard} {set finished {+ finished 1}} {unlock guard}}}
                      {while {< finished 4} {sleep 0}}}"""
        for mode in MODES:
            with self.subTest(mode=mode):
                lines = self.run_program(caught, mode=mode).stdout.splitlines()
                self.assertEqual(len(lines), 2000)
                for written in lines:
                    self.assertRegex(written, r"^Runtime Error: no \d+$")

    def test_an_error_that_is_caught_costs_little(self):
        # Where an error struck is worked out only when it is reported: most errors are caught.
        source = """{debugger-off}
                    {define {fail n:int}:int {error "no"} {return n}}
                    {define {main w} {dotimes {i 200000} {try {fail i} {catch {e}}}} {output "done"}}"""
        for mode in MODES:
            with self.subTest(mode=mode):
                start = time.monotonic()
                self.assertEqual(self.run_program(source, mode=mode).stdout, "done\n")
                self.assertLess(time.monotonic() - start, 8)

    def test_the_trace_starts_on_the_line_after_the_whole_message(self):
        # Where a terminal shows standard output and standard error together.
        cases = [('{define {main w} {error "jammed"}}', "Runtime Error: jammed"),
                 ("{define {main w} {let z:int = 0 {/ 1 z}}}", "Division by zero"),
                 ("{define-variable zero:int = 0}\n{define-macro {div-now forms:list} {return {/ 1 zero}}}\n"
                  "{define {main w} {output {div-now}}}",
                  "Division by zero in the expansion of div-now at /local/.*/program.vorn:3")]
        for mode in MODES:
            for source, message in cases:
                with self.subTest(message, mode=mode):
                    result = subprocess.run(
                        [*harness.vorn_command(), mode, "-main", self.write("program.vorn", source)],
                        env=self.sandbox.environment, input="q\n", stdout=subprocess.PIPE,
                        stderr=subprocess.STDOUT, encoding=harness.ENCODING, timeout=harness.TIME_LIMIT)
                    self.assertRegex(result.stdout, f"^{message}\n#0 ")

    def test_the_startup_file_finds_its_neighbours_and_may_fail(self):
        self.write("settings/greeting.vorn", '{define-constant greeting = "from start-up"}')
        self.write("settings/startup.vorn", '{import "greeting.vorn"} {debugger-off} {error "!"} {exit 3}')
        self.sandbox.environment["VORN"] = str(self.home / "settings")
        result = self.run_program('{import "settings/greeting.vorn"} {define {main words} {output greeting}}')
        self.assertEqual((result.stdout, result.returncode),
                         (f"Runtime Error: ! at /local/{self.home}/settings/startup.vorn:1\n"
                          f"/local/{self.home}/settings/greeting.vorn already loaded.\n"
                          "from start-up\n", 0))


class SessionTest(harness.ConsoleTest):
    def session(self, *lines, terminal=False):
        result = self.run_vorn("-main", EXAMPLES / "repl.vorn", input="".join(line + "\n" for line in lines),
                               terminal=terminal)
        self.assertEqual(result.returncode, 0)
        return result

    def answers(self, *lines):
        return self.session(*lines).stdout.split("vorn> ")[1:-1]


class ReadEvalPrint(SessionTest):
    def test_prints_each_value(self):
        answers = self.answers("{define {square n:int}:int\n  {return {* n n}}}", "{square 7} 'a", "}", "void")
        self.assertEqual(answers[1:], ["49\n", "a\n", "", "<void>\n"])

    def test_goes_on_after_errors(self):
        result = self.session("{missing}", "{+ 1 1}", '{error "first"}', "e {+ 2 2}", "q", "{+ 3 3}",
                              "{debugger-off}", '{error "second"}', "{+ 4 4}", terminal=True)
        self.assertIn("missing is not bound", result.stderr)
        self.assertRegex(result.stdout, r"(?s)> 2\n.*first.*debug: 4\ndebug: .*> 6\n.*second.*> 8\nvorn> $")
        self.assertNotIn("illegal command", result.stdout)

    def test_from_a_pipe_an_error_is_told_and_the_next_forms_run(self):
        # Nothing that follows is taken for a command; an object that the debugger shows ends its line.
        result = self.session('{error "first"}', "{+ 1 1}", "{crawl 5}", "{+ 2 2}")
        self.assertRegex(result.stdout, r"^vorn> Runtime Error: first\n#0 error .*\n"
                                        r"Runtime Error: first at standard input:1\nvorn> 2\nvorn> 5\nq\nvorn> 4\nvorn> $")
        self.assertEqual(result.stderr, "")

    def test_says_that_what_is_typed_comes_from_standard_input(self):
        result = self.session("{define {f k:int}", '  {error "in f"}}', "{f 3}", "d", "e k", "q",
                              '{error "at the top"}', "q", terminal=True)
        self.assertRegex(result.stdout, r"(?s)\n#1  f \(k=3\) at standard input:\d+\n.*debug: 3\n"
                                        r".*debug: \nRuntime Error: in f at standard input:2\n"
                                        r".*debug: \nRuntime Error: at the top at standard input:7\n")
        self.assertNotIn(" at ??", result.stdout)

    def test_a_file_included_by_a_relative_name_is_named_by_its_whole_path(self):
        self.write("sub/faulty.vorn", "{output 1}\n{output {aref {new {array int} 1} 5}}")
        self.write("sub/unbound.vorn", "{output 2}\n{missing}")
        result = self.session('{include "sub/faulty.vorn"}', '{include "sub/unbound.vorn"}')
        self.assertIn(f" at /local/{self.home}/sub/faulty.vorn:2\n", result.stdout)
        self.assertIn(f"\n/local/{self.home}/sub/unbound.vorn:2\nSyntax error: missing is not bound\n", result.stderr)

    def test_syntax_errors_are_placed_on_the_line_typed_at_either_prompt(self):
        result = self.session('{error "first"}', "e {include 3}", "e missing", "q", "{include 3}", terminal=True)
        for line, message in [(2, "Bad include"), (3, "missing is not bound"), (5, "Bad include")]:
            self.assertIn(f"\nstandard input:{line}\nSyntax error: {message}\n", result.stderr)
        # The first error was reported once, when the debugger let it go, and the last one has no place of its own.
        self.assertTrue(result.stdout.endswith("debug: \nRuntime Error: first at standard input:1\nvorn> vorn> "),
                        result.stdout)

    def test_a_form_nested_too_deeply_is_refused_whole(self):
        result = self.session("{+ 40 2}", "{output 'outer\n  " + "{+ 1 " * 2000 + "1" + "}" * 2000 + "}", "{+ 1 2}")
        self.assertIn("\nstandard input:3\nSyntax error: Forms are nested too deeply\n", result.stderr)
        self.assertEqual(result.stdout, "vorn> 42\nvorn> vorn> 3\nvorn> ")

    def test_errors_that_their_scope_finds_are_placed_on_the_line_typed(self):
        result = self.session("{let a:int = 1 a:int = 2 a}", "{define-class K {} x:int x:int}",
                              '{require "nowhere.vorn"}', "missing", "{define {f}", "  {let b:int = 1 b:int = 2 b}}")
        for line, message in [(1, "a is multiply bound"), (2, "duplicate member x in class K"),
                              (3, "Open failed on"), (4, "missing is not bound"), (6, "b is multiply bound")]:
            self.assertIn(f"\nstandard input:{line}\nSyntax error: {message}", result.stderr)

    def test_answers_without_waiting_for_the_next_line(self):
        vorn = self.start("-main", EXAMPLES / "repl.vorn")
        vorn.send("'quoted")
        vorn.wait_for_line("vorn> quoted")

    def test_a_long_session_survives_collections(self):
        lines = [f"{{define {{f{n} x:int}}:int {{return {{dotimes {{i x}} `{{a ,i}}}}}}}}" for n in range(1500)]
        self.assertEqual(self.answers(*lines, "{+ {f0 2} {f1499 3}}")[-1], "5\n")


class Packages(SessionTest):
    def test_a_change_to_a_dependency_loads_the_file_again(self):
        leaf = self.write("leaf.vorn", "{define public {version}:int {return 1}}")
        self.write("top.vorn", '{require "leaf.vorn"} {define public {version}:int {return {leaf.version}}}')
        vorn = self.start("-main", EXAMPLES / "repl.vorn")

        # The leaf is loaded already when the top first asks for it.
        vorn.send('{require "leaf.vorn"} {import "top.vorn"} {define {ask} {return {version}}} {ask}')
        vorn.wait_for_line("vorn> 1$")
        vorn.send('{import "top.vorn"}')
        vorn.wait_for_line("top.vorn already loaded")

        leaf.write_text("{define public {version}:int {return 2}}")
        os.utime(leaf, (1, 1))
        vorn.send('{allow-redefinitions} {import "top.vorn"} {ask}')
        vorn.wait_for_line("Redefining version")
        vorn.wait_for_line("vorn> 2$")

    def test_what_is_refused(self):
        self.write("plain.vorn", "{define-variable hidden:int}")
        self.write("a.vorn", '{require "b.vorn"}')
        self.write("b.vorn", '{import "a.vorn"}')
        self.write("self.vorn", '{include "./self.vorn"}')
        cases = {
            "{require plain}": "Logical names not yet implemented",
            "{import}": "Bad require",
            '{require ".vorn"}': "Bad package name",
            '{import "plain.vorn" extra}': "Bad import",
            "{include 3}": "Bad include",
            '{let x = 1 {require "plain.vorn"}}': "Require must be in top-level environment",
            '{require "plain.vorn"} plain.hidden': "Non-public binding in package for hidden",
            "plain.absent": "No binding in package for absent",
            '{require "a.vorn"}': "Circular dependency on .*a.vorn",
            '{include "self.vorn"}': "Circular dependency on .*self.vorn",
        }
        messages = [line for line in self.session(*cases).stderr.split("\n") if line.startswith("Syntax")]
        self.assertEqual(len(messages), len(cases), messages)
        for message, expected in zip(messages, cases.values()):
            self.assertRegex(message, f"^Syntax error: {expected}$")


class Debugger(harness.ConsoleTest):
    FAULTY = """{define-class Crate {} public content:int
                  {define {scaled x:int other:Crate}:int
                    {let y:int = {* x 2}
                      {return {* y other.content}}}}}
                {define {main words}
                  {let box:Crate = {new Crate} shared = "seen"
                    {set shared {lambda {} {return shared}}}
                    {set shared "boxed"}
                    {box.scaled 20 void}}}"""

    def debug(self, mode, source, *commands):
        """The output before the first prompt, the answer to each command, and the exit status."""
        result = self.run_vorn(mode, "-main", self.write("p.vorn", source), input="\n".join(commands) + "\n",
                               terminal=True)
        trace, *answers = result.stdout.split("\ndebug: ")
        return trace, [answer.strip() for answer in answers], result.returncode

    def test_interpreted_frames(self):
        trace, answers, status = self.debug("-i", self.FAULTY, "e {+ x 1}", "e y", "d", "e shared", "d", "u", "q")
        # Each frame is at the line that it is running, as a compiled one is.
        self.assertRegex(trace, r"#0  Crate.scaled \(self=\{Crate \d+\},x=20,other=<void>\) at .*p.vorn:4\n"
                                r"#1  main \(words=#\{.*p.vorn\}\) at .*p.vorn:9\n$")
        self.assertEqual(answers[:2], ["21", "40"])
        self.assertRegex(answers[2], r"^#1  main \(words=#\{.*p.vorn\}\) at .*p.vorn:9$")
        self.assertEqual(answers[3:5], ["boxed", "End of stack."])
        self.assertRegex(answers[5], r"^#0  Crate.scaled \(self=")
        self.assertRegex(answers[6], r"^Dereferenced void pointer at .*p.vorn:4$")
        self.assertEqual(status, 1)

    def test_an_error_typed_while_a_file_loads_is_no_fault_of_the_file(self):
        source = '{define {main words} 1}\n{error "while loading"}'
        result = self.run_vorn("-main", self.write("p.vorn", source), input="e {let a:int = 1 a:int = 2 a}\nq\n",
                               terminal=True)
        self.assertIn("\nstandard input:1\nSyntax error: a is multiply bound\n", result.stderr)

    def test_a_variable_that_a_closure_does_not_use_is_not_in_its_frame(self):
        source = """{define {main words}
                      {let unused:int = 5 used:int = 7
                        {let f = {lambda {k:int} {error "inside"} {+ k used}}
                          {f 1}}}}"""
        commands = ["d", "e used", "e unused", "e {set unused 1}", "d", "e unused", "q"]
        result = self.run_vorn("-i", "-main", self.write("p.vorn", source), input="\n".join(commands) + "\n",
                               terminal=True)
        answers = [answer.strip() for answer in result.stdout.split("\ndebug: ")[1:]]
        self.assertRegex(answers[0], r"^#1  anon0 \(k=1\)")
        self.assertEqual(answers[1:4], ["7", "<void>", "<void>"])
        self.assertRegex(answers[4], r"^#2  main ")
        self.assertEqual(answers[5], "5")
        refusal = "Syntax error: unused is not available in this frame, since its closure does not use it\n"
        self.assertEqual(result.stderr.count(refusal), 2, result.stderr)

    def test_an_error_raised_by_the_library_leads_on_to_the_program(self):
        source = """{define {f k:int}
                      {let j:int = {* k 2}
                        {error "boom"}}}
                    {define {main words} {f 3}}"""
        for mode in MODES:
            with self.subTest(mode=mode):
                trace, answers, _ = self.debug(mode, source, "e k", "d", "e {+ k j}", "q")
                self.assertEqual(trace.count("#0 "), 1, trace)
                self.assertRegex(trace, r"#0 error \(\) .*\n#1 +f \(.*p.vorn:\d+\n#2 +main ")
                self.assertEqual(answers[0], "<void>")
                self.assertRegex(answers[1], r"^#1 +f \(")
                self.assertEqual(answers[2], "9")

    def test_a_class_s_field_defaults_are_named_as_such(self):
        source = """{define {boom}:int {error "no default"} {return 1}}
                    {define-class Point {} x:int = {boom} y:int = 2}
                    {define {main words} {let p:Point = {new Point} p.x}}"""
        for mode in MODES:
            with self.subTest(mode=mode):
                trace, answers, _ = self.debug(mode, source, "d", "d", "q")
                self.assertRegex(trace, r"\n#2 +Point's field defaults \(\) at .*p.vorn:2\n")
                self.assertRegex(answers[1], r"^#2 +Point's field defaults \(\) at .*p.vorn:2$")

    def test_native_frames(self):
        trace, answers, status = self.debug("-n", self.FAULTY, "e {+ x 1}", "e y", "d", "e shared", "u", "q")
        self.assertRegex(trace, r"#0 Crate.scaled \(\) at .*p.vorn:4\n#1 main \(\) at .*p.vorn:9\n")
        self.assertEqual(trace.count("#0 "), 1, trace)
        self.assertEqual(answers[:2], ["21", "40"])
        self.assertRegex(answers[2], r"^#1 main \(\) at .*p.vorn:9$")
        self.assertEqual(answers[3], "boxed")
        self.assertRegex(answers[4], r"^#0 Crate.scaled")
        self.assertEqual(status, 1)

    def test_a_compiled_frame_can_be_read_but_not_set(self):
        result = self.run_vorn("-n", "-main", self.write("p.vorn", self.FAULTY), input="e {set x 7}\ne x\nq\n",
                               terminal=True)
        self.assertIn("\nstandard input:1\nSyntax error: x is in a compiled frame, which can be read but not set\n",
                      result.stderr)
        self.assertEqual([answer.strip() for answer in result.stdout.split("\ndebug: ")[1:3]], ["<void>", "20"])

    def test_inspecting_values(self):
        dialogue = [
            ("u", "you can't go up from here."),
            ("5", "illegal command."),
            ("d", "Not a stack frame."),
            ("m", "{if test {begin 7}}"),
            ("2", "{begin 7}"),
            ("rest", "{7}"),
            ("e {+ 1 2}", "3"),
            ("c {list->vector '{x y}}", "#{x y}"),
            ("1", "y"),
            ("t", "{Type symbol"),
            ("?", "?    -- print summary"),
            ("e missing", "<void>"),
            ('e {error "nested"}', "Runtime Error: nested"),
            ("q", "<void>"),
            ("u", "y"),
            ("q", "q"),
        ]
        source = "{define {main words} {output {crawl '{when test 7}}}}"
        shown, answers, status = self.debug("-i", source, *(command for command, _ in dialogue))
        self.assertEqual((shown, status), ("{when test 7}", 0))
        self.assertEqual([answer[: len(start)] for answer, (_, start) in zip(answers, dialogue, strict=True)],
                         [start for _, start in dialogue])
