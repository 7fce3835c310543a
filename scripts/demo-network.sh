#!/usr/bin/env bash
# Makes the demo plant's network folders and the module's ini file that names
# them: order drawings, cutting layouts, CNC programs and the saw programs of
# the cutting lines, matching the demo database.
#
#   scripts/demo-network.sh <network folder> <module ini file> [server program folder]
set -euo pipefail
network="$1"
ini="$2"
today="$(date +%d-%m-%Y)"
yesterday="$(date -d yesterday +%d-%m-%Y)"

outline() { # four lines: layer, x, y, length, width [, the layers of the bottom, right, top and left lines]
    local x=("$2" $(($2 + $4)) $(($2 + $4)) "$2") y=("$3" "$3" $(($3 + $5)) $(($3 + $5))) layers=("$1" "$1" "$1" "$1") i j
    [ $# -gt 5 ] && layers=("${@:6:4}")
    for i in 0 1 2 3; do
        j=$(( (i + 1) % 4 ))
        printf '  0\r\nLINE\r\n  8\r\n%s\r\n 10\r\n%s\r\n 20\r\n%s\r\n 11\r\n%s\r\n 21\r\n%s\r\n' \
            "${layers[i]}" "${x[i]}" "${y[i]}" "${x[j]}" "${y[j]}"
    done
}
# A DXF R12 part drawing: the outline of the given size on the saw's layer,
# its polished sides on a polish layer ("LAYER SIDES", the sides named as the
# order page reads them: AB the left line, BC the top, CD the right, AD the
# bottom; "UPS_POLISH BC"), then its cut-outs ("LAYER x y length width") and
# drilled tap holes ("TAPHOLE x y diameter") on their machining layers.
drawing() {
    local length="$1" width="$2" feature side sides=(CUT CUT CUT CUT)
    shift 2
    local features=("$@")
    for feature in "${features[@]}"; do
        set -- $feature
        [ $# -eq 2 ] || continue
        for side in ${2//,/ }; do
            case "$side" in
                AD) sides[0]="$1" ;;
                CD) sides[1]="$1" ;;
                BC) sides[2]="$1" ;;
                AB) sides[3]="$1" ;;
                *) echo "drawing: no side $side" >&2; return 1 ;;
            esac
        done
    done
    printf '  0\r\nSECTION\r\n  2\r\nENTITIES\r\n'
    outline CUT 0 0 "$length" "$width" "${sides[@]}"
    for feature in "${features[@]}"; do
        set -- $feature
        if [ $# -eq 4 ]; then
            printf '  0\r\nCIRCLE\r\n  8\r\n%s\r\n 10\r\n%s\r\n 20\r\n%s\r\n 40\r\n%s\r\n' "$1" "$2" "$3" "$(awk "BEGIN { print $4 / 2 }")"
        elif [ $# -eq 5 ]; then
            outline "$@"
        fi
    done
    printf '  0\r\nENDSEC\r\n  0\r\nEOF\r\n'
}
program() { printf 'N10 G90\r\nN20 ; %s\r\nN30 M30\r\n' "$1"; }
ini_text() { local v="${1//\\/\\\\}"; printf '"%s"' "${v//\"/\\\"}"; }
# The id of cutting line n: the line number, except line 3, whose id is 13.
line_id() { if [ "$1" = 3 ]; then echo 13; else echo "$1"; fi; }

mkdir -p "$network/orders/$today/100240" "$network/orders/$today/100241" "$network/backup/$yesterday/100231" \
         "$network/layouts" "$network/cnc" "$network/lines/line_1/backup" "$network/lines/line_2/backup" \
         "$network/lines/line_3/backup"
drawing 2900 620 "POLISH AB,AD" "HOB 1200 65 560 490" > "$network/orders/$today/100240/100240.A.dxf"
drawing 2000 620 "POLISH AB" "SINK_POLISH 700 60 500 400" "TAPHOLE 950 545 35" > "$network/orders/$today/100240/100240.B.dxf"
drawing 2500 1000 "POLISH AB,BC,CD,AD" > "$network/orders/$today/100241/100241.A.dxf"
drawing 2400 620 "HOB 400 65 560 490" "SINK_INSET 1500 60 500 400" > "$network/backup/$yesterday/100231/100231.A.dxf"
for prg in 100240_A 100240_B 100241_A; do program "$prg" > "$network/cnc/$prg.nc"; done
# A one-page PDF with a line of text, which a PDF viewer opens.
pdf_page() { # text
    local LC_ALL=C content="BT /F1 24 Tf 60 520 Td ($1) Tj ET" out="%PDF-1.4"$'\n' entry xref i
    local objects=("<< /Type /Catalog /Pages 2 0 R >>"
                   "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"
                   "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 842 595] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>"
                   "<< /Length ${#content} >>"$'\n'"stream"$'\n'"$content"$'\n'"endstream"
                   "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
    local offsets=()
    for i in "${!objects[@]}"; do
        offsets+=("${#out}")
        out+="$((i + 1)) 0 obj"$'\n'"${objects[$i]}"$'\n'"endobj"$'\n'
    done
    xref="${#out}"
    out+="xref"$'\n'"0 $((${#objects[@]} + 1))"$'\n'"0000000000 65535 f "$'\n'
    for i in "${offsets[@]}"; do
        printf -v entry '%010d 00000 n \n' "$i"
        out+="$entry"
    done
    out+="trailer"$'\n'"<< /Size $((${#objects[@]} + 1)) /Root 1 0 R >>"$'\n'"startxref"$'\n'"$xref"$'\n'"%%EOF"$'\n'
    printf '%s' "$out"
}

# The lines' folders hold the programs the demo database has on a line: only
# QZWHT20_0001 on line 1. The feeder's programs get their folders when they
# are sent to a line. The cutting layouts: the line's program and line 1's
# two feeder programs.
for slab in QZWHT20_0001 QZWHT20_0002 QZGRY20_0001; do
    pdf_page "Cutting layout $slab" > "$network/layouts/$slab.pdf"
done
mkdir -p "$network/lines/line_1/QZWHT20_0001"
program QZWHT20_0001 > "$network/lines/line_1/QZWHT20_0001/QZWHT20_0001.Pgm"

mkdir -p "$(dirname "$ini")"
{
    printf '[NETWORK]\nFolder\\Orders=%s\nFolder\\OrdersBackup=%s\nFolder\\Layouts=%s\n\n' \
        "$(ini_text "$network/orders")" "$(ini_text "$network/backup")" "$(ini_text "$network/layouts")"
    printf '[CNC_1]\nLan_Src=%s\nPrg_Extension=nc\nPrg_In_Folder=false\n\n' "$(ini_text "$network/cnc")"
    printf '[DEPARTMENTS]\n'
    # Line 3's id (13) differs from its number: departments name a line by its id.
    for n in 1 2 3; do printf 'SAW\\%s\\Path=%s\n' "$(line_id "$n")" "$(ini_text "$network/lines/line_$n")"; done
    printf '\n[MODE_CUTTING]\n'
    for n in 1 2 3; do printf 'Path\\Line_%s=%s\n' "$n" "$(ini_text "$network/lines/line_$n")"; done
} > "$ini"

# Slab stock: the storages' stock files (SKU;in stock;quantity;-;length;width;thickness).
mkdir -p "$network/storage"
printf 'QZWHT20;10;10;;3050;1440;20\r\nQZWHT30;6;6;;3050;1440;30\r\nQZBLK20;9;9;;3050;1440;20\r\nQZBLK30;1;1;;3050;1440;30\r\nQZCAL20;7;7;;3200;1600;20\r\nQZCAL30;2;2;;3200;1600;30\r\nCSWHT12;5;5;;3200;1600;12\r\nCSBLK12;3;3;;3200;1600;12\r\nCSBEI12;4;4;;3200;1600;12\r\n' \
    > "$network/storage/Storage1.csv"
printf 'QZWHT20;4;4;;3050;1440;20\r\nQZWHT30;2;2;;3050;1440;30\r\nQZCAL20;3;3;;3200;1600;20\r\nQZCAL30;1;1;;3200;1600;30\r\nCSWHT12;5;5;;3200;1600;12\r\nCSBEI12;2;2;;3200;1600;12\r\n' \
    > "$network/storage/Storage2.csv"
printf '\n[STORAGE]\nFolder\\CSV=%s\n' "$(ini_text "$network/storage")" >> "$ini"

# Manifests: the watched CSV folder, and two sample files in the order
# system's format (";", a title row) to drop into it: a manifest for a date
# the demo plant has none for, and a rework list.
sample_date="$(date -d '+3 days' +%d-%m-%Y)"
today_slash="$(date +%d/%m/%Y)"
mkdir -p "$network/manifests" "$network/manifest-samples"
{
    printf 'PLAN;RUN;TYPE;ORDER;CUSTOMER;COLOURS;STATUS\r\n'
    printf 'P7;1;KITCHEN;100270;Harper;ARCTIC WHITE;PLANNED\r\n'
    printf 'P7;1;KITCHEN;100271;Lowe;CALACATTA GOLD|NERO BLACK;RELEASED\r\n'
    printf 'P7;2;UTILITY;100272;Quinn;CONCRETE GREY;PLANNED\r\n'
} > "$network/manifest-samples/$sample_date ManifestQuartz.csv"
# The same export without its title row, as the order system writes it when
# the row is switched off: read with the title row on, it is refused.
mkdir -p "$network/manifest-samples/no-title-row"
{
    printf 'P7;1;KITCHEN;100280;Harper;ARCTIC WHITE;PLANNED\r\n'
    printf 'P7;1;UTILITY;100281;Lowe;NERO BLACK;RELEASED\r\n'
    printf 'P7;2;KITCHEN;100282;Quinn;ARCTIC WHITE;PLANNED\r\n'
} > "$network/manifest-samples/no-title-row/$(date -d '+4 days' +%d-%m-%Y) ManifestQuartz.csv"
rework_line() { # order, part, programmed time
    printf 'RW;%s;WORKTOP;%s;x;x;x;x;x;x;x;x;x;%s;x;%s 08:00;%s\r\n' "$1" "$2" "$today_slash" "$today_slash" "$3"
}
{
    printf 'ID;ORDER;TYPE;PART;A;B;C;D;E;F;G;H;I;MANIFEST;J;REQUESTED;PROGRAMMED\r\n'
    rework_line 100240 A ''
    rework_line 100241 S1 "$today_slash 09:30"
} > "$network/manifest-samples/ManifestQuartz Reworks.csv"
printf '\n[MODE_MANIFEST]\nFolder\\CSV=%s\n' "$(ini_text "$network/manifests")" >> "$ini"

# Orders: order 100240 is also kept in the backup under the same date, so the
# find dialog lists it once, as "Orders + Backup".
mkdir -p "$network/backup/$today/100240"
drawing 2900 620 "POLISH AB,AD" "HOB 1200 65 560 490" > "$network/backup/$today/100240/100240.A.dxf"

# Folders dock: the groups of the office client's folder panes (title, folder,
# name filter, sub-folders only, pane per screen; -1: not on that screen).
folders_view() { # key title folder filter dirs manifest order nesting cutting
    printf '%s=%s\n%s\\Path=%s\n%s\\Filter=%s\n%s\\Filter\\Dirs=%s\n' "$1" "$(ini_text "$2")" "$1" "$(ini_text "$3")" \
        "$1" "$(ini_text "$4")" "$1" "$5"
    printf '%s\\ToShowIn\\Mode_Manifest=%s\n%s\\ToShowIn\\Mode_Order=%s\n' "$1" "$6" "$1" "$7"
    printf '%s\\ToShowIn\\Mode_Nesting=%s\n%s\\ToShowIn\\Mode_Cutting=%s\n' "$1" "$8" "$1" "$9"
}
{
    printf '\n[FOLDERS_VIEW]\n'
    folders_view Orders "Orders Today" "$network/orders/$today" '*' true 0 0 -1 -1
    folders_view Cnc "CNC Programs" "$network/cnc" '*.nc' false -1 1 -1 -1
    folders_view Layouts "Cutting Layouts" "$network/layouts" '*.pdf' false -1 -1 0 0
    folders_view Line1 "Line 1" "$network/lines/line_1" '*' true -1 -1 -1 1
    folders_view Line2 "Line 2" "$network/lines/line_2" '*' true -1 -1 -1 2
} >> "$ini"

# Feeder: the cutting lines' ids, the job-list folder, and two label templates
# in the server program's folder "zpl_files" (the third argument; the build's
# bin folder when it is left out), named as the settings ZPL/ROTATION/*.
server_dir="${3:-$(cd "$(dirname "$0")/.." && pwd)/build/bin}"
mkdir -p "$network/joblists" "$server_dir/zpl_files"
{
    printf '\n[MODE_CUTTING]\nLine_Qty=3\n'
    for n in 1 2 3; do printf 'LineID\\Line_%s=%s\n' "$n" "$(line_id "$n")"; done
    printf '\n[STORAGE]\nFolder\\JobList=%s\n' "$(ini_text "$network/joblists")"
} >> "$ini"
zpl_label() { # field orientation: N normal, I upside down
    printf '^XA\r\n^CI28\r\n^FO30,20^A0%s,40,40^FD{ORDER} / {PART}^FS\r\n' "$1"
    printf '^FO30,70^A0%s,28,28^FD{COLOUR} {THICK}^FS\r\n^FO30,105^A0%s,24,24^FD{TYPE}  {DATE}  {WEIGHT}^FS\r\n' "$1" "$1"
    printf '^FO30,135^A0%s,22,22^FB560,4,0,L^FD{MACHININGS}^FS\r\n' "$1"
    printf '^FO30,230^A0%s,20,20^FDAB {SIDE_AB} BC {SIDE_BC} CD {SIDE_CD} AD {SIDE_AD}^FS\r\n' "$1"
    printf '^FO30,260^A0%s,20,20^FD{PRODUCTION_PATH}^FS\r\n^FO620,20^BQN,2,4^FDQA,{QR}^FS\r\n' "$1"
    printf '^FO30,290^A0%s,18,18^FD{PROGRAM_ID} {DATETIME}^FS\r\n^XZ\r\n' "$1"
}
zpl_label N > "$server_dir/zpl_files/Label_Normal.zpl"
zpl_label I > "$server_dir/zpl_files/Label_Reverse.zpl"

# Order page: every demo order folder gets its project file, its order CSV
# ("Csv/<order>.csv", the columns of the order CSV, titles first) and its
# drawings PDF "<order>_print.pdf".
order_csv_line() { # order part sku ifs length width thickness colour type
    printf '%s;%s;%s;%s;1;%s;%s;%s;%s;;;;;;;%s;0;0;0;0\r\n' "$1" "$2" "$3" "$4" "$5" "$6" "$7" "$8" "$9"
}
order_files() { # folder order, then "part sku length width thickness colour type" per part
    local folder="$1" order="$2"
    shift 2
    mkdir -p "$folder/Csv" "$folder/Images"
    printf 'project %s\r\n' "$order" > "$folder/$order.prj"
    pdf_page "Drawings of order $order" > "$folder/${order}_print.pdf"
    {
        printf 'Order ID;Plan ID;SKU;IFS Barcode ID;Qty;Lenght;Width;Thickness;Colour;Instalation Date;Run Number;'
        printf 'Corner A;Corner B;Corner C;Corner D;Worktop Type;Polished Left;Polished Top;Polished Right;Polished Bottom\r\n'
        for part in "$@"; do
            set -- $part
            order_csv_line "$order" "$1" "$2" "${order}_$1" "$3" "$4" "$5" "$6" "$7"
        done
    } > "$folder/Csv/$order.csv"
}
order_files "$network/orders/$today/100240" 100240 "A QZWHT20 2900 620 20 WHITE Worktop" "B QZGRY20 2000 620 20 GREY Worktop"
order_files "$network/orders/$today/100241" 100241 "A QZCAL30 2500 1000 30 CALACATTA Island"
order_files "$network/backup/$today/100240" 100240 "A QZWHT20 2900 620 20 WHITE Worktop"
order_files "$network/backup/$yesterday/100231" 100231 "A QZWHT20 2400 620 20 WHITE Worktop"

# Manifest page: project files of two of today's orders (the "Check Project
# Files" entry marks them), and an upload folder holding the projects of
# tomorrow's orders, from which "Download Projects" copies them.
printf 'TOPS project 100240\r\n' > "$network/orders/$today/100240/100240.prj"
printf 'TOPS project 100241\r\n' > "$network/orders/$today/100241/100241.prj"
for order in 100250 100251; do
    mkdir -p "$network/upload/$order/Csv" "$network/upload/$order/Images"
    printf 'TOPS project %s\r\n' "$order" > "$network/upload/$order/$order.prj"
    printf 'Order ID;Plan ID;SKU\r\n%s;1;QZWHT20\r\n' "$order" > "$network/upload/$order/Csv/$order.csv"
    printf '\377\330\377\340 %s\n' "$order" > "$network/upload/$order/Images/$order.jpg"
done
printf '\n[FRONTEND]\nFolder\\UploadProjects=%s\n' "$(ini_text "$network/upload")" >> "$ini"

# Nesting: drawings of today's remaining demo parts (the upstands included),
# and the planner's local nesting folders (sessions, projects, nested slabs,
# sorted waterjet projects, layouts) under one NestingData folder.
drawing 2900 100 "UPS_POLISH BC" > "$network/orders/$today/100240/100240.U1.dxf"
drawing 600 60 "UPS_POLISH BC" > "$network/orders/$today/100240/100240.U2.dxf"
drawing 1500 700 "UPS_POLISH AB,BC,CD" > "$network/orders/$today/100241/100241.S1.dxf"
drawing 1500 100 "UPS_POLISH BC" > "$network/orders/$today/100241/100241.U1.dxf"
mkdir -p "$network/orders/$today/100242"
drawing 1600 600 > "$network/orders/$today/100242/100242.A.dxf"
nesting_data="$network/nesting"
nesting_folders="Sessions Nesting_Projects StandingPrograms Nested_Parts Nested_Parts_CNC Nested_Parts_WaterJet Nested_Parts_Backup Layouts"
for folder in $nesting_folders; do mkdir -p "$nesting_data/$folder"; done
{
    printf '\n[MODE_NESTING]\nFolder\\Local\\NestingData=%s\n' "$(ini_text "$nesting_data")"
    for folder in $nesting_folders; do printf 'Folder\\Local\\%s=%s\n' "$folder" "$folder"; done
} >> "$ini"

# Cutting page: the lines' titles, their places (column, row) and the
# stretch of the heap against the lines and of a panel's two halves.
{
    printf '\n[MODE_CUTTING]\nCutting_Layout=1, 3\nLine_Layout=3, 2\n'
    for n in 1 2 3; do printf 'Title\\Line_%s=Saw Line %s\n' "$n" "$n"; done
    printf 'Position\\Line_1=0, 0\nPosition\\Line_2=0, 1\nPosition\\Line_3=1, 0\n'
} >> "$ini"

# Terminals: the CNC terminal of machine CNC_1 (an INTERMAC machine) with its
# local program, drawing and job-list folders; the line terminal of saw line 1
# with its machine's program folder and its layouts folder, which it opens in
# Debian's xpdf (scripts/packages.txt); without it the terminal says so and
# only saves the layouts.
mkdir -p "$network/terminals/cnc_1/prg" "$network/terminals/cnc_1/dxf" "$network/terminals/cnc_1/joblist" \
         "$network/terminals/line_1/prg" "$network/terminals/line_1/pdf"
{
    printf '\n[TERMINAL_CNC]\nConfig=CNC_1\n'
    printf '\n[CNC_1]\nBrand=INTERMAC\nPrg_Dest=%s\nDxf_Dest=%s\nJoblist_Dest=%s\nJoblist_Filename=JobList.txt\n' \
        "$(ini_text "$network/terminals/cnc_1/prg")" "$(ini_text "$network/terminals/cnc_1/dxf")" \
        "$(ini_text "$network/terminals/cnc_1/joblist")"
    printf '\n[TERMINAL_LINE]\nDepartment=SAW\nLineID=1\nPrg_Dest=%s\nPdf_Dest=%s\n' \
        "$(ini_text "$network/terminals/line_1/prg")" "$(ini_text "$network/terminals/line_1/pdf")"
    printf '\n[APPLICATIONS]\npdf=xpdf\n'
} >> "$ini"

# MINIX: the outside order system's project folders, which an order save
# rebuilds (one folder per order, as the switches ORDER/MINIX/Save_* ask).
mkdir -p "$network/minix/orders"
printf '\n[MINIX]\nFolder\\Orders=%s\n' "$(ini_text "$network/minix/orders")" >> "$ini"

# Nesting exports: drawings of the demo stock parts ("<group>/<group>.<part>.dxf"
# in NETWORK/Folder/StockProduction), machining projects of the CAM program for
# the demo parts in Nested_Parts, and its 4-axes list in Nesting_Projects.
mkdir -p "$network/stock_production/SPLASHBACKS" "$network/stock_production/CHOPPING BOARDS"
drawing 600 750 > "$network/stock_production/SPLASHBACKS/SPLASHBACKS.SB600.dxf"
drawing 900 750 > "$network/stock_production/SPLASHBACKS/SPLASHBACKS.SB900.dxf"
drawing 400 300 > "$network/stock_production/CHOPPING BOARDS/CHOPPING BOARDS.CB400.dxf"
for prj in 100240_A 100240_B 100241_A 100242_A SPLASHBACKS_SB600; do
    printf 'EST project %s\r\n' "$prj" > "$nesting_data/Nested_Parts/$prj.est"
done
printf '100241_A\r\n' > "$nesting_data/Nesting_Projects/4AxesPrograms.txt"
printf '\n[NETWORK]\nFolder\\StockProduction=%s\n' "$(ini_text "$network/stock_production")" >> "$ini"

# Nesting finished ("Local -> LAN"): the network folders that the local nested
# parts (CNC, waterjet, backup) and nesting projects move to; the nesting
# layouts go to the cutting layouts above.
nesting_lan="$network/nesting_lan"
for folder in Nested_Parts Nested_Parts_WaterJet Nested_Parts_Backup Nesting_Projects; do mkdir -p "$nesting_lan/$folder"; done
printf '\n[NETWORK]\nFolder\\Nested_Parts=%s\nFolder\\Nested_Parts_WaterJet=%s\nFolder\\Nested_Parts_Backup=%s\nFolder\\Nesting_Projects=%s\n' \
    "$(ini_text "$nesting_lan/Nested_Parts")" "$(ini_text "$nesting_lan/Nested_Parts_WaterJet")" \
    "$(ini_text "$nesting_lan/Nested_Parts_Backup")" "$(ini_text "$nesting_lan/Nesting_Projects")" >> "$ini"

# Nesting results: what the nesting program returned for the demo parts not
# nested yet (tomorrow's orders 100250 and 100251 with a strip set and a
# chopping board of the stock production, and today's 100242 waiting on the
# "NOT NESTED" slab; the splashback 100251/S1 has no drawing yet, so it is
# not nested): one folder per new slab in
# StandingPrograms with its saw program, its label list (PROMETEC_CSV/Separator
# ";") and the part labels (both forms the label step reads), and a cutting
# layout per slab in the local Layouts folder. Tomorrow's drawings wait in the orders backup,
# so that the project download still finds tomorrow's folders free.
tomorrow="$(date -d tomorrow +%d-%m-%Y)"
mkdir -p "$network/backup/$tomorrow/100250" "$network/backup/$tomorrow/100251"
drawing 3000 650 "HOB 1200 80 560 490" > "$network/backup/$tomorrow/100250/100250.A.dxf"
drawing 800 60 > "$network/backup/$tomorrow/100250/100250.U1.dxf"
drawing 2100 620 "SINK_INSET 800 60 500 400" "TAPHOLE 1050 545 35" > "$network/backup/$tomorrow/100251/100251.A.dxf"

saw_program() { # slab length width, then "x y length width" per piece
    local slab="$1" length="$2" width="$3"
    shift 3
    printf '; %s %sx%s\r\n$ START ,Lama\r\nN1 G90 G158 X30 Y30 Z0\r\n' "$slab" "$length" "$width"
    local n=10 piece
    for piece in "$@"; do
        set -- $piece
        local x0="$1" y0="$2" x1=$(($1 + $3)) y1=$(($2 + $4))
        printf 'N%s G0 X%s Y%s Z20\r\nN%s G01 Z0\r\n' "$n" "$x0" "$y0" $((n + 1))
        printf 'N%s G01 X%s Y%s\r\nN%s G01 X%s Y%s\r\n' $((n + 2)) "$x1" "$y0" $((n + 3)) "$x1" "$y1"
        printf 'N%s G01 X%s Y%s\r\nN%s G01 X%s Y%s\r\nN%s G0 Z20\r\n' $((n + 4)) "$x0" "$y1" $((n + 5)) "$x0" "$y0" $((n + 6))
        n=$((n + 10))
    done
    printf '$ END ,Lama\r\nN%s M30\r\n' "$n"
}
zpl_metadata() { # title AB BC CD AD: the labelling program's comment lines
    printf '^XA\r\n^CI28\r\n^FX[TovikMetaData]\r\n'
    printf '^FX_MetaData [SideAB]: %s\r\n^FX_MetaData [SideBC]: %s\r\n' "$2" "$3"
    printf '^FX_MetaData [SideCD]: %s\r\n^FX_MetaData [SideAD]: %s\r\n' "$4" "$5"
    printf '^FO30,20^A0N,40,40^FD%s^FS\r\n^XZ\r\n' "$1"
}
zpl_sidebox() { # title AB BC CD AD: the printed side box, letters first
    printf '^XA\r\n^CI28\r\n^FO30,20^A0N,40,40^FD%s^FS\r\n^FX Side Info Box\r\n' "$1"
    printf '^FO30,200^A0N,20,20^FDA^FS\r\n^FO30,220^A0N,20,20^FDB^FS\r\n'
    printf '^FO30,240^A0N,20,20^FDC^FS\r\n^FO30,260^A0N,20,20^FDD^FS\r\n'
    printf '^FO60,200^A0N,20,20^FD%s^FS\r\n^FO60,220^A0N,20,20^FD%s^FS\r\n' "$2" "$3"
    printf '^FO60,240^A0N,20,20^FD%s^FS\r\n^FO60,260^A0N,20,20^FD%s^FS\r\n' "$4" "$5"
    printf '^FX End Side Info Box\r\n^FO30,290^A0N,18,18^FDTovik Quenlow^FS\r\n^XZ\r\n'
}
returned_slab() { # slab length width, then "name x y length width angle" per piece (x, y
    # from the trimmed corner, as the program's origin offset puts them)
    local slab="$1" length="$2" width="$3" folder="$nesting_data/StandingPrograms/$1" pieces=() piece
    shift 3
    mkdir -p "$folder"
    : > "$folder/$slab.csv"
    for piece in "$@"; do
        local name="${piece% * * * * *}" rest
        rest="${piece#"$name" }"
        set -- $rest
        printf '%s;%s;%s;%s;%s;%s\r\n' "$name" $((30 + $1 + $3 / 2)) $((30 + $2 + $4 / 2)) "$5" "$width" "$length" >> "$folder/$slab.csv"
        pieces+=("$1 $2 $3 $4")
    done
    saw_program "$slab" "$length" "$width" "${pieces[@]}" > "$folder/$slab.pgm"
    pdf_page "Cutting layout $slab" > "$nesting_data/Layouts/$slab.pdf"
}
returned_slab QZWHT30_0001 3050 1440 "100250_A 0 0 3000 650 0" "${tomorrow}_100250_60_Ups 0 660 2990 60 0"
returned_slab QZCAL20_0002 3200 1600 "100251_A 0 0 2100 620 0" "CHOPPING BOARDS_CB400 0 630 400 300 90"
returned_slab CSBEI12_0001 3200 1600 "100242_A 0 0 1600 600 180"
standing="$nesting_data/StandingPrograms"
zpl_metadata '100250 / A' Polish Raw Raw Raw > "$standing/QZWHT30_0001/100250_A.zpl"
zpl_sidebox '100251 / A' Polish Polish Raw Raw > "$standing/QZCAL20_0002/100251_A.zpl"
zpl_metadata 'CHOPPING BOARDS / CB400' Polish Polish Polish Polish > "$standing/QZCAL20_0002/CHOPPING BOARDS_CB400.zpl"
zpl_sidebox '100242 / A' Polish Raw Raw Raw > "$standing/CSBEI12_0001/100242_A.zpl"
