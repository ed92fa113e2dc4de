#!/usr/bin/env python3
"""The test of a benchmark program (cmake/RunBench.cmake) passes a program that runs its short
form to its end and leaves nothing, and fails, naming the fault, a program that aborts, ends with
another status, reports a benchmark's error, or leaves a file in the temporary folder it was given
or in its folder beside it; what the program left is removed either way. The programs are small
shell scripts standing in for benchmarks."""
import os
import shutil
import subprocess
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
RUNNER = os.path.join(os.path.dirname(os.path.dirname(HERE)), "cmake", "RunBench.cmake")
CMAKE = os.environ.get("VX_CMAKE") or shutil.which("cmake")

# Every stand-in first checks that it is run in the short form, as the tests run benchmarks.
SHORT = ('[ "$VX_BENCH_SHORT" = 1 ] || exit 7\n'
         'case " $* " in *" --benchmark_repetitions=1 "*) ;; *) exit 8;; esac\n'
         'echo "BM_Work/iterations:2  1 ms  1 ms  2"\n')

CASES = [
    # name, the script's body after SHORT, the words the failure names (None: the test passes)
    ("clean", "exit 0\n", None),
    ("workspace-in-tmp", 'mkdir "$TMPDIR/vxbench.x" && rm -r "$TMPDIR/vxbench.x"\n', None),
    ("aborts", "kill -ABRT $$\n", ["aborted"]),
    ("ends-with-3", "exit 3\n", ['ended with "3"']),
    ("reports-an-error", "echo \"BM_Load ERROR OCCURRED: 'not loaded'\"\n",
     ["reported ERROR OCCURRED: 'not loaded'"]),
    ("leaves-a-root", 'mkdir -p "$TMPDIR/vxbench.y/data" && touch "$TMPDIR/.lock"\n',
     ["left in its temporary folder", ".lock", "vxbench.y"]),
    ("leaves-its-folder", 'mkdir -p "$(dirname "$0")/bench-data/leaves-its-folder/root"\n',
     ["left", "bench-data/leaves-its-folder"]),
]


class RunBench(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.dir)
        # The temporary folder the runner makes its program's in.
        self.tmp = os.path.join(self.dir, "tmp")
        os.mkdir(self.tmp)

    def run_bench(self, name, body):
        program = os.path.join(self.dir, name)
        with open(program, "w") as f:
            f.write("#!/bin/sh\n" + SHORT + body)
        os.chmod(program, 0o755)
        env = dict(os.environ, TMPDIR=self.tmp)
        env.pop("VX_BENCH_SHORT", None)
        out = subprocess.run([CMAKE, "-DPROGRAM=" + program, "-P", RUNNER], env=env,
                             capture_output=True, text=True)
        return out.returncode, out.stdout + out.stderr

    def test_each_fault_fails_the_test_by_name_and_nothing_is_left(self):
        for name, body, named in CASES:
            with self.subTest(name):
                code, out = self.run_bench(name, body)
                self.assertIn("BM_Work", out)
                if named is None:
                    self.assertEqual(code, 0, out)
                else:
                    self.assertNotEqual(code, 0, out)
                    for words in named:
                        self.assertIn(words, " ".join(out.split()))
                self.assertEqual(os.listdir(self.tmp), [])
                self.assertFalse(os.path.exists(os.path.join(self.dir, "bench-data", name)))


if __name__ == "__main__":
    unittest.main()
