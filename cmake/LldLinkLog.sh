#!/usr/bin/env bash
# Runs a link by lld with its --verbose log kept in a file (shipped.cmake): the files lld
# read and each archive member it loaded, which its map names without the archive. The
# log's own lines stay out of the build's output; lld's warnings and errors, and whatever
# else the link prints, still go to standard error.
# Usage: LldLinkLog.sh <log file> <link command>...
set -uo pipefail

log=$1
shift
"$@" 2>"$log"
status=$?
# lld's log lines begin with its name ("ld.lld-16: Reading ..."), and one line gives the
# lld-link command line it runs; its warnings and errors say so after its name.
awk '/^lld-link / { next }
     /^ld\.lld[^: ]*: / && !/^ld\.lld[^: ]*: (warning|error): / { next }
     { print }' "$log" >&2
exit $status
