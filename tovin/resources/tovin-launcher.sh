#!/bin/sh
# Starts Tovin from its install folder, the folder where it finds its templates, help texts and
# strell. A file named relative to the caller's folder is handed on as a full path, since Tovin
# itself then runs in its install folder.
app=$(dirname "$(readlink -f "$0")")/../lib/tovin
if [ $# -gt 0 ]; then
    case $1 in
        /* | -*) ;;
        *)
            file=$PWD/$1
            shift
            set -- "$file" "$@"
            ;;
    esac
fi
cd "$app" || exit 1
exec "$app/tovin" "$@"
