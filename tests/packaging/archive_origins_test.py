#!/usr/bin/python3
"""How the archives learn what their files took from elsewhere, on small fixtures: the
objects packaging/archive_origins.py reads from a GNU ld map and from lld's log of a link
(link-records/, each beside the list of the objects it names), the records it refuses, the
archive script refusing to describe a link it cannot account for, and check_notices.py
seeing notices that lost or changed what a link took.
The archive script's cases need a built file with line tables, given by the environment:
KIVO_BUILT_ADDIN (its debug file beside it, as the build leaves it) and OBJDUMP."""
import os
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # nothing written into the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE_DIR = os.path.normpath(os.path.join(HERE, "..", ".."))
RECORDS = os.path.join(HERE, "link-records")
sys.path.insert(0, os.path.join(SOURCE_DIR, "packaging"))
sys.path.insert(0, HERE)
import archive_origins  # noqa: E402
import check_notices  # noqa: E402

MEMBERS_HEADER = "Archive member included to satisfy reference by file (symbol)\n\n"


def write(folder, name, text):
    path = os.path.join(folder, name)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return path


def installed_file(package, name):
    """The path of the file `name` that `package` installed on this machine."""
    run = subprocess.run(["dpkg-query", "-L", package], capture_output=True, text=True,
                         check=True)
    return next(p for p in run.stdout.splitlines() if p.endswith("/" + name))


class LinkRecords(unittest.TestCase):
    def test_reads_the_objects_each_kind_of_record_names(self):
        # gnu-ld.map: members of system archives, one named on the same line as the file
        # that wanted it, members of the build's own archives, LOAD lines of start files
        # (one through "..") and of the build's objects, shared libraries and link-time
        # optimisation's temporary objects. lld.log: members loaded from archives read by
        # path, the build's own archives, an object read through "..", and lines that are
        # neither.
        for record in ("gnu-ld.map", "lld.log"):
            with self.subTest(record=record):
                path = os.path.join(RECORDS, record)
                with open(path + ".objects", encoding="utf-8") as f:
                    expected = set(f.read().split())
                self.assertEqual(archive_origins.linked_objects(path), expected)

    def test_refuses_a_record_it_cannot_account_for(self):
        cases = [
            ("empty", "", "names no object"),
            ("a compiler's output", "x.cpp: In function 'int main()':\nwarning: unused\n",
             "names no object"),
            ("the build's own objects alone",
             MEMBERS_HEADER + "lib/libown.a(own.cpp.o)\n"
             "                              main.cpp.o (own)\n\n"
             "LOAD common/CMakeFiles/x.dir/x.cpp.o\nLOAD /tmp/ccX.ltrans0.ltrans.o\n",
             "names no object"),
            ("a member of an archive lld did not say it read",
             "ld.lld: Reading /usr/lib/crt2.o\n"
             "ld.lld: Loaded libgtest.a(gtest-all.cc.o) for testing::Test::Run()\n",
             "comes from 0 archives"),
            ("a member of two archives of one name",
             "ld.lld-16: Reading /a/libx.a\nld.lld-16: Reading /b/libx.a\n"
             "ld.lld-16: Loaded libx.a(x.o) for f\n",
             "comes from 2 archives"),
        ]
        with tempfile.TemporaryDirectory() as folder:
            for name, text, message in cases:
                with self.subTest(name):
                    path = write(folder, "link.map", text)
                    with self.assertRaises(SystemExit) as refused:
                        archive_origins.linked_objects(path)
                    self.assertIn(message, str(refused.exception.code))


class ArchiveScript(unittest.TestCase):
    """describe_archive.py on a staged folder of one file whose link record is a fixture:
    it stops, writing nothing, rather than describe a link it cannot name."""

    def describe(self, folder, record_text):
        built = os.environ["KIVO_BUILT_ADDIN"]
        staged = os.path.join(folder, "staged")
        os.mkdir(staged)
        name = os.path.basename(built)
        write(staged, name, "")
        record = write(folder, "link.map", record_text)
        registry = write(folder, "shipped.txt", f"{name}\t{built}\t{record}\n")
        run = subprocess.run(
            [sys.executable, os.path.join(SOURCE_DIR, "packaging", "describe_archive.py"),
             f"--staged={staged}", "--archive=test", "--product=test", "--description=test",
             "--version=0", "--version-text=0", "--epoch=0", "--newlines=UNIX",
             f"--shipped={registry}", f"--objdump={os.environ.get('OBJDUMP', 'objdump')}",
             f"--source-dir={SOURCE_DIR}", f"--binary-dir={folder}",
             f"--notices={os.path.join(SOURCE_DIR, 'packaging', 'notices.json')}"],
            capture_output=True, text=True, check=False)
        return run, sorted(os.listdir(staged))

    def test_refuses(self):
        gtest = installed_file("libgtest-dev", "libgtest.a")
        cases = [
            ("a record that names no object", "", "names no object"),
            ("a link that took a library notices.json does not name",
             MEMBERS_HEADER + f"{gtest}(gtest-all.cc.o)\n"
             "                              x.o (testing::Test::Run())\n",
             "libgtest-dev, which"),
        ]
        for name, text, message in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                run, staged = self.describe(folder, text)
                self.assertNotEqual(run.returncode, 0, run.stdout)
                self.assertIn(message, run.stderr)
                self.assertEqual(staged, [os.path.basename(os.environ["KIVO_BUILT_ADDIN"])])


class NoticesCheck(unittest.TestCase):
    NOTICES = (
        "1. GCC runtime libraries\n"
        "   lib.so holds, from libgcc-12-dev 12.2.0-14: crtbeginS.o libgcc_eh.a(unwind-dw2.o)\n"
        "   lib.so holds, from libstdc++-12-dev 12.2.0-14: code of its headers\n"
        "2. GNU C Library\n"
        "   lib.so holds, from libc6-dev 2.36-9: crti.o crtn.o, and code of its headers\r\n")
    LINKED = {"libgcc-12-dev": {"crtbeginS.o", "libgcc_eh.a(unwind-dw2.o)"},
              "libc6-dev": {"crti.o", "crtn.o"}}

    def test_sees_notices_that_differ_from_the_link(self):
        cases = [
            ("as the link took", self.NOTICES, self.LINKED, ""),
            ("a lost line", self.NOTICES.replace("   lib.so holds, from libc6-dev", "x"),
             self.LINKED, "lib.so links crti.o crtn.o from libc6-dev; THIRD-PARTY-NOTICES"),
            ("a lost object", self.NOTICES.replace(" libgcc_eh.a(unwind-dw2.o)", ""),
             self.LINKED, "lib.so links libgcc_eh.a(unwind-dw2.o) from libgcc-12-dev; its line"),
            ("an object the link did not take", self.NOTICES.replace("crti.o", "crt1.o crti.o"),
             self.LINKED, "says lib.so holds crt1.o from libc6-dev; its link did not take"),
            ("a package the link took nothing from", self.NOTICES,
             {"libgcc-12-dev": self.LINKED["libgcc-12-dev"]},
             "says lib.so holds crti.o crtn.o from libc6-dev"),
        ]
        for name, notices, linked, fault in cases:
            with self.subTest(name):
                named = check_notices.named_objects(notices).get("lib.so", {})
                found = check_notices.faults("lib.so", linked, named)
                if fault:
                    self.assertEqual(len(found), 1, found)
                    self.assertIn(fault, found[0])
                else:
                    self.assertEqual(found, [])


if __name__ == "__main__":
    unittest.main()
