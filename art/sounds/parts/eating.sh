# Sounds of the kitchen (sourced by art/sounds/make.sh after lib.sh).
# The pour and the two chopping sounds are played looped while the food is prepared, so
# each one ends where it can start again without a click.

# pouring-liquid.mp3: milk glugging into a bowl, 2 s: a bubbly band of noise with a slow
# gurgle, a splashy top and soft "glug" bubbles every quarter second.
eat_pour() {
    local d=2
    "${SOX[@]}" -n -r "$RATE" -c 1 "$TMP/pr_body.wav" synth $d brownnoise \
        bandpass 700 500 tremolo 7 60 vol 0.8
    "${SOX[@]}" -n -r "$RATE" -c 1 "$TMP/pr_top.wav" synth $d pinknoise \
        highpass 2500 lowpass 6000 tremolo 11 50 vol 0.25
    local bubbles=() i
    for i in 0 1 2 3 4 5 6 7; do
        local f=$((260 + (i * 53) % 140))
        "${SOX[@]}" -n -r "$RATE" -c 1 "$TMP/pr_b$i.wav" synth 0.07 sine "$f:$((f + 220))" \
            fade q 0.005 0.07 0.05 vol 0.5
        "${SOX[@]}" "$TMP/pr_b$i.wav" "$TMP/pr_bp$i.wav" pad "$(awk "BEGIN{print $i*0.25+0.03}")" 0
        bubbles+=("$TMP/pr_bp$i.wav")
    done
    "${SOX[@]}" -m "${bubbles[@]}" "$TMP/pr_bub.wav"
    "${SOX[@]}" -m "$TMP/pr_body.wav" "$TMP/pr_top.wav" -v 1.4 "$TMP/pr_bub.wav" "$TMP/pr_mix.wav"
    "${SOX[@]}" "$TMP/pr_mix.wav" "$TMP/pour.wav" trim 0 $d fade q 0.03 $d 0.03
    encode "$TMP/pour.wav" "$ASSETS/sounds/tool/pouring-liquid.mp3"
}

# chop OUT.wav PITCH: one knife stroke on a wooden board: a short bright click over a
# low "tok".
eat_chop() {
    local out="$1" pitch="$2"
    "${SOX[@]}" -n -r "$RATE" -c 1 "$TMP/ch_click.wav" synth 0.03 noise highpass 3000 \
        fade q 0.001 0.03 0.025 vol 0.6
    "${SOX[@]}" -n -r "$RATE" -c 1 "$TMP/ch_tok.wav" synth 0.12 sine "$pitch:$((pitch / 2))" \
        fade q 0.002 0.12 0.1
    "${SOX[@]}" -m "$TMP/ch_click.wav" "$TMP/ch_tok.wav" "$out"
}

# knife.mp3: three even chops, 1.2 s. knife1.mp3: a lighter, quicker pattern with a
# little sizzle under it, for stirring, frying and sprinkling, 1 s.
eat_knives() {
    eat_chop "$TMP/kn_a.wav" 240
    local parts=() i
    for i in 0 1 2; do
        "${SOX[@]}" "$TMP/kn_a.wav" "$TMP/kn_p$i.wav" pad "$(awk "BEGIN{print $i*0.4+0.02}")" 0
        parts+=("$TMP/kn_p$i.wav")
    done
    "${SOX[@]}" -m "${parts[@]}" "$TMP/kn_mix.wav"
    "${SOX[@]}" "$TMP/kn_mix.wav" "$TMP/knife.wav" pad 0 1 trim 0 1.2
    encode "$TMP/knife.wav" "$ASSETS/sounds/tool/knife.mp3"

    eat_chop "$TMP/kn_b.wav" 420
    parts=()
    for i in 0 1 2 3; do
        "${SOX[@]}" "$TMP/kn_b.wav" "$TMP/kn_q$i.wav" pad "$(awk "BEGIN{print $i*0.25+0.02}")" 0
        parts+=(-v 0.8 "$TMP/kn_q$i.wav")
    done
    "${SOX[@]}" -n -r "$RATE" -c 1 "$TMP/kn_siz.wav" synth 1 whitenoise highpass 4000 \
        tremolo 23 70 fade q 0.05 1 0.05 vol 0.12
    "${SOX[@]}" -m "${parts[@]}" "$TMP/kn_siz.wav" "$TMP/kn_mix1.wav"
    "${SOX[@]}" "$TMP/kn_mix1.wav" "$TMP/knife1.wav" pad 0 1 trim 0 1
    encode "$TMP/knife1.wav" "$ASSETS/sounds/tool/knife1.mp3"
}

# speaking/0..8.mp3: the praise after each step, words a small child knows.
eat_praise() {
    local lines=("Yummy!" "Well done!" "Great job!" "Good puppy!" "Yay! You did it!"
                 "Super!" "Delicious!" "So tasty!" "Nice work!")
    local n
    for n in 0 1 2 3 4 5 6 7 8; do
        say_to "$ASSETS/sounds/tool/speaking/$n.mp3" "${lines[$n]}"
    done
}

eat_pour
eat_knives
eat_praise
