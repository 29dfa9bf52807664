#!/bin/sh
# Stands in for tarno with one fault: the real program ($TARNO_REAL) runs and
# then, as $FAULT says, an error report is added on standard error ("report")
# or the first answer row is dropped ("row").
case $FAULT in
  report)
    "$TARNO_REAL" "$@"
    status=$?
    echo "*** ERROR : Internal transformation failed, so NULL returned" >&2
    exit $status
    ;;
  row)
    "$TARNO_REAL" "$@" | awk '!dropped && /^[A-Z][A-Za-z0-9_]*\// { dropped = 1; next } { print }'
    ;;
esac
