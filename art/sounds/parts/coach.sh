# The coach's prompts (sourced by art/sounds/make.sh after lib.sh): when a child has let a
# step wait, the hand shows the way and says one short line of what to do. One clip per
# step, in the game's voice; the rooms' tables name them. sounds/coach/* are voices, so
# the music ducks under them.

coach_prompts() {
    local C="$ASSETS/sounds/coach"
    local lines=(
        # both puppy rooms: the selectors
        "bubble:Tap the bubble!"
        "nextPuppy:Now the next puppy!"
        # the spa
        "shampoo:Rub on the shampoo!"
        "shower:Rinse with the shower!"
        "towel:Dry the puppy with the towel!"
        "brushCup:Tap the toothbrush!"
        "brush:Brush the puppy's teeth!"
        "drops:Put drops in the puppy's ear!"
        # the kitchen
        "milk:Let's pour the milk!"
        "sausage:Give the puppy a sausage!"
        "carrot:Now a carrot!"
        "bowl:Tap the bowl!"
        "plate:Fill up the bowl!"
        "apple:Give the puppy an apple!"
        "egg:Put the egg in the pan!"
        "serveEgg:Give the puppy the egg!"
        "toppings:Put the toppings on the pizza!"
        "ovenIn:Tap the oven!"
        "ovenOut:Tap the oven again!"
        "pizza:Give the puppy the pizza!"
        # the doctor's
        "meterBtn:Tap the thermometer!"
        "meter:Take the puppy's temperature!"
        "xrayBtn:Tap the x-ray!"
        "xray:Hold the x-ray over the puppy!"
        "scopeBtn:Tap the stethoscope!"
        "scope:Listen to the puppy's heart!"
        "injectionBtn:Tap the medicine!"
        "injectionFill:Tap the medicine to fill it!"
        "injection:Give the puppy the medicine!"
        "bone:Put the bone together!"
        "bandage:Put on the bandage!"
        # the dressing room
        "clothes:Pick some clothes!"
        "dress:Put the dress on the puppy!"
        "cap:Put the hat on the puppy!"
        "belt:Put the belt on the puppy!"
        "ribbon:Put the ribbon on the puppy!"
    )
    mkdir -p "$C"
    local line
    for line in "${lines[@]}"; do
        say_to "$C/${line%%:*}.mp3" "${line#*:}"
    done
}

coach_prompts
