/* Counts the presents of a program that draws with SDL's renderer, for bench/window_idle.sh:
 * preloaded, it wraps SDL_RenderPresent and prints the count when the program ends. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>

static unsigned long presents;

void SDL_RenderPresent(void* renderer) {
    static void (*real)(void*);
    if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    ++presents;
    real(renderer);
}

__attribute__((destructor)) static void report(void) { fprintf(stderr, "presents: %lu\n", presents); }
