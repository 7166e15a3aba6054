# Shared building blocks for every sound recipe under art/sounds/ (sourced, not run).
# Expects HERE, ASSETS and TMP to be set by the recipe that sources it.
RATE=22050
LOUDNESS="$HERE/../../tools/loudness"
# -R: repeatable noise and dither, so a rebuild gives the same bytes.
SOX=(sox -R -q -V1)

# ---------------------------------------------------------------- building blocks

# encode IN.wav OUT.mp3 [kbps]: level to the clip's loudness band (art/sounds/bands.txt,
# looked up by OUT's path under assets/) and encode mono CBR. The levelling runs beside the
# recipes that follow, six at a time, on a copy of IN (recipes reuse their temporary
# names); encodes_done waits for all of them and fails if one did.
ENCODES=()
encode() {
    local in="$1" out="$2" kbps="${3:-64}" own
    own="$(mktemp "$TMP/encode.XXXXXX")"
    cp "$in" "$own.wav"
    "$LOUDNESS" encode "$own.wav" "$out" "${out#"$ASSETS"/}" "$kbps" &
    ENCODES+=($!)
    if [ ${#ENCODES[@]} -ge 6 ]; then
        wait "${ENCODES[0]}"
        ENCODES=("${ENCODES[@]:1}")
    fi
}

encodes_done() {
    local pid
    for pid in "${ENCODES[@]}"; do wait "$pid"; done
    ENCODES=()
}

# voice OUT.wav "text": a warm, natural voice (festival's HTS voice), a little brighter,
# with the silence trimmed at both ends and an even loudness.
voice() {
    local out="$1" text="$2"
    printf '%s\n' "$text" | text2wave -eval '(voice_cmu_us_slt_arctic_hts)' -o "$TMP/festival.wav"
    "${SOX[@]}" "$TMP/festival.wav" -r "$RATE" -c 1 "$out" \
        silence 1 0.02 0.5% reverse silence 1 0.02 0.5% reverse \
        highpass 100 pitch 180 tempo -s 0.95 rate "$RATE" reverb 12 50 30 gain -n -2 pad 0.05 0.1
}

# tone OUT.wav DUR SPEC...: one synth note with a soft attack and a decaying tail.
tone() {
    local out="$1" dur="$2"; shift 2
    "${SOX[@]}" -n -r "$RATE" -c 1 "$out" synth "$dur" "$@" fade q 0.005 "$dur" "$(awk "BEGIN{print $dur*0.8}")"
}

# bell OUT.wav DUR NOTE: a glassy chime (sine + quiet octave partial).
bell() {
    local out="$1" dur="$2" note="$3"
    "${SOX[@]}" -n -r "$RATE" -c 1 "$TMP/b1.wav" synth "$dur" sine "$note" fade p 0.003 "$dur" "$dur"
    "${SOX[@]}" -n -r "$RATE" -c 1 "$TMP/b2.wav" synth "$dur" sine "$note" pitch 1200 fade p 0.003 "$dur" "$(awk "BEGIN{print $dur*0.9}")" vol 0.3
    "${SOX[@]}" -m "$TMP/b1.wav" "$TMP/b2.wav" "$out"
}

# seq OUT.wav BEAT KIND "NOTE:BEATS ...": a monophonic line, each note cut to its length.
# KIND is a sox synth type (pluck, sine, triangle, square ...); R is a rest.
seq_line() {
    local out="$1" beat="$2" kind="$3" notes="$4" i=0 parts=()
    for nb in $notes; do
        local n="${nb%%:*}" b="${nb##*:}" d
        d="$(awk "BEGIN{printf \"%.4f\", $b*$beat}")"
        local f="$TMP/n_$(basename "$out" .wav)_$i.wav"
        if [ "$n" = "R" ]; then
            "${SOX[@]}" -n -r "$RATE" -c 1 "$f" trim 0 "$d"
        else
            "${SOX[@]}" -n -r "$RATE" -c 1 "$f" synth "$d" "$kind" "$n" fade q 0.004 "$d" "$(awk "BEGIN{print $d*0.7}")"
        fi
        parts+=("$f"); i=$((i+1))
    done
    "${SOX[@]}" "${parts[@]}" "$out"
}

# ---------------------------------------------------------------- voices

say_to() {   # say_to OUT.mp3 "text"
    voice "$TMP/say.wav" "$2"
    encode "$TMP/say.wav" "$1"
}

