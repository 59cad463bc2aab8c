#!/usr/bin/env bash
# Fails when an include runs upward between the source folders: each folder may include its
# own headers and those of the folders below it, never one above. A header is known by its
# name, which is unique over the folders.
#   layers.sh SOURCE_DIR
set -euo pipefail
cd "$1"

order=(services core platform res controls dialogs app)
# What each folder may include besides itself.
declare -A allowed=(
    [services]=""
    [core]="services"
    [platform]="services core"
    [res]="services core"
    [controls]="services core platform res"
    [dialogs]="services core platform res controls"
    [app]="services core platform res controls dialogs"
)

declare -A home
for folder in "${order[@]}"; do
    for header in "$folder"/*.h; do
        home[$(basename "$header")]=$folder
    done
done

faults=0
for folder in "${order[@]}"; do
    for file in "$folder"/*.h "$folder"/*.cpp; do
        [ -e "$file" ] || continue
        while IFS= read -r name; do
            target=${home[$name]:-}
            # Generated headers (ProjectInfo.h) and the like are no folder's.
            [ -n "$target" ] && [ "$target" != "$folder" ] || continue
            case " ${allowed[$folder]} " in
                *" $target "*) ;;
                *)
                    echo "$file includes $name from $target/, which $folder/ may not use"
                    faults=$((faults + 1))
                    ;;
            esac
        done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
    done
done
# core/ is plain C++: no Qt header, not even through services/.
if grep -n '^#include <Q' core/*.h core/*.cpp; then
    echo "core/ includes Qt (above)"
    faults=$((faults + 1))
fi
[ "$faults" -eq 0 ] || exit 1
echo "no include runs upward over: ${order[*]}"
