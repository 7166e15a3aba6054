# The characters' answers to a touch (sourced by art/sounds/make.sh after lib.sh): a bark
# for the first puppy, a happy sigh for the second, a giggle for the girl. Short and soft:
# a child may tap them again and again.

reaction_sounds() {
    local R="$ASSETS/sounds/reactions"
    mkdir -p "$R"

    # bark.mp3: a happy "yip-yip", the second higher
    bark "$TMP/rx_b1.wav"
    "${SOX[@]}" "$TMP/rx_b1.wav" "$TMP/rx_b2.wav" pitch 250
    "${SOX[@]}" -n -r "$RATE" -c 1 "$TMP/rx_gap.wav" trim 0 0.07
    "${SOX[@]}" "$TMP/rx_b1.wav" "$TMP/rx_gap.wav" "$TMP/rx_b2.wav" "$TMP/rx_bark.wav" pad 0.01 0.08
    encode "$TMP/rx_bark.wav" "$R/bark.mp3"

    # sigh.mp3: a contented puppy sigh, a breathy fall with a soft hum under it
    "${SOX[@]}" -n -r "$RATE" -c 1 "$TMP/rx_air.wav" synth 0.7 pinknoise bandpass 900 700 \
        fade q 0.12 0.7 0.45 vol 0.6
    "${SOX[@]}" -n -r "$RATE" -c 1 "$TMP/rx_hum.wav" synth 0.7 triangle 520:300 lowpass 1500 \
        fade q 0.08 0.7 0.4 vol 0.35
    "${SOX[@]}" -m "$TMP/rx_air.wav" "$TMP/rx_hum.wav" "$TMP/rx_sigh.wav" tremolo 9 25 pad 0.01 0.08
    encode "$TMP/rx_sigh.wav" "$R/sigh.mp3"

    # giggle.mp3: the girl's "hee-hee-hee", quick and a little higher than her voice
    voice "$TMP/rx_hee.wav" "Hee hee hee!"
    "${SOX[@]}" "$TMP/rx_hee.wav" "$TMP/rx_giggle.wav" pitch 300 tempo -s 1.3
    encode "$TMP/rx_giggle.wav" "$R/giggle.mp3"
}

reaction_sounds
