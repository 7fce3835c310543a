#!/usr/bin/env bash
# Runs the resource check on small trees: one image registered twice under
# one path, two images under one path written two ways (prefix and alias),
# and two images under paths of their own.
set -euo pipefail
check="$1"
# shellcheck source=expect-check.sh
. "$(dirname "${BASH_SOURCE[0]}")/expect-check.sh"

# case <name> <expected exit> <expected text or ""> <qrc>=<prefix>|<alias>|<file>|<content>...
run_case() {
    local name="$1" expected="$2" text="$3"
    shift 3
    local tree="$work/$name"
    local spec qrc entry prefix alias file content
    for spec in "$@"; do
        qrc="$tree/${spec%%=*}"
        entry="${spec#*=}"
        IFS='|' read -r prefix alias file content <<< "$entry"
        mkdir -p "$(dirname "$qrc")/$(dirname "$file")"
        printf '%s' "$content" > "$(dirname "$qrc")/$file"
        [ -f "$qrc" ] || printf '<RCC>\n</RCC>\n' > "$qrc"
        sed -i "s|</RCC>|<qresource prefix=\"$prefix\"><file alias=\"$alias\">$file</file></qresource>\n</RCC>|" "$qrc"
    done
    expect_check "$check" "$name" "$expected" "$text" "$tree"
}

run_case one_image_twice 0 "1 resource paths checked." \
    "module/common/A.qrc=/Icons/Navigation|Next_16x16.png|icons/Next.png|arrow" \
    "module/nesting/B.qrc=/|Icons/Navigation/Next_16x16.png|icons/Next_16x16.png|arrow"
run_case two_images_one_path 1 \
    ":/Icons/Navigation/Next_16x16.png is registered with different content by module/common/A.qrc (icons/Next.png), module/nesting/B.qrc (icons/Next_16x16.png)" \
    "module/common/A.qrc=/Icons/Navigation|Next_16x16.png|icons/Next.png|arrow" \
    "module/nesting/B.qrc=/|Icons/Navigation/Next_16x16.png|icons/Next_16x16.png|green arrow"
run_case two_images_two_paths 0 "2 resource paths checked." \
    "module/common/A.qrc=/Icons/Navigation|Next_16x16.png|icons/Next.png|arrow" \
    "gui/B.qrc=/Nesting|Icons/Navigation/Next_16x16.png|icons/Next_16x16.png|green arrow"

# A path the code names must be registered: one that no resource file
# registers fails with the file and line that name it.
named="$work/named"
mkdir -p "$named/module/dxf/icons"
printf 'sun' > "$named/module/dxf/icons/On.png"
printf '<RCC><qresource prefix="/"><file alias="Icons/Sun/On.png">icons/On.png</file></qresource></RCC>\n' \
    > "$named/module/dxf/Icons.qrc"
printf 'QIcon a(":/Icons/Sun/On.png");\nQIcon b(":/Icons/Sun/Off.png");\n' > "$named/module/dxf/Icons.cpp"
expect_check "$check" path_named_not_registered 1 \
    "module/dxf/Icons.cpp:2: :/Icons/Sun/Off.png is registered by no resource file" "$named"
sed -i '/Off.png/d' "$named/module/dxf/Icons.cpp"
expect_check "$check" path_named_and_registered 0 "1 paths named by the code checked." "$named"

# Every kind of file that can name a path, in every way of writing it: a
# picture that no resource file registers fails the check from each, and the
# same text naming a registered picture (its name with a blank in it) passes.
# name_case <name> <file under the tree> <text, with PATH for the path>
name_case() {
    local name="$1" file="$2" text="$3"
    local tree="$work/$name"
    mkdir -p "$tree/gui/icons" "$tree/$(dirname "$file")"
    printf 'sun' > "$tree/gui/icons/On.png"
    printf '<RCC><qresource prefix="/"><file alias="Icons/Sun/On Day.png">icons/On.png</file></qresource></RCC>\n' \
        > "$tree/gui/Icons.qrc"
    printf '/* the top */\n%s\n' "${text//PATH/:/Icons/Sun/Off.png}" > "$tree/$file"
    expect_check "$check" "${name}_missing" 1 "$file:2: :/Icons/Sun/Off.png is registered by no resource file" "$tree"
    printf '/* the top */\n%s\n' "${text//PATH/:/Icons/Sun/On Day.png}" > "$tree/$file"
    expect_check "$check" "${name}_registered" 0 "1 paths named by the code checked." "$tree"
}
name_case style_sheet_single_quotes resources/stylesheets/default.qss "QToolButton { image: url('PATH'); }"
name_case style_sheet_double_quotes resources/stylesheets/dark.qss 'QToolButton { image: url("PATH"); }'
name_case style_sheet_unquoted_url resources/stylesheets/default.qss 'QToolButton { image: url( PATH ); }'
name_case program_style_sheet gui/Style.qss "QCheckBox::indicator { image: url('PATH'); }"
name_case source_single_quotes module/dxf/Page.cpp "setStyleSheet(\"QLabel { image: url('PATH'); }\");"
name_case source_qrc_url module/dxf/Page.cpp 'QUrl url("qrcPATH");'
name_case source_qrc_url_three_slashes module/dxf/Page.cpp 'QUrl url("qrc://PATH");'
name_case form_text gui/Page.ui '<iconset><normaloff>PATH</normaloff></iconset>'
name_case form_rich_text gui/Page.ui '<string>&lt;img src=&quot;PATH&quot;&gt;</string>'
name_case qml gui/Page.qml "Image { source: 'qrcPATH' }"
