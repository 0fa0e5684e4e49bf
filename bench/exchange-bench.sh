#!/bin/bash
# Import of 100,000 dBase records and export of 100,000 addresses as comma-separated values, each timed against
# sqlite3 reading the same data from a CSV file into an in-memory database (".import --csv"); then the import of the
# program's own word-processor export of those addresses (merge data, every value through the quoting suffix).
# Usage: bench/exchange-bench.sh [BUILD_DIR]   (default build/; build first with tools/build)
# Prints the median wall and CPU seconds of RUNS runs (default 5) of each command.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${1:-build}"
KARDENO="$PWD/$BUILD_DIR/bin/kardeno"
RUNS="${RUNS:-5}"
command -v sqlite3 >/dev/null || tools/install-deps --bench
[[ -x "$KARDENO" ]] || { echo "No $KARDENO: build first (tools/build)." >&2; exit 1; }

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
export TEMP="$WORK"

# The same 100,000 addresses as a dBase III table and as CSV.
/usr/bin/python3 - "$WORK" <<'PY'
import csv, struct, sys, datetime
work = sys.argv[1]
fields = [("NAME", 30), ("VORNAME", 25), ("STRASSE", 60), ("PLZ", 9), ("ORT", 40), ("TELEFON", 20), ("GEBURT", 8)]
count = 100000
rows = []
towns = ["Fulda", "Kassel", "Köln", "München", "Würzburg", "Gießen"]
for i in range(count):
    rows.append([f"Müller {i}", f"Jörg{i % 97}", f"Hauptstraße {i % 300 + 1}", f"{10000 + i % 89999:05d}",
                 towns[i % len(towns)], f"0661 {i:07d}", f"19{50 + i % 50}{i % 12 + 1:02d}{i % 28 + 1:02d}"])
record_size = 1 + sum(length for _, length in fields)
header_size = 32 + 32 * len(fields) + 1
today = datetime.date.today()
with open(f"{work}/data.dbf", "wb") as out:
    out.write(struct.pack("<BBBBIHH20x", 3, today.year - 1900, today.month, today.day, count, header_size, record_size))
    for name, length in fields:
        out.write(struct.pack("<11sc4xB15x", name.encode(), b"D" if name == "GEBURT" else b"C", length))
    out.write(b"\r")
    for row in rows:
        out.write(b" " + b"".join(v.encode("cp1252").ljust(length)[:length] for v, (_, length) in zip(row, fields)))
    out.write(b"\x1a")
with open(f"{work}/data.csv", "w", encoding="cp1252", newline="") as out:
    writer = csv.writer(out)
    writer.writerow([name for name, _ in fields])
    writer.writerows(rows)
PY

IMPORT=("$KARDENO" import --db "$WORK/bench.ADR" --format dbase --file "$WORK/data.dbf" --program-dir "$WORK"
        --map Name=NAME --map Vorname=VORNAME --map Strasse=STRASSE --map Plz=PLZ --map Ort=ORT
        --map Telefon=TELEFON --map Kontakt=GEBURT)
EXPORT=("$KARDENO" export --db "$WORK/bench.ADR" --definition "$PWD/forms/Ku_ASCK.EXP" --all
        --out "$WORK/out.csv" --program-dir "$WORK")
SQLITE=(sqlite3 :memory: ".import --csv $WORK/data.csv t")

# median of RUNS runs: wall seconds and user+system seconds of one command (the database is made anew first when
# the second argument is "fresh").
measure() {
    local label="$1" fresh="$2"
    shift 2
    local walls=() cpus=()
    for ((i = 0; i < RUNS; i++)); do
        [[ "$fresh" == fresh ]] && rm -f "$WORK"/bench.A??
        local t0 t1 u0 u1
        t0=$(date +%s.%N)
        u0=$(awk '{print $14 + $15 + $16 + $17}' /proc/$$/stat)
        "$@" >/dev/null 2>&1
        t1=$(date +%s.%N)
        u1=$(awk '{print $14 + $15 + $16 + $17}' /proc/$$/stat)
        walls+=("$(echo "$t1 - $t0" | bc -l)")
        cpus+=("$(echo "($u1 - $u0) / $(getconf CLK_TCK)" | bc -l)")
    done
    local wall cpu
    wall=$(printf '%s\n' "${walls[@]}" | sort -g | sed -n "$(((RUNS + 1) / 2))p")
    cpu=$(printf '%s\n' "${cpus[@]}" | sort -g | sed -n "$(((RUNS + 1) / 2))p")
    printf '%-44s wall %6.3f s   cpu %6.3f s\n' "$label" "$wall" "$cpu"
}

measure "kardeno import, 100,000 dBase records" fresh "${IMPORT[@]}"
measure "sqlite3 :memory: .import --csv (same data)" keep "${SQLITE[@]}"
rm -f "$WORK"/bench.A??
"${IMPORT[@]}" >/dev/null
measure "kardeno export, 100,000 addresses as CSV" keep "${EXPORT[@]}"
measure "sqlite3 :memory: .import --csv (same data)" keep "${SQLITE[@]}"
echo "exported lines: $(wc -l < "$WORK/out.csv")"
"$KARDENO" export --db "$WORK/bench.ADR" --definition "$PWD/forms/Ku_WORD.EXP" --all --out "$WORK/out.DOC" \
    --program-dir "$WORK" >/dev/null
MERGE_IMPORT=("$KARDENO" import --db "$WORK/bench.ADR" --format word --file "$WORK/out.DOC" --program-dir "$WORK"
              --map Name=Name --map Vorname=Vorname --map Strasse=Straße --map Plz=Plz --map Ort=Ort
              --map Telefon=Telefon --map Kontakt=Kontakt)
measure "kardeno import, 100,000 merge data records" fresh "${MERGE_IMPORT[@]}"
