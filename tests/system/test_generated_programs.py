"""Compiled and interpreted code agree on random programs, and refuse the same forms in them.

VORN_SEEDS=1000 tries more of them; `python3 program_generator.py SEED` prints one that failed.
"""

import os
from concurrent.futures import ThreadPoolExecutor

import harness
from program_generator import generate, generate_refusing

SEEDS = range(int(os.environ.get("VORN_SEEDS", 24)))


class GeneratedPrograms(harness.ConsoleTest):
    def run_both_ways(self, name, source):
        program = self.write(f"{name}.vorn", source)
        return [self.run_vorn(mode, "-main", program) for mode in ("-n", "-i")]

    def run_generated(self, seed):
        return self.run_both_ways(seed, generate(seed))

    def run_refusing(self, seed):
        return self.run_both_ways(f"refusing-{seed}", generate_refusing(seed))

    def check_each_seed(self, run, check):
        """Runs the seeds' programs four at a time, and checks each seed's two runs in a subtest of its own."""
        with ThreadPoolExecutor(4) as pool:
            for seed, runs in zip(SEEDS, pool.map(run, SEEDS)):
                with self.subTest(seed=seed):
                    check(*runs)

    def test_both_modes_print_the_same(self):
        def check(compiled, interpreted):
            for run in compiled, interpreted:
                self.assertEqual(run.returncode, 0, run.stdout[-400:] + run.stderr)
            self.assertTrue(compiled.stdout)
            self.assertEqual(compiled.stdout.splitlines(), interpreted.stdout.splitlines())

        self.check_each_seed(self.run_generated, check)

    def test_both_modes_refuse_the_same_form(self):
        """Compiled code refuses it before anything runs; the interpreter once the program gets to it."""

        def check(compiled, interpreted):
            for run in compiled, interpreted:
                self.assertEqual(run.returncode, 1, run.stdout[-400:] + run.stderr)
                self.assertIn("Syntax error: ", run.stderr)
            self.assertEqual(compiled.stdout, "")
            self.assertEqual(compiled.stderr, interpreted.stderr)

        self.check_each_seed(self.run_refusing, check)
