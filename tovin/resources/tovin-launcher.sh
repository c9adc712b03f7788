#!/bin/sh
# Starts Tovin from its install folder, the folder where it finds its templates, help texts and
# strell. Files named relative to the caller's folder are handed on as full paths, every one of
# them, since Tovin itself then runs in its install folder.
app=$(dirname "$(readlink -f "$0")")/../lib/tovin
count=$#
while [ "$count" -gt 0 ]; do
    arg=$1
    shift
    case $arg in
        /* | -*) ;;
        *) arg=$PWD/$arg ;;
    esac
    set -- "$@" "$arg"
    count=$((count - 1))
done
cd "$app" || exit 1
exec "$app/tovin" "$@"
