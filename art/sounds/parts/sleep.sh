# The sleep screen's sounds (sourced by art/sounds/make.sh after lib.sh): a soft lullaby
# that loops, and the hush a tap on the sleeping puppies gets.

sleep_sounds() {
    # sounds/lullaby.mp3: 8 bars of 3/4 at 66 bpm (about 22 s) in F major, a music-box tune
    # on sines over a slow triangle bass; every note ends inside the loop.
    local B=0.909
    seq_line "$TMP/ll_mel.wav" $B sine "\
A4:2 C5:1  F5:2 E5:1  D5:2 C5:1  A4:3 \
Bb4:2 D5:1  C5:2 A4:1  G4:2 A4:1  F4:3"
    seq_line "$TMP/ll_box.wav" $B sine "\
F5:1 R:2  A5:1 R:2  F5:1 R:2  C5:1 R:2 \
D5:1 R:2  C5:1 R:2  Bb4:1 R:2  A4:1 R:2"
    seq_line "$TMP/ll_bass.wav" $B triangle "\
F2:3  C3:3  Bb2:3  F2:3 \
Bb2:3  F2:3  C3:3  F2:3"
    "${SOX[@]}" -m -v 0.5 "$TMP/ll_mel.wav" -v 0.18 "$TMP/ll_box.wav" -v 0.35 "$TMP/ll_bass.wav" "$TMP/ll_mix.wav"
    "${SOX[@]}" "$TMP/ll_mix.wav" "$TMP/ll.wav" lowpass 2200 reverb 40 trim 0 21.8 gain -n -6
    encode "$TMP/ll.wav" "$ASSETS/sounds/lullaby.mp3" 64

    # sounds/hush.mp3: a very soft low chime, so a tap answers without waking anyone
    bell "$TMP/hush1.wav" 0.9 A4
    "${SOX[@]}" "$TMP/hush1.wav" "$TMP/hush.wav" lowpass 1500 reverb 50 vol 0.4 pad 0 0.1
    encode "$TMP/hush.wav" "$ASSETS/sounds/hush.mp3"
}

sleep_sounds
