#!/usr/bin/env bash
# Makes every sound of the game from scratch: sox for tones, plucks, chimes and noise;
# festival for the voices; lame for mp3. This file makes the menus', selection's and
# popups' sounds, then runs each activity's recipe in art/sounds/parts/ (one file each,
# sourced here so they share the building blocks of lib.sh).
# Everything is mono 22050 Hz, levelled to its loudness band (bands.txt, tools/loudness),
# with peaks under -1 dBFS. Last, sounds/voices.json lists the voice clips and their lengths:
# the game ducks the music while one plays.
#   art/sounds/make.sh            (writes into assets/)
set -euo pipefail

HERE="$(cd "$(dirname "$0")" && pwd)"
ASSETS="$(cd "$HERE/../.." && pwd)/assets"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
# shellcheck source=lib.sh
source "$HERE/lib.sh"

# ---------------------------------------------------------------- music

# bg.mp3: 12 bars at 120 bpm (24 s) in C major: plucked tune, chime echo, soft bass,
# a light shaker. Every note ends inside the loop, so the end joins the start cleanly.
music() {
    local B=0.5
    seq_line "$TMP/mel.wav" $B pluck "\
C5:2 G4:1 E4:1  D5:2 B4:1 G4:1  C5:1 B4:1 A4:1 E4:1  F4:1 A4:1 C5:1 A4:1 \
E5:1 D5:1 C5:1 G4:1  B4:1 D5:1 G5:2  A4:1 C5:1 E5:1 C5:1  F4:1 A4:1 C5:1 D5:1 \
E5:1 G5:1 E5:1 C5:1  D5:1 B4:1 G4:1 B4:1  A4:1 C5:1 F5:1 C5:1  D5:2 B4:1 G4:0.5 B4:0.5"
    # the same tune an octave up on a quiet sine, every other note, for sparkle
    seq_line "$TMP/chime.wav" $B sine "\
C6:2 R:2  D6:2 R:2  C6:1 R:3  F5:1 R:1 C6:1 R:1 \
E6:1 R:3  B5:1 R:1 G6:2  A5:1 R:1 E6:1 R:1  F5:1 R:1 C6:1 R:1 \
E6:1 R:1 E6:1 R:1  D6:1 R:3  A5:1 R:1 F6:1 R:1  D6:2 R:2"
    seq_line "$TMP/bass.wav" $B triangle "\
C3:2 G2:2  G2:2 D3:2  A2:2 E2:2  F2:2 C3:2 \
C3:2 G2:2  G2:2 D3:2  A2:2 E2:2  F2:2 C3:2 \
C3:2 G2:2  G2:2 D3:2  F2:2 C3:2  G2:2 D3:2"
    # shaker on the off-beats: 48 beats
    local hats=()
    for i in $(seq 1 48); do
        "${SOX[@]}" -n -r "$RATE" -c 1 "$TMP/hat_$i.wav" synth 0.25 noise trim 0 0.25 \
            highpass 7000 fade q 0.002 0.25 0.22 vol 0.25
        "${SOX[@]}" -n -r "$RATE" -c 1 "$TMP/hr_$i.wav" trim 0 0.25
        hats+=("$TMP/hr_$i.wav" "$TMP/hat_$i.wav")
    done
    "${SOX[@]}" "${hats[@]}" "$TMP/hats.wav"
    "${SOX[@]}" -m -v 0.55 "$TMP/mel.wav" -v 0.12 "$TMP/chime.wav" -v 0.5 "$TMP/bass.wav" \
        -v 0.1 "$TMP/hats.wav" "$TMP/bgmix.wav"
    "${SOX[@]}" "$TMP/bgmix.wav" "$TMP/bg.wav" trim 0 24 lowpass 3800 gain -n -3
    encode "$TMP/bg.wav" "$ASSETS/sounds/bg.mp3" 96
}

# ---------------------------------------------------------------- effects

pop() {   # soft bubble pop for every button
    "${SOX[@]}" -n -r "$RATE" -c 1 "$TMP/pop1.wav" synth 0.09 sine 420:1250 fade q 0.003 0.09 0.07
    "${SOX[@]}" -n -r "$RATE" -c 1 "$TMP/pop2.wav" synth 0.02 noise lowpass 3000 fade q 0.001 0.02 0.015 vol 0.2
    "${SOX[@]}" -m "$TMP/pop1.wav" "$TMP/pop2.wav" "$TMP/pop.wav" pad 0 0.05
    encode "$TMP/pop.wav" "$ASSETS/sounds/selection.mp3"
}

twinkle() {   # sparkly rising twinkles for the star burst
    local notes=(C6 E6 G6 A6 C7 E7 D7 G7) parts=() i=0
    for n in "${notes[@]}"; do
        bell "$TMP/tw_$i.wav" 0.5 "$n"
        "${SOX[@]}" "$TMP/tw_$i.wav" "$TMP/twp_$i.wav" pad "$(awk "BEGIN{print $i*0.09}")" 0
        parts+=(-v 0.5 "$TMP/twp_$i.wav"); i=$((i+1))
    done
    "${SOX[@]}" -m "${parts[@]}" "$TMP/tw.wav" reverb 40 50 60 pad 0 0.1
    "${SOX[@]}" "$TMP/tw.wav" "$TMP/twinkle.wav" trim 0 1.4 fade q 0 1.4 0.4
    encode "$TMP/twinkle.wav" "$ASSETS/sounds/star-particles-2.mp3"
}

chime_arp() {   # OUT.wav: a bright three-note chime
    local out="$1" parts=() i=0
    for n in G5 C6 E6 G6; do
        bell "$TMP/ch_$i.wav" 0.9 "$n"
        "${SOX[@]}" "$TMP/ch_$i.wav" "$TMP/chp_$i.wav" pad "$(awk "BEGIN{print $i*0.11}")" 0
        parts+=(-v 0.45 "$TMP/chp_$i.wav"); i=$((i+1))
    done
    "${SOX[@]}" -m "${parts[@]}" "$out" reverb 30
}

jingle() {   # "let's start": plucked run up and a happy chord
    seq_line "$TMP/j1.wav" 0.12 pluck "C5:1 E5:1 G5:1 C6:1 R:4"
    local chord=()
    for n in C5 E5 G5 C6; do
        tone "$TMP/jc_$n.wav" 0.7 pluck "$n"
        "${SOX[@]}" "$TMP/jc_$n.wav" "$TMP/jcp_$n.wav" pad 0.5 0
        chord+=(-v 0.3 "$TMP/jcp_$n.wav")
    done
    bell "$TMP/jb.wav" 0.8 C7
    "${SOX[@]}" "$TMP/jb.wav" "$TMP/jbp.wav" pad 0.5 0
    "${SOX[@]}" -m -v 0.8 "$TMP/j1.wav" "${chord[@]}" -v 0.25 "$TMP/jbp.wav" "$TMP/jingle.wav" reverb 25 pad 0 0.1
    encode "$TMP/jingle.wav" "$ASSETS/sounds/Makeupstart.mp3"
}

fanfare() {   # completion: brassy "ta-ta-ta-taaa" over a chord
    local brass=() i=0
    local notes=(G4 C5 E5 G5) starts=(0 0.15 0.30 0.45) lens=(0.14 0.14 0.14 1.0)
    for n in "${notes[@]}"; do
        "${SOX[@]}" -n -r "$RATE" -c 1 "$TMP/fa_$i.wav" synth "${lens[$i]}" sawtooth "$n" sawtooth "$n" \
            remix - lowpass 2200 fade q 0.01 "${lens[$i]}" 0.08 tremolo 6 20
        "${SOX[@]}" "$TMP/fa_$i.wav" "$TMP/fap_$i.wav" pad "${starts[$i]}" 0
        brass+=(-v 0.4 "$TMP/fap_$i.wav"); i=$((i+1))
    done
    for n in C4 E4 G4; do
        "${SOX[@]}" -n -r "$RATE" -c 1 "$TMP/fc_$n.wav" synth 1.1 triangle "$n" fade q 0.02 1.1 0.5
        "${SOX[@]}" "$TMP/fc_$n.wav" "$TMP/fcp_$n.wav" pad 0.45 0
        brass+=(-v 0.25 "$TMP/fcp_$n.wav")
    done
    chime_arp "$TMP/fch.wav"
    "${SOX[@]}" "$TMP/fch.wav" "$TMP/fchp.wav" pad 0.5 0
    "${SOX[@]}" -m "${brass[@]}" -v 0.35 "$TMP/fchp.wav" "$TMP/fan.wav" reverb 30 pad 0 0.1
    encode "$TMP/fan.wav" "$ASSETS/sounds/completion.mp3"
}

sparkle() {   # the answer to a tap on a quiet screen: two tiny glassy twinkles, far off
    bell "$TMP/sp1.wav" 0.35 E7
    bell "$TMP/sp2.wav" 0.35 B7
    "${SOX[@]}" "$TMP/sp2.wav" "$TMP/sp2p.wav" pad 0.07 0
    "${SOX[@]}" -m -v 0.5 "$TMP/sp1.wav" -v 0.35 "$TMP/sp2p.wav" "$TMP/sp.wav" lowpass 7000 reverb 35 pad 0 0.05
    encode "$TMP/sp.wav" "$ASSETS/sounds/sparkle.mp3"
}

shutter() {   # camera: two soft mechanical clicks
    "${SOX[@]}" -n -r "$RATE" -c 1 "$TMP/c1.wav" synth 0.05 noise bandpass 2500 1500 fade q 0.001 0.05 0.04
    "${SOX[@]}" -n -r "$RATE" -c 1 "$TMP/c2.wav" synth 0.07 noise bandpass 1800 1200 fade q 0.001 0.07 0.06
    "${SOX[@]}" -n -r "$RATE" -c 1 "$TMP/c3.wav" synth 0.03 square 180 fade q 0.001 0.03 0.02 vol 0.3
    "${SOX[@]}" "$TMP/c2.wav" "$TMP/c2p.wav" pad 0.11 0
    "${SOX[@]}" -m "$TMP/c1.wav" "$TMP/c2p.wav" -v 0.5 "$TMP/c3.wav" "$TMP/cam.wav" pad 0.01 0.08
    encode "$TMP/cam.wav" "$ASSETS/sounds/camera.mp3"
}

bark() {   # OUT.wav: a small, friendly synth "yip"
    "${SOX[@]}" -n -r "$RATE" -c 1 "$TMP/bk1.wav" synth 0.16 sawtooth 720:380 \
        bandpass 1100 900 fade q 0.01 0.16 0.09 overdrive 3 lowpass 3200
    "${SOX[@]}" -n -r "$RATE" -c 1 "$TMP/bk2.wav" synth 0.16 noise bandpass 1400 700 fade q 0.005 0.16 0.12 vol 0.15
    "${SOX[@]}" -m "$TMP/bk1.wav" "$TMP/bk2.wav" "$1" gain -n -3
}

greetings() {
    say_to "$ASSETS/sounds/welcome.mp3" "Welcome to Tail Waggers!"
    say_to "$ASSETS/sounds/game-mode-choose.mp3" "Choose a game!"
    say_to "$ASSETS/sounds/tool/startSP.mp3" "Let's give the puppy a bath!"
    say_to "$ASSETS/sounds/startSP.mp3" "Let's check the puppies!"
    say_to "$ASSETS/sounds/startEat.mp3" "The puppies are hungry!"

    # title greeting: yip-yip, then the voice
    bark "$TMP/bark.wav"
    "${SOX[@]}" "$TMP/bark.wav" "$TMP/bark.wav" "$TMP/barks.wav"
    voice "$TMP/hello.wav" "Woof! Hello!"
    "${SOX[@]}" -n -r "$RATE" -c 1 "$TMP/gap.wav" trim 0 0.08
    "${SOX[@]}" -v 0.7 "$TMP/barks.wav" "$TMP/gap.wav" "$TMP/hello.wav" "$TMP/woof.wav"
    encode "$TMP/woof.wav" "$ASSETS/misc/welcome.mp3"

    # "Well done!" with a chime after it
    voice "$TMP/well.wav" "Well done!"
    chime_arp "$TMP/wchime.wav"
    local wl
    wl="$(soxi -D "$TMP/well.wav")"
    "${SOX[@]}" "$TMP/wchime.wav" "$TMP/wchp.wav" pad "$(awk "BEGIN{print $wl-0.25}")" 0
    "${SOX[@]}" -m "$TMP/well.wav" -v 0.6 "$TMP/wchp.wav" "$TMP/congr.wav"
    encode "$TMP/congr.wav" "$ASSETS/sounds/congratulation.mp3"
}

music
pop
twinkle
jingle
fanfare
sparkle
shutter
greetings
for part in "$HERE"/parts/*.sh; do
    [ -e "$part" ] || continue
    # shellcheck disable=SC1090
    source "$part"
done
encodes_done
"$LOUDNESS" voices "$ASSETS" > "$ASSETS/sounds/voices.json"
echo "sounds written under $ASSETS"
