#!/usr/bin/env python3
"""The include check passes on the project and fails, naming file and line, on small trees with
a planted fault: an upward include, an include between folders of one rank, a bare name, Qt or a
ui/ header in model code."""
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "check-includes")
PROJECT = os.path.dirname(os.path.dirname(HERE))


def run(root):
    out = subprocess.run([sys.executable, SCRIPT, "--root", root], capture_output=True, text=True)
    return out.returncode, out.stdout


class CheckIncludes(unittest.TestCase):
    def tree(self, files):
        d = tempfile.TemporaryDirectory()
        self.addCleanup(d.cleanup)
        for name, text in files.items():
            path = os.path.join(d.name, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)
        return d.name

    def test_the_project_passes(self):
        code, out = run(PROJECT)
        self.assertEqual((code, out), (0, ""))

    def test_planted_faults_are_named_by_file_and_line(self):
        base = {
            "core/chart/Charts.h": "#pragma once\n",
            "charts/window/ui/Window.h": "#pragma once\n#include <QWidget>\n",
            "objects/Line.h": '#pragma once\n#include "core/chart/Charts.h"\n',
            "portfolio/Folio.h": "#pragma once\n",
        }
        cases = [
            ("core/chart/Bars.h", '#pragma once\n\n#include "objects/Line.h"\n',
             'core/chart/Bars.h:3: core/ includes "objects/Line.h" of the higher layer objects/'),
            ("utilities/Tool.cpp", '#include "portfolio/Folio.h"\n',
             'utilities/Tool.cpp:1: utilities/ includes "portfolio/Folio.h" of portfolio/, a folder of its own rank'),
            ("objects/Trend.cpp", '#include "Line.h"\n',
             'objects/Trend.cpp:1: "Line.h" is not a path from the project root'),
            ("charts/window/Rules.cpp", "#include <QString>\n",
             "charts/window/Rules.cpp:1: model code includes Qt (#include <QString>)"),
            ("charts/window/Rules.h", '#include "charts/window/ui/Window.h"\n',
             'charts/window/Rules.h:1: model code includes "charts/window/ui/Window.h" of a ui/ folder'),
        ]
        self.assertEqual(run(self.tree(base)), (0, ""))
        for name, text, fault in cases:
            with self.subTest(name):
                code, out = run(self.tree({**base, name: text}))
                self.assertEqual(code, 1)
                self.assertEqual(out.splitlines(), [fault])

    def test_tests_apps_and_ui_may_use_what_models_may_not(self):
        root = self.tree({
            "core/chart/Charts.h": "#pragma once\n",
            "charts/window/ui/Window.h": '#include <QWidget>\n#include "core/chart/Charts.h"\n',
            "charts/window/tests/Rules_test.cpp": '#include <QString>\n#include "charts/window/ui/Window.h"\n',
            "apps/vexor/main.cpp": '#include <QApplication>\n#include "charts/window/ui/Window.h"\n',
        })
        self.assertEqual(run(root), (0, ""))


if __name__ == "__main__":
    unittest.main()
