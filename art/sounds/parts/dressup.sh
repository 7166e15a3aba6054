# Dress-up sounds (sourced by art/sounds/make.sh after lib.sh): picking a category,
# taking an item, putting it on, and the nine happy things the puppy says.

dressup_sounds() {
    # sounds/tool/selection.mp3: the wardrobe drawer, a quick soft "fwip" up
    "${SOX[@]}" -n -r "$RATE" -c 1 "$TMP/du_sw.wav" synth 0.16 noise bandpass 1800 1200 \
        fade q 0.02 0.16 0.1 vol 0.5
    "${SOX[@]}" -n -r "$RATE" -c 1 "$TMP/du_up.wav" synth 0.14 sine 520:980 fade q 0.005 0.14 0.09 vol 0.6
    "${SOX[@]}" -m "$TMP/du_sw.wav" "$TMP/du_up.wav" "$TMP/du_cat.wav" pad 0 0.05
    encode "$TMP/du_cat.wav" "$ASSETS/sounds/tool/selection.mp3"

    # sounds/tool/selection1.mp3: the item lifts off the panel, two plucked notes up
    seq_line "$TMP/du_pick.wav" 0.09 pluck "G5:1 D6:2"
    "${SOX[@]}" "$TMP/du_pick.wav" "$TMP/du_pick2.wav" reverb 20 pad 0 0.05
    encode "$TMP/du_pick2.wav" "$ASSETS/sounds/tool/selection1.mp3"

    # sounds/tool/apply.mp3: it goes on, a soft pop and a sparkly glissando
    "${SOX[@]}" -n -r "$RATE" -c 1 "$TMP/du_pop.wav" synth 0.08 sine 300:900 fade q 0.002 0.08 0.06
    local parts=() i=0
    for n in C6 E6 G6 C7; do
        bell "$TMP/du_b$i.wav" 0.45 "$n"
        "${SOX[@]}" "$TMP/du_b$i.wav" "$TMP/du_bp$i.wav" pad "$(awk "BEGIN{print 0.06+$i*0.06}")" 0
        parts+=(-v 0.4 "$TMP/du_bp$i.wav"); i=$((i+1))
    done
    "${SOX[@]}" -m -v 0.8 "$TMP/du_pop.wav" "${parts[@]}" "$TMP/du_apply.wav" reverb 30 pad 0 0.05
    encode "$TMP/du_apply.wav" "$ASSETS/sounds/tool/apply.mp3"

    # sounds/expressions/0..8.mp3: the puppy is pleased with what it wears
    local lines=("Wow!" "So pretty!" "I love it!" "Yay!" "Looking good!" "Woof woof!" "How cute!"
                 "Beautiful!" "Hooray!")
    for i in "${!lines[@]}"; do
        say_to "$ASSETS/sounds/expressions/$i.mp3" "${lines[$i]}"
    done
}

dressup_sounds
