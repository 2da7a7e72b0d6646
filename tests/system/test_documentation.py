"""What the documentation shows works: the README's commands on an installed copy."""

import subprocess

import harness


class Installed(harness.ConsoleTest):
    def test_the_examples_run_from_an_installed_copy(self):
        build = harness.Path(harness.vorn_command()[-1]).parent
        prefix = self.home / "installed"
        subprocess.run(["cmake", "--install", build, "--prefix", prefix], check=True, capture_output=True)
        examples = prefix / "share/vorn/examples"

        def run_installed(*arguments, input=""):
            command = [*harness.vorn_command()[:-1], prefix / "bin/vorn", *arguments]
            result = subprocess.run(list(map(str, command)), cwd=self.home, env=self.sandbox.environment, input=input,
                                    capture_output=True, encoding=harness.ENCODING, timeout=harness.TIME_LIMIT)
            return result.stdout + result.stderr, result.returncode

        self.assertEqual(run_installed("-main", examples / "hello.vorn", "Ada"), ("Hello, Ada!\n", 0))
        self.assertEqual(run_installed("-main", examples / "repl.vorn", input="{+ 1 2}\n"), ("vorn> 3\nvorn> ", 0))
