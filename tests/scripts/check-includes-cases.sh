#!/usr/bin/env bash
# Runs the include check on small module trees: one whose includes point
# down, one with an include pointing up, one with a folder of no layer.
set -euo pipefail
check="$1"
# shellcheck source=expect-check.sh
. "$(dirname "${BASH_SOURCE[0]}")/expect-check.sh"

# case <name> <expected exit> <expected text or ""> <file>=<includes>...
run_case() {
    local name="$1" expected="$2" text="$3"
    shift 3
    local tree="$work/$name"
    mkdir -p "$tree/library" "$tree/module"
    local spec file includes header
    for spec in "$@"; do
        file="${spec%%=*}"
        includes="${spec#*=}"
        mkdir -p "$tree/$(dirname "$file")"
        : > "$tree/$file"
        for header in $includes; do
            echo "#include \"$header\"" >> "$tree/$file"
        done
    done
    expect_check "$check" "$name" "$expected" "$text" "$tree"
}

run_case down 0 "No include points up." \
    library/KR_Lib.h= \
    module/common/KR_Ground.h=KR_Lib.h \
    module/labels/KR_Label.h="KR_Ground.h KR_Lib.h" \
    module/slabstock/KR_Stock.h="KR_Label.h KR_Ground.h" \
    module/threads/KR_Worker.cpp="KR_Stock.h" \
    module/orders/KR_Order.h="KR_Stock.h KR_Nest.h" \
    module/nesting/KR_Nest.h="KR_Order.h" \
    module/entry/KR_Entry.cpp="KR_Order.h KR_Ground.h ../orders/KR_Order.h"
run_case up 1 "module/common/KR_Ground.cpp -> module/orders/KR_Order.h: points up" \
    module/common/KR_Ground.cpp="KR_Order.h" \
    module/orders/KR_Order.h=
run_case up_by_path 1 "module/slabstock/KR_Stock.cpp -> module/entry/KR_Entry.h: points up" \
    module/slabstock/KR_Stock.cpp="../entry/KR_Entry.h" \
    module/entry/KR_Entry.h=
run_case library_up 1 "library/KR_Lib.cpp -> module/common/KR_Ground.h: points up" \
    library/KR_Lib.cpp="KR_Ground.h" \
    module/common/KR_Ground.h=
run_case no_layer 1 "module/extras/: no layer for this folder" \
    module/extras/KR_Extra.h= \
    module/common/KR_Ground.h=
