#!/usr/bin/env python3
"""A clean clone in another folder takes its compiles from the cache that a build of the first
clone filled, those that take a precompiled header, with Qt's test library or without, included:
the project's compiler launcher keys the cache on paths relative to the checkout and not on the
working folder. Each clone is a small
project built with the project's build settings, with a compiler cache of the test's own."""
import os
import shutil
import subprocess
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
PROJECT = os.path.dirname(os.path.dirname(HERE))
OPTIONS = os.path.join(PROJECT, "cmake", "ProjectOptions.cmake")

FILES = {
    "CMakeLists.txt": (
        "cmake_minimum_required(VERSION 3.25)\n"
        "project(clone CXX)\n"
        "include(cmake/ProjectOptions.cmake)\n"
        "include_directories(${PROJECT_SOURCE_DIR})\n"
        "find_package(Qt6 REQUIRED COMPONENTS Test)\n"
        "vx_drop_qt_test_folders()\n"
        "add_library(plain STATIC lib/plain.cpp)\n"
        "add_library(pch STATIC lib/pch.cpp)\n"
        "target_precompile_headers(pch PRIVATE <string> <vector> lib/plain.h)\n"
        "add_library(qttest STATIC lib/qttest.cpp)\n"
        "target_link_libraries(qttest PRIVATE Qt6::Test)\n"
        "target_precompile_headers(qttest PRIVATE <string>)\n"),
    "lib/plain.h": "#pragma once\n#include <string>\nstd::string Plain(int n);\n",
    "lib/plain.cpp": ('#include "lib/plain.h"\n'
                      "std::string Plain(int n) { return "
                      "std::to_string(n); }\n"),
    "lib/qttest.cpp": ("#include <QtTest/QTest>\n"
                       'bool Same() { return QTest::qCompare(1, 1, "a", "b", "f", 1); }\n'),
    "lib/pch.cpp": ('#include "lib/plain.h"\n#include <vector>\n'
                    "int Count() { return int(std::vector<std::string>{Plain(1)}.size()); }\n"),
}


def stats(env):
    out = subprocess.run(["ccache", "--print-stats"], env=env, capture_output=True, text=True,
                         check=True).stdout
    fields = dict(line.split("\t", 1) for line in out.splitlines() if "\t" in line)
    return {k: int(v) for k, v in fields.items() if v.strip().isdigit()}


class CompilerCache(unittest.TestCase):
    def clone(self, top, name):
        root = os.path.join(top, name, "checkout")
        for rel, text in FILES.items():
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)
        os.makedirs(os.path.join(root, "cmake"))
        shutil.copy(OPTIONS, os.path.join(root, "cmake"))
        return root

    def build(self, root, env):
        for cmd in (["cmake", "-S", root, "-B", os.path.join(root, "build"), "-G", "Ninja",
                     "-DCMAKE_BUILD_TYPE=RelWithDebInfo"],
                    ["cmake", "--build", os.path.join(root, "build")]):
            done = subprocess.run(cmd, env=env, capture_output=True, text=True)
            self.assertEqual(done.returncode, 0, done.stdout + done.stderr)

    def test_a_clone_in_another_folder_hits_the_cache_of_the_first(self):
        with tempfile.TemporaryDirectory() as top:
            env = dict(os.environ, CCACHE_DIR=os.path.join(top, "cache"))
            for var in ("CCACHE_BASEDIR", "CCACHE_NOHASHDIR", "CCACHE_SLOPPINESS",
                        "CCACHE_DISABLE", "CCACHE_RECACHE"):
                env.pop(var, None)
            self.build(self.clone(top, "first"), env)
            first = stats(env)
            hits = first.get("direct_cache_hit", 0) + first.get("preprocessed_cache_hit", 0)
            self.assertEqual(hits, 0, first)
            compiles = first.get("cache_miss", 0)
            self.assertGreaterEqual(compiles, 4, first)  # three sources and their headers
            subprocess.run(["ccache", "--zero-stats"], env=env, check=True, capture_output=True)

            self.build(self.clone(top, "second-folder"), env)
            second = stats(env)
            hits = second.get("direct_cache_hit", 0) + second.get("preprocessed_cache_hit", 0)
            self.assertEqual((hits, second.get("cache_miss", 0)), (compiles, 0), second)


if __name__ == "__main__":
    unittest.main()
