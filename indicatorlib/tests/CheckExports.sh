#!/bin/sh
# The shared library defines exactly the twelve calls in its dynamic symbol table. What a
# sanitizer build adds of its own is left out: the type information of the function types its
# check of indirect calls compares, and its runtime's entries.
#
#   CheckExports.sh NM LIBRARY
set -eu
nm=$1
library=$2
expected="MktBollinger MktFormFill MktHVR MktIndicatorA MktIndicatorB MktIndicatorC MktIndicatorD \
MktIndicatorE MktIndicatorG MktOperatorA MktOperatorB MktRegression"
defined=$("$nm" -D --defined-only "$library" | awk '{ print $NF }' |
  grep -Ev '^(_ZT[IS]F|__(asan|ubsan|lsan|sanitizer|odr_asan))' | LC_ALL=C sort | tr '\n' ' ')
if [ "$defined" != "$expected " ]; then
  echo "defined:  $defined"
  echo "expected: $expected"
  exit 1
fi
