#!/usr/bin/env python3
# The committed fuzz seeds are exactly what the scripts that make them write: each script
# writes into a scratch folder, and every folder it writes must hold the same names with the
# same bytes as fuzz/corpus/<fuzzer>. A seed left out of date, one no script writes any more
# and one a script writes that was never committed all fail here, each named.
#   check_seeds.py
import filecmp
import os
import subprocess
import sys
import tempfile

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# Each script and the corpus folders it writes.
SCRIPTS = {
    "make_host_seeds.py": ["em_event", "dbhook_callback"],
    "make_decoder_seeds.py": ["contract_decode"],
    "make_builder_seeds.py": ["cevent_params"],
}


def differences(written, committed):
    names_written = set(os.listdir(written))
    names_committed = set(os.listdir(committed))
    for name in sorted(names_committed - names_written):
        yield "%s: committed, not written" % name
    for name in sorted(names_written - names_committed):
        yield "%s: written, not committed" % name
    for name in sorted(names_written & names_committed):
        if not filecmp.cmp(os.path.join(written, name), os.path.join(committed, name),
                           shallow=False):
            yield "%s: written otherwise" % name


def main():
    failed = False
    with tempfile.TemporaryDirectory() as scratch:
        for script, folders in SCRIPTS.items():
            subprocess.run([sys.executable, os.path.join(REPO, "fuzz", script), scratch],
                           check=True, stdout=subprocess.DEVNULL)
            for folder in folders:
                found = list(differences(os.path.join(scratch, folder),
                                         os.path.join(REPO, "fuzz", "corpus", folder)))
                for line in found:
                    print("fuzz/corpus/%s/%s" % (folder, line))
                if found:
                    print("(python3 fuzz/%s writes the folder again)" % script)
                    failed = True
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
