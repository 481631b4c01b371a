#!/bin/sh
# Runs a command and prints what it wrote to standard output and to standard error, each line
# labelled with its stream, then its exit status: the command-line tests match all of it at once.
out=$(mktemp) && err=$(mktemp) || exit 99
"$@" >"$out" 2>"$err"
status=$?
sed 's/^/out: /' "$out"
sed 's/^/err: /' "$err"
echo "exit $status"
rm -f "$out" "$err"
