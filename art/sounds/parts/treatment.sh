# Sounds of the vet room (sourced by art/sounds/make.sh after lib.sh: RATE, SOX, TMP, ASSETS,
# encode, voice, tone, bell, seq_line, chime_arp). The looped ones join their ends cleanly;
# nothing here is sharp or loud: the patients are small and so are the players.

vet_thermometer() {   # Thermometer.mp3 (looped): a soft digital "bip bip" and a pause
    "${SOX[@]}" -n -r "$RATE" -c 1 "$TMP/vt_b.wav" synth 0.09 sine 1320 fade q 0.008 0.09 0.04 vol 0.5
    "${SOX[@]}" -n -r "$RATE" -c 1 "$TMP/vt_g.wav" trim 0 0.12
    "${SOX[@]}" -n -r "$RATE" -c 1 "$TMP/vt_r.wav" trim 0 0.78
    "${SOX[@]}" "$TMP/vt_b.wav" "$TMP/vt_g.wav" "$TMP/vt_b.wav" "$TMP/vt_r.wav" "$TMP/vt.wav"
    encode "$TMP/vt.wav" "$ASSETS/sounds/tool/Thermometer.mp3"
}

vet_xray() {   # x-ray.mp3 (looped): a gentle humming shimmer that rises and settles, 2 s
    "${SOX[@]}" -n -r "$RATE" -c 1 "$TMP/vx_h.wav" synth 2 sine 220 sine 331 remix - \
        tremolo 4 30 fade q 0.3 2 0.3 vol 0.45
    "${SOX[@]}" -n -r "$RATE" -c 1 "$TMP/vx_s.wav" synth 2 sine 880:1320 fade h 0.6 2 0.8 vol 0.12
    "${SOX[@]}" -m "$TMP/vx_h.wav" "$TMP/vx_s.wav" "$TMP/vx.wav" lowpass 2500
    encode "$TMP/vx.wav" "$ASSETS/sounds/tool/x-ray.mp3"
}

vet_stethoscope() {   # stethoscope.mp3 (looped): a calm, muffled "lub-dub" each 0.9 s
    "${SOX[@]}" -n -r "$RATE" -c 1 "$TMP/vs_l.wav" synth 0.12 sine 70:48 fade q 0.005 0.12 0.08
    "${SOX[@]}" -n -r "$RATE" -c 1 "$TMP/vs_d.wav" synth 0.1 sine 82:56 fade q 0.005 0.1 0.07 vol 0.75
    "${SOX[@]}" -n -r "$RATE" -c 1 "$TMP/vs_g.wav" trim 0 0.08
    "${SOX[@]}" -n -r "$RATE" -c 1 "$TMP/vs_r.wav" trim 0 0.6
    "${SOX[@]}" "$TMP/vs_l.wav" "$TMP/vs_g.wav" "$TMP/vs_d.wav" "$TMP/vs_r.wav" "$TMP/vs.wav" lowpass 400
    encode "$TMP/vs.wav" "$ASSETS/sounds/tool/stethoscope.mp3"
}

vet_injection() {   # injection.mp3: a soft air "pff", then a little rising twinkle (no sting)
    "${SOX[@]}" -n -r "$RATE" -c 1 "$TMP/vi_p.wav" synth 0.35 pinknoise lowpass 1800 fade q 0.05 0.35 0.25 vol 0.35
    local parts=() i=0
    for n in E6 G6 C7; do
        bell "$TMP/vi_$i.wav" 0.5 "$n"
        "${SOX[@]}" "$TMP/vi_$i.wav" "$TMP/vip_$i.wav" pad "$(awk "BEGIN{print 0.4+$i*0.1}")" 0
        parts+=(-v 0.35 "$TMP/vip_$i.wav"); i=$((i+1))
    done
    "${SOX[@]}" -m "$TMP/vi_p.wav" "${parts[@]}" "$TMP/vi.wav" reverb 20 pad 0 0.05
    encode "$TMP/vi.wav" "$ASSETS/sounds/tool/injection.mp3"
}

vet_bone_fine() {   # bone-fine.mp3: a wooden "click" as the piece snaps in, and a bright ding
    "${SOX[@]}" -n -r "$RATE" -c 1 "$TMP/vb_c.wav" synth 0.05 pluck C5 fade q 0.001 0.05 0.04
    bell "$TMP/vb_d.wav" 0.6 A6
    "${SOX[@]}" "$TMP/vb_d.wav" "$TMP/vb_dp.wav" pad 0.06 0
    "${SOX[@]}" -m -v 0.9 "$TMP/vb_c.wav" -v 0.45 "$TMP/vb_dp.wav" "$TMP/vb.wav" pad 0 0.05
    encode "$TMP/vb.wav" "$ASSETS/sounds/tool/bone-fine.mp3"
}

vet_bandage() {   # bandage-apply.mp3 (looped): soft fabric swishes, two to the second
    "${SOX[@]}" -n -r "$RATE" -c 1 "$TMP/vd_1.wav" synth 0.3 pinknoise bandpass 2200 1400 \
        fade h 0.12 0.3 0.16 vol 0.35
    "${SOX[@]}" -n -r "$RATE" -c 1 "$TMP/vd_g.wav" trim 0 0.2
    "${SOX[@]}" "$TMP/vd_1.wav" "$TMP/vd_g.wav" "$TMP/vd_1.wav" "$TMP/vd_g.wav" "$TMP/vd.wav"
    encode "$TMP/vd.wav" "$ASSETS/sounds/tool/bandage-apply.mp3"
}

vet_voices() {   # speaking1/0..8: the vet's praise, short and warm
    local lines=("Good job, doctor!" "All better!" "What a brave puppy!" "Well done!"
                 "You are a great vet!" "The puppy feels better!" "Wonderful!"
                 "Yay! Thank you, doctor!" "Super!")
    local n
    for n in 0 1 2 3 4 5 6 7 8; do
        say_to "$ASSETS/sounds/tool/speaking1/$n.mp3" "${lines[$n]}"
    done
}

vet_thermometer
vet_xray
vet_stethoscope
vet_injection
vet_bone_fine
vet_bandage
vet_voices
