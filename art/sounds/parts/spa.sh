# The spa's sounds (sourced by art/sounds/make.sh after lib.sh): the four tools' loops,
# which the game plays looped while a tool works, and the puppy's nine cheers.

# drop.mp3: shampoo drips and the ear drops: soft "plips" a little apart, one second long,
# so the loop runs on without a seam.
spa_drip() {
    local parts=() i=0
    for at in 0.05 0.37 0.62; do
        local f=$((900 + i * 170))
        "${SOX[@]}" -n -r "$RATE" -c 1 "$TMP/plip_$i.wav" synth 0.11 sine "$f:$((f * 2))" \
            fade q 0.003 0.11 0.08 vol 0.8
        "${SOX[@]}" "$TMP/plip_$i.wav" "$TMP/plipp_$i.wav" pad "$at" 0
        parts+=("$TMP/plipp_$i.wav"); i=$((i + 1))
    done
    "${SOX[@]}" -m "${parts[@]}" "$TMP/drip.wav" reverb 35 pad 0 1
    "${SOX[@]}" "$TMP/drip.wav" "$TMP/drip1.wav" trim 0 1.0
    encode "$TMP/drip1.wav" "$ASSETS/sounds/tool/drop.mp3"
}

# shower.mp3: a gentle spray: pink noise through a wide band, breathing a little, 2 s.
spa_shower() {
    "${SOX[@]}" -n -r "$RATE" -c 1 "$TMP/spray.wav" synth 2.0 pinknoise \
        highpass 900 lowpass 7000 tremolo 3 15 fade q 0.05 2.0 0.05
    encode "$TMP/spray.wav" "$ASSETS/sounds/tool/shower.mp3"
}

# towel.mp3: soft fluffy rubbing, two strokes a second, 1.5 s.
spa_towel() {
    "${SOX[@]}" -n -r "$RATE" -c 1 "$TMP/rub.wav" synth 1.5 brownnoise \
        highpass 300 lowpass 2400 tremolo 2 85 fade q 0.05 1.5 0.05 vol 1.2
    encode "$TMP/rub.wav" "$ASSETS/sounds/tool/towel.mp3"
}

# teethbrush.mp3: quick bristly scrubbing, four strokes a second, 1 s.
spa_teethbrush() {
    "${SOX[@]}" -n -r "$RATE" -c 1 "$TMP/scrub.wav" synth 1.0 whitenoise \
        highpass 2500 lowpass 9000 tremolo 4 90 fade q 0.03 1.0 0.03 vol 0.7
    encode "$TMP/scrub.wav" "$ASSETS/sounds/tool/teethbrush.mp3"
}

# expressions/0..8.mp3: the puppy's happy cheers after each step, some with a yip first.
spa_expressions() {
    local lines=("Yay! So clean!" "Woof! Thank you!" "Bubbles! I love bubbles!" "Good job!"
                 "Squeaky clean!" "Wow! That feels nice!" "Hooray!" "I smell so good!" "You're the best!")
    local n
    for n in 0 1 2 3 4 5 6 7 8; do
        voice "$TMP/expr.wav" "${lines[$n]}"
        if [ $((n % 3)) -eq 1 ]; then
            bark "$TMP/expr_bark.wav"
            "${SOX[@]}" -n -r "$RATE" -c 1 "$TMP/expr_gap.wav" trim 0 0.06
            "${SOX[@]}" -v 0.7 "$TMP/expr_bark.wav" "$TMP/expr_gap.wav" "$TMP/expr.wav" "$TMP/expr2.wav"
            mv -f "$TMP/expr2.wav" "$TMP/expr.wav"
        fi
        encode "$TMP/expr.wav" "$ASSETS/sounds/tool/expressions/$n.mp3"
    done
}

spa_drip
spa_shower
spa_towel
spa_teethbrush
spa_expressions
